// The core loop closed, as `lumi sim` plays it: a won level through the
// rewards screen, the reward item and the next level; the multiplier; the
// chests; a loss's retry; a death's continue offer; a kill at any moment of
// the rewards screen; and the autoplay twice round the whole catalogue with
// every coin of the save accounted for in the log.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "support/test_support.h"

extern char** environ;

namespace lumi {
namespace {

int Coins(const std::string& line) { return std::stoi(line.substr(std::string("Coins granted: ").size())); }

// The coins the log says were granted, in order.
std::vector<int> Grants(const test::FlowSim& sim) {
  std::vector<int> out;
  for (const auto& l : sim.lines) {
    if (l.text.rfind("Coins granted: ", 0) == 0) out.push_back(Coins(l.text));
  }
  return out;
}

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

// Lines of a data folder's JSON-lines record with `key` equal to `value`.
std::vector<nlohmann::json> Records(const std::string& file, const std::string& key, const std::string& value) {
  std::vector<nlohmann::json> out;
  const std::string text = test::ReadText(file);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    auto j = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
    if (j.is_object() && j.contains(key) && j[key] == value) out.push_back(j);
    start = end + 1;
  }
  return out;
}

void WriteSdk(test::FlowSim& sim, const std::string& json) { sim.dir().Write("sdk.json", json); }

TEST(AfterLevel, AWinCollectedPlainlyFillsTheRewardAndOpensTheNextLevel) {
  test::FlowSim sim;
  test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
  // The finish hands a win of 80 % to the rewards screen; the player takes
  // the plain collect, the reveal's OK, says yes to the boyfriend's
  // question, watches the relationship bar and takes the next level.
  sim.Run(R"({"steps": [
    {"wait_log": "AttachLevelInstanceManager"},
    {"call": "level/level_complete", "operation": "SetUp", "argument": 0.8},
    {"wait_log": "LevelCompleteManager ActuallySetUp"},
    {"wait_seconds": 1.2},
    {"press": "normal_reward_button"},
    {"wait_log": "DoNext() => -1"},
    {"wait_seconds": 1.2},
    {"press": "ok_button"},
    {"wait_log": "Conversation answers shown"},
    {"press": "response_button"},
    {"wait_log": "DoNext() => 4"},
    {"wait_frames": 5},
    {"press": "next_level_button"},
    {"wait_log": "Level container scene \"level_1\" opened"},
    {"wait_frames": 10}]})");
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err << sim.result.out;
  const char* in_order[] = {"LevelCompleteManager SetUp 0.8",
                            "LevelCompleteManager ActuallySetUp 0.8",
                            "Coins granted: 0 (picked up on the track)",
                            "Level passed with 2 stars",
                            "Coins granted: 100 (level reward 100 x1)",
                            "DoNext() => -1",
                            "Reward chicken_dance: 0% to 34%",
                            "DoNext() => 0",
                            "IntroRelationshipConversationCompleteRoutine 0",
                            "DoNext() => 1",
                            "Relationship progress: level 0, 0 => 0.35",
                            "DoNext() => 2",
                            "chest_keys_count : 0",
                            "DoNext() => 4",
                            "Level container scene \"level_1\" opened: entry 1 \"frost_bend\""};
  int at = 0;
  for (const char* text : in_order) {
    at = sim.Find(text, at);
    ASSERT_NE(at, -1) << text << "\n" << sim.result.out;
  }
  const auto save = test::ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->fake_current_level_index, 1);
  EXPECT_EQ(save->current_level_index, 1);
  EXPECT_EQ(save->star_count, 2);
  EXPECT_EQ(save->coin_count, 200) << "the fresh 100 and the level's 100";
  EXPECT_NEAR(save->storeSaveData.active_reward_progress, 0.34f, 1e-5f);
  EXPECT_EQ(save->storeSaveData.active_reward_id, ItemID::chicken_dance);
  const std::string sdk = sim.data() + "/sdk_events.jsonl";
  ASSERT_EQ(Records(sdk, "call", "LevelCompleted").size(), 1u);
  EXPECT_EQ(Records(sdk, "call", "LevelCompleted")[0]["level"], 1);
  EXPECT_EQ(Records(sdk, "call", "RewardedOpportunityMissed").size(), 1u) << "the plain collect turns the video down";
  const auto coins = Records(sim.data() + "/sounds.jsonl", "clip", "sounds/coin");
  EXPECT_GE(coins.size(), 1u) << "the coins take off with their sound";
}

