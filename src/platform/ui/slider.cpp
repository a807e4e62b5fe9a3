/*
 * Turns a finger's place on the track into a value and shows that value through the anchors of the
 * fill and the handle. Pointer calls go through `ValueAt` to `SetValue`, which clamps, stores,
 * redraws and then notifies, in that order. `SetValueWithoutNotify` shares the clamping and
 * redrawing but tells no one.
 */
#include "platform/ui/slider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Slider)

namespace {
// Whether `part` lies under `root` (or is it).
bool Under(const GameObject& part, const GameObject& root) {
  // Starts at the part itself, so a rect on the slider's own object passes.
  for (const GameObject* o = &part; o; o = o->parent()) {
    if (o == &root) return true;
  }
  return false;
}
}  // namespace

void Slider::Operations(OperationTable<Slider>& ops) {
  ops.Add("SetValue", &Slider::SetValue);
  ops.Add("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negation so that a NaN end is reported too.
  if (!(max_value > min_value)) {
    problems.push_back(fmt::format("max_value {} must be above min_value {}", max_value, min_value));
  } else if (!(value >= min_value && value <= max_value)) {
    problems.push_back(fmt::format("value {} is not within {}..{}", value, min_value, max_value));
  }
  for (const auto* part : {&fill_rect, &handle_rect}) {
    if (*part && !Under((*part)->gameObject(), gameObject())) {
      problems.push_back(fmt::format("\"{}\" must lie under the slider", (*part)->gameObject().name()));
    }
  }
}

float Slider::Clamped(float v) const {
  // std::clamp needs ordered ends, so an empty or reversed range gives `min_value` before reaching
  // it.
  if (!(max_value > min_value)) return min_value;
  if (std::isnan(v)) return min_value;
  return std::clamp(v, min_value, max_value);
}

float Slider::NormalizedValue() const {
  if (!(max_value > min_value)) return 0.0f;
  // In a range of 20 to 60, a value of 30 gives 10 / 40 = 0.25.
  return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

bool Slider::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamped(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float next = Clamped(v);
  // Compared after clamping, so dragging on past an end notifies no one again.
  if (next == value) return;
  value = next;
  UpdateVisuals();
  on_value_changed.Invoke();
  // A listener may add or remove listeners; this move goes to those present
  // when it happened.
  std::vector<Listener> now = listeners_;
  for (const Listener& l : now) {
    // `value` is read afresh for each call: if one listener sets a new value, those after it
    // receive the new one.
    GuardedCall([&] { l.call(value); }, [&] { return fmt::format("a value listener of {}", gameObject().Path()); });
  }
}

int Slider::AddValueChangedListener(std::function<void(float)> listener) {
  int id = next_listener_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Slider::RemoveValueChangedListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Slider::UpdateVisuals() {
  const float f = NormalizedValue();
  if (RectLayout* fill = fill_rect.get()) {
    // Only the x anchors are set, so the vertical layout stays as authored.
    fill->anchor_min.x = 0.0f;
    fill->anchor_max.x = f;
  }
  if (RectLayout* handle = handle_rect.get()) {
    handle->anchor_min.x = f;
    handle->anchor_max.x = f;
  }
}

void Slider::ValueAt(glm::vec2 screen) {
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return;
  const UiRect track = where.element.ScreenRect();
  const float width = track.max.x - track.min.x;
  if (!(width > 0)) return;
  // On a track from 100 to 500 pixels, a finger at 200 gives 0.25, which in a range of 0 to 8 sets
  // 2.
  const float f = std::clamp((screen.x - track.min.x) / width, 0.0f, 1.0f);
  SetValue(min_value + f * (max_value - min_value));
}

void Slider::PointerDown(glm::vec2 screen) {
  if (!IsInteractable()) return;
  dragging_ = true;
  ValueAt(screen);
}

void Slider::PointerMove(glm::vec2 screen) {
  // Losing interactability pauses the drag without ending it; moves count again if it returns
  // before the finger lifts.
  if (!dragging_ || !IsInteractable()) return;
  ValueAt(screen);
}

void Slider::PointerUp() { dragging_ = false; }

}  // namespace lumi
