// The home's floating joystick: it appears where the finger goes down,
// its knob follows the finger, and the ring is dragged along when the
// finger goes further than its reach; the push walks the Lumi.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/ui/rect_layout.h"
#include "player/character_movement_widget.h"
#include "player/touch_interaction_widget.h"

namespace lumi {

// The processor of the joystick touch layer. Positions are screen pixels.
// Authored fields:
//   "joystick_visual_holder": "joystick"   shown while a finger is down
//   "joystick": "joystick/ring"            the ring (a UI element)
//   "joystick_knob": "joystick/knob"       the knob (a UI element)
//   "max_joystick_knob_range_radius": 50   how far the knob reaches, pixels
//   "characterWidget": "home_lumi"         the free-moving character
// Run-time state shown in dumps: "first_touch_pos" (the ring's centre),
// "movement_dir", "resulting_knob_pos", "dir_mag", "calc_progress".
class TouchControllerJoystickWidget : public TouchInteractionProcessorWidget_Joystick {
  LUMI_COMPONENT(TouchControllerJoystickWidget)
 public:
  Ref<GameObject> joystick_visual_holder;
  Ref<RectLayout> joystick;
  Ref<RectLayout> joystick_knob;
  float max_joystick_knob_range_radius = 50.0f;
  Ref<CharacterMovementWidget> characterWidget;

  template <class V>
  void Fields(V& v) {
    TouchInteractionProcessorWidget_Joystick::Fields(v);
    v("joystick_visual_holder", joystick_visual_holder);
    v("joystick", joystick);
    v("joystick_knob", joystick_knob);
    v("max_joystick_knob_range_radius", max_joystick_knob_range_radius);
    v("characterWidget", characterWidget);
    v("first_touch_pos", first_touch_pos, kFieldWriteOnly);
    v("movement_dir", movement_dir, kFieldWriteOnly);
    v("resulting_knob_pos", resulting_knob_pos, kFieldWriteOnly);
    v("dir_mag", dir_mag, kFieldWriteOnly);
    v("calc_progress", calc_progress, kFieldWriteOnly);
  }
  static void Operations(OperationTable<TouchControllerJoystickWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void ProcessTouch(const glm::vec3& pos) override;
  void SetActiveFingerPos(const glm::vec2& finger) override;
  void ProcessTouchReleased(const glm::vec3& pos) override;
  void DoUpdateStuff() override {}
  // The settings slider: a higher sensitivity is a shorter reach (5 to 100
  // pixels).
  void SetControlsSensitivityViaPercentage(float percent);

  glm::vec3 first_touch_pos{0.0f};
  glm::vec3 movement_dir{0.0f};
  glm::vec3 resulting_knob_pos{0.0f};
  float dir_mag = 0.0f;
  float calc_progress = 0.0f;

 private:
  void ShowVisuals(bool show);
  void PlaceVisuals();
};

}  // namespace lumi
