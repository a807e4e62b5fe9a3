// Every shipped level played from the boot by `lumi sim --autoplay`: steering
// for what the required build wants wins it, steering away loses it (a free
// dress-up level is always won), the scenario's steps come in order and the
// result is handed on; the same run twice reads the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "support/test_support.h"

namespace lumi {
namespace {

struct ShippedLevel {
  const char* name;
  int passed_levels;  // the save's level counter that opens it
  const char* scenario;
  bool judged;       // the judges score (not the photo of a free dress-up level)
  bool always_wins;  // free dress-up
};

const ShippedLevel kLevels[] = {
    {"meadow_run", 0, "PodiumLevelCompleteScenario", true, false},
    {"frost_bend", 1, "JudgePodiumLevelCompleteScenario", true, false},
    {"candy_lane", 2, "JudgePodiumLevelCompleteScenario", true, false},
    {"rose_garden", 3, "JudgePodiumLevelCompleteScenario", false, true},
    {"starlight_gala", 4, "JudgePodiumLevelCompleteScenario", true, false},
};

void Play(test::FlowSim& sim, const ShippedLevel& level, const char* mode) {
  test::SeedSave(sim.data(), [&](SaveData& s) {
    s.fake_current_level_index = level.passed_levels;
    s.main_tutorial_given = level.passed_levels > 0;
  });
  sim.Run(R"({"steps": []})", {}, {"--autoplay", mode, "--seed", "3"});
}

// The index of the first line at or after `from` that starts with `text`.
int FindPrefix(const test::FlowSim& sim, const std::string& text, int from) {
  for (std::size_t i = std::size_t(std::max(from, 0)); i < sim.lines.size(); ++i) {
    if (sim.lines[i].text.rfind(text, 0) == 0) return int(i);
  }
  return -1;
}

// One test a level, so the runs share the machine's cores.
class LevelEnd : public testing::TestWithParam<ShippedLevel> {};

TEST_P(LevelEnd, IsWonSteeringGoodAndLostSteeringBad) {
  const ShippedLevel& level = GetParam();
  for (const char* mode : {"good", "bad"}) {
    const bool good = std::string(mode) == "good";
    const bool wins = good || level.always_wins;
    SCOPED_TRACE(std::string(level.name) + " " + mode);
    test::FlowSim sim;
    Play(sim, level, mode);
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;

    // The scenario's steps in order, from the finish to the hand-over.
    std::vector<std::string> steps = {"LevelCompleteTrigger TriggerPlayerScenario",
                                      std::string("LevelCompleteScenario TriggerScenario ") + level.scenario};
    if (std::string(level.scenario) == "JudgePodiumLevelCompleteScenario") {
      steps.push_back("LevelInstanceManager.instance.level_ID:" + std::to_string(level.passed_levels));
      steps.push_back("JudgePodium: to the judges");
      if (level.judged) {
        steps.insert(steps.end(), {"JudgePodium: the judges look", "Modification = ", "BodyParts = ",
                                   "JudgePodium verdict: " + std::string(wins ? "win" : "loss")});
      } else {
        steps.insert(steps.end(), {"JudgePodium: a free dress-up finale", "JudgePodium: she runs to the boyfriend",
                                   "Autoplay: answers with the first answer", "JudgePodium: the photo"});
      }
    } else {
      steps.insert(steps.end(), {"Podium: onto the podium", "Modification = ", "BodyParts = ",
                                 "Podium verdict: " + std::string(wins ? "win" : "loss")});
    }
    steps.push_back(wins ? "LevelCompleteManager SetUp " : "LevelFailManager SetUp");
    steps.push_back("Autoplay: the run is over");
    int at = 0;
    for (const std::string& step : steps) {
      const int found = FindPrefix(sim, step, at);
      ASSERT_GE(found, 0) << "\"" << step << "\" after line " << at << "\n" << sim.result.out;
      at = found;
    }
    if (wins) {
      const int handed = FindPrefix(sim, "LevelCompleteManager SetUp ", 0);
      const double fraction = std::stod(sim.lines[std::size_t(handed)].text.substr(27));
      if (level.judged) {
        EXPECT_GT(fraction, 0.5) << "the score handed on as a fraction";
      } else {
        EXPECT_EQ(fraction, 1.0) << "the photo ends a free dress-up level at 100 %";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelEnd, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<ShippedLevel>& shipped) {
                           return std::string(shipped.param.name);
                         });

TEST(LevelEndRun, TheSameRunTwiceGivesTheSameLog) {
  // The level with the most going on at its end: both runners, stickers,
  // the verdict.
  std::string first;
  test::FlowSim sim;  // one data folder, so the log names the same path
  for (int i = 0; i < 2; ++i) {
    std::filesystem::remove_all(sim.data());
    Play(sim, kLevels[1], "good");
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
    if (i == 0) {
      first = sim.result.out;
    } else {
      EXPECT_EQ(sim.result.out, first) << "two runs with the same seed read byte for byte the same";
    }
  }
  EXPECT_NE(first.find("JudgePodium verdict: win"), std::string::npos);
}

}  // namespace
}  // namespace lumi
