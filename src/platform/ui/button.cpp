/*
 * Turns a button's state into a look and a tint, and carries out its click. IsInteractable is the
 * shared gate: the look and Click both ask it afresh, so a change to a canvas group above counts
 * at once. A click runs the authored events first, then a snapshot of the listeners.
 */
#include "platform/ui/button.h"

#include <exception>

#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Button)

void Button::Operations(OperationTable<Button>& ops) { ops.Add("SetInteractable", &Button::SetInteractable); }

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Button::Look Button::CurrentLook() const {
  // Tested before `pressed_`, so a button locked while a finger holds it looks disabled, not
  // pressed.
  if (!IsInteractable()) return Look::disabled;
  return pressed_ ? Look::pressed : Look::normal;
}

Color Button::Tint() const {
  switch (CurrentLook()) {
    case Look::pressed:
      return pressed_color;
    case Look::disabled:
      return disabled_color;
    case Look::normal:
      break;
  }
  return normal_color;
}

Image* Button::TargetImage() const {
  if (Image* image = target_image.get()) return image;
  return GetComponent<Image>();
}

int Button::AddClickListener(std::function<void()> listener) {
  // Ids count up from 1 and are not reused after a removal, so an old id removes nothing.
  int id = next_listener_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void Button::RemoveClickListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  on_click.Invoke();
  // A listener may add or remove listeners; this click goes to those present
  // when it happened.
  std::vector<Listener> now = listeners_;
  for (const Listener& l : now) {
    GuardedCall(l.call, [&] { return fmt::format("a click listener of {}", gameObject().Path()); });
  }
  return true;
}

}  // namespace lumi
