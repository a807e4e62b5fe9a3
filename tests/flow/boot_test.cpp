// The boot as a player meets it: from an empty data folder into the first
// level, the minimum time under the loading screen, the SDK's readiness, the
// stored level index checked against the level scenes there are, a save of
// an earlier run left alone, and the boot scene opened again from a level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "flow/boot_run.h"
#include "flow/global_systems_manager.h"
#include "flow/loading_screen_manager.h"
#include "platform/time.h"
#include "platform/world.h"
#include "store/store_save_data.h"
#include "support/sim_output.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::BootRun;
using test::ReadSave;
using test::RunLumi;
using test::SeedSave;
using test::ShippedContentCopy;

using test::SimLine;

// Checks the boot from two sides. Some tests run the whole program through RunLumi, split its
// printed log into lines and search them by prefix with Texts or by content with FindLine; the
// others step a BootRun frame by frame, which lets them change SDK settings, seed a save and look
// at the live managers. Both lean on the same landmarks: the set-up's \"ABTestID :1\" line and the
// line of the level scene opening. What was stored is judged by reading the save file back, not
// only from memory.
std::vector<std::string> Texts(const std::vector<SimLine>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
  }
  return out;
}

// Matches anywhere in the line, unlike Texts, and starts at index `from`, so a later repeat of a
// line can be found. The pointer leads into the vector and holds only while that is left
// unchanged; it is null when nothing matches.
const SimLine* FindLine(const std::vector<SimLine>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].text.find(text) != std::string::npos) return &lines[i];
  }
  return nullptr;
}

// The closing quote after level_0 keeps the match to that scene alone. It serves both as a prefix
// to count and as a text to find.
constexpr const char* kLevelOpened = "Level container scene \"level_0\" opened";

// ------------------------------------------------------ the first start --

