// A button the player taps: start, retry, collect, buy. It is found by its
// object's name (scripts press "start_button"), calls its authored event
// list and the game's listeners when a tap is released on it, and shows a
// normal, pressed or disabled look.
#pragma once

#include <functional>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/event_list.h"
#include "platform/ui/image.h"

namespace lumi {

// The button takes touches through a raycast-target Image on its object or
// under it; its look tints `target_image` (the image on its own object when
// unset).
//   "on_click": [{"target": "game/flow", "operation": "StartGamePlay"}]
//   "interactable": true
//   "target_image": "path/to/image"
//   "normal_color": "#FFFFFF", "pressed_color": "#C8C8C8",
//   "disabled_color": "#C8C8C880"
class Button : public Component {
  LUMI_COMPONENT(Button)
 public:
  EventList on_click;
  bool interactable = true;
  Ref<Image> target_image;
  Color normal_color = Color::White();
  Color pressed_color{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabled_color{0.784f, 0.784f, 0.784f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("on_click", on_click);
    v("interactable", interactable);
    v("target_image", target_image);
    v("normal_color", normal_color);
    v("pressed_color", pressed_color);
    v("disabled_color", disabled_color);
  }
  static void Operations(OperationTable<Button>& ops);

  void SetInteractable(bool value) { interactable = value; }
  // Its own flag, every canvas group above it, and active and enabled.
  bool IsInteractable() const;
  // A finger is down on it and still over it.
  bool pressed() const { return pressed_; }

  enum class Look { normal, pressed, disabled };
  Look CurrentLook() const;
  // The colour the target image is multiplied by for the current look.
  Color Tint() const;
  Image* TargetImage() const;

  // The game's own reaction to a click, beside the authored calls; the id
  // removes it again. Listeners are not copied with the button.
  int AddClickListener(std::function<void()> listener);
  void RemoveClickListener(int id);
  // What a released tap does: the authored calls in order, then the
  // listeners. Refused (false, nothing happens) while not interactable.
  bool Click();

  void OnDisable() override { pressed_ = false; }

 private:
  friend class EventSystem;
  bool pressed_ = false;
  struct Listener {
    int id;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int next_listener_ = 1;
};

}  // namespace lumi