TEST(AfterLevel, TheMultiplierPaysTheSectionUnderThePointerOnlyForAWatchedVideo) {
  struct Case {
    const char* outcome;
    bool multiplied;
  };
  for (Case c : {Case{"rewarded", true}, Case{"closed_early", false}}) {
    SCOPED_TRACE(c.outcome);
    test::FlowSim sim;
    test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
    WriteSdk(sim, std::string(R"({"ready_delay_seconds": 0, "advert_seconds": 1, "closed_early_seconds": 0.5,
                                  "rewarded": {"outcome": ")") +
                      c.outcome + R"("}})");
    // Tapped half way through the first swing: −87.5°, X5's band. A video
    // closed early leaves the plain collect.
    const std::string then = c.multiplied ? "" : R"({"press": "normal_reward_button"},)";
    sim.Run(R"({"steps": [
      {"wait_log": "AttachLevelInstanceManager"},
      {"call": "level/level_complete", "operation": "SetUp", "argument": 1.0},
      {"wait_log": "LevelCompleteManager ActuallySetUp"},
      {"wait_frames": 32},
      {"press": "claim"},
      {"wait_seconds": 3},)" +
                then + R"(
      {"wait_log": "DoNext() => -1"}]})",
            {}, {"--sdk", sim.dir().File("sdk.json")});
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err << sim.result.out;
    ASSERT_NE(sim.Find("DynamicCoinMultiplierWidget: X5 chosen"), -1) << sim.result.out;
    const std::vector<int> grants = Grants(sim);
    ASSERT_EQ(grants.size(), 2u) << "the track's and the level's";
    EXPECT_EQ(grants[1], c.multiplied ? 500 : 100);
    EXPECT_EQ(test::ReadSave(sim.data())->coin_count, 100 + Sum(grants));
  }
}

TEST(AfterLevel, ThreeWinsInARowRevealTheRewardAndAKeyItemLevelFillsItToo) {
  // The first reward (the free chicken dance) fills by 0.34 a win. Two wins
  // leave 0.68 in the save; the third level, candy_lane, is a key-item
  // level, and its win fills the bar and hands the dance over.
  const std::string candy =
      test::ReadText(std::string(LUMI_CONTENT_DIR) + "/scenes/Quillora/_Scenes/LEVEL_INSTANCES/candy_lane.json");
  ASSERT_NE(candy.find(R"("gameMode": "key_item")"), std::string::npos) << "candy_lane is a key-item level";
  test::FlowSim sim;
  test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good", "--autoplay-levels", "2"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  int at = sim.Find("Reward chicken_dance: 0% to 34%");
  EXPECT_NE(at, -1);
  EXPECT_NE(sim.Find("Reward chicken_dance: 34% to 68%", at), -1);
  auto save = test::ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->storeSaveData.active_reward_id, ItemID::chicken_dance);
  EXPECT_NEAR(save->storeSaveData.active_reward_progress, 0.68f, 1e-5f) << "each step is in the save";

  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  at = sim.Find("opened: entry 2 \"candy_lane\"");
  ASSERT_NE(at, -1) << sim.result.out;
  at = sim.Find("Reward chicken_dance: 68% to 102%", at);
  ASSERT_NE(at, -1);
  EXPECT_NE(sim.Find("Reward chicken_dance handed over; next: alpaca_mount", at), -1);
  EXPECT_NE(sim.Find("Autoplay: the reward reveal", at), -1);
  save = test::ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_NE(save->storeSaveData.GetRewardSaveData(ItemID::chicken_dance), nullptr) << "handed over";
  EXPECT_EQ(save->storeSaveData.GetActiveItemID(ItemCategoryID::dance), ItemID::chicken_dance) << "and in use";
  EXPECT_EQ(save->storeSaveData.active_reward_id, ItemID::alpaca_mount);
  EXPECT_FLOAT_EQ(save->storeSaveData.active_reward_progress, 0.0f);
}

