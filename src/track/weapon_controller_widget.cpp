/*
 * Steers an on-screen hand with one finger and casts a ray through its aim point. Activate resets
 * the state and switches the component on or off. Tick follows the finger and turns its distance
 * from the first touch into a velocity that moves the hand, while PhysicsStep casts the ray and
 * stores what it meets. The stored hit stays until a caller clears the flag or Activate runs, so a
 * hit found in a physics step is still there for a reader that looks once a frame.
 */
#include "track/weapon_controller_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"
#include "player/camera_controller.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(WeaponControllerWidget)

void WeaponControllerWidget::Operations(OperationTable<WeaponControllerWidget>& ops) {
  ops.Add("Activate", &WeaponControllerWidget::Activate);
  ops.Add("ActivatePosting", &WeaponControllerWidget::ActivatePosting);
}

void WeaponControllerWidget::CheckContent(std::vector<std::string>& problems) const {
  if (!(MAX_FINGER_DISTANCE > 0.0f)) {
    problems.push_back(fmt::format("\"MAX_FINGER_DISTANCE\" {} gives no slide for full speed: above 0",
                                   MAX_FINGER_DISTANCE));
  }
  if (!(MOVEMENT_SPEED > 0.0f)) {
    problems.push_back(fmt::format("\"MOVEMENT_SPEED\" {} never moves the hand: above 0", MOVEMENT_SPEED));
  }
  if (!(ray_length > 0.0f)) problems.push_back("\"ray_length\" must be above 0");
}

void WeaponControllerWidget::OnCreate() {
  // Kept from the authored layout, so each Activate starts the hand from the same place.
  if (const RectLayout* hand = RightHandRigidbody.get()) rest_position_ = hand->anchored_position;
  // Until it is handed to the player it takes no ticks and no steps.
  SetEnabled(active);
}

void WeaponControllerWidget::Activate(bool activate) {
  active = activate;
  touch_id = -1;
  velocity = glm::vec2(0.0f);
  PROCESS_TARGET_WAS_HIT = false;
  TARGET_WAS_HIT = {};
  if (RectLayout* hand = RightHandRigidbody.get()) hand->anchored_position = rest_position_;
  if (Transform* shown = Hand.get()) shown->gameObject().SetActive(activate);
  if (RectLayout* stick = right_joystick_position.get()) stick->gameObject().SetActive(false);
  SetEnabled(activate);
}

// At a canvas scale of 2, one pixel is 0.5 units. With no canvas or a scale of zero it gives 1, so
// Tick can divide by the result.
float WeaponControllerWidget::CanvasUnitsPerPixel() const {
  const RectLayout* hand = RightHandRigidbody.get();
  const Canvas* canvas = hand ? hand->gameObject().GetComponentInParent<Canvas>() : nullptr;
  const float scale = canvas ? canvas->ScaleFor(world().input().ScreenSize()) : 1.0f;
  return scale > 0.0f ? 1.0f / scale : 1.0f;
}

// The speed grows with the slide up to MAX_FINGER_DISTANCE, then stays level. With a distance of
// 100 and a speed of 400, an offset of (30, 40) is 50 long: half speed along (0.6, 0.8), so (120,
// 160).
glm::vec2 WeaponControllerWidget::VelocityFor(glm::vec2 offset) const {
  const float length = glm::length(offset);
  // A finger resting where it went down pushes nowhere (there is no
  // direction to normalise).
  if (!(length > 0.0f) || !(MAX_FINGER_DISTANCE > 0.0f)) return glm::vec2(0.0f);
  const float share = std::min(length, MAX_FINGER_DISTANCE) / MAX_FINGER_DISTANCE;
  return offset / length * share * MOVEMENT_SPEED;
}

void WeaponControllerWidget::Tick() {
  if (!active) return;
  for (const Touch& t : world().input().touches()) {
    // A negative id means no finger is followed. Only a touch that begins now and that the
    // interface has not claimed is taken; while one is followed, the others are passed over.
    if (touch_id < 0) {
      if (t.phase != TouchPhase::began || t.claimed_by_ui) continue;
      touch_id = t.finger_id;
      first_touch_position = last_touch_position = t.position;
      if (RectLayout* stick = right_joystick_position.get()) {
        stick->gameObject().SetActive(true);
        stick->SetScreenPosition(t.position);
      }
      continue;
    }
    if (t.finger_id != touch_id) continue;
    if (t.phase == TouchPhase::moved) {
      last_touch_position = t.position;
    } else if (t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled) {
      touch_id = -1;
      if (RectLayout* stick = right_joystick_position.get()) stick->gameObject().SetActive(false);
    }
  }
  const float units = CanvasUnitsPerPixel();
  velocity = finger_down() ? VelocityFor((last_touch_position - first_touch_position) * units) : glm::vec2(0.0f);
  RectLayout* hand = RightHandRigidbody.get();
  if (!hand || velocity == glm::vec2(0.0f)) return;
  // The hand stays on the screen.
  const glm::vec2 screen = world().input().ScreenSize();
  // The velocity is in canvas units a second, while the screen position is in pixels: 200 units at
  // 0.5 units a pixel move the hand 400 pixels a second.
  const glm::vec2 moved = hand->ScreenPosition() + velocity / units * world().time().FrameTime();
  hand->SetScreenPosition(glm::clamp(moved, glm::vec2(0.0f), screen));
}

glm::vec2 WeaponControllerWidget::AimScreenPoint() const {
  const RectLayout* aim = aim_indicator.get();
  return aim ? aim->ScreenPosition() : glm::vec2(0.0f);
}

// The camera is the authored one, else the camera controller's, else the world's main one. A miss
// returns false and leaves an earlier hit as it was.
bool WeaponControllerWidget::CastAimRay() {
  Camera* camera = main_camera.get();
  if (!camera && CameraController::instance) camera = CameraController::instance->my_camera.get();
  if (!camera) camera = Camera::Main(world());
  if (!camera) {
    // Logged once for each object path, as this would otherwise repeat every physics step while a
    // finger is down.
    Log::Once(fmt::format("weapon-no-camera {}", gameObject().Path()),
              fmt::format("{}: no camera to aim the hand through", gameObject().Path()));
    return false;
  }
  const Ray ray = camera->ScreenPointToRay(AimScreenPoint());
  RaycastHit hit;
  if (!world().physics().Raycast(ray.origin, ray.direction, ray_length, layerMask, hit)) return false;
  PROCESS_TARGET_WAS_HIT = true;
  TARGET_WAS_HIT.collider = hit.collider;
  TARGET_WAS_HIT.point = hit.point;
  TARGET_WAS_HIT.distance = hit.distance;
  return true;
}

void WeaponControllerWidget::PhysicsStep() {
  // With no finger down no ray is cast, so a hand at rest over a target picks nothing.
  if (active && finger_down()) CastAimRay();
}

}  // namespace lumi
