#include "platform/cameras/camera_brain.h"

#include <algorithm>

#include "platform/cameras/camera.h"
#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CameraBrain)

void CameraBrain::OnEnable() { world().Service<VirtualCameras>().Add(*this); }
void CameraBrain::OnDisable() { world().Service<VirtualCameras>().Remove(*this); }

float CameraBrain::blend_fraction() const {
  if (!blending_ || blend_duration_ <= 0.0f) return 1.0f;
  // Frame times summed in floats may fall a hair short of the blend time;
  // that last hair is no frame of blending.
  float t = blend_elapsed_ / blend_duration_;
  return t >= 1.0f - 1e-5f ? 1.0f : std::clamp(t, 0.0f, 1.0f);
}

float CameraBrain::Aspect() const {
  if (const Camera* camera = GetComponent<Camera>()) return camera->aspect();
  glm::vec2 screen = world().input().ScreenSize();
  return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

CameraState CameraBrain::CurrentView() const {
  CameraState s;
  s.position = transform().Position();
  s.rotation = transform().Rotation();
  const Camera* camera = GetComponent<Camera>();
  s.field_of_view = camera ? camera->field_of_view : output_.field_of_view;
  return s;
}

void CameraBrain::UpdateCameras(float dt) {
  const float aspect = Aspect();
  VirtualCamera* best = world().Service<VirtualCameras>().Best();
  if (best != live_.get()) {
    if (!best) {
      // Nothing to show: the camera stays where it is.
      live_ = nullptr;
      from_camera_ = nullptr;
      blending_ = false;
      return;
    }
    float duration = best->blend_time >= 0.0f ? best->blend_time : default_blend_time;
    if (!had_live_ || duration <= 0.0f) {
      blending_ = false;  // a cut
      from_camera_ = nullptr;
    } else {
      // From what the camera shows now: the outgoing shot as it goes on
      // moving, or, when a blend was under way or no shot was live, the view
      // of this moment.
      if (blending_ || !live_) {
        from_camera_ = nullptr;
        from_state_ = CurrentView();
      } else {
        from_camera_ = live_.get();
        from_state_ = live_->ComputeState(aspect);
      }
      blending_ = true;
      blend_elapsed_ = 0.0f;
      blend_duration_ = duration;
    }
    live_ = best;
    had_live_ = true;
  } else if (!live_) {
    return;
  } else if (blending_) {
    blend_elapsed_ += std::max(0.0f, dt);
  }

  CameraState to = live_->ComputeState(aspect);
  if (blending_) {
    if (from_camera_) from_state_ = from_camera_->ComputeState(aspect);
    float t = blend_fraction();
    output_ = CameraState::Blend(from_state_, to, t * t * (3.0f - 2.0f * t));
    if (t >= 1.0f) {
      blending_ = false;
      from_camera_ = nullptr;
    }
  } else {
    output_ = to;
  }
  transform().SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->field_of_view = output_.field_of_view;
}

}  // namespace lumi
