// Props that shuttle between two points: a barrier sliding across the lane,
// a gate pair drifting from side to side, turning at each end if asked.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "track/choice_meta_data_widget.h"

namespace lumi {

// On the moving section's object. Authored fields:
//   "rigidbody_to_move": "barrier"     what moves (the object itself when
//                                      empty)
//   "speed": 1                         a leg takes 0.5 / speed seconds
//                                      (above 0: `lumi check` refuses less)
//   "point_1": "ends/a", "point_2": "ends/b"   the two ends
//   "turn_at_extremities": false       before each leg, turn `thing_to_turn`
//   "thing_to_turn": "barrier/model"   over 0.25 s to face the next end
//   "MAKE_STATIC_AND_DO_NOT_MOVE": false   it stays where it was authored
// The layout starts it once every section is placed (`LayoutComplete`, on
// the rival's lane's copy too). Switching it off stops it.
class RigidbodyMoverWidget : public Component, public IChoice {
  LUMI_COMPONENT(RigidbodyMoverWidget)
 public:
  Ref<Transform> rigidbody_to_move;
  float speed = 1.0f;
  Ref<Transform> point_1;
  Ref<Transform> point_2;
  bool turn_at_extremities = false;
  Ref<Transform> thing_to_turn;
  bool MAKE_STATIC_AND_DO_NOT_MOVE = false;

  template <class V>
  void Fields(V& v) {
    v("rigidbody_to_move", rigidbody_to_move);
    v("speed", speed);
    v("point_1", point_1, kFieldRequired);
    v("point_2", point_2, kFieldRequired);
    v("turn_at_extremities", turn_at_extremities);
    v("thing_to_turn", thing_to_turn);
    v("MAKE_STATIC_AND_DO_NOT_MOVE", MAKE_STATIC_AND_DO_NOT_MOVE);
  }
  static void Operations(OperationTable<RigidbodyMoverWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // Puts it at point 1 and sets it going (unless it is static); a loop
  // under way starts again.
  void SetUp();
  // Exchanges the two ends.
  void SwapPoints();
  // Seconds one leg takes.
  float LegSeconds() const { return (1.0f / speed) * 0.5f; }
  bool moving() const { return loop_.IsRunning(); }
  // Where its body will be `seconds` from now if the ends stay where they
  // are (where it is now when it is not moving): for a player, or the
  // autoplay, timing a run past it.
  glm::vec3 PositionAfter(double seconds) const;

  // The layout's calls: nothing at pairing, set going once placed.
  void Init() override {}
  void LayoutComplete() override { SetUp(); }

  void OnDisable() override;

 private:
  Transform& Body() const { return rigidbody_to_move ? *rigidbody_to_move : transform(); }
  Routine LoopRoutine();
  RoutineHandle loop_;
  double loop_started_ = 0.0;
};

// How long a mover takes to turn to face its next end.
inline constexpr float kMoverTurnSeconds = 0.25f;

}  // namespace lumi
