// A booted first level for the after-level screens' tests: the local SDKs
// set as a case asks, the level opened from a seeded save, and the screens
// of its container (rewards, reveal, chests, failure, continue) at hand.
#pragma once

#include <functional>
#include <string>

#include "flow/assets_manager.h"
#include "flow/boot_run.h"
#include "flow/level_continue_widget.h"
#include "flow/level_fail_manager.h"
#include "levelend/level_complete_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/sdk/local_sdks.h"
#include "platform/test_hooks.h"
#include "platform/ui/button.h"
#include "platform/world.h"
#include "store/chest_rewards_system_widget.h"

namespace lumi::test {

struct AfterLevelRun : BootRun {
  explicit AfterLevelRun(const std::function<void(LocalSdkSettings&)>& settings = {}, const std::string& content = {})
      : BootRun(content) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.advert_seconds = 1;
      if (settings) settings(s);
    });
  }
  // Boots into the level the save makes due and waits for the cover to lift.
  void Open(const std::function<void(SaveData&)>& seed = {}) {
    SeedSave(w.data.path(), [&](SaveData& s) {
      s.main_tutorial_given = true;
      if (seed) seed(s);
    });
    Start();
    EXPECT_TRUE(RunUntilLogged("AttachLevelInstanceManager", 300));
    Frames(30);
  }
  // The level is won with `fraction` as the finish would hand it over; the
  // screen is set up (2 s later, once the SDK has heard).
  void Win(float fraction) {
    Rewards()->SetUp(fraction);
    EXPECT_TRUE(RunUntilLogged("LevelCompleteManager ActuallySetUp", 400));
  }
  LevelCompleteManager* Rewards() { return LevelCompleteManager::Find(); }
  ChestRewardsSystemWidget* Chests() {
    return AssetsManager::MyAssets->chestRewardsSystemWidget->GetComponent<ChestRewardsSystemWidget>();
  }
  SaveData& Save() { return SaveDataManager::saveDataManager->save_data; }
  // The save file as it is on the disk now.
  SaveData OnDisk() {
    auto record = ReadSave(w.data.path());
    EXPECT_TRUE(record.has_value());
    return record.value_or(SaveData{});
  }
  // Taps a button as a player would (by name, or the object's button).
  bool Press(const std::string& button) {
    std::string error;
    const bool ok = w->Service<TestHooks>().Press(button, error);
    last_error = error;
    return ok;
  }
  bool Press(Button* button) { return button && button->IsInteractable() && button->Click(); }
  // Lines of the SDK record holding `text` ("\"call\":\"LevelRevived\"").
  int SdkLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : sdk().lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  bool RunUntil(const std::function<bool()>& done, int max_frames = 600) {
    for (int i = 0; i < max_frames && !done(); ++i) Frames(1);
    return done();
  }
  std::string last_error;
};

}  // namespace lumi::test
