// Where a won level hands over: the rewards screen, with the score as a
// fraction (1 = 100 %). The screen comes with its own part of the game;
// until then the entry notes what it was handed and starts the level again
// after 2 s, so a run never leaves the player stranded at the finish.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace lumi {

// The rewards screen (on the container's "levelCompleteManager" object,
// which stays active so its routines run while the screen is hidden).
class LevelCompleteManager : public Component {
  LUMI_COMPONENT(LevelCompleteManager)
 public:
  // Seconds before the level starts again while the screen is not there.
  static constexpr double kRestartSeconds = 2.0;

  template <class V>
  void Fields(V&) {}
  static void Operations(OperationTable<LevelCompleteManager>& ops);

  // Opens the screen for a won level scored `percentage` (a fraction; above
  // 1 when the level forced it).
  void SetUp(float percentage);
  // The screen the level's container carries; null (logged) when none.
  static LevelCompleteManager* Find();

  // What the last `SetUp` was handed; negative before any.
  float received_percentage() const { return received_; }

  // An egg hatched its pet at this level's finish (the screen's pet
  // conversation asks).
  bool WAS_PET_UNLOCKED_THIS_LEVEL = false;

 private:
  Routine RestartRoutine();
  float received_ = -1.0f;
  bool restarting_ = false;
};

// The screen component `T` on a container object (`AssetsManager`'s
// reference); null, said once, when the container has none.
void LogNoHandOver(const char* what);
template <class T>
T* FindHandOver(const Ref<GameObject>& object, const char* what) {
  T* found = object ? object->GetComponent<T>() : nullptr;
  if (!found) LogNoHandOver(what);
  return found;
}
// The level starts again (the container's game manager restarts it).
void RestartLevelAfterHandOver();

}  // namespace lumi
