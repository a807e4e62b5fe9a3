/*
 * Places an object's children in a row or a block and can keep a row swaying along a curve.
 * Setting up gathers the children and, for a row, stores a base place and a sideways direction for
 * each; the curve pass then only adds the current shift and `pos_offset` to those stored bases.
 * The sway routine and the offset move both show their changes through that pass, so it needs a
 * set-up before it has anything to move. When the things come from a template, the gathering waits
 * one frame.
 */
#include "track/pattern_layout_widget.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "flow/assets_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/time.h"
#include "platform/world.h"
#include "track/layout_data_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PatternLayoutWidget)

namespace {
// Things on a path float a little above it, clear of the road.
constexpr float kAbovePath = 0.12f;
constexpr double kMoveSeconds = 0.25;
}  // namespace

void PatternLayoutWidget::Operations(OperationTable<PatternLayoutWidget>& ops) {
  ops.Add("SetUp", &PatternLayoutWidget::SetUp);
  ops.Add("LowerToGround", &PatternLayoutWidget::LowerToGround);
  ops.Add("TestValidate", &PatternLayoutWidget::TestValidate);
}

void PatternLayoutWidget::CheckContent(std::vector<std::string>& problems) const {
  if (width < 1 || depth < 1 || height < 1) problems.push_back("a grid needs at least 1 column, layer and row");
  if (INSTANTIATE_QUATITY_OF_THING_TEMPLATE && THING_TO_INSTANTIATE_TEMPLATE.empty()) {
    problems.push_back("\"THING_TO_INSTANTIATE_TEMPLATE\" names no template to make the things from");
  }
  if (QUANTITY_OF_THING < 0) problems.push_back("\"QUANTITY_OF_THING\" is a count: 0 or more");
}

bool PatternLayoutWidget::Playing() const { return !gameObject().is_prototype(); }

void PatternLayoutWidget::OnFirstFrame() {
  time_counter_ = 0.0f;
  Log::Write("Pattern SetUp Start");
  SetUp();
  // When the things are made a frame later, the first sway passes find the lists empty and move
  // nothing.
  if (animate_continuously_on_start) StartRoutine(ContinuousRoutine());
}

Routine PatternLayoutWidget::ContinuousRoutine() {
  for (;;) {
    time_counter_ += world().time().FrameTime();
    UpdateLayoutAnimCurve();
    co_await NextFrame();
  }
}

void PatternLayoutWidget::SetUp() {
  if (!INSTANTIATE_QUATITY_OF_THING_TEMPLATE) {
    ActuallySetUp();
    return;
  }
  // A prototype is given no made things, and its set-up ends here without a layout.
  if (!Playing()) return;
  // The things are made a frame later, by the scene's registry when there
  // is one, so a pattern switched off meanwhile still gets them.
  Component* runner = AssetsManager::MyAssets ? static_cast<Component*>(AssetsManager::MyAssets) : this;
  // A registry that is not active and enabled is passed over, and the pattern runs the routine
  // itself.
  if (!runner->IsActiveAndEnabled()) runner = this;
  runner->StartRoutine(DelayedSetUpRoutine(this));
}

// Holds a reference rather than `this`, because the routine may run on the registry and outlive
// the pattern; a pattern gone by the next frame is skipped.
Routine PatternLayoutWidget::DelayedSetUpRoutine(Ref<PatternLayoutWidget> pattern) {
  co_await NextFrame();
  if (PatternLayoutWidget* p = pattern.get()) p->ActuallySetUp();
}

