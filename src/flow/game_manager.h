// A level container scene's game manager: it reads the save afresh when the
// scene opens, shows the level number and the coin and chest-key counters,
// and changes scenes for a restart, the next level or the level select.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

namespace lumi {

class LevelInstanceManager;
class SaveDataManager;

// Reached through the scene registry (`AssetsManager::MyAssets->gameManager`).
//   "level_lost": false
class GameManager : public Component {
  LUMI_COMPONENT(GameManager)
 public:
  bool level_lost = false;

  template <class V>
  void Fields(V& v) {
    v("level_lost", level_lost);
  }
  static void Operations(OperationTable<GameManager>& ops);

  // The attached level instance (null until it attaches).
  Ref<LevelInstanceManager> level_instance_manager;

  // A restart the player asked for: an interstitial "Restart_Level" first
  // when one is ready, then the analytics report and the restart.
  void RestartClicked();
  // The analytics report, then `Restart`.
  void TriggerRestart();
  // Covers the screen, then opens the container scene again.
  void Restart();
  // The container "level_" + the save's `current_level_index` ("level_0"
  // when that has no scene), through the loading screen.
  void GoToNextLevel();
  // The boot scene "_index", through the loading screen.
  void GoToLevelSelect();
  // The level instance is there: noted, and the loading screen lifted.
  void AttachLevelInstanceManager(LevelInstanceManager* manager);
  // The coin counter shows the save's coins and plays its "added" clip.
  void UpdateCoinCount();
  // "{0}<sprite=5>" with the chest keys, empty with none.
  void UpdateChestKeysCount();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // Covers the screen, then loads `scene` (replacing the loaded ones).
  void ChangeSceneTo(const std::string& scene);
  void Unsubscribe();

  std::unique_ptr<SaveDataManager> save_manager_;
  int coin_subscription_ = 0;
  int keys_subscription_ = 0;
  bool scene_change_started_ = false;
};

}  // namespace lumi
