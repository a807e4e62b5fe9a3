#include "levelend/level_complete_manager.h"

#include <fmt/format.h>

#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelCompleteManager)

void LogNoHandOver(const char* what) {
  Log::Once(fmt::format("levelend:no-{}", what), fmt::format("The level has no {} to hand over to", what));
}

void RestartLevelAfterHandOver() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) {
    assets->gameManager->Restart();
  } else {
    Log::Write("The level cannot start again: its container has no game manager");
  }
}

void LevelCompleteManager::Operations(OperationTable<LevelCompleteManager>& ops) {
  ops.Add("SetUp", &LevelCompleteManager::SetUp);
}

LevelCompleteManager* LevelCompleteManager::Find() {
  AssetsManager* assets = AssetsManager::MyAssets;
  return FindHandOver<LevelCompleteManager>(assets ? assets->levelCompleteManager : Ref<GameObject>{},
                                            "rewards screen");
}

void LevelCompleteManager::SetUp(float percentage) {
  received_ = percentage;
  Log::Info("LevelCompleteManager SetUp {0}", percentage);
  Log::Once("seam.rewards_screen", "The rewards screen is not in the game yet: the level starts again in 2 s");
  if (restarting_) return;
  restarting_ = true;
  StartRoutine(RestartRoutine());
}

Routine LevelCompleteManager::RestartRoutine() {
  co_await WaitSeconds(kRestartSeconds);
  RestartLevelAfterHandOver();
}

}  // namespace lumi
