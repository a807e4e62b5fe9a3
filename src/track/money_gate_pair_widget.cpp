/*
 * Slides one gate of a pair back and forth between the places the two gates start from. Choosing a
 * gate switches the other off and hands the chosen one to StartMoving, which replaces the running
 * routine with a new one. That routine awaits one slide after another until the gate is gone. The
 * end points are read in OnCreate, before any slide has moved a gate.
 */
#include "track/money_gate_pair_widget.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MoneyGatePairWidget)

namespace {
// Which gate slides when the pair picks one: five good, five bad.
constexpr bool kGoodPattern[10] = {true, false, true, false, false, false, true, true, false, true};
}  // namespace

void MoneyGatePairWidget::Operations(OperationTable<MoneyGatePairWidget>& ops) {
  ops.Add("ActivateGoodGateMoveMode", &MoneyGatePairWidget::ActivateGoodGateMoveMode);
  ops.Add("RandomizeGateModeAndPositions", &MoneyGatePairWidget::RandomizeGateModeAndPositions);
}

void MoneyGatePairWidget::CheckContent(std::vector<std::string>& problems) const {
  // The negated comparison also reports a NaN speed, which `speed <= 0` would let through.
  if (!(speed > 0.0f)) problems.push_back(fmt::format("speed {} must be above 0", speed));
}

void MoneyGatePairWidget::OnCreate() {
  // Read again in mid-slide, a gate would give a wrong end point, hence the flag. A missing gate
  // leaves its point at zero.
  if (!points_taken_) {
    if (good_gate) point_1_ = good_gate->transform().local_position();
    if (bad_gate) point_2_ = bad_gate->transform().local_position();
    points_taken_ = true;
  }
  // A copy of a sliding pair slides from where its gate is.
  if (GateWidget* gate = selected_gate_.get()) StartMoving(gate);
}

// The floor keeps the division finite for a zero or negative speed. At speed 2 a slide takes 1 / 2
// * 0.5 = 0.25 s.
float MoneyGatePairWidget::MoveSeconds() const { return 1.0f / std::max(speed, 1e-6f) * 0.5f; }

void MoneyGatePairWidget::ActivateGoodGateMoveMode() {
  if (GateWidget* bad = bad_gate.get()) bad->gameObject().SetActive(false);
  GateWidget* good = good_gate.get();
  if (!good) {
    Log::Info("{}: no good gate to slide", gameObject().Path());
    return;
  }
  good->gameObject().SetActive(true);
  StartMoving(good);
}

void MoneyGatePairWidget::RandomizeGateModeAndPositions() {
  const int pick = world().random().Get("track").Range(0, 10);
  // A pick of 3 reads false and takes the bad gate; the index must stay within 0..9.
  GateWidget* chosen = kGoodPattern[pick] ? good_gate.get() : bad_gate.get();
  if (GateWidget* good = good_gate.get()) good->gameObject().SetActive(false);
  if (GateWidget* bad = bad_gate.get()) bad->gameObject().SetActive(false);
  if (!chosen) {
    Log::Info("{}: no gate to slide", gameObject().Path());
    return;
  }
  chosen->gameObject().SetActive(true);
  StartMoving(chosen);
}

void MoneyGatePairWidget::StartMoving(GateWidget* gate) {
  selected_gate_ = gate;
  // Two routines running at once would both write the gate's position.
  movement_.Stop();
  if (gameObject().active_in_hierarchy()) movement_ = StartRoutine(MovementRoutine());
}

Routine MoneyGatePairWidget::MovementRoutine() {
  for (;;) {
    GateWidget* gate = selected_gate_.get();
    if (!gate) co_return;
    co_await StartRoutine(MoveToRoutine(&gate->transform(), point_2_));
    // The gate may have been destroyed or replaced while the slide was awaited, so it is looked up
    // again.
    gate = selected_gate_.get();
    if (!gate) co_return;
    co_await StartRoutine(MoveToRoutine(&gate->transform(), point_1_));
  }
}

// `gate` is a Ref held by value, so the routine can test it after each frame's wait.
Routine MoneyGatePairWidget::MoveToRoutine(Ref<Transform> gate, glm::vec3 to) {
  if (!gate) co_return;
  const glm::vec3 from = gate->local_position();
  const double seconds = MoveSeconds();
  const double began = world().time().GameClock();
  for (;;) {
    if (!gate) co_return;
    // Progress comes from the clock, not a frame count, and the clamp stops a long frame from
    // overshooting `to`.
    const float t = std::clamp(float((world().time().GameClock() - began) / seconds), 0.0f, 1.0f);
    gate->SetLocalPosition(from + (to - from) * t);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

}  // namespace lumi
