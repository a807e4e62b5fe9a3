// The testers' control panel in a booted level: ten taps on the hidden
// corner open it (and from then on, on this device, one), its info lines,
// the level number and coins typed into it (nonsense and negatives taken
// sensibly), the A/B group set or fetched, and the wipe of the save.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include "flow/boot_run.h"
#include "flow/game_master_control_panel.h"
#include "flow/global_systems_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/test_hooks.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "platform/world.h"

namespace lumi {
namespace {

using test::ReadSave;
using test::SeedSave;

// Both the object looked up and the start of the path to its inputs, which sit under its "panel"
// child.
constexpr const char* kPanel = "level/main_canvas/debug_panel";

struct PanelRun : test::BootRun {
  // Only configures; the boot waits for Open, so a test can seed its save in between. The test's
  // own settings are applied last and may override the ready delay.
  explicit PanelRun(const std::function<void(LocalSdkSettings&)>& settings = {}) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      if (settings) settings(s);
    });
  }
  // Seed any save before calling this. A save already there is kept, and only a missing one is
  // replaced by a plain returning player's.
  void Open() {
    // A returning player (the tests seed their own saves before this): no
    // character editor over the level.
    if (!std::filesystem::exists(w.data.path() + "/game_data.dat")) SeedSave(w.data.path(), {});
    Start();
    EXPECT_TRUE(RunUntilLogged("AttachLevelInstanceManager", 300));
    Frames(30);
  }
  // Neither the object nor the component is checked for null, so call this only while a level is
  // loaded.
  GameMasterControlPanel& panel() { return *w->FindObject(kPanel)->GetComponent<GameMasterControlPanel>(); }
  // Presses the hidden corner through the test hooks. A press that is refused fails the test with
  // the hook's own error text.
  bool Tap() {
    std::string error;
    const bool ok = w->Service<TestHooks>().Press("debug_corner", error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // The player types into one of the panel's inputs and finishes.
  void Type(const std::string& input, const std::string& text) {
    std::string error;
    EXPECT_TRUE(w->Call(std::string(kPanel) + "/panel/" + input, "EnterText", EventArg{text}, error)) << error;
  }
  bool shown() { return w->FindObject(kPanel)->active_self(); }
  // The live record in memory. ReadSave reads the file instead, and the two may differ until the
  // game saves.
  SaveData& save() { return SaveDataManager::saveDataManager->save_data; }
};

TEST(DebugPanel, TheTenthTapOpensItAndFromThenOnOneDoes) {
  PanelRun run;
  run.Open();
  for (int i = 0; i < 9; ++i) run.Tap();
  EXPECT_FALSE(run.shown()) << "nine taps do nothing";
  EXPECT_EQ(run.panel().track(), 9);
  run.Tap();
  ASSERT_TRUE(run.shown());
  EXPECT_EQ(run.panel().info_dump_text->text, "ABTestID:1<br>LevelManager Active:got_character_changes<br>");
  // The seeded save has level index 0, shown as 0 + 1.
  EXPECT_EQ(run.panel().level_index_text_input->text, "1") << "passed levels + 1";
  EXPECT_EQ(run.panel().money_text_input->text, "100");
  auto saved = ReadSave(run.w.data.path());
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->developer_master_control_system_set_active) << "unlocked for good, and saved";

  // Closed, the level restarts; one tap opens it now.
  std::string error;
  ASSERT_TRUE(run.w->Call(std::string(kPanel), "CloseSystem", {}, error)) << error;
  ASSERT_TRUE(run.RunUntilLogged("openLoadingScreen", 10));
  // RunUntilLogged searches from the first kept line, so the attach line of the first boot would
  // satisfy it at once. Clearing the lines makes it wait for the restarted level.
  run.lines.clear();
  ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 120));
  run.Frames(30);
  EXPECT_FALSE(run.shown());
  run.Tap();
  EXPECT_TRUE(run.shown());
}

TEST(DebugPanel, TypedLevelNumbersAreClampedAndNonsenseIsLevelOne) {
  struct Case {
    const char* typed;
    int level_number;
  };
  // A number out of range goes to the nearest end, 5000 to 1000 and -3 to 1, but text that is not
  // wholly a number gives 1, as "12abc" does. Spaces around it are allowed. 99999999999 is too
  // large for a 32-bit int and counts as nonsense, not as a high level.
  const Case cases[] = {{"7", 7},     {"0", 1},     {"abc", 1},     {"5000", 1000},    {"-3", 1},
                        {" 12 ", 12}, {"12abc", 1}, {"1000", 1000}, {"99999999999", 1}};
  PanelRun run;
  // With the flag already set, the single tap below opens the panel.
  SeedSave(run.w.data.path(), [](SaveData& s) { s.developer_master_control_system_set_active = true; });
  run.Open();
  run.Tap();
  ASSERT_TRUE(run.shown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Read before typing, since the log line names the old level as well. After "7" the index is
    // 6, so the next case, "0", must log "from 7 to 1".
    const int before = run.save().fake_current_level_index + 1;
    // The info text grows with each change, so it is emptied to leave this case's line alone in
    // it.
    run.panel().info_dump_text->SetText("");
    run.Type("level_input", c.typed);
    EXPECT_EQ(run.save().fake_current_level_index, c.level_number - 1);
    EXPECT_EQ(run.panel().info_dump_text->text,
              "LevelText changed:from " + std::to_string(before) + " to " + std::to_string(c.level_number) + "<br>");
    EXPECT_EQ(run.panel().level_index_text_input->text, std::to_string(c.level_number)) << "the field shows it";
  }
  // Kept in memory until the panel closes.
  EXPECT_EQ(ReadSave(run.w.data.path())->fake_current_level_index, 0);
  run.panel().info_dump_text->SetText("");
  run.Type("level_input", "");
  EXPECT_EQ(run.panel().info_dump_text->text, "") << "an empty field changes nothing";
  EXPECT_EQ(run.save().fake_current_level_index, 0);
}

