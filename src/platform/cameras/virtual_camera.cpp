/*
 * Works out the view of each shot and keeps the lists that link shots to brains. Cameras and
 * brains join on enable and leave on disable; a late-tick hook then updates the brains, which ask
 * Best for the winning camera and ComputeState for its view. ComputeState works in a fixed order:
 * follow places the camera, look_at turns it from that place, and the target group slides it along
 * the resulting direction.
 */
#include "platform/cameras/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/cameras/camera_brain.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(VirtualCamera)

CameraState CameraState::Blend(const CameraState& a, const CameraState& b, float t) {
  CameraState s;
  s.position = a.position + (b.position - a.position) * t;
  // Slerp turns at an even rate along the shorter arc, while position and field of view change
  // linearly.
  s.rotation = glm::slerp(a.rotation, b.rotation, t);
  s.field_of_view = a.field_of_view + (b.field_of_view - a.field_of_view) * t;
  return s;
}

void VirtualCamera::Operations(OperationTable<VirtualCamera>& ops) {
  ops.Add("SetPriority", &VirtualCamera::SetPriority);
}

void VirtualCamera::Properties(PropertyTable<VirtualCamera>& props) {
  props.Add("field_of_view", &VirtualCamera::field_of_view);
}

void VirtualCamera::CheckContent(std::vector<std::string>& problems) const {
  if (field_of_view <= 0 || field_of_view >= 180) problems.push_back("\"field_of_view\" is between 0 and 180 degrees");
  if (group_framing_size <= 0 || group_framing_size > 1) {
    problems.push_back("\"group_framing_size\" is a share of the picture, above 0 and at most 1");
  }
  if (minimum_distance < 0 || maximum_distance < minimum_distance) {
    problems.push_back("0 <= \"minimum_distance\" <= \"maximum_distance\"");
  }
}

void VirtualCamera::OnEnable() { world().Service<VirtualCameras>().Add(*this); }
void VirtualCamera::OnDisable() { world().Service<VirtualCameras>().Remove(*this); }

CameraState VirtualCamera::ComputeState(float aspect) const {
  CameraState s;
  const Transform& t = transform();
  s.position = t.Position();
  s.rotation = t.Rotation();
  s.field_of_view = field_of_view;
  if (follow) {
    s.position =
        follow->Position() + (follow_space == FollowSpace::target ? follow->Rotation() * follow_offset : follow_offset);
  }
  if (look_at) {
    glm::vec3 d = look_at->Position() + look_at_offset - s.position;
    // A target at the camera's own position gives no direction, so the object's rotation stays.
    if (glm::length(d) > 1e-5f) s.rotation = LookRotation(d);
  }
  if (target_group) {
    GroupSphere sphere = target_group->Sphere();
    if (!sphere.empty) {
      // The sphere's outline seen from distance d spans the half-angle
      // asin(r / d); make that the framing share of the narrower half view.
      float half_v = glm::radians(std::clamp(field_of_view, 0.01f, 179.0f)) * 0.5f;
      // The half-angle across, from the vertical one. On a portrait picture of aspect 0.5, 30
      // degrees becomes about 16.1, so the width sets the limit.
      float half_h = std::atan(std::tan(half_v) * std::max(aspect, 1e-4f));
      float half = std::min(half_v, half_h);
      float share = std::clamp(group_framing_size, 0.01f, 1.0f);
      float theta = std::atan(share * std::tan(half));
      // With a half-angle of 30 degrees and a share of 0.8, theta is about 24.8 degrees, so a
      // sphere of radius 2 is viewed from about 4.77 units.
      float d = sphere.radius / std::sin(theta);
      d = std::clamp(d, minimum_distance, std::max(minimum_distance, maximum_distance));
      // Replaces the position from follow but keeps the rotation, so the follow offset still
      // decides the angle when look_at is set.
      s.position = sphere.center - (s.rotation * glm::vec3(0, 0, 1)) * d;
    }
  }
  return s;
}

// ------------------------------------------------------ the brain's list --

VirtualCameras::VirtualCameras(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FramePhase::late_tick, [this] { UpdateBrains(); });
}

// The hook captures `this`, so it must not outlive the service.
VirtualCameras::~VirtualCameras() { world_.RemoveFrameHook(hook_); }

void VirtualCameras::Add(VirtualCamera& camera) {
  // Renewed before the slot check, so adding a listed camera again still makes it the latest among
  // equals.
  camera.activation_ = next_activation_++;
  if (camera.slot_ >= 0) return;
  camera.slot_ = int(cameras_.size());
  cameras_.push_back(&camera);
}

void VirtualCameras::Remove(VirtualCamera& camera) {
  if (camera.slot_ < 0) return;
  VirtualCamera* last = cameras_.back();
  // Fills the gap with the last entry, so list order means nothing and Best compares activations.
  // The slot is cleared at the end because `last` may be this same camera.
  cameras_[std::size_t(camera.slot_)] = last;
  last->slot_ = camera.slot_;
  cameras_.pop_back();
  camera.slot_ = -1;
}

void VirtualCameras::Add(CameraBrain& brain) {
  if (brain.slot_ >= 0) return;
  brain.slot_ = int(brains_.size());
  brains_.push_back(&brain);
}

void VirtualCameras::Remove(CameraBrain& brain) {
  if (brain.slot_ < 0) return;
  CameraBrain* last = brains_.back();
  brains_[std::size_t(brain.slot_)] = last;
  last->slot_ = brain.slot_;
  brains_.pop_back();
  brain.slot_ = -1;
}

VirtualCamera* VirtualCameras::Best() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    if (c->IsDestroyed()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activation_ > best->activation_)) {
      best = c;
    }
  }
  return best;
}

// Each brain calls Best for itself, so several brains pick the same camera while keeping their own
// blends and clocks.
void VirtualCameras::UpdateBrains() {
  const Time& time = world_.time();
  for (std::size_t i = 0; i < brains_.size(); ++i) {
    CameraBrain* b = brains_[i];
    if (b->IsDestroyed()) continue;
    b->UpdateCameras(b->real_time ? time.RealFrameTime() : time.FrameTime());
  }
}

}  // namespace lumi