void PatternLayoutWidget::ActuallySetUp() {
  if (Playing() && INSTANTIATE_QUATITY_OF_THING_TEMPLATE) {
    for (int i = 0; i < QUANTITY_OF_THING; ++i) {
      if (GameObject* thing = world().InstantiateTemplate(THING_TO_INSTANTIATE_TEMPLATE.name, &transform())) {
        thing->SetActive(true);
      }
    }
  }
  // The three lists share one index, so they are rebuilt together. A grid leaves the last two
  // empty, which makes the curve pass do nothing for it.
  things_.clear();
  base_positions_.clear();
  sample_rights_.clear();
  for (GameObject* child : gameObject().children()) things_.push_back(&child->transform());

  const float d = distance_between_things;
  if (patternType == PatternType::cube_grid) {
    std::size_t next = 0;
    for (int row = 0; row < height; ++row) {
      for (int layer = 0; layer < depth; ++layer) {
        for (int column = 0; column < width; ++column) {
          // Columns fill first, then layers, then rows: with width 3, depth 2 and spacing 0.5, the
          // fifth child lands in column 1, layer 1, row 0, at (0.5, 0, 0.5) plus the offset. Too
          // few children leave the block unfinished, and children beyond its size keep their
          // places.
          if (next >= things_.size()) return;
          things_[next++]->SetLocalPosition(glm::vec3(d * float(column), d * float(row), d * float(layer)) +
                                            pos_offset);
        }
      }
    }
    return;
  }

  const LayoutDataWidget* data = layoutDataWidget.get();
  const SplinePath* path = data ? data->external_spline_computer.get() : nullptr;
  on_path_ = path && path->IsUsable();
  // Where the pattern sits across its path: the bot's copy of a section
  // lies beside the path, and its row must stay in the bot's lane.
  float across = 0.0f;
  if (on_path_) {
    const SplineSample at = path->Evaluate(data->percentage_position_on_external_spline);
    // The signed distance along the path's right: with right (1, 0, 0), a section at x 6 beside a
    // path at x 4 gives 2.
    across = glm::dot(transform().Position() - at.position, at.right);
  }
  for (std::size_t i = 0; i < things_.size(); ++i) {
    glm::vec3 base(0.0f, 0.0f, d * float(i));
    glm::vec3 right(1.0f, 0.0f, 0.0f);
    if (on_path_) {
      // Each thing's place is found by travelling from the section's own place, so the row bends
      // with the path.
      const SplineSample sample =
          path->Evaluate(path->Travel(data->percentage_position_on_external_spline, double(d) * double(i)));
      base = sample.position + sample.right * across + glm::vec3(0.0f, kAbovePath, 0.0f);
      right = sample.right;
    }
    base_positions_.push_back(base);
    sample_rights_.push_back(right);
  }
  UpdateLayoutAnimCurve();
}

void PatternLayoutWidget::UpdateLayoutAnimCurve() {
  const std::size_t n = std::min(things_.size(), base_positions_.size());
  for (std::size_t i = 0; i < n; ++i) {
    Transform* thing = things_[i].get();
    // A thing that is gone leaves a gap; the others keep their index and so their place in the
    // row.
    if (!thing) continue;
    // With 0.1 between neighbours, speed 1 and 2 seconds counted, the fourth thing reads the curve
    // at 0.3 + 2 = 2.3.
    const float c = layout_curve.Evaluate(time_difference_between_things * float(i) + movement_speed * time_counter_);
    const glm::vec3& base = base_positions_[i];
    if (on_path_) {
      // Bases on a path are world positions, whereas those off it are local to this object.
      thing->SetPosition(base + sample_rights_[i] * c + pos_offset);
    } else {
      thing->SetLocalPosition(glm::vec3(c, base.y, base.z) + pos_offset);
    }
  }
}

void PatternLayoutWidget::MovePosOffset(const glm::vec3& end_pos) {
  // Two moves at once would both write `pos_offset`. The new one starts from wherever the old one
  // had got to.
  StopRoutine(move_routine_);
  move_routine_ = StartRoutine(MovePosOffsetRoutine(end_pos));
}

Routine PatternLayoutWidget::MovePosOffsetRoutine(glm::vec3 end_pos) {
  const Time& time = world().time();
  const std::int64_t start = time.GameTicks();
  const glm::vec3 from = pos_offset;
  for (;;) {
    const double elapsed = Time::TicksToSeconds(time.GameTicks() - start);
    const float t = float(std::clamp(elapsed / kMoveSeconds, 0.0, 1.0));
    // Slow at both ends: a quarter of the way through the time, the weight is 0.0625 × 2.5, about
    // 0.16.
    pos_offset = from + (end_pos - from) * (t * t * (3.0f - 2.0f * t));
    // A swaying row shows the move in its own next frame; a still one is
    // laid out here so the move shows at all.
    if (!animate_continuously_on_start && patternType == PatternType::anim_curve) UpdateLayoutAnimCurve();
    // Tested after the offset is written, so the last pass has t = 1 and reaches the end.
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
}

void PatternLayoutWidget::LowerToGround() { MovePosOffset(glm::vec3(0.0f)); }

void PatternLayoutWidget::TestValidate() {
  // Found before the set-up, which reads the path through it.
  if (!layoutDataWidget) layoutDataWidget = GetComponent<LayoutDataWidget>();
  SetUp();
}

}  // namespace lumi
