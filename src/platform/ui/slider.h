// A slider the player drags along a track: the character editor's body
// shape. The finger sets the value wherever it touches the track and drags
// it from there; the fill and the handle follow.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/event_list.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

// The slider's own object is its track: a touch anywhere on a raycast-target
// image under it takes the value to the finger's place across the track's
// rect, left (`min_value`) to right (`max_value`), and keeps following the
// finger until it lifts, wherever it goes (held within the ends). The touch
// is the interface's, claimed like a button's, so the game never sees it.
// `fill_rect` stretches from the left of its parent to the value and
// `handle_rect` is pinned there; both are optional.
//   "min_value": 0, "max_value": 1, "value": 0.5,
//   "interactable": true,
//   "fill_rect": "track/fill", "handle_rect": "track/handle_area/handle",
//   "on_value_changed": [...]   the value moved; read `value`
// Setting the same value again notifies no one.
class Slider : public Component {
  LUMI_COMPONENT(Slider)
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  float value = 0.0f;
  bool interactable = true;
  Ref<RectLayout> fill_rect;
  Ref<RectLayout> handle_rect;
  EventList on_value_changed;

  template <class V>
  void Fields(V& v) {
    v("min_value", min_value);
    v("max_value", max_value);
    v("value", value);
    v("interactable", interactable);
    v("fill_rect", fill_rect);
    v("handle_rect", handle_rect);
    v("on_value_changed", on_value_changed);
  }
  static void Operations(OperationTable<Slider>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // The value held within the ends; the fill and handle follow, then the
  // authored calls and the listeners hear of it (only when it changed).
  void SetValue(float v);
  // The game places the slider (the saved body shape): nobody is told.
  void SetValueWithoutNotify(float v);
  // Where the value lies between the ends, 0..1.
  float NormalizedValue() const;

  // The game's own reaction to a move, beside the authored calls; the id
  // removes it again. Listeners are not copied with the slider.
  int AddValueChangedListener(std::function<void(float)> listener);
  void RemoveValueChangedListener(int id);

  // Its own flag, the canvas groups above it, active and enabled.
  bool IsInteractable() const;
  bool dragging() const { return dragging_; }

  // The dispatcher's calls while a finger holds the slider: the value goes
  // to the point of the track under `screen` (pixels, origin bottom-left).
  void PointerDown(glm::vec2 screen);
  void PointerMove(glm::vec2 screen);
  void PointerUp();

  void OnEnable() override { UpdateVisuals(); }
  void OnDisable() override { dragging_ = false; }

 private:
  float Clamped(float v) const;
  void UpdateVisuals();
  void ValueAt(glm::vec2 screen);

  bool dragging_ = false;
  struct Listener {
    int id;
    std::function<void(float)> call;
  };
  std::vector<Listener> listeners_;
  int next_listener_ = 1;
};

}  // namespace lumi