TEST(Boot, FromAnEmptyDataFolderIntoTheFirstLevel) {
  test::TempDir dir;
  // The device time is fixed so that the install time in the save can be computed exactly further
  // down.
  auto r = RunLumi({"sim", "--data-dir", dir.File("d"), "--now", "2026-12-23T10:00:00", "--seconds", "3"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<SimLine> lines = test::SplitSimLog(r.out);
  ASSERT_FALSE(lines.empty()) << r.out;
  EXPECT_EQ(lines.front().text, "<<NO .DAT SAVE DATA>>") << "the boot starts by loading the save";
  EXPECT_EQ(Texts(lines, "ABTestID :"), std::vector<std::string>{"ABTestID :1"});
  EXPECT_EQ(Texts(lines, "LogABTest called: "), std::vector<std::string>{"LogABTest called: 1"})
      << "a fresh save is not yet in group 1, so the group is reported";
  // The shipped catalogue's tabs in order: a fresh save owns a boyfriend, a
  // dance and a makeup set; the other three categories get their first item.
  EXPECT_EQ(Texts(lines, "cat_items"), (std::vector<std::string>{"cat_items him", "cat_items dance", "cat_items color",
                                                                 "cat_items ", "cat_items ", "cat_items "}));
  const SimLine* setup = FindLine(lines, "ABTestID :1");
  const SimLine* opened = FindLine(lines, kLevelOpened);
  ASSERT_TRUE(setup && opened) << r.out;
  EXPECT_GE(opened->clock, 2.0) << "the loading screen covers the boot for at least 2 s of game clock";
  // 2 s at 60 frames a second is frame 120. An exact frame is asked for, so one frame of extra
  // delay in the boot fails here.
  EXPECT_EQ(opened->frame, 120) << "the SDK is ready after 0.5 s: the set-up waits out the 2 s and goes on at once";
  EXPECT_NE(FindLine(lines, "closeLoadingScreen"), nullptr) << "the level lifts the loading screen";

  std::int64_t now_ticks = 0;
  ASSERT_TRUE(ParseDeviceTime("2026-12-23T10:00:00", now_ticks));
  auto save = ReadSave(dir.File("d"));
  ASSERT_TRUE(save.has_value()) << "the first run saves";
  EXPECT_TRUE(save->first_time_setup_complete);
  EXPECT_EQ(save->install_dateTime_ticks, now_ticks + 2 * Time::kDeviceTicksPerSecond)
      << "the install time is the local clock when the set-up ran, 2 s after the start";
  EXPECT_EQ(save->special_event_start_dateTime_ticks, save->install_dateTime_ticks)
      << "the event clock's start is copied after the first-run save and written before the level reads the file";
  EXPECT_EQ(save->ABTestID, 1);
  EXPECT_EQ(save->current_level_index, 0);
  const StoreSaveData& store = save->storeSaveData;
  struct Owned {
    ItemCategoryID category;
    ItemID item;
  };
  // Both facts are needed for each pair: the item is owned, and it is also the active one of its
  // category.
  for (Owned o :
       {Owned{ItemCategoryID::him, ItemID::normal_boyfriend}, Owned{ItemCategoryID::dance, ItemID::normal_dance},
        Owned{ItemCategoryID::color, ItemID::default_makeup},
        Owned{ItemCategoryID::character, ItemID::bear_cup_balloon}, Owned{ItemCategoryID::mount, ItemID::alpaca_mount},
        Owned{ItemCategoryID::meta_item, ItemID::magic_mirror}}) {
    EXPECT_TRUE(store.IsItemPurchased(o.category, o.item)) << EnumText(o.item);
    EXPECT_EQ(store.GetActiveItemID(o.category), o.item) << EnumText(o.category);
  }
  // Six categories are checked above, so a seventh record would mean a category was entered twice.
  EXPECT_EQ(store.categorized_saved_items.size(), 6u) << "one record per category";

  // The local SDK writes its calls as JSON text, which is matched literally, including the order
  // of the fields and the 1.0.
  std::string events = dir.Read("d/sdk_events.jsonl");
  EXPECT_NE(events.find(R"("call":"DesignEvent","event_id":"ABTest","value":1.0)"), std::string::npos) << events;
  EXPECT_NE(events.find(R"("call":"SetPauseGameWhileAdShown","value":true)"), std::string::npos)
      << "adverts hold the game while they show";
}

TEST(Boot, PlayStartsAtTheBootToo) {
  // Only the two landmark lines are checked, since the other tests cover the details of the boot.
  test::TempDir dir;
  auto r = RunLumi({"play", "--data-dir", dir.File("d")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("ABTestID :1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kLevelOpened), std::string::npos) << r.out;
}

TEST(Boot, SetUpWaitsForTheSdkAndTheMinimumTime) {
  struct Case {
    double ready_delay;
    double setup_clock;  // when the one-time set-up runs
  };
  // The expected time is the later of the SDK's delay and 2 s: 0.5 gives 2, 4.5 gives 4.5. The
  // 1.99 case has the SDK ready just before the minimum ends, where adding the two waits would
  // show.
  for (Case c : {Case{0, 2.0}, Case{0.5, 2.0}, Case{1.99, 2.0}, Case{3, 3.0}, Case{4.5, 4.5}}) {
    SCOPED_TRACE(c.ready_delay);
    BootRun run;
    run.Configure([&](LocalSdkSettings& s) { s.ready_delay_seconds = c.ready_delay; });
    ASSERT_TRUE(run.Start());
    // 400 frames are about 6.7 s, enough for the slowest case at 4.5 s, or 270 frames.
    ASSERT_TRUE(run.RunUntilLogged(kLevelOpened, 400));
    const test::LoggedLine* setup = run.Find("ABTestID :1");
    const test::LoggedLine* opened = run.Find(kLevelOpened);
    ASSERT_TRUE(setup && opened);
    EXPECT_NEAR(setup->clock, c.setup_clock, 1e-9);
    // Equal frame numbers show that no frame passes between the set-up and the opening of the
    // level.
    EXPECT_EQ(opened->frame, setup->frame) << "the level scene opens at the end of the set-up's frame";
    EXPECT_EQ(run.w->ActiveSceneName(), "level_0");
  }
}

TEST(Boot, ASecondReadyNoticeRunsTheSetUpOnce) {
  // Once while the minimum time is still running, once after the set-up.
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "during the wait" : "after the set-up");
    BootRun run;
    run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0.5; });
    ASSERT_TRUE(run.Start());
    // 60 frames are 1 s, after the SDK's 0.5 s but before the 2 s minimum; 150 frames are 2.5 s,
    // when the set-up is done.
    run.Frames(early ? 60 : 150);
    ASSERT_NE(GlobalSystemsManager::globalSystemsManager, nullptr);
    // Called directly to play the part of a second ready notice.
    GlobalSystemsManager::globalSystemsManager->CheckTimeComplete();
    // Takes even the early case to 210 frames, past the 2 s, so that a second set-up would have
    // had time to show up in the log.
    run.Frames(150);
    EXPECT_EQ(run.Count("ABTestID :1"), 1);
    EXPECT_EQ(run.CountStartingWith(kLevelOpened), 1);
    EXPECT_EQ(run.Count("The publishing SDK reported ready again; the start-up runs once"), 1);
    EXPECT_EQ(run.w->ActiveSceneName(), "level_0");
  }
}

// ------------------------------------------------- the stored level index --

TEST(Boot, StoredLevelIndexIsCheckedAgainstTheLevelScenes) {
  struct Case {
    const char* name;
    int stored;
    int level_scenes;  // level_0 … level_{n-1}
    const char* opened;
    int saved;
  };
  const Case cases[] = {
      {"9 on the first pass is past the uncounted 7, though level_9 exists", 9, 10, "level_0", 0},
      {"8 is past the uncounted 7 as well", 8, 10, "level_0", 0},
      {"7 is kept", 7, 10, "level_7", 7},
      {"3 with only level_0 and level_1 has no scene", 3, 2, "level_0", 0},
      {"1 with level_0 and level_1 opens level_1", 1, 2, "level_1", 1},
      {"a negative index from a damaged save has no scene", -2, 2, "level_0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedContentCopy content;
    // The copied content is trimmed or filled up to the wanted number of level scenes before the
    // world is made over it.
    content.KeepLevelScenes(c.level_scenes);
    BootRun run(content.root());
    // The save has to be in the world's data folder before Start, because the boot loads it first
    // thing.
    SeedSave(run.w.data.path(), [&](SaveData& s) { s.current_level_index = c.stored; });
    ASSERT_TRUE(run.Start());
    // Ten frames past the 120 at which the level opens when the SDK is ready in time.
    run.Frames(130);
    EXPECT_EQ(run.w->ActiveSceneName(), c.opened);
    // Despite its name this holds the number of level scenes, not the last index: with level_0 and
    // level_1 it is 2.
    EXPECT_EQ(GlobalSystemsManager::max_level_index, c.level_scenes);
    auto save = ReadSave(run.w.data.path());
    ASSERT_TRUE(save.has_value());
    // The index is read from the file, so a corrected one must have been saved and not just used
    // for this run.
    EXPECT_EQ(save->current_level_index, c.saved);
  }
}

TEST(Boot, StartedInAnotherSceneSetsUpAndOpensNothing) {
  ShippedContentCopy content;
  content.KeepLevelScenes(2);
  // The boot scene's own content under another name, so only the name of the starting scene
  // differs from a normal boot.
  content.Scene("workbench", content.ShippedScene("_index"));
  BootRun run(content.root());
  ASSERT_TRUE(run.Start("workbench"));
  run.Frames(150);
  EXPECT_EQ(run.Count("ABTestID :1"), 1) << "the set-up runs";
  EXPECT_EQ(GlobalSystemsManager::max_level_index, 2) << "the level scenes are counted";
  EXPECT_EQ(run.w->ActiveSceneName(), "workbench");
  EXPECT_EQ(run.Find("Level container scene"), nullptr) << "nothing is loaded";
  EXPECT_NE(run.Find("Started in the scene \"workbench\""), nullptr);
  auto save = ReadSave(run.w.data.path());
  ASSERT_TRUE(save.has_value());
  EXPECT_TRUE(save->first_time_setup_complete);
}

TEST(Boot, ASaveOfAnEarlierRunIsLeftAsItIs) {
  BootRun run;
  const std::int64_t installed = 638700000000000000LL;
  // The seeded save counts as set up and reported, but it has no event start and no record for
  // mounts, which are the gaps the boot has to fill.
  SeedSave(run.w.data.path(), [&](SaveData& s) {
    s.ABTestID = 1;
    s.first_time_setup_complete = true;
    s.install_dateTime_ticks = installed;
    s.special_event_start_dateTime_ticks = 0;
    s.coin_count = 4321;
    // A category with a record that owns nothing is left so.
    s.storeSaveData.categorized_saved_items.push_back({ItemCategoryID::character, {}, ItemID::none});
  });
  // Read after the seeding, to compare with the file once the boot has written it.
  const std::string file_before = run.w.data.Read("game_data.dat");
  // Seeding goes through a real save manager while the log is already being kept, so its lines are
  // dropped before saves are counted.
  run.lines.clear();
  ASSERT_TRUE(run.Start());
  run.Frames(130);
  ASSERT_EQ(run.w->ActiveSceneName(), "level_0");
  EXPECT_EQ(run.Find("LogABTest called"), nullptr) << "a save already in group 1 is not reported again";
  // The log line alone could be missing for another reason, so the SDK's own record of calls is
  // searched too.
  for (const std::string& line : run.sdk().lines()) EXPECT_EQ(line.find("\"ABTest\""), std::string::npos) << line;
  // The level reads the file again, so what the set-up gave only in memory
  // (the mount's default, the event clock) is written once before it opens.
  EXPECT_EQ(run.Count("<<SaveGame called>>"), 1);
  EXPECT_NE(run.w.data.Read("game_data.dat"), file_before);
  // The category is named because it has a record; on a fresh save the first test expects a bare
  // \"cat_items \" for categories without one.
  EXPECT_EQ(run.Count("cat_items character"), 1);

  ASSERT_NE(SaveDataManager::saveDataManager, nullptr);
  const SaveData& live = SaveDataManager::saveDataManager->save_data;
  EXPECT_EQ(live.install_dateTime_ticks, installed);
  EXPECT_EQ(live.special_event_start_dateTime_ticks, installed) << "the event clock starts at the install time";
  EXPECT_EQ(live.coin_count, 4321);
  // A record that exists but is empty differs from no record at all: the first is kept as it is,
  // the second gets a default item.
  const CategorizedItemsSaveData* character = live.storeSaveData.GetItemsInCategory(ItemCategoryID::character);
  ASSERT_NE(character, nullptr);
  EXPECT_TRUE(character->saved_items.empty());
  EXPECT_EQ(character->active_item, ItemID::none);
  EXPECT_EQ(live.storeSaveData.GetActiveItemID(ItemCategoryID::mount), ItemID::alpaca_mount)
      << "a category without a record still gets its first item";
}

// ------------------------------------------- the boot scene opened again --

TEST(Boot, OpeningTheBootSceneFromALevelReturnsToTheLevel) {
  test::TempDir dir;
  // The script writes its own marker line just before reopening the boot scene, so what follows
  // can be told apart from the first boot.
  dir.Write("script.json", R"({"steps": [
    {"wait_log": "Level container scene", "timeout_seconds": 10},
    {"wait_seconds": 1},
    {"log": "level select pressed"},
    {"load_scene": "_index"},
    {"wait_seconds": 2}
  ]})");
  auto r = RunLumi({"sim", "--data-dir", dir.File("d"), "--script", dir.File("script.json")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<SimLine> lines = test::SplitSimLog(r.out);
  const SimLine* pressed = FindLine(lines, "level select pressed");
  ASSERT_NE(pressed, nullptr) << r.out;
  // The pointer difference is the marker's index. Searching from there skips the first opening,
  // which would otherwise be found again.
  const SimLine* back = FindLine(lines, kLevelOpened, std::size_t(pressed - lines.data()));
  ASSERT_NE(back, nullptr) << r.out;
  EXPECT_LE(back->clock - pressed->clock, 2.0) << r.out;
  EXPECT_EQ(Texts(lines, "ABTestID :").size(), 1u) << "the set-up of the run is not repeated";
  EXPECT_NE(FindLine(lines, "The boot scene opened again"), nullptr);
}

TEST(Boot, TheBootOpenedAgainHandsOverToTheSurvivor) {
  BootRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.RunUntilLogged(kLevelOpened, 200));
  // These pointers are kept to show later that the same three objects, not equal copies, are still
  // in charge.
  GlobalSystemsManager* survivor = GlobalSystemsManager::globalSystemsManager;
  AdsManager* ads = AdsManager::instance;
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  ASSERT_TRUE(survivor && ads && screen);

  // A level-select button covers the screen, then opens the boot scene.
  bool covered = false;
  // The scene is loaded from the callback, so the change starts only once the screen covers the
  // view.
  screen->openLoadingScreen([&] {
    covered = true;
    run.w->LoadScene("_index");
  });
  run.Frames(60);
  ASSERT_TRUE(covered);
  ASSERT_EQ(run.w->ActiveSceneName(), "level_0");
  run.Frames(60);

  // The scene name was level_0 before as well, so the second opening line is what proves the trip
  // through the boot scene.
  EXPECT_EQ(run.CountStartingWith(kLevelOpened), 2);
  EXPECT_EQ(GlobalSystemsManager::globalSystemsManager, survivor);
  EXPECT_EQ(AdsManager::instance, ads);
  EXPECT_EQ(LoadingScreenManager::loading_screen_manager, screen);
  std::vector<GlobalSystemsManager*> boots;
  run.w->FindAll(boots, true);
  EXPECT_EQ(boots.size(), 1u) << "the copy removed itself";
  EXPECT_FALSE(screen->loading_screen_is_covering_screen()) << "the player is not left under the loading screen";
  EXPECT_NE(SaveDataManager::saveDataManager, nullptr);
}

TEST(Boot, TheBootSceneOpenedAgainBeforeTheFirstBootEndedBootsOnce) {
  BootRun run;
  ASSERT_TRUE(run.Start());
  // 20 frames are a third of a second, so the first boot is cut off before its set-up can run.
  run.Frames(20);  // the SDK is not ready yet
  run.w->LoadScene("_index");
  // The new boot is due at 20 + 120 = frame 140. Running to frame 220 leaves time for a leftover
  // of the first boot to show itself as a second line.
  run.Frames(200);
  EXPECT_EQ(run.Count("ABTestID :1"), 1);
  EXPECT_EQ(run.CountStartingWith(kLevelOpened), 1);
  const test::LoggedLine* opened = run.Find(kLevelOpened);
  ASSERT_NE(opened, nullptr);
  EXPECT_GE(opened->clock, 20.0 / 60.0 + 2.0) << "the new boot covers its own 2 s";
  EXPECT_EQ(run.w->ActiveSceneName(), "level_0");
}

TEST(Boot, PrivacyPolicyAcceptedIsSaved) {
  BootRun run;
  ASSERT_TRUE(run.Start());
  ASSERT_TRUE(run.RunUntilLogged(kLevelOpened, 200));
  std::string error;
  // Called by object and method name, so this fails with a reason in `error` if either cannot be
  // found.
  ASSERT_TRUE(run.w->Call("GlobalSystems", "AcceptPrivacyPolicy", EventArg{}, error)) << error;
  run.Frames(2);
  auto save = ReadSave(run.w.data.path());
  ASSERT_TRUE(save.has_value());
  EXPECT_TRUE(save->privacy_policy_accepted);
  EXPECT_EQ(run.w->ActiveSceneName(), "level_0") << "accepted in a level, the level goes on";
  // Still one opening: accepting the policy must not send a player who is already in a level
  // through the opening again.
  EXPECT_EQ(run.CountStartingWith(kLevelOpened), 1);
  EXPECT_EQ(GlobalSystemsManager::globalSystemsManager->GetActiveABTestID(), "CharacterChangesAB");
}

}  // namespace
}  // namespace lumi
