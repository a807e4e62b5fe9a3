/*
 * Moves a content rect inside a viewport by changing its anchored position. Dragging, gliding and
 * jumping to the start all go through MoveBy, which measures both rects afresh, limits the move to
 * the content's ends and reports what it refused. DragBy turns the accepted part into a speed, and
 * Tick spends that speed once the drag has ended. Positions and speeds are in the viewport's
 * units, with y up.
 */
#include "platform/ui/scroll_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RectMask)
LUMI_REGISTER_COMPONENT(ScrollView)

namespace {
// Further than content is expected to reach, so ScrollToStart can ask for this distance and let
// the limits in MoveBy stop it at the end.
constexpr float kFarAway = 1e9f;
constexpr float kRestingSpeed = 1.0f;  // units a second below which a glide stops
}  // namespace

void ScrollView::CheckContent(std::vector<std::string>& problems) const {
  if (!content) {
    problems.push_back("a scroll view needs its content");
  } else if (content->gameObject().parent() != &gameObject()) {
    problems.push_back(fmt::format("its content \"{}\" must be a child of it", content->gameObject().name()));
  }
  if (!horizontal && !vertical) problems.push_back("a scroll view that scrolls neither way");
  // Written as a negated range test so that NaN is reported too.
  if (!(deceleration_rate >= 0 && deceleration_rate <= 1)) {
    problems.push_back(fmt::format("deceleration_rate {} is not within 0..1", deceleration_rate));
  }
}

void ScrollView::Operations(OperationTable<ScrollView>& ops) { ops.Add("ScrollToStart", &ScrollView::ScrollToStart); }

bool ScrollView::Rects(UiRect& view, UiRect& moving) const {
  RectLayout* c = content.get();
  if (!c) return false;
  if (c->gameObject().parent() != &gameObject()) {
    Log::Once(
        fmt::format("scroll content {}", gameObject().Path()),
        fmt::format("ScrollView on {}: its content must be a child of it; it does not scroll", gameObject().Path()));
    return false;
  }
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return false;
  view = where.element.local;
  // Arranging comes before RectIn, so the rect measured includes whatever the group changes on the
  // content.
  if (auto* group = c->GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange(view);
  moving = c->RectIn(view);
  return true;
}

glm::vec2 ScrollView::MoveBy(glm::vec2 units) {
  UiRect view, moving;
  if (!Rects(view, moving)) return units;
  glm::vec2 shift(0.0f);
  if (horizontal) {
    if (moving.size().x <= view.size().x) {
      shift.x = view.min.x - moving.min.x;  // too narrow to scroll: held at the left
    } else {
      // Lower limit: the right edges meet; upper limit: the left edges meet. With a view of 0..100
      // and content of 0..300 the shift may be -200 to 0.
      shift.x = std::clamp(units.x, view.max.x - moving.max.x, view.min.x - moving.min.x);
    }
  }
  if (vertical) {
    if (moving.size().y <= view.size().y) {
      shift.y = view.max.y - moving.max.y;  // too short to scroll: held at the top
    } else {
      shift.y = std::clamp(units.y, view.max.y - moving.max.y, view.min.y - moving.min.y);
    }
  }
  content->anchored_position += shift;
  glm::vec2 refused = units - shift;
  if (!horizontal) refused.x = 0;
  if (!vertical) refused.y = 0;
  return refused;
}

glm::vec2 ScrollView::PixelsPerUnit() const {
  UiLocation where;
  if (!world().Service<UiService>().Locate(gameObject(), where)) return glm::vec2(1.0f);
  return where.element.scale * where.element.canvas_scale;
}

void ScrollView::ScrollToStart() {
  velocity_ = glm::vec2(0.0f);
  // Right and down, because that brings the content's left and top edges to the viewport's.
  MoveBy({kFarAway, -kFarAway});
}

glm::vec2 ScrollView::ScrolledFraction() const {
  UiRect view, moving;
  if (!Rects(view, moving)) return glm::vec2(0.0f);
  // Content 300 tall in a view of 100 has 200 to spare; moved up by 50 it is at 50 / 200 = 0.25.
  glm::vec2 extra = moving.size() - view.size();
  glm::vec2 f(0.0f);
  if (extra.x > 0) f.x = (view.min.x - moving.min.x) / extra.x;
  if (extra.y > 0) f.y = (moving.max.y - view.max.y) / extra.y;
  return glm::clamp(f, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollView::BeginDrag() {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
}

void ScrollView::DragBy(glm::vec2 pixels) {
  glm::vec2 ppu = PixelsPerUnit();
  // An axis scaled to zero has no units to convert to, so it gets no movement instead of a
  // division by zero.
  glm::vec2 units(ppu.x != 0 ? pixels.x / ppu.x : 0.0f, ppu.y != 0 ? pixels.y / ppu.y : 0.0f);
  // Only the accepted part counts, so pulling against an end builds up no flick speed.
  glm::vec2 moved = units - MoveBy(units);
  float dt = world().time().RealFrameTime();
  // The flick speed follows the last frames of the drag.
  if (dt > 0) velocity_ = 0.5f * (velocity_ + moved / dt);
}

void ScrollView::EndDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = glm::vec2(0.0f);
}

void ScrollView::Tick() {
  if (dragging_ || !content) return;
  float dt = world().time().RealFrameTime();
  if (velocity_ == glm::vec2(0.0f) || dt <= 0) {
    MoveBy(glm::vec2(0.0f));  // content that changed size stays within its ends
    return;
  }
  glm::vec2 refused = MoveBy(velocity_ * dt);
  if (refused.x != 0) velocity_.x = 0;  // an end stops the glide
  if (refused.y != 0) velocity_.y = 0;
  // Raising the rate to the elapsed time makes the slowdown independent of frame rate: at 0.25,
  // one step of a second and two of half a second (0.5 * 0.5) both leave a quarter.
  velocity_ *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
  // Repeated multiplication only creeps towards zero, so slow speeds are cut to it.
  if (std::fabs(velocity_.x) < kRestingSpeed) velocity_.x = 0;
  if (std::fabs(velocity_.y) < kRestingSpeed) velocity_.y = 0;
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

}  // namespace lumi