TEST(AfterLevel, ThreeOrMoreKeysOpenTheChestsAndEveryPrizeIsInTheSave) {
  test::FlowSim sim;
  test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
  // The Lumi picks up three keys on the track (the test hook hands them as
  // the track's keys would) and the autoplay wins the level; at its end it
  // opens a chest per key, takes the video for three more keys while
  // chests are closed, and leaves once nine are open.
  sim.Run(R"({"steps": [
    {"wait_log": "AttachLevelInstanceManager"},
    {"hook": "add_chest_keys", "argument": 3}]})",
          {}, {"--autoplay", "good"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  EXPECT_NE(sim.Find("chest_keys_count : 3"), -1);
  int prizes = 0, opened = 0;
  for (const auto& l : sim.lines) {
    if (l.text.rfind("Chest ", 0) == 0 && l.text.find(" opened: ") != std::string::npos) {
      ++opened;
      prizes += std::stoi(l.text.substr(l.text.find(": ") + 2));
    }
  }
  EXPECT_EQ(opened, 9) << "three keys, then two videos of three";
  EXPECT_EQ(sim.Count("ShowRewardedVideo:Extra_Keys"), 2);
  int chest_grants = 0;
  for (const auto& l : sim.lines) {
    if (l.text.find("(chest prize)") != std::string::npos) chest_grants += Coins(l.text);
  }
  EXPECT_EQ(chest_grants, prizes) << "the coins granted are the prizes drawn";
  const auto save = test::ReadSave(sim.data());
  EXPECT_EQ(save->coin_count, 100 + Sum(Grants(sim)));
  EXPECT_EQ(save->chest_keys_count, 0);
  EXPECT_NE(sim.Find("return_to_caller_callback()"), -1);
}

TEST(AfterLevel, ALostJudgementIsRetriedOrSpoiledForAVideoAndJudgedAgain) {
  // frost_bend, steered against its goal: the judges give the rival the
  // win and the failure screen offers the retry and the spoil video. The
  // spoil moves both scores by 20 and the judges give their verdict again.
  for (bool spoil : {false, true}) {
    SCOPED_TRACE(spoil ? "spoiled" : "retried");
    test::FlowSim sim;
    test::SeedSave(sim.data(), [](SaveData& s) {
      s.main_tutorial_given = true;
      s.fake_current_level_index = 1;
    });
    const std::string steps = spoil ? R"({"wait_log": "LevelFailManager shown with the spoil offer"},
                                          {"press": "spoil"})"
                                    : "";
    // Retried, the level opens again and is lost again: two levels' ends.
    sim.Run(R"({"steps": [)" + steps + "]}", {}, {"--autoplay", "bad", "--autoplay-levels", spoil ? "1" : "2"});
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
    const int shown = sim.Find("LevelFailManager shown with the spoil offer");
    ASSERT_NE(shown, -1) << sim.result.out;
    const auto save = test::ReadSave(sim.data());
    ASSERT_TRUE(save.has_value());
    if (!spoil) {
      EXPECT_NE(sim.Find("LevelFailManager RetryLevel", shown), -1);
      EXPECT_NE(sim.Find("opened: entry 1 \"frost_bend\"", shown), -1) << "the same level again";
      EXPECT_NE(sim.Find("Autoplay: level 2 of 2 is over (lost)", shown), -1);
      EXPECT_EQ(sim.Sdk("call", "LevelFailed").size(), 2u);
      EXPECT_EQ(save->fake_current_level_index, 1) << "a loss passes nothing";
      continue;
    }
    // The first verdict's scores, as the podium logged them.
    const int first = sim.Find("JudgePodium verdict: loss");
    ASSERT_NE(first, -1);
    float player = 0, rival = 0;
    ASSERT_EQ(std::sscanf(sim.lines[std::size_t(first)].text.c_str(), "JudgePodium verdict: loss (%f against %f)",
                          &player, &rival),
              2)
        << sim.lines[std::size_t(first)].text;
    EXPECT_EQ(sim.Find("LevelFailManager RetryLevel"), -1);
    EXPECT_EQ(sim.Sdk("call", "LevelFailed").size(), 1u);
    int videos = 0;
    for (const auto& e : sim.Sdk("call", "ShowRewardedVideo")) videos += e["placement"] == "Ruin_Opponents_Outfit_Win";
    EXPECT_EQ(videos, 1);
    EXPECT_NE(sim.Find("LevelFailManager: the rival's outfit is spoilt", shown), -1);
    const int again = sim.Find(fmt::format("LevelFailManager: scored again {0} against {1}",
                                           std::min(player + 20, 200.0f), std::max(rival - 20, 0.0f)),
                               shown);
    ASSERT_NE(again, -1) << sim.result.out;
    const bool wins = player + 20 > rival - 20;
    EXPECT_NE(sim.Find(wins ? "JudgePodium verdict: win" : "JudgePodium verdict: loss", again), -1);
    if (wins) {
      EXPECT_NE(sim.Find("LevelCompleteManager SetUp", again), -1) << "the new verdict hands over the win";
      EXPECT_NE(sim.Find("Autoplay: level 1 of 1 is over (won)", again), -1);
      EXPECT_EQ(save->fake_current_level_index, 2);
    }
  }
}

