// Faults injected under the storage layer, one at a time at every call a
// save or a boot makes to the data folder: the Nth open, read, write, flush,
// close, rename, folder flush, removal, look-up or listing fails, a write
// comes up short, or the disk fills. After each, the file must load as the
// record before or the record after, never a fresh one, and the game must
// go on saving.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "../flow/boot_run.h"
#include "frontend/autoplay.h"
#include "levelend/level_complete_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/test_hooks.h"
#include "support/faulty_files.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Op = test::FaultyFiles::Op;
using Fault = test::FaultyFiles::Fault;

// Faults that fired, by the operation they hit, for the figures.
struct FaultTally {
  std::map<std::string, int> by_op;
  int total = 0;
  void Add(Op op) {
    ++by_op[test::FaultyFiles::Name(op)];
    ++total;
  }
  void Print(const char* what) const {
    std::cout << what << ": " << total << " faults survived (";
    bool first = true;
    for (const auto& [op, n] : by_op) {
      std::cout << (first ? "" : ", ") << op << " " << n;
      first = false;
    }
    std::cout << ")\n";
  }
};

// The coins a file in the folder holds, or -1 when it does not load.
int LoadedCoins(const std::string& folder) {
  Storage storage(folder);
  RandomStream random(1);
  SaveDataManager reader(storage, random);
  LogCapture log;
  reader.loadGame();
  if (!log.Contains("Save data loaded from")) return -1;
  return reader.save_data.coin_count;
}

// Every fault to try over `calls` counted calls, of which `writes` writes.
std::vector<std::pair<Fault, std::pair<int, Op>>> EveryFault(int calls, int writes) {
  std::vector<std::pair<Fault, std::pair<int, Op>>> out;
  for (int n = 1; n <= calls; ++n) out.push_back({Fault::fail, {n, Op::count}});
  for (int n = 1; n <= writes; ++n) {
    out.push_back({Fault::short_write, {n, Op::write}});
    out.push_back({Fault::disk_full, {n, Op::write}});
  }
  return out;
}

TEST(SaveUnderFaults, AtEveryCallOfASaveTheFileHoldsTheOldRecordOrTheNew) {
  test::TempDir dir;
  auto files = std::make_shared<test::FaultyFiles>();
  Storage storage(dir.path(), files);
  RandomStream random(5);
  Log::SetStream(LogStream::none);

  auto old_file = [&] {
    SaveDataManager m(storage, random);
    m.save_data.coin_count = 1;
    ASSERT_TRUE(m.saveGame());
  };
  old_file();
  SaveDataManager counting(storage, random);
  counting.loadGame();
  counting.save_data.coin_count = 2;
  files->ResetCounts();
  ASSERT_TRUE(counting.saveGame());
  const int calls = files->calls();
  const int writes = files->calls(Op::write);
  ASSERT_GE(calls, 6) << "a save opens, writes, flushes, closes, renames and flushes its folder";

  FaultTally tally;
  for (const auto& [fault, where] : EveryFault(calls, writes)) {
    const std::string what = fmt::format("fault {} at call {} of {}", int(fault), where.first,
                                         test::FaultyFiles::Name(where.second));
    SCOPED_TRACE(what);
    files->Disarm();
    old_file();
    SaveDataManager m(storage, random);
    m.loadGame();
    m.save_data.coin_count = 2;
    files->ResetCounts();
    files->Arm(fault, where.first, where.second);
    const bool saved = m.saveGame();
    files->Disarm();
    if (files->fired()) tally.Add(*files->fired());
    const int coins = LoadedCoins(dir.path());
    EXPECT_TRUE(coins == 1 || coins == 2) << "the file holds " << coins;
    if (saved) {
      EXPECT_EQ(coins, 2) << "a save reported done is on the disk";
    }
    // The game goes on: the next save lands.
    m.save_data.coin_count = 3;
    EXPECT_TRUE(m.saveGame());
    EXPECT_EQ(LoadedCoins(dir.path()), 3);
  }
  Log::SetStream(LogStream::standard_error);
  EXPECT_GT(tally.total, calls);
  tally.Print("a whole save");
}

TEST(SaveUnderFaults, AtEveryCallOfABootWithASaveTheSaveIsKept) {
  // A returning player: the boot loads the save, saves its set-up and opens
  // the level, which loads the save again and saves as its run begins.
  auto boot = [](const std::shared_ptr<test::FaultyFiles>& files, std::optional<std::pair<Fault, std::pair<int, Op>>>
                                                                      fault,
                 FaultTally* tally) {
    test::BootRun run;
    const std::string folder = run.w.data.path();
    test::SeedSave(folder, [](SaveData& s) {
      s.coin_count = 345;
      s.fake_current_level_index = 7;
      s.first_time_setup_complete = true;
    });
    run.w->storage().SetOperations(files);
    files->Disarm();
    files->OnlyUnder(folder);
    files->ResetCounts();
    if (fault) files->Arm(fault->first, fault->second.first, fault->second.second);
    run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
    EXPECT_TRUE(run.Start());
    run.RunUntilLogged("AttachLevelInstanceManager", 400);
    run.Frames(2);
    std::string error;
    run.w->Service<TestHooks>().Press("start_button", error);
    run.Frames(90);
    const int calls = files->calls();
    const int writes = files->calls(Op::write);
    files->Disarm();
    if (tally && files->fired()) tally->Add(*files->fired());
    run.w->storage().SetOperations(std::make_shared<FileOperations>());
    // What the next boot would find; the game's own manager stays the live one.
    SaveDataManager* live = SaveDataManager::saveDataManager;
    {
      Storage storage(folder);
      RandomStream random(1);
      SaveDataManager reader(storage, random);
      LogCapture log;
      reader.loadGame();
      EXPECT_TRUE(log.Contains("Save data loaded from")) << "the player's save is there";
      EXPECT_EQ(reader.save_data.coin_count, 345);
      EXPECT_EQ(reader.save_data.fake_current_level_index, 7);
    }
    SaveDataManager::saveDataManager = live;
    return std::pair{calls, writes};
  };
  auto files = std::make_shared<test::FaultyFiles>();
  Log::SetStream(LogStream::none);
  const auto [calls, writes] = boot(files, std::nullopt, nullptr);
  ASSERT_GT(writes, 0) << "the boot saves";
  FaultTally tally;
  for (const auto& fault : EveryFault(calls, writes)) {
    SCOPED_TRACE(fmt::format("fault {} at call {} of {}", int(fault.first), fault.second.first,
                             test::FaultyFiles::Name(fault.second.second)));
    boot(files, fault, &tally);
  }
  Log::SetStream(LogStream::standard_error);
  tally.Print("a boot with a save");
}

