// The game's input dispatcher: it hands each touch to the top-most button
// under the finger and keeps that touch from the game, so tapping "start"
// does not also steer the Lumi. The boot makes sure exactly one is active.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"

namespace lumi {

class UiService;

// With no active EventSystem no button reacts. With several, the first one
// switched on dispatches and the others wait (logged once). It reads the
// touches itself: no separate input module goes beside it.
//
// A touch that begins on an interactable button, or inside a scroll view,
// is claimed for its whole life (`Touch::claimed_by_ui`): game code reading
// touches in Tick sees the claim in the same frame. The button looks pressed
// while the finger stays over it and clicks when the finger lifts over it; a
// touch that ends elsewhere, or is cancelled, clicks nothing. Inside a
// scroll view, a finger that moves `drag_threshold` drags the view
// instead and its button does not click. A touch that begins on an
// interactable slider is claimed too and moves the slider's value with the
// finger until it lifts (a slider inside a scroll view is dragged, not the
// view). A touch that begins on a button or slider that is not
// interactable, or on neither, is left to the game.
//   "drag_threshold": 0.025   a share of the screen's shorter side, so a
//       tap with a trembling finger stays a tap on every screen
class EventSystem : public Component {
  LUMI_COMPONENT(EventSystem)
 public:
  float drag_threshold = 0.025f;

  template <class V>
  void Fields(V& v) {
    v("drag_threshold", drag_threshold);
  }

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // Routes this frame's touches (the interface service calls it in the
  // input phase, after the touches are read).
  void Dispatch(UiService& ui);
  // The button a finger is holding down, or null.
  Button* HeldButton(int finger) const;
  bool holding() const { return !presses_.empty(); }
  // A control of the game took this finger's drag (a model turned by the
  // finger): the button under it lets go without clicking. The touch stays
  // the interface's.
  void LetGoOfButton(int finger);
  // `drag_threshold` in pixels on the screen as it is now.
  float DragThresholdPixels() const;

 private:
  struct Press {
    int finger;
    Ref<Button> button;      // empty once the touch became a drag
    Ref<ScrollView> scroll;  // the view it may drag
    Ref<Slider> slider;      // the slider it moves
    glm::vec2 start{0.0f};
    bool dragging = false;
  };
  void ReleaseAll();
  std::vector<Press> presses_;
};

}  // namespace lumi