TEST(AfterLevel, ADeathOffersToContinueAndEachAnswerDoesWhatItSays) {
  // The autoplay runs meadow_run; ten seconds in, she dies. The offer
  // shows 0.5 s of real time later (30 frames), over a world all but
  // stopped, its no-thanks a second after that; the autoplay answers.
  struct Case {
    const char* answer;  // --autoplay-continue
    const char* sdk;     // what the SDK hears
  };
  for (Case c :
       {Case{"no-thanks", "RewardedOpportunityMissed"}, Case{"revive", "LevelRevived"}, Case{"skip", "LevelSkipped"}}) {
    SCOPED_TRACE(c.answer);
    test::FlowSim sim;
    test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
    sim.Run(R"({"steps": [
      {"wait_log": "Autoplay: taps start_button"},
      {"wait_seconds": 10},
      {"hook": "death"}]})",
            {}, {"--autoplay", "good", "--autoplay-continue", c.answer});
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err << sim.result.out;
    const int died = sim.Find("DeathOccurred");
    const int shown = sim.Find("LevelContinueWidget shown", died);
    const int no_thanks = sim.Find("LevelContinueWidget: no thanks offered", shown);
    ASSERT_NE(died, -1);
    ASSERT_NE(shown, -1);
    const auto at = [&](int line) { return sim.lines[std::size_t(line)]; };
    EXPECT_EQ(at(shown).frame - at(died).frame, 30) << "0.5 s of real time at 60 frames a second";
    EXPECT_EQ(sim.Sdk("call", c.sdk).size(), 1u);
    EXPECT_NE(sim.Find("Autoplay: level 1 of 1 is over (won)", shown), -1) << "the run goes on to a win";
    const auto save = test::ReadSave(sim.data());
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->fake_current_level_index, 1);
    const std::string answer = c.answer;
    if (answer == "no-thanks") {
      ASSERT_NE(no_thanks, -1);
      EXPECT_EQ(at(no_thanks).frame - at(shown).frame, 60) << "1 s of real time after the offer";
      EXPECT_LT(at(no_thanks).clock - at(died).clock, 0.6) << "the game clock all but stood";
      EXPECT_NE(sim.Find("Level container scene \"level_0\" opened: entry 0 \"meadow_run\"", no_thanks), -1)
          << "the level starts again";
    } else if (answer == "revive") {
      const int revived = sim.Find("LevelContinueWidget: the Lumi is revived, shielded for 1 s", shown);
      ASSERT_NE(revived, -1);
      EXPECT_EQ(sim.Find("Level container scene ", revived), sim.Find("Level container scene \"level_1\"", revived))
          << "she runs on in the same level";
      EXPECT_EQ(sim.Find("LevelCompleteManager SetUp 2", revived), -1) << "her own result, not the skip's";
    } else {
      EXPECT_NE(sim.Find("LevelContinueWidget: the level is skipped", shown), -1);
      EXPECT_NE(sim.Find("LevelCompleteManager ActuallySetUp 2", shown), -1) << "a 200 % win";
      EXPECT_EQ(save->star_count, 3);
    }
  }
}

// ---------------------------------------------------------------- kill --

