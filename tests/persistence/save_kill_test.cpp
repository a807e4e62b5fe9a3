// Crash safety for real: `lumi sim` saves over and over and is killed with
// SIGKILL at random moments, from its boot to the middle of a save. After
// every kill the save must decipher to a whole record, never older than the
// last save the run's log reported as on the disk. LUMI_KILLS sets how many
// (200 here; `make soak` runs 2,000).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persistence/save_data_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "support/test_support.h"

extern char** environ;

namespace lumi {
namespace {

namespace fs = std::filesystem;

int KillsWanted() {
  const char* text = std::getenv("LUMI_KILLS");
  return text && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

// Starts `lumi sim` with its output thrown away; the pid, or -1.
pid_t Start(const std::vector<std::string>& args) {
  std::vector<std::string> all = {LUMI_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The coins of the last save the log reports as on the disk, or -1.
long LastReportedCoins(const std::string& log_path) {
  std::ifstream in(log_path);
  std::string line;
  long coins = -1;
  const std::string mark = " is on the disk with ";
  while (std::getline(in, line)) {
    const auto at = line.find(mark);
    if (line.find("Save loop: save ") != std::string::npos && at != std::string::npos) {
      coins = std::atol(line.c_str() + at + mark.size());
    }
  }
  return coins;
}

std::mutex& CheckMutex() {
  static std::mutex mutex;
  return mutex;
}

// The coins of the save in the folder, or -1 when there is none.
long LoadedCoinsOrNone(const std::string& folder) {
  std::lock_guard one_at_a_time(CheckMutex());
  Storage storage(folder);
  RandomStream random(1);
  SaveDataManager reader(storage, random);
  LogCapture log;
  reader.loadGame();
  return log.Contains("Save data loaded from") ? reader.save_data.coin_count : -1;
}

struct Tally {
  std::atomic<int> kills{0};
  std::atomic<int> mid_save{0};       // a save's temporary file was left
  std::atomic<int> after_saves{0};    // the log had reported at least one save
  std::atomic<int> newer_than_log{0}; // the save in flight reached the disk first
};

// One folder, `kills` runs each killed after a random wait. Faults are
// returned as text, so that threads can report them.
// How long a run takes, on this machine as loaded as it is, to report its
// first save and its fiftieth, in microseconds: the kills are spread over
// the boot and well into the saves.
std::pair<long, long> TimeTheSaves(const std::string& folder, const std::string& script) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = Start({"sim", "--data-dir", folder, "--script", script});
  long first = -1, fiftieth = -1;
  while (fiftieth < 0) {
    const long us = long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    if (us > 60'000'000) break;
    std::ifstream in(folder + "/lumi.log");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (first < 0 && text.find("Save loop: save 1 ") != std::string::npos) first = us;
    if (text.find("Save loop: save 50 ") != std::string::npos) fiftieth = us;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return {first, fiftieth};
}

std::string KillRuns(const std::string& folder, const std::string& script, int kills, unsigned seed, Tally& tally) {
  std::mt19937 rng(seed);
  const auto [first_save, fiftieth_save] = TimeTheSaves(folder, script);
  if (first_save < 0 || fiftieth_save < 0) return "a run never reported its saves";
  // Up to a little past the boot and well into the saves.
  std::uniform_int_distribution<long> wait_us(0, first_save + 2 * (fiftieth_save - first_save));
  long last_known = LoadedCoinsOrNone(folder);  // coins of the newest save seen on the disk
  for (int k = 0; k < kills; ++k) {
    const pid_t pid = Start({"sim", "--data-dir", folder, "--script", script, "--seed", std::to_string(k + 1)});
    if (pid < 0) return "cannot start lumi";
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++tally.kills;

    const long reported = LastReportedCoins(folder + "/lumi.log");
    if (fs::exists(folder + "/game_data.dat.tmp")) ++tally.mid_save;
    // The log and the live manager are the process's own: one check at a
    // time while the other folders' runs go on.
    std::lock_guard one_at_a_time(CheckMutex());
    Storage storage(folder);
    RandomStream random(1);
    SaveDataManager reader(storage, random);
    LogCapture log;
    reader.loadGame();
    const bool loaded = log.Contains("Save data loaded from");
    const bool missing = log.Contains("<<NO .DAT SAVE DATA>>");
    if (log.Contains("Error")) {
      return "kill " + std::to_string(k + 1) + ": the save does not load: " + log.lines().front();
    }
    if (!loaded && !(missing && last_known < 0)) {
      return "kill " + std::to_string(k + 1) + ": no save after saves were made";
    }
    if (!loaded) continue;
    const long coins = reader.save_data.coin_count;
    if (coins < last_known) {
      return "kill " + std::to_string(k + 1) + ": the save went back from " + std::to_string(last_known) +
             " coins to " + std::to_string(coins);
    }
    if (reported >= 0) {
      ++tally.after_saves;
      if (coins < reported) {
        return "kill " + std::to_string(k + 1) + ": the log reported a save with " + std::to_string(reported) +
               " coins, the file holds " + std::to_string(coins);
      }
      if (coins > reported + 1) {
        return "kill " + std::to_string(k + 1) + ": the file is more than one save past the log";
      }
      if (coins == reported + 1) ++tally.newer_than_log;
    }
    last_known = coins;
  }
  return {};
}

TEST(SaveUnderKills, EveryKillLeavesAWholeSaveNoOlderThanTheLastOneReported) {
  test::TempDir dir;
  dir.Write("loop.json", R"({"steps": [{"wait_log": "AttachLevelInstanceManager"},
                                       {"hook": "save_loop", "argument": 1000000}]})");
  const int kills = KillsWanted();
  constexpr int kFolders = 4;
  Tally tally;
  std::vector<std::string> faults(kFolders);
  std::vector<std::thread> runs;
  Log::SetStream(LogStream::none);
  for (int f = 0; f < kFolders; ++f) {
    const int share = kills / kFolders + (f < kills % kFolders ? 1 : 0);
    runs.emplace_back([&, f, share] {
      faults[f] = KillRuns(dir.File("data" + std::to_string(f)), dir.File("loop.json"), share, 1234u + unsigned(f),
                           tally);
    });
  }
  for (auto& t : runs) t.join();
  Log::SetStream(LogStream::standard_error);
  for (const std::string& fault : faults) EXPECT_EQ(fault, "");
  EXPECT_EQ(tally.kills.load(), kills);
  EXPECT_GT(tally.after_saves.load(), kills / 4) << "most kills come after saves were reported";
  std::cout << "kills " << tally.kills << ": " << tally.after_saves << " after reported saves, " << tally.mid_save
            << " cutting a save off, " << tally.newer_than_log
            << " with the save in flight already on the disk; every one left a whole save\n";
}

}  // namespace
}  // namespace lumi
