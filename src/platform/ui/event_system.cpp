/*
 * Follows each finger from touch to lift and turns it into a button click, a scroll drag or a
 * slider move. Dispatch first drops presses whose finger or targets are gone, then goes through a
 * copy of the frame's touches: a new touch is hit-tested and may add a Press, a later one advances
 * the Press with the same finger id. `presses_` carries this state between frames. Calls into
 * controls can run game code that changes that list, so the order of erasing and calling matters.
 */
#include "platform/ui/event_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(EventSystem)

void EventSystem::CheckContent(std::vector<std::string>& problems) const {
  if (!(drag_threshold >= 0 && drag_threshold <= 1)) {
    problems.push_back(fmt::format("drag_threshold {} is not within 0..1 of the screen", drag_threshold));
  }
}

float EventSystem::DragThresholdPixels() const {
  glm::vec2 screen = world().input().ScreenSize();
  // With the default 0.025 on a 1080 × 1920 screen this is 27 pixels.
  return drag_threshold * std::min(screen.x, screen.y);
}

void EventSystem::OnEnable() { world().Service<UiService>().Add(*this); }

void EventSystem::OnDisable() {
  // Held buttons, drags and sliders are let go here without a click, so none stays held once this
  // component stops dispatching.
  ReleaseAll();
  if (auto* ui = world().FindService<UiService>()) ui->Remove(*this);
}

void EventSystem::ReleaseAll() {
  for (const Press& p : presses_) {
    if (Button* b = p.button.get()) b->pressed_ = false;
    if (ScrollView* v = p.scroll.get(); v && p.dragging) v->EndDrag();
    if (Slider* s = p.slider.get()) s->PointerUp();
  }
  presses_.clear();
}

Button* EventSystem::HeldButton(int finger) const {
  for (const Press& p : presses_) {
    if (p.finger == finger) return p.button.get();
  }
  return nullptr;
}

void EventSystem::LetGoOfButton(int finger) {
  for (Press& p : presses_) {
    if (p.finger != finger) continue;
    if (Button* b = p.button.get()) b->pressed_ = false;
    // The Press itself stays. If it has a scroll view it can still become a drag; with nothing
    // left to act on, Dispatch drops it.
    p.button = nullptr;
  }
}

void EventSystem::Dispatch(UiService& ui) {
  Input& input = world().input();
  // Clicks run game code; they see this frame's touches as they were. The
  // copy is the dispatch's own, not a list kept in this event system, which
  // a click may remove with its scene.
  const std::vector<Touch> touches(input.touches().begin(), input.touches().end());
  const float threshold = DragThresholdPixels();
  // A finger no longer listed (the front end lost it) lets go.
  std::erase_if(presses_, [&](const Press& p) {
    bool gone = input.FindTouch(p.finger) == nullptr || (!p.button && !p.scroll && !p.slider);
    if (gone) {
      if (p.button) p.button->pressed_ = false;
      if (p.scroll && p.dragging) p.scroll->EndDrag();
      if (p.slider) p.slider->PointerUp();
    }
    return gone;
  });
  for (const Touch& t : touches) {
    auto press =
        std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == t.finger_id; });
    if (t.phase == TouchPhase::began) {
      if (press != presses_.end()) presses_.erase(press);
      UiService::Hit hit = ui.HitTest(t.position);
      // A slider wins over a button or scroll view in the same hit. One that is not interactable
      // ends the matter here, with the touch unclaimed.
      if (hit.slider) {
        if (hit.slider->IsInteractable()) {
          input.Claim(t.finger_id);
          Press held{t.finger_id, {}, {}, Ref<Slider>(hit.slider), t.position, false};
          // Recorded before PointerDown, so game code run by that call already finds the press,
          // for instance when it switches this component off.
          presses_.push_back(held);
          hit.slider->PointerDown(t.position);  // may run game code: `hit` is not read after it
        }
        continue;
      }
      // A locked button counts as no button, yet a scroll view under the finger can still claim
      // the touch.
      Button* button = hit.button && hit.button->IsInteractable() ? hit.button : nullptr;
      if (button || hit.scroll) {
        input.Claim(t.finger_id);
        presses_.push_back({t.finger_id, Ref<Button>(button), Ref<ScrollView>(hit.scroll), {}, t.position, false});
        if (button) button->pressed_ = true;
      }
      continue;
    }
    if (press == presses_.end()) continue;
    if (press->slider) {
      Ref<Slider> slider = press->slider;  // a listener may end the press
      if (t.phase == TouchPhase::moved || t.phase == TouchPhase::stationary) {
        slider->PointerMove(t.position);
      } else if (t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled) {
        // The iterator is used up before PointerUp is called; the local `slider` reference
        // outlives the erased press.
        presses_.erase(press);
        slider->PointerUp();
      }
      continue;
    }
    Button* b = press->button.get();
    ScrollView* view = press->scroll.get();
    if (!b && !view) {  // destroyed by an earlier click this frame
      presses_.erase(press);
      continue;
    }
    switch (t.phase) {
      case TouchPhase::moved:
      case TouchPhase::stationary: {
        if (view && !press->dragging) {
          // Measured from where the touch began, counting only axes the view scrolls. In a
          // vertical view with a threshold of 27, a move of (30, 20) counts as 20 and stays a tap;
          // (0, 30) starts a drag.
          glm::vec2 moved = t.position - press->start;
          if (!view->horizontal) moved.x = 0;
          if (!view->vertical) moved.y = 0;
          if (glm::length(moved) >= threshold) {
            press->dragging = true;
            if (b) b->pressed_ = false;
            // Dropped for the rest of the touch: bringing the finger back over the button cannot
            // click it.
            press->button = nullptr;
            b = nullptr;
            view->BeginDrag();
          }
        }
        if (press->dragging) {
          if (view) view->DragBy(t.delta_position);
        } else if (b) {
          // Tested again each frame, so the button springs up when the finger slides off and goes
          // down again when it returns.
          b->pressed_ = ui.HitTest(t.position).button == b && b->IsInteractable();
        }
        break;
      }
      case TouchPhase::ended: {
        bool dragging = press->dragging;
        // Erased before Click, whose listeners may change `presses_` and leave the iterator
        // invalid; `dragging` is copied out first for the same reason.
        presses_.erase(press);
        if (dragging) {
          if (view) view->EndDrag();
        } else if (b) {
          b->pressed_ = false;
          if (ui.HitTest(t.position).button == b) b->Click();
        }
        break;
      }
      case TouchPhase::cancelled: {
        if (b) b->pressed_ = false;
        if (view && press->dragging) view->EndDrag();
        presses_.erase(press);
        break;
      }
      case TouchPhase::began:
        break;
    }
  }
}

}  // namespace lumi
