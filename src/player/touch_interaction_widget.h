// The touch layers: each follows one finger on the screen and hands its
// touch-down, moves and release to a processor — the runner, the home's
// floating joystick, the makeup brush. One design, one copy per processor.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "player/character_controller_widget.h"

namespace lumi {

// What a touch layer hands its touches to. Authored field:
//   "INTERACTABLE": true
// The base operations log that they are missing and do nothing.
class TouchInteractionProcessorBase : public Component {
 public:
  bool INTERACTABLE = true;
  template <class V>
  void Fields(V& v) {
    v("INTERACTABLE", INTERACTABLE);
  }
  virtual void DoUpdateStuff() { LogProcessorOperationMissing(*this, "DoUpdateStuff"); }
  virtual void ProcessTouch(const glm::vec3& /*touch_pos*/) { LogProcessorOperationMissing(*this, "ProcessTouch"); }
  virtual void ProcessTouchReleased(const glm::vec3& /*touch_pos*/) {
    LogProcessorOperationMissing(*this, "ProcessTouchReleased");
  }
  virtual void SetActiveFingerPos(const glm::vec2& /*finger_pos*/) {
    LogProcessorOperationMissing(*this, "SetActiveFingerPos");
  }
  virtual void EnableSystem() { LogProcessorOperationMissing(*this, "EnableSystem"); }
  virtual void DisableSystem() { LogProcessorOperationMissing(*this, "DisableSystem"); }
};

// The processor of the home's joystick layer.
class TouchInteractionProcessorWidget_Joystick : public TouchInteractionProcessorBase {};

// The processor of the painting mini-game's layer; the same operations.
class TouchInteractionProcessorWidgetGeneric : public TouchInteractionProcessorBase {};

// A touch layer, every frame while it is switched on:
//   - touches are taken in the order the input lists them; a touch the
//     interface took (a button) and a finger resting in place are skipped;
//   - a touch-down is followed only when no finger is followed yet: its
//     position becomes the first and last position and the processor's
//     `ProcessTouch` hears it;
//   - moves of the followed finger go to `SetActiveFingerPos`;
//   - the followed finger's lift, and its cancel (the system took the
//     touch: a call, a gesture), end the following with one
//     `ProcessTouchReleased`, so the processor never runs on with no finger
//     down and the layer takes the next finger;
//   - then the processor's `DoUpdateStuff`.
// Other fingers are ignored while one is followed, and a second finger is
// not taken over when the first lifts. Authored fields:
//   "touchInteractionProcessorWidget": "lumi"   the processor
//   "process_interaction": true                 false: touches are ignored
// Run-time state shown in dumps: "my_touch_id" (-1: none followed),
// "first_touch_position", "last_used_position", "touch_position" (pixels,
// z 0). The latest layer of each kind created is its kind's `instance`.
template <class Self, class Processor>
class TouchInteractionLayer : public Component {
 public:
  static inline Self* instance = nullptr;

  Ref<Processor> touchInteractionProcessorWidget;
  bool process_interaction = true;
  int my_touch_id = -1;
  glm::vec3 first_touch_position{0.0f};
  glm::vec3 last_used_position{0.0f};
  glm::vec3 touch_position{0.0f};

  template <class V>
  void Fields(V& v) {
    v("touchInteractionProcessorWidget", touchInteractionProcessorWidget);
    v("process_interaction", process_interaction);
    v("my_touch_id", my_touch_id, kFieldWriteOnly);
    v("first_touch_position", first_touch_position, kFieldWriteOnly);
    v("last_used_position", last_used_position, kFieldWriteOnly);
    v("touch_position", touch_position, kFieldWriteOnly);
  }

  void OnCreate() override { instance = static_cast<Self*>(this); }
  void OnDestroy() override {
    if (instance == static_cast<Self*>(this)) instance = nullptr;
  }
  void Tick() override;

  // Switches the layer's work on or off and forgets the followed finger;
  // switching off tells the processor the finger is up (at the last known
  // position), so it always sees a release, and so does switching on while
  // a finger is still followed.
  void Activate(bool activate);
  // Kept for the layers' shared interface; posting is not used.
  void ActivatePosting(bool /*activate*/) {}
  bool is_following() const { return my_touch_id != -1; }
};

// The runner's layer: it drives the Lumi's controller.
class TouchInteractionWidget : public TouchInteractionLayer<TouchInteractionWidget, TouchInteractionProcessorWidget> {
  LUMI_COMPONENT(TouchInteractionWidget)
 public:
  static void Operations(OperationTable<TouchInteractionWidget>& ops);
};

// The home's layer: it drives the floating joystick. Extra field:
//   "my_camera": "camera"   the home camera
class TouchInteractionWidget_Joystick
    : public TouchInteractionLayer<TouchInteractionWidget_Joystick, TouchInteractionProcessorWidget_Joystick> {
  LUMI_COMPONENT(TouchInteractionWidget_Joystick)
 public:
  Ref<Camera> my_camera;
  template <class V>
  void Fields(V& v) {
    TouchInteractionLayer::Fields(v);
    v("my_camera", my_camera);
  }
  static void Operations(OperationTable<TouchInteractionWidget_Joystick>& ops);
};

// The painting mini-game's layer.
class TouchInteractionWidgetGeneric
    : public TouchInteractionLayer<TouchInteractionWidgetGeneric, TouchInteractionProcessorWidgetGeneric> {
  LUMI_COMPONENT(TouchInteractionWidgetGeneric)
 public:
  static void Operations(OperationTable<TouchInteractionWidgetGeneric>& ops);
};

}  // namespace lumi
