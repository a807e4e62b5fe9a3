// The start screen and the run's start in a booted level: the level number
// and counters, the start control, the tutorial given once, the replay
// speed-up, the bonus-level question, the offers the start screen leaves
// out, a restart, and a death.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "flow/assets_manager.h"
#include "flow/boot_run.h"
#include "flow/game_play_manager.h"
#include "flow/level_instance_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/render/render_world.h"
#include "platform/test_hooks.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "store/money_count_display_widget.h"

namespace lumi {
namespace {

using test::ReadSave;
using test::SeedSave;
using test::ShippedContentCopy;

struct StartRun : test::BootRun {
  // Fixes the SDK's timing so that tests can wait in frames: it is ready at once and a video lasts
  // 1 s. The test's own settings are applied last, so they override these.
  explicit StartRun(const std::string& content = {}, const std::function<void(LocalSdkSettings&)>& settings = {})
      : BootRun(content) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.advert_seconds = 1;
      if (settings) settings(s);
    });
  }
  // Boots into the level the save makes due and waits for the cover to lift;
  // the player has shaped her Lumi, so no character editor opens first.
  void Open(const std::function<void(SaveData&)>& seed = {}) {
    // The save must be on disk before Start, because the boot reads it to choose the level that is
    // due.
    SeedSave(w.data.path(), seed);
    Start();
    // The wait gives up after 300 frames, 5 s at 60 a second. It is an EXPECT, so a failed boot is
    // reported and the test still goes on.
    EXPECT_TRUE(RunUntilLogged("AttachLevelInstanceManager", 300));
    Frames(30);
  }
  // Presses as a player would, through the test hooks, and returns false when the button cannot be
  // pressed. The reason stays in `last_error` until the next press, so a test can print it.
  bool Press(const std::string& button) {
    std::string error;
    const bool ok = w->Service<TestHooks>().Press(button, error);
    last_error = error;
    return ok;
  }
  // Waits for the container to open again after a scene change.
  bool Reopened() {
    // The first opening has already logged this line, and the wait would end on it at once. After
    // the call the log therefore holds only what came after the clear; anything earlier has to be
    // checked first.
    lines.clear();
    const bool ok = RunUntilLogged("AttachLevelInstanceManager", 240);
    Frames(30);
    return ok;
  }
  // Nothing is checked for null, so the path must lead to an object that exists and carries a
  // Label.
  std::string Text(const std::string& path) { return w->FindObject(path)->GetComponent<Label>()->text; }
  std::string last_error;
};

// The shipped content with the first level made a bonus level.
const std::string& BonusContent() {
  // Both bonus tests share this copy, which lasts until the program ends.
  static ShippedContentCopy copy;
  // The initialiser of a static runs once, so the scene is rewritten at the first call only and
  // later calls just return the folder.
  static const bool written = [] {
    const std::string scene = "Quillora/_Scenes/LEVEL_INSTANCES/meadow_run";
    nlohmann::json level = nlohmann::json::parse(copy.ShippedScene(scene));
    // This relies on the flag belonging to the first component of the scene's first object. If the
    // shipped scene changed that order, the flag would land on the wrong component and the offer
    // would not appear.
    level["objects"][0]["components"][0]["is_bonus_level"] = true;
    copy.Scene(scene, level.dump());
    return true;
  }();
  (void)written;
  return copy.root();
}

TEST(StartScreen, ShowsTheLevelNumberAndTheCounters) {
  StartRun run;
  run.Open([](SaveData& s) {
    s.coin_count = 340;
    s.chest_keys_count = 2;
  });
  EXPECT_EQ(run.Text("level/main_canvas/level_number"), " LEVEL 1");
  EXPECT_EQ(run.Text("level/main_canvas/chest_keys"), "2<sprite=5>");
  EXPECT_EQ(run.Text("level/main_canvas/money_count_display/money_text"), "<sprite=0>340");
  SaveData& save = SaveDataManager::saveDataManager->save_data;
  // 340 + 60 = 400 coins and 2 - 2 = 0 keys. No frame runs before the labels are read again, so
  // they must change with the record itself and not at the next frame.
  save.IncrementCoinCount(60);
  save.IncrementChestKeysCount(-2);
  EXPECT_EQ(run.Text("level/main_canvas/money_count_display/money_text"), "<sprite=0>400")
      << "the counters follow the live record";
  EXPECT_EQ(run.Text("level/main_canvas/chest_keys"), "") << "no keys, no label";
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/rv_offer")->active_self()) << "no helper offer before level 5";
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/bonus_level_offer")->active_self());
}

