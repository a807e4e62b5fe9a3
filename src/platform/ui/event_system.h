// The game's input dispatcher: it hands each touch to the top-most button
// under the finger and keeps that touch from the game, so tapping "start"
// does not also steer the Lumi. The boot makes sure exactly one is active.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/button.h"

namespace lumi {

class UiService;

// With no active EventSystem no button reacts. With several, the first one
// switched on dispatches and the others wait (logged once).
//
// A touch that begins on an interactable button is claimed for its whole
// life (`Touch::claimed_by_ui`): game code reading touches in Tick sees the
// claim in the same frame. The button looks pressed while the finger stays
// over it and clicks when the finger lifts over it; a touch that ends
// elsewhere, or is cancelled, clicks nothing. A touch that begins on a
// button that is not interactable, or on no button, is left to the game.
class EventSystem : public Component {
  LUMI_COMPONENT(EventSystem)
 public:
  void OnEnable() override;
  void OnDisable() override;

  // Routes this frame's touches (the interface service calls it in the
  // input phase, after the touches are read).
  void Dispatch(UiService& ui);
  // The button a finger is holding down, or null.
  Button* HeldButton(int finger) const;
  bool holding() const { return !presses_.empty(); }

 private:
  struct Press {
    int finger;
    Ref<Button> button;
  };
  void ReleaseAll();
  std::vector<Press> presses_;
};

}  // namespace lumi
