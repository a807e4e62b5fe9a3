#include "flow/level_fail_manager.h"

#include "flow/assets_manager.h"
#include "levelend/level_complete_manager.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelFailManager)

void LevelFailManager::Operations(OperationTable<LevelFailManager>& ops) { ops.Add("SetUp", &LevelFailManager::SetUp); }

LevelFailManager* LevelFailManager::Find() {
  AssetsManager* assets = AssetsManager::MyAssets;
  return FindHandOver<LevelFailManager>(assets ? assets->levelFailManager : Ref<GameObject>{}, "failure screen");
}

void LevelFailManager::SetUp() {
  opened_ += 1;
  Log::Write("LevelFailManager SetUp");
  Log::Once("seam.failure_screen", "The failure screen is not in the game yet: the level starts again in 2 s");
  if (restarting_) return;
  restarting_ = true;
  StartRoutine(RestartRoutine());
}

Routine LevelFailManager::RestartRoutine() {
  co_await WaitSeconds(LevelCompleteManager::kRestartSeconds);
  RestartLevelAfterHandOver();
}

}  // namespace lumi
