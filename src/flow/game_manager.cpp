/*
 * Runs a level scene's save, counters and exits. On creation it loads the save, then on the first
 * frame it fills the labels and subscribes to the save's coin and key events, which redraw the
 * counters until destruction. Restart, next level and level select meet in ChangeSceneTo, which
 * lets one change through and hands the load to the loading screen when there is one. The scene
 * that opens lifts that cover when its level instance attaches.
 */
#include "flow/game_manager.h"

#include <fmt/format.h>

#include "ads/ads_manager.h"
#include "ads/analytics_manager.h"
#include "flow/assets_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/loading_screen_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "store/money_count_display_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(GameManager)

void GameManager::Operations(OperationTable<GameManager>& ops) {
  // TriggerRestart is not in this table, so a restart called by name either goes through the
  // advert and the report (RestartClicked) or skips both (Restart).
  ops.Add("RestartClicked", &GameManager::RestartClicked);
  ops.Add("Restart", &GameManager::Restart);
  ops.Add("GoToNextLevel", &GameManager::GoToNextLevel);
  ops.Add("GoToLevelSelect", &GameManager::GoToLevelSelect);
}

void GameManager::OnCreate() {
  // Every container scene reads the save file again, so nothing a scene
  // changed in memory without saving outlives it.
  save_manager_ = std::make_unique<SaveDataManager>(world());
  save_manager_->loadGame();
}

// The counters are drawn once by hand before subscribing, because the events only tell of later
// changes.
void GameManager::OnFirstFrame() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->level_number_text) {
    assets->level_number_text->SetText(fmt::format(" LEVEL {}", LevelInstanceManager::GetLevelNumber()));
    Log::Info("Level number shown: \"{}\"", assets->level_number_text->text);
  }
  UpdateCoinCount();
  UpdateChestKeysCount();
  SaveData& save = save_manager_->save_data;
  coin_subscription_ = save.COIN_COUNT_CHANGED.Add([this] { UpdateCoinCount(); });
  keys_subscription_ = save.CHEST_KEYS_COUNT_CHANGED.Add([this] { UpdateChestKeysCount(); });
}

// Returns early when there is no save manager. The ids go back to 0 once they are removed.
void GameManager::Unsubscribe() {
  if (!save_manager_) return;
  SaveData& save = save_manager_->save_data;
  save.COIN_COUNT_CHANGED.Remove(coin_subscription_);
  save.CHEST_KEYS_COUNT_CHANGED.Remove(keys_subscription_);
  coin_subscription_ = keys_subscription_ = 0;
}

void GameManager::OnDestroy() {
  // Must come before the reset: the events live inside the manager's save data, and their
  // callbacks hold a bare pointer to this object.
  Unsubscribe();
  save_manager_.reset();
}

void GameManager::UpdateCoinCount() {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  AssetsManager* assets = AssetsManager::MyAssets;
  if (!save || !assets || !assets->main_money_count_display) return;
  assets->main_money_count_display->UpdateMoneyCount(save->save_data.coin_count);
  assets->main_money_count_display->IndicateMoneyAdded();
}

void GameManager::UpdateChestKeysCount() {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  AssetsManager* assets = AssetsManager::MyAssets;
  if (!assets || !assets->chest_keys_count_text) return;
  Label& label = *assets->chest_keys_count_text;
  // Cleared first, so zero keys or a missing save leaves the label empty; 3 keys give
  // "3<sprite=5>".
  label.SetText("");
  const int keys = save ? save->save_data.chest_keys_count : 0;
  if (keys > 0) label.SetText(fmt::format("{}<sprite=5>", keys));
}

void GameManager::AttachLevelInstanceManager(LevelInstanceManager* manager) {
  Log::Write("AttachLevelInstanceManager");
  level_instance_manager = manager;
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  // The cover put up by the previous scene's change comes off here, once the level is in place;
  // nothing is closed when the screen is not covering.
  if (screen && screen->loading_screen_is_covering_screen()) screen->closeLoadingScreen({});
}

// ------------------------------------------------------ changing scenes --

void GameManager::RestartClicked() {
  AdsManager* ads = AdsManager::instance;
  if (ads && world().Service<Sdks>().ad_mediation().IsInterstitialReady()) {
    // Whatever the advert's answer, the restart goes on once it is over.
    ads->ShowInterstitial(
        "Restart_Level",
        [self = Ref<GameManager>(this)](const AdResponseData&) {
          // The scene may be gone by the time the advert ends, so the callback holds a checked
          // reference instead of a bare pointer.
          if (self) self->TriggerRestart();
        },
        this);
    return;
  }
  TriggerRestart();
}

void GameManager::TriggerRestart() {
  // Reported before the scene change begins. Callers that use Restart directly leave no restart in
  // the analytics.
  if (AnalyticsManager* analytics = AnalyticsManager::instance) {
    analytics->LogLevelRestarted(LevelInstanceManager::GetLevelNumber());
  }
  Restart();
}

void GameManager::Restart() { ChangeSceneTo(world().ActiveSceneName()); }

// Does not advance the index itself: whoever finishes the level must have raised it already. An
// index of 7 opens "level_7"; without a save the index counts as 0.
void GameManager::GoToNextLevel() {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  std::string scene = fmt::format("level_{}", save ? save->save_data.current_level_index : 0);
  if (!world().IsSceneRegistered(scene)) {
    // As the boot does with a stored index that has no scene.
    Log::Info("GameManager: there is no container scene \"{}\"; \"level_0\" opens", scene);
    scene = "level_0";
  }
  ChangeSceneTo(scene);
}

void GameManager::GoToLevelSelect() { ChangeSceneTo("_index"); }

void GameManager::ChangeSceneTo(const std::string& scene) {
  if (scene_change_started_) {
    // A second tap while the screen is closing in: the scene opens once.
    Log::Info("GameManager: \"{}\" is already opening", scene);
    return;
  }
  if (!world().IsSceneRegistered(scene)) {
    Log::Error("Error: GameManager: there is no scene \"{}\" to open", scene);
    return;
  }
  // Set only after the scene is known to exist, so a refused request does not block a later one.
  scene_change_started_ = true;
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  if (!screen) {
    Log::Once("game_manager.no_loading_screen", "GameManager: no loading screen; scenes change uncovered");
    world().LoadScene(scene);
    return;
  }
  // The world outlives every scene, so the load needs nothing of this one.
  World* w = &world();
  screen->openLoadingScreen([w, scene] { w->LoadScene(scene); });
}

}  // namespace lumi
