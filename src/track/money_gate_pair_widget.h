// A pair of money gates: one pays coins, one takes them. The layout puts one
// where a mini-game or special-event section cannot be shown; there one gate
// can slide from side to side so the player has to catch it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "track/gate_widget.h"

namespace lumi {

// On the pair's root, above its two gates:
//   "good_gate": "gate_L", "bad_gate": "gate_R",
//   "speed": 0.5       a slide across takes 0.5 / speed seconds (1 s at 0.5)
// The gates' local positions are remembered on creation: the good gate's
// is point 1, the bad gate's point 2. A copy of a sliding pair (the bot's
// lane) slides too.
class MoneyGatePairWidget : public Component {
  LUMI_COMPONENT(MoneyGatePairWidget)
 public:
  Ref<GateWidget> good_gate;
  Ref<GateWidget> bad_gate;
  float speed = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("good_gate", good_gate, kFieldRequired);
    v("bad_gate", bad_gate, kFieldRequired);
    v("speed", speed, kSpeedRange);
    v("point_1", point_1_, kFieldWriteOnly);
    v("point_2", point_2_, kFieldWriteOnly);
    v("points_taken", points_taken_, kFieldWriteOnly);
    v("selected_gate", selected_gate_, kFieldWriteOnly);
  }
  static void Operations(OperationTable<MoneyGatePairWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnCreate() override;

  // The good gate alone, sliding (a special-event section the level could
  // not show).
  void ActivateGoodGateMoveMode();
  // One gate alone, sliding: good or bad from a fixed pattern of ten.
  void RandomizeGateModeAndPositions();

  GateWidget* selected_gate() const { return selected_gate_.get(); }
  const glm::vec3& point_1() const { return point_1_; }
  const glm::vec3& point_2() const { return point_2_; }
  // Seconds one slide takes.
  float MoveSeconds() const;

 private:
  void StartMoving(GateWidget* gate);
  Routine MovementRoutine();
  Routine MoveToRoutine(Ref<Transform> gate, glm::vec3 to);

  glm::vec3 point_1_{0.0f};
  glm::vec3 point_2_{0.0f};
  bool points_taken_ = false;
  Ref<GateWidget> selected_gate_;
  RoutineHandle movement_;
};

}  // namespace lumi