// `lumi sim` writing its log to `out_fd` (a line at a time, as it always
// does), so the test sees how far it got; the pid, or -1.
pid_t StartSim(const std::vector<std::string>& args, int out_fd) {
  std::vector<std::string> all = {LUMI_BINARY, "sim"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Polls a growing output file for `text`; false after `limit`.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds limit) {
  const auto began = std::chrono::steady_clock::now();
  while (test::ReadText(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() - began > limit) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(AfterLevel, AKillAtAnyMomentOfTheRewardsScreenLeavesTheOldOrTheNewTotals) {
  // The rewards screen of the first level with the multiplier taken at X5:
  // the save holds 100 coins until the grant and 600 from it on (the track
  // is not run, so the pass adds none). A kill must find one of the two,
  // never a part of the flight's coins.
  test::TempDir dir;
  dir.Write("script.json", R"({"steps": [
    {"wait_log": "AttachLevelInstanceManager"},
    {"call": "level/level_complete", "operation": "SetUp", "argument": 1.0},
    {"wait_log": "LevelCompleteManager ActuallySetUp"},
    {"log": "kill window opens"},
    {"wait_frames": 32},
    {"press": "claim"},
    {"wait_log": "DoNext() => -1"},
    {"log": "kill window closes"},
    {"wait_seconds": 30}]})");
  auto run = [&](const std::string& name, pid_t& pid) {
    const std::string data = dir.File("data_" + name);
    test::SeedSave(data, [](SaveData& s) { s.main_tutorial_given = true; });
    const std::string out = dir.File("out_" + name);
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid = fd >= 0 ? StartSim({"--data-dir", data, "--script", dir.File("script.json")}, fd) : -1;
    if (fd >= 0) ::close(fd);
    return std::make_pair(data, out);
  };
  // How long the screen, and the flight within it, live in wall time on
  // this machine now.
  pid_t pid = -1;
  auto [probe_data, probe_out] = run("probe", pid);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForText(probe_out, "kill window opens", std::chrono::seconds(30)));
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForText(probe_out, "Coins granted: 500", std::chrono::seconds(30)));
  const auto granted_at = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForText(probe_out, "kill window closes", std::chrono::seconds(30)));
  const auto window = std::chrono::steady_clock::now() - opened;
  const auto flight = std::chrono::steady_clock::now() - granted_at;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);

  // Half the kills spread over the whole screen, half over the flight
  // (counted from its grant's line), so a loaded machine still lands some
  // while the coins fly.
  const std::set<int> allowed = {100, 600};
  int mid_flight = 0;
  // One run killed `fraction` of the way through the screen, or through the
  // flight when `in_flight`; the save must hold the old or the new totals.
  auto kill_once = [&](const std::string& name, bool in_flight, double fraction) {
    SCOPED_TRACE(name);
    auto [data, out] = run(name, pid);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForText(out, in_flight ? "Coins granted: 500" : "kill window opens", std::chrono::seconds(30)));
    std::this_thread::sleep_for((in_flight ? flight : window) * fraction);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string log = test::ReadText(out);
    const bool granted = log.find("Coins granted: 500") != std::string::npos;
    mid_flight += granted && log.find("DoNext() => -1") == std::string::npos ? 1 : 0;
    const auto save = test::ReadSave(data);
    ASSERT_TRUE(save.has_value()) << "a whole save after every kill";
    EXPECT_TRUE(allowed.count(save->coin_count)) << save->coin_count << " coins: part of a grant";
    if (granted) {
      EXPECT_EQ(save->coin_count, 600) << "the grant is on the disk before its line is logged";
    }
  };
  const int kills = 20, slots = kills / 2;
  for (int k = 0; k < kills; ++k) kill_once(std::to_string(k), k % 2 == 1, (k / 2 + 0.5) / slots);
  // The flight lasts only milliseconds of wall time, so on a busy machine
  // every kill aimed at it can land after it; aim again, early in the
  // flight, until one lands within it.
  for (int extra = 0; mid_flight == 0 && extra < 30; ++extra) {
    kill_once("extra_" + std::to_string(extra), true, (extra % 5) * 0.05);
  }
  EXPECT_GT(mid_flight, 0) << "some kills land while the coins fly";
}

// ----------------------------------------------------------- autoplay --

// The shipped catalogue's level names, in play order.
std::vector<std::string> CatalogueLevels() {
  const auto set =
      nlohmann::json::parse(test::ReadText(std::string(LUMI_CONTENT_DIR) + "/data/levels/character_changes.json"));
  std::vector<std::string> names;
  for (const auto& entry : set.at("levelIndexDatas")) names.push_back(entry.at("level_name").get<std::string>());
  return names;
}

TEST(AfterLevel, TheAutoplayWrapsRoundTheCatalogueAndEveryCoinIsInTheLog) {
  // Three levels before the catalogue's end, six levels on: the last three,
  // then the first three again.
  const std::vector<std::string> levels = CatalogueLevels();
  ASSERT_GE(levels.size(), 3u);
  const int start = int(levels.size()) - 3;
  test::FlowSim sim;
  test::SeedSave(sim.data(), [&](SaveData& s) { s.fake_current_level_index = start; });
  const int coins_before = test::ReadSave(sim.data())->coin_count;
  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good", "--autoplay-levels", "6", "--seed", "5"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  EXPECT_EQ(sim.Count("Autoplay: level 6 of 6 is over (won)"), 1);
  std::vector<std::string> opened;
  for (const auto& l : sim.lines) {
    if (l.text.rfind("Level container scene ", 0) == 0) opened.push_back(l.text.substr(l.text.find("entry")));
  }
  ASSERT_GE(opened.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    const int entry = (start + i) % int(levels.size());
    EXPECT_EQ(opened[i], fmt::format("entry {} \"{}\" of \"Character changes\"", entry, levels[entry]))
        << "after the last level the catalogue starts again from its first";
  }
  const auto save = test::ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->fake_current_level_index, start + 6);
  EXPECT_EQ(save->coin_count, coins_before + Sum(Grants(sim)))
      << "the save's coins before and every grant the log names";
}

}  // namespace
}  // namespace lumi