// Follows the start step by step: the control disappears, the tutorial covers the level, and only
// closing it gives her the path. The second start in between must add neither a run nor a report.
TEST(StartScreen, TheStartControlStartsTheLevelOnceAndTheTutorialFirst) {
  StartRun run;
  run.Open();
  ASSERT_TRUE(run.Press("start_button")) << run.last_error;
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/start_button")->active_self())
      << "the start control goes, so the finger reaches the Lumi";
  // Ten frames let the SDK answer the level report, which comes before the tutorial.
  run.Frames(10);
  GameObject* tutorial = run.w->FindObject("meadow_run/tutorial");
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->active_self()) << "the first level teaches before the first run";
  EXPECT_FALSE(AssetsManager::MyAssets->main_canvas->enabled()) << "the level interface makes way";
  EXPECT_EQ(run.Find("ActuallStartGamePlay"), nullptr) << "the run waits for the tutorial";
  // She has no routine yet, so a finger held down during the tutorial could not move her.
  EXPECT_FALSE(LumiCharacterControllerWidget::instance->has_movement_routine());

  // A second start changes nothing.
  GamePlayManager::instance->StartGamePlay();
  ASSERT_TRUE(run.Press("tutorial_close_button")) << run.last_error;
  run.Frames(2);
  EXPECT_FALSE(tutorial->active_self());
  EXPECT_TRUE(AssetsManager::MyAssets->main_canvas->enabled());
  // Both the repeated start and the closing of the tutorial lead towards the run, so a count of 1
  // shows that it began once and not once for each.
  EXPECT_EQ(run.Count("ActuallStartGamePlay"), 1);
  EXPECT_TRUE(LumiCharacterControllerWidget::instance->has_movement_routine()) << "she is given the path";
  int started = 0;
  for (const std::string& line : run.sdk().lines())
    started += line.find("\"call\":\"LevelStarted\"") != std::string::npos;
  EXPECT_EQ(started, 1) << "the SDK hears of the level once";
  // Read from the file and not from the live record, so the flag would survive if the game were
  // closed here.
  EXPECT_TRUE(ReadSave(run.w.data.path())->main_tutorial_given);
}