// A level's end: from the moment the player has finished, the rewards
// screen saves the pass, the stars and the coins, the player collects and
// taps on to the next level (its container reads the save again) and its
// run starts (saving as it does). The autoplay taps through the screens as
// a player would.
TEST(SaveUnderFaults, AtEveryCallOfALevelsEndTheFileHoldsTheLevelBeforeOrAfter) {
  struct Outcome {
    int calls = 0;
    int writes = 0;
    int coins = 0;
  };
  auto level_end = [](const std::shared_ptr<test::FaultyFiles>& files,
                      std::optional<std::pair<Fault, std::pair<int, Op>>> fault, FaultTally* tally) {
    Outcome out;
    test::BootRun run;
    const std::string folder = run.w.data.path();
    test::SeedSave(folder, [](SaveData& s) {
      s.coin_count = 345;
      s.fake_current_level_index = 7;
      s.current_level_index = 7;
      s.first_time_setup_complete = true;
      s.main_tutorial_given = true;
    });
    run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
    EXPECT_TRUE(run.Start());
    EXPECT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 400));
    run.Frames(2);
    // The player finishes with 80 %; from here every call to the data
    // folder counts.
    run.w->storage().SetOperations(files);
    files->Disarm();
    files->OnlyUnder(folder);
    files->ResetCounts();
    if (fault) files->Arm(fault->first, fault->second.first, fault->second.second);
    LevelCompleteManager* rewards = LevelCompleteManager::Find();
    EXPECT_NE(rewards, nullptr);
    if (!rewards) return out;
    rewards->SetUp(0.8f);
    const std::size_t before = run.lines.size();
    {
      AutoplayDriver player(*run.w, AutoplayOptions{AutoplayMode::good, {}});
      for (int i = 0; i < 60 * 30 && !player.finished() && player.failure().empty(); ++i) {
        player.Step();
        run.Frames(1);
      }
      EXPECT_TRUE(player.finished()) << player.failure();
    }
    for (int i = 0; i < 400 && !run.Find("AttachLevelInstanceManager", before); ++i) run.Frames(1);
    EXPECT_NE(run.Find("AttachLevelInstanceManager", before), nullptr) << "the next level opens";
    run.Frames(2);
    std::string error;
    run.w->Service<TestHooks>().Press("start_button", error);
    run.Frames(90);
    out.calls = files->calls();
    out.writes = files->calls(Op::write);
    files->Disarm();
    if (tally && files->fired()) tally->Add(*files->fired());
    run.w->storage().SetOperations(std::make_shared<FileOperations>());
    SaveDataManager* live = SaveDataManager::saveDataManager;
    {
      Storage storage(folder);
      RandomStream random(1);
      SaveDataManager reader(storage, random);
      LogCapture log;
      reader.loadGame();
      EXPECT_TRUE(log.Contains("Save data loaded from")) << "the player's save is there";
      out.coins = reader.save_data.coin_count;
      EXPECT_GE(out.coins, 345) << "no coin the player had is lost";
      const int level = reader.save_data.fake_current_level_index;
      EXPECT_TRUE(level == 7 || level == 8) << "the level before or after, not " << level;
      if (!fault) {
        EXPECT_EQ(level, 8) << "with no fault the level passed is kept";
        EXPECT_GT(out.coins, 345) << "with no fault the level's coins are kept";
      }
    }
    SaveDataManager::saveDataManager = live;
    return out;
  };
  auto files = std::make_shared<test::FaultyFiles>();
  Log::SetStream(LogStream::none);
  const Outcome clean = level_end(files, std::nullopt, nullptr);
  ASSERT_GE(clean.writes, 2) << "the rewards screen and the next run save";
  FaultTally tally;
  for (const auto& fault : EveryFault(clean.calls, clean.writes)) {
    SCOPED_TRACE(fmt::format("fault {} at call {} of {}", int(fault.first), fault.second.first,
                             test::FaultyFiles::Name(fault.second.second)));
    const Outcome faulted = level_end(files, fault, &tally);
    EXPECT_LE(faulted.coins, clean.coins) << "a fault never adds coins";
  }
  Log::SetStream(LogStream::standard_error);
  tally.Print("a level's end");
}

}  // namespace
}  // namespace lumi
