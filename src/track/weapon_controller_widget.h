// A hand on the screen the player steers with a finger, like a joystick:
// where the finger went down is the stick's centre, and the further it
// slides from there (up to a limit) the faster the hand moves that way. A
// ray from the level camera through the aim point at the hand's tip finds
// what the hand points at.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/physics.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

// What the aim ray found.
struct WeaponTargetHit {
  Ref<Collider> collider;
  glm::vec3 point{0.0f};
  float distance = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("collider", collider);
    v("point", point);
    v("distance", distance);
  }
};

// On the interface of a section that hands the player the hand (the canvas
// and the hand authored switched off; `Activate` shows them). Fields:
//   "aim_indicator": "hand/wand/tip"   where the hand points, on the screen
//   "main_camera": ""                  the camera the ray leaves from (the
//                                      level camera when empty)
//   "right_joystick_position": "stick" a marker put where the finger went down
//   "Hand": "hand"                     shown while the hand is active
//   "RightHandRigidbody": "hand"       what the finger's push moves
//   "MAX_FINGER_DISTANCE": 100         canvas units of slide for full speed
//   "MOVEMENT_SPEED": 1                canvas units a second at full speed
//   "layerMask": ["Interactable"]      what the ray can hit
//   "ray_length": 100
// The finger's push is read every frame, the ray cast every physics step
// while the finger is down; a hit sets `PROCESS_TARGET_WAS_HIT` and keeps
// what was hit in `TARGET_WAS_HIT` for the section to act on. The touch
// ends when the finger lifts or is cancelled; a finger that has not moved
// from where it went down pushes nowhere.
class WeaponControllerWidget : public Component {
  LUMI_COMPONENT(WeaponControllerWidget)
 public:
  Ref<RectLayout> aim_indicator;
  Ref<Camera> main_camera;
  Ref<RectLayout> right_joystick_position;
  Ref<Transform> Hand;
  Ref<RectLayout> RightHandRigidbody;
  float MAX_FINGER_DISTANCE = 100.0f;
  float MOVEMENT_SPEED = 1.0f;
  LayerMask layerMask = LayerMask::Everything();
  float ray_length = 100.0f;

  template <class V>
  void Fields(V& v) {
    v("aim_indicator", aim_indicator, kFieldRequired);
    v("main_camera", main_camera);
    v("right_joystick_position", right_joystick_position);
    v("Hand", Hand);
    v("RightHandRigidbody", RightHandRigidbody, kFieldRequired);
    v("MAX_FINGER_DISTANCE", MAX_FINGER_DISTANCE);
    v("MOVEMENT_SPEED", MOVEMENT_SPEED);
    v("layerMask", layerMask);
    v("ray_length", ray_length);
    v("active", active, kFieldWriteOnly);
    v("touch_id", touch_id, kFieldWriteOnly);
    v("first_touch_position", first_touch_position, kFieldWriteOnly);
    v("last_touch_position", last_touch_position, kFieldWriteOnly);
    v("velocity", velocity, kFieldWriteOnly);
    v("PROCESS_TARGET_WAS_HIT", PROCESS_TARGET_WAS_HIT, kFieldWriteOnly);
    v("TARGET_WAS_HIT", TARGET_WAS_HIT, kFieldWriteOnly);
  }
  static void Operations(OperationTable<WeaponControllerWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnCreate() override;
  void Tick() override;
  void PhysicsStep() override;

  // Shows the hand (back where it was authored) and follows the next
  // finger down, or hides it and lets the finger go. While inactive it
  // costs nothing.
  void Activate(bool activate);
  // Posting a hit to other players: this game has none, so nothing.
  void ActivatePosting(bool /*activate*/) {}

  // The hand's speed for a slide of `offset` canvas units: along the slide,
  // its share of `MAX_FINGER_DISTANCE` (at most all) of `MOVEMENT_SPEED`;
  // nothing for no slide.
  glm::vec2 VelocityFor(glm::vec2 offset) const;
  // The aim point on the screen, in pixels.
  glm::vec2 AimScreenPoint() const;
  // Casts the aim ray once (what each physics step does with a finger down).
  bool CastAimRay();

  bool active = false;
  int touch_id = -1;
  glm::vec2 first_touch_position{0.0f};
  glm::vec2 last_touch_position{0.0f};
  glm::vec2 velocity{0.0f};
  bool PROCESS_TARGET_WAS_HIT = false;
  WeaponTargetHit TARGET_WAS_HIT;
  bool finger_down() const { return touch_id >= 0; }

 private:
  // Canvas units per screen pixel on the hand's canvas.
  float CanvasUnitsPerPixel() const;
  glm::vec2 rest_position_{0.0f};
};

}  // namespace lumi
