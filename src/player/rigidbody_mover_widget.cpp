#include "player/rigidbody_mover_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RigidbodyMoverWidget)

namespace {
// Closer than this there is no direction to face: the prop keeps its turn.
constexpr float kFacingEpsilon = 1e-5f;
}  // namespace

void RigidbodyMoverWidget::Operations(OperationTable<RigidbodyMoverWidget>& ops) {
  ops.Add("SetUp", &RigidbodyMoverWidget::SetUp);
  ops.Add("SwapPoints", &RigidbodyMoverWidget::SwapPoints);
}

void RigidbodyMoverWidget::CheckContent(std::vector<std::string>& problems) const {
  if (!(speed > 0.0f)) {
    problems.push_back(fmt::format("\"speed\" {} never gets it to the other end: above 0", speed));
  }
}

void RigidbodyMoverWidget::SetUp() {
  if (MAKE_STATIC_AND_DO_NOT_MOVE) return;
  if (!point_1 || !point_2) {
    Log::Info("{}: a mover needs both its ends; it stays where it is", gameObject().Path());
    return;
  }
  if (!(speed > 0.0f)) {
    Log::Info("{}: a mover with speed {} never arrives; it stays where it is", gameObject().Path(), speed);
    return;
  }
  loop_.Stop();
  Body().SetPosition(point_1->Position());
  // A mover switched off (or on an object switched off) is not set going.
  if (!IsActiveAndEnabled()) return;
  loop_started_ = world().time().GameClock();
  loop_ = StartRoutine(LoopRoutine());
}

glm::vec3 RigidbodyMoverWidget::PositionAfter(double seconds) const {
  const Transform& body = Body();
  if (!moving() || !point_1 || !point_2) return body.Position();
  const double turn = turn_at_extremities && thing_to_turn ? kMoverTurnSeconds : 0.0;
  const double leg = LegSeconds();
  const double period = 2.0 * (turn + leg);
  if (!(period > 0.0)) return body.Position();
  const double t = std::fmod(world().time().GameClock() + seconds - loop_started_, period);
  const glm::vec3 a = point_1->Position();
  const glm::vec3 b = point_2->Position();
  const double half = turn + leg;
  const bool outward = t < half;
  const double into = (outward ? t : t - half) - turn;
  const float share = into <= 0.0 ? 0.0f : float(std::min(into / leg, 1.0));
  return outward ? a + (b - a) * share : b + (a - b) * share;
}

void RigidbodyMoverWidget::SwapPoints() { std::swap(point_1, point_2); }

void RigidbodyMoverWidget::OnDisable() { loop_.Stop(); }

Routine RigidbodyMoverWidget::LoopRoutine() {
  // One routine for the whole loop (no routine per leg), so stopping it
  // stops the prop at once wherever it is.
  for (bool outward = true;; outward = !outward) {
    // The ends are read at each leg, so swapping them turns it round at
    // the next end.
    const Ref<Transform> point = outward ? point_2 : point_1;
    if (turn_at_extremities && thing_to_turn && point) {
      const glm::vec3 look = point->Position() - Body().Position();
      const float distance = glm::length(look);
      // Two ends in one place give no way to face: it keeps its turn (and
      // still takes its quarter second, so the rhythm holds).
      const glm::quat from = thing_to_turn->Rotation();
      const glm::quat goal = distance > kFacingEpsilon ? LookRotation(look / distance) : from;
      const double start = world().time().GameClock();
      for (;;) {
        const float t = float(std::clamp((world().time().GameClock() - start) / kMoverTurnSeconds, 0.0, 1.0));
        if (Transform* thing = thing_to_turn.get()) thing->SetRotation(glm::slerp(from, goal, t));
        if (t >= 1.0f) break;
        co_await NextFrame();
      }
    }
    Transform& body = Body();
    const glm::vec3 from = body.Position();
    const double start = world().time().GameClock();
    const double duration = LegSeconds();
    for (;;) {
      const Transform* to = point.get();
      if (!to) {
        Log::Once(fmt::format("mover-end-gone {}", gameObject().Path()),
                  fmt::format("{}: an end of the mover is gone; it stops", gameObject().Path()));
        co_return;
      }
      const float t = float(std::clamp((world().time().GameClock() - start) / duration, 0.0, 1.0));
      body.SetPosition(from + (to->Position() - from) * t);
      if (t >= 1.0f) break;
      co_await NextFrame();
    }
  }
}

}  // namespace lumi