TEST(DebugPanel, TypedCoinsAreTakenAsTheyAreNeverBelowNothing) {
  struct Case {
    const char* typed;
    int coins;
  };
  // There is no upper limit here as there is for levels: what cannot be read as an int gives 0,
  // and so does a negative. A leading plus sign is accepted.
  const Case cases[] = {{"250", 250}, {"-50", 0}, {"abc", 0}, {"99999999999", 0}, {"+40", 40}};
  PanelRun run;
  SeedSave(run.w.data.path(), [](SaveData& s) { s.developer_master_control_system_set_active = true; });
  run.Open();
  run.Tap();
  int notices = 0;
  // Counts the notices from the live record, to show that typing coins raises none.
  run.save().COIN_COUNT_CHANGED.Add([&] { ++notices; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    run.Type("money_input", c.typed);
    EXPECT_EQ(run.save().coin_count, c.coins);
    EXPECT_EQ(run.panel().money_text_input->text, std::to_string(c.coins));
  }
  EXPECT_EQ(notices, 0) << "set directly, without the change notice";
}

TEST(DebugPanel, TheABGroupIsSetOrFetchedForTheNextLevel) {
  PanelRun run([](LocalSdkSettings& s) {
    // The fetched value is the text "5", while the group it ends up in is the number 5.
    s.remote_config.push_back({"CharacterChangesAB", EventArg{std::string("5")}});
  });
  SeedSave(run.w.data.path(), [](SaveData& s) { s.developer_master_control_system_set_active = true; });
  run.Open();
  run.Tap();
  run.panel().info_dump_text->SetText("");
  std::string error;
  // Group 0 is set first, so the 5 seen later can only have come from the fetch.
  ASSERT_TRUE(run.w->Call(std::string(kPanel), "SetABTest", EventArg{0}, error)) << error;
  EXPECT_EQ(GlobalSystemsManager::globalSystemsManager->ABTestID, 0);
  ASSERT_TRUE(run.w->Call(std::string(kPanel), "RequestFreshTestData", {}, error)) << error;
  EXPECT_EQ(GlobalSystemsManager::globalSystemsManager->ABTestID, 5);
  // The text was emptied once, before both calls, so it holds what they wrote in order.
  EXPECT_EQ(run.panel().info_dump_text->text, "ABTestID UPDATED:0<br>PLEASE RESTART GAME<br>GOT => ABTestID:5<br>");
}

TEST(DebugPanel, CleanDataLeavesAFreshSaveAndReloadsTheLevel) {
  PanelRun run;
  // Each value differs from a fresh record's, so one that survived the wipe would show in the
  // checks below.
  SeedSave(run.w.data.path(), [](SaveData& s) {
    s.developer_master_control_system_set_active = true;
    s.coin_count = 9999;
    s.fake_current_level_index = 2;
    s.main_tutorial_given = true;
  });
  run.Open();
  run.Tap();
  std::string error;
  ASSERT_TRUE(run.w->Call(std::string(kPanel), "CleanData", {}, error)) << error;
  // Read from the file with no frame stepped since the call, so the fresh save must be written
  // before CleanData returns.
  auto saved = ReadSave(run.w.data.path());
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->coin_count, 100);
  EXPECT_EQ(saved->fake_current_level_index, 0);
  EXPECT_FALSE(saved->developer_master_control_system_set_active) << "the panel is locked again";
  EXPECT_EQ(saved->storeSaveData.GetActiveItemID(ItemCategoryID::dance), ItemID::normal_dance)
      << "with the fresh record's own items";
  // Drops the first boot's attach line, which would otherwise end the wait at once.
  run.lines.clear();
  ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 120)) << "the level opens again";
  // The seeded index was 2, so opening entry 0 shows that the reload used the wiped record.
  EXPECT_NE(run.Find("entry 0 \"meadow_run\""), nullptr) << "from the first level";
}

TEST(SettingsMenu, OpensThePrivacyPolicyAndCloses) {
  PanelRun run;
  run.Open();
  std::string error;
  ASSERT_TRUE(run.w->Service<TestHooks>().Press("settings_button", error)) << error;
  EXPECT_TRUE(run.w->FindObject("level/main_canvas/settings_menu")->active_self());
  ASSERT_TRUE(run.w->Service<TestHooks>().Press("privacy_button", error)) << error;
  run.Frames(2);
  EXPECT_TRUE(run.sdk().privacy_policy_open());
  // The policy is closed through its own hook first, then the menu that opened it by its button.
  ASSERT_TRUE(run.w->Service<TestHooks>().Run("close_privacy_policy", {}, error)) << error;
  ASSERT_TRUE(run.w->Service<TestHooks>().Press("settings_close_button", error)) << error;
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/settings_menu")->active_self());
}

}  // namespace
}  // namespace lumi
