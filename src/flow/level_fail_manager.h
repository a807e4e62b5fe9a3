// Where a lost judgement hands over: the failure screen, with its retry and
// its offer to spoil the rival's outfit. The screen comes with its own part
// of the game; until then the entry notes that it opened and starts the
// level again after 2 s, so a run never leaves the player stranded.
#pragma once

#include "platform/component.h"
#include "platform/routine.h"

namespace lumi {

// The failure screen (on the container's "levelFailManager" object, which
// stays active).
class LevelFailManager : public Component {
  LUMI_COMPONENT(LevelFailManager)
 public:
  template <class V>
  void Fields(V&) {}
  static void Operations(OperationTable<LevelFailManager>& ops);

  // Opens the screen for a lost judgement.
  void SetUp();
  static LevelFailManager* Find();
  int times_opened() const { return opened_; }

 private:
  Routine RestartRoutine();
  int opened_ = 0;
  bool restarting_ = false;
};

}  // namespace lumi