TEST(StartScreen, LaterPlaysStartAtOnceAndAReplayRunsFaster) {
  struct Case {
    const char* name;
    // The label shows this number plus 1, and the level is this number modulo the 22 shipped
    // entries: 22 gives " LEVEL 23" and entry 0, "meadow_run".
    int passed;
    const char* level_label;
    const char* level;
    float speed;
  };
  const Case cases[] = {
      {"the first level again, the tutorial given", 0, " LEVEL 1", "meadow_run", 2.5f},
      {"the third level", 2, " LEVEL 3", "candy_lane", 2.5f},
      {"the list played through (22 levels): a replay", 22, " LEVEL 23", "meadow_run", 3.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun run;
    run.Open([&](SaveData& s) {
      s.main_tutorial_given = true;
      s.fake_current_level_index = c.passed;
    });
    EXPECT_EQ(run.Text("level/main_canvas/level_number"), c.level_label);
    // The hint follows the counter and not the level: "meadow_run" shows it at 0 but not at 22,
    // when the same level comes round again.
    EXPECT_EQ(run.w->FindObject("level/main_canvas/steer_hint")->active_self(), c.passed < 3)
        << "the steering hint shows in the first three levels only";
    ASSERT_NE(LevelInstanceManager::instance, nullptr);
    EXPECT_EQ(LevelInstanceManager::instance->gameObject().name(), c.level);
    ASSERT_TRUE(run.Press("start_button")) << run.last_error;
    run.Frames(5);
    EXPECT_EQ(run.Count("ActuallStartGamePlay"), 1) << "no tutorial this time";
    ASSERT_NE(LumiCharacterControllerWidget::instance, nullptr);
    // Read from the runner and not from the level, so it proves that the level's speed, 2.5 or 2.5
    // × 1.5 = 3.75 in a replay, has reached her.
    EXPECT_FLOAT_EQ(LumiCharacterControllerWidget::instance->movement_speed, c.speed);
  }
}

TEST(StartScreen, ALevelsOwnAmbientLightIsApplied) {
  StartRun run;
  run.Open([](SaveData& s) { s.fake_current_level_index = 2; });
  const Color ambient = run.w->Service<RenderWorld>().settings().ambient_color;
  // 0xA0 is 160, and 160 / 255 is about 0.627. One step of a colour byte is about 0.004, so the
  // tolerance of 0.001 tells neighbouring values apart.
  EXPECT_NEAR(ambient.r, float(0xA0) / 255.0f, 1e-3f) << "candy_lane's own ambient colour";
  EXPECT_NEAR(ambient.b, float(0x9C) / 255.0f, 1e-3f);
}

TEST(StartScreen, FromLevelFiveTheHelperWouldBeOfferedButIsNotInTheGameYet) {
  // The fifth level is a theme level and the key-item and pet levels after
  // it never offer the helper, nor does the saw mill (a key item again);
  // the eighteenth (bomb alley) would. The line is said once a run.
  Log::ResetOnce();
  StartRun run;
  // The counter is the number of levels passed, so 17 makes the eighteenth level due.
  run.Open([](SaveData& s) { s.fake_current_level_index = 17; });
  EXPECT_EQ(run.Count("The dragon helper is not in the game yet: it is not offered"), 1);
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/rv_offer")->active_self())
      << "no video is asked for a helper that would not come";
}

TEST(BonusLevel, DeclinedItIsSkippedAndTheNextLevelOpens) {
  StartRun run(BonusContent());
  run.Open();
  GameObject* offer = run.w->FindObject("level/main_canvas/bonus_level_offer");
  ASSERT_TRUE(offer->active_self()) << "a bonus level asks first";
  ASSERT_TRUE(run.Press("skip_button")) << run.last_error;
  // Checked before the container opens again: passing the level over moves the counter from 0 to 1
  // and writes it to disk, and the next opening picks its entry from that.
  EXPECT_EQ(ReadSave(run.w.data.path())->fake_current_level_index, 1) << "passed over, and saved";
  ASSERT_TRUE(run.Reopened());
  EXPECT_NE(run.Find("entry 1 \"frost_bend\""), nullptr) << "the container opens on the next entry";
}

TEST(BonusLevel, AcceptedItIsPlayedAndNotOfferedAgain) {
  StartRun run(BonusContent());
  run.Open();
  ASSERT_TRUE(run.Press("level/main_canvas/bonus_level_offer/panel/play_button")) << run.last_error;
  // 120 frames are 2 s, twice the length of the video.
  run.Frames(120);  // the video plays and pays
  auto saved = ReadSave(run.w.data.path());
  // This holds the counter at which the offer was accepted, here 0. The restart below comes back
  // with the same counter, and the match keeps the question away.
  EXPECT_EQ(saved->bonus_level_accepted, 0);
  // Accepting leaves the counter alone, unlike declining: the level is still to be played.
  EXPECT_EQ(saved->fake_current_level_index, 0);
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/bonus_level_offer")->active_self());

  SaveDataManager::saveDataManager->save_data.main_tutorial_given = true;
  std::string error;
  ASSERT_TRUE(run.w->Call("level", "Restart", {}, error)) << error;
  ASSERT_TRUE(run.Reopened());
  EXPECT_NE(run.Find("entry 0 \"meadow_run\""), nullptr);
  EXPECT_FALSE(run.w->FindObject("level/main_canvas/bonus_level_offer")->active_self())
      << "accepted at this count, it is not asked again";
}

// Both cases must end in the same container; only the interstitial differs. A missing advert may
// not hold up the retry.
TEST(Restart, TheRetryButtonShowsAReadyInterstitialFirst) {
  struct Case {
    const char* name;
    bool interstitial;
  };
  for (const Case& c : {Case{"with an interstitial ready", true}, Case{"without one", false}}) {
    SCOPED_TRACE(c.name);
    StartRun run({}, [&](LocalSdkSettings& s) { s.interstitial.ready = c.interstitial; });
    run.Open();
    // Clears the boot's own attach and loading-screen lines, so that the ones found below belong
    // to the retry.
    run.lines.clear();
    ASSERT_TRUE(run.Press("retry_button")) << run.last_error;
    ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 240)) << "the level opens again";
    // Comparing the presence of the line with the flag checks both directions: shown when one is
    // ready, not even asked for when none is.
    EXPECT_EQ(run.Find("ShowInterstitial:Restart_Level") != nullptr, c.interstitial);
    const test::LoggedLine* reported = run.Find("LogLevelRestarted called");
    const test::LoggedLine* covered = run.Find("openLoadingScreen");
    ASSERT_TRUE(reported && covered);
    // Both lines may fall in the same frame, and frame numbers cannot order them within it, so
    // equal frames are accepted.
    EXPECT_LE(reported->frame, covered->frame) << "reported, then the screen covers";
    EXPECT_EQ(run.w->ActiveSceneName(), "level_0") << "the same container opens again";
  }
}

