#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(EventSystem)

void EventSystem::OnEnable() { world().Service<UiService>().Add(*this); }

void EventSystem::OnDisable() {
  ReleaseAll();
  if (auto* ui = world().FindService<UiService>()) ui->Remove(*this);
}

void EventSystem::ReleaseAll() {
  for (const Press& p : presses_) {
    if (Button* b = p.button.get()) b->pressed_ = false;
  }
  presses_.clear();
}

Button* EventSystem::HeldButton(int finger) const {
  for (const Press& p : presses_) {
    if (p.finger == finger) return p.button.get();
  }
  return nullptr;
}

void EventSystem::Dispatch(UiService& ui) {
  Input& input = world().input();
  // Clicks run game code; they see this frame's touches as they were.
  std::vector<Touch> touches = input.touches();
  // A finger no longer listed (the front end lost it) lets go.
  std::erase_if(presses_, [&](const Press& p) {
    bool gone = input.FindTouch(p.finger) == nullptr || !p.button;
    if (gone && p.button) p.button->pressed_ = false;
    return gone;
  });
  for (const Touch& t : touches) {
    auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.finger_id; });
    switch (t.phase) {
      case TouchPhase::began: {
        if (press != presses_.end()) presses_.erase(press);
        UiService::Hit hit = ui.HitTest(t.position);
        if (hit.button && hit.button->IsInteractable()) {
          input.Claim(t.finger_id);
          presses_.push_back({t.finger_id, Ref<Button>(hit.button)});
          hit.button->pressed_ = true;
        }
        break;
      }
      case TouchPhase::moved:
      case TouchPhase::stationary: {
        if (press == presses_.end()) break;
        Button* b = press->button.get();
        if (!b) {
          presses_.erase(press);
          break;
        }
        b->pressed_ = ui.HitTest(t.position).button == b && b->IsInteractable();
        break;
      }
      case TouchPhase::ended: {
        if (press == presses_.end()) break;
        Button* b = press->button.get();
        presses_.erase(press);
        if (!b) break;  // destroyed by an earlier click this frame
        b->pressed_ = false;
        if (ui.HitTest(t.position).button == b) b->Click();
        break;
      }
      case TouchPhase::cancelled: {
        if (press == presses_.end()) break;
        if (Button* b = press->button.get()) b->pressed_ = false;
        presses_.erase(press);
        break;
      }
    }
  }
}

}  // namespace lumi