// Each row sets the current level index in the save, calls one operation on the level and looks at
// which container opens. There is no "level_9", so 9 leads back to "level_0".
TEST(SceneChanges, TheNextLevelAndTheLevelSelectOpenThroughTheLoadingScreen) {
  struct Case {
    const char* name;
    const char* operation;
    int current_level_index;
    const char* opened;
  };
  const Case cases[] = {
      {"the next container", "GoToNextLevel", 2, "level_2"},
      {"a container that is not there: the first", "GoToNextLevel", 9, "level_0"},
      {"the level select: the boot opens the current level again", "GoToLevelSelect", 1, "level_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRun run;
    run.Open();
    SaveDataManager::saveDataManager->save_data.current_level_index = c.current_level_index;
    // Changing the live record is not enough for the level select: it goes back through the boot,
    // which reads the file.
    SaveDataManager::saveDataManager->saveGame();
    run.lines.clear();
    std::string error;
    ASSERT_TRUE(run.w->Call("level", c.operation, {}, error)) << error;
    // No frame has run since the call, so the cover must come down within the operation itself,
    // before any scene changes.
    EXPECT_NE(run.Find("openLoadingScreen"), nullptr) << "covered first";
    ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 240));
    EXPECT_EQ(run.w->ActiveSceneName(), c.opened);
  }
}

TEST(Death, TurnsHerCharacterToDeathModeAndStopsHerUntilTheContinueOfferAnswers) {
  StartRun run;
  // With the tutorial already given, the start leads straight into the run and five frames are
  // enough to have her moving.
  run.Open([](SaveData& s) { s.main_tutorial_given = true; });
  ASSERT_TRUE(run.Press("start_button")) << run.last_error;
  run.Frames(5);
  std::string error;
  // The hook makes the death happen at a known frame, without having to steer her into something
  // on the track.
  ASSERT_TRUE(run.w->Service<TestHooks>().Run("death", {}, error)) << error;
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  ASSERT_NE(lumi, nullptr);
  EXPECT_FALSE(lumi->characterStructureWidget->ALL_INTERNAL_RENDERERS().empty()) << "her renderers are put away";
  EXPECT_FALSE(lumi->PLAYER_CONTROLLED_MOVEMENT_ALLOWED) << "until the continue offer answers she stays down";
  EXPECT_EQ(run.Count("DeathOccurred"), 1);
  // The offer waits half a second of real time, 30 frames, so 40 are enough for it to open. A
  // count of 1 shows that one death opens one offer.
  run.Frames(40);
  EXPECT_EQ(run.Count("LevelContinueWidget shown"), 1) << "the death opens the continue offer";
}

}  // namespace
}  // namespace lumi
