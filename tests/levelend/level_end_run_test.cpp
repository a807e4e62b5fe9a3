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

// How a level ends: before the judges, on the podium judging her outfit,
// her key item's growth or her pet, or with an egg that hatches.
enum class Finish { judges, photo, outfit_podium, key_item_podium, pet_podium, egg };

struct ShippedLevel {
  const char* name;
  int passed_levels;  // the save's level counter that opens it
  Finish finish;
  // Bombs lie on the track: steering badly she runs into one and dies, and
  // says no thanks to the continue offer, which plays the level again.
  bool bombs = false;
};

const ShippedLevel kLevels[] = {
    {"meadow_run", 0, Finish::outfit_podium},     {"frost_bend", 1, Finish::judges},
    {"candy_lane", 2, Finish::judges},            {"rose_garden", 3, Finish::photo},
    {"starlight_gala", 4, Finish::judges},        {"bunny_meadow", 5, Finish::key_item_podium},
    {"stilt_parade", 6, Finish::key_item_podium}, {"sunflower_field", 7, Finish::key_item_podium},
    {"turtle_beach", 8, Finish::egg},             {"power_gym", 9, Finish::key_item_podium},
    {"turtle_parade", 10, Finish::pet_podium},    {"giraffe_heights", 11, Finish::key_item_podium},
    {"money_mile", 12, Finish::egg},              {"braid_breeze", 13, Finish::key_item_podium},
    {"big_hands_lane", 14, Finish::key_item_podium}, {"snowball_slope", 15, Finish::egg},
    {"saw_mill", 16, Finish::key_item_podium},    {"bomb_alley", 17, Finish::judges, true},
    {"spiral_springs", 18, Finish::judges},       {"pieces_park", 19, Finish::judges},
    {"marsh_creatures", 20, Finish::judges},      {"wand_fair", 21, Finish::judges},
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
  // A free dress-up level ends with its photo and a pet level shows her pet
  // off: neither can be lost.
  const bool always_wins = level.finish == Finish::photo || level.finish == Finish::pet_podium;
  for (const char* mode : {"good", "bad"}) {
    const bool good = std::string(mode) == "good";
    const bool wins = good || always_wins;
    SCOPED_TRACE(std::string(level.name) + " " + mode);
    test::FlowSim sim;
    Play(sim, level, mode);
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;

    if (level.bombs) {
      if (good) {
        EXPECT_EQ(sim.Find("the bomb goes off"), -1) << "steering well she misses every bomb";
      } else {
        int at = 0;
        for (const std::string step : {"Autoplay: runs into ", "DeathOccurred", "LevelContinueWidget shown",
                                       "Autoplay: taps no_thanks", "ShowInterstitial:Restart_Level",
                                       "Autoplay: the run is over"}) {
          const int found = FindPrefix(sim, step, at);
          ASSERT_GE(found, 0) << "\"" << step << "\" after line " << at << "\n" << sim.result.out;
          at = found;
        }
        EXPECT_EQ(sim.Count("DeathOccurred"), 1);
        EXPECT_EQ(sim.Count("Autoplay: level 1 of 1 is over (lost)"), 1) << "no thanks is the lost level's retry";
        EXPECT_EQ(FindPrefix(sim, "LevelCompleteTrigger", 0), -1) << "she never reached the finish";
        continue;
      }
    }
    // The scenario's steps in order, from the finish to the hand-over.
    const char* scenario = level.finish == Finish::judges || level.finish == Finish::photo
                               ? "JudgePodiumLevelCompleteScenario"
                               : level.finish == Finish::egg ? "HatchEggLevelCompleteScenario"
                                                             : "PodiumLevelCompleteScenario";
    std::vector<std::string> steps = {"LevelCompleteTrigger TriggerPlayerScenario",
                                      std::string("LevelCompleteScenario TriggerScenario ") + scenario};
    switch (level.finish) {
      case Finish::judges:
        steps.insert(steps.end(), {"LevelInstanceManager.instance.level_ID:" + std::to_string(level.passed_levels),
                                   "JudgePodium: to the judges", "JudgePodium: the judges look", "Modification = ",
                                   "BodyParts = ", "JudgePodium verdict: " + std::string(wins ? "win" : "loss")});
        break;
      case Finish::photo:
        steps.insert(steps.end(), {"LevelInstanceManager.instance.level_ID:" + std::to_string(level.passed_levels),
                                   "JudgePodium: to the judges", "JudgePodium: a free dress-up finale",
                                   "JudgePodium: she runs to the boyfriend", "Autoplay: answers with the first answer",
                                   "JudgePodium: the photo"});
        break;
      case Finish::outfit_podium:
        steps.insert(steps.end(), {"Podium: onto the podium", "Modification = ", "BodyParts = ",
                                   "Podium verdict: " + std::string(wins ? "win" : "loss")});
        break;
      case Finish::key_item_podium:
        steps.insert(steps.end(), {"Podium: onto the podium", "Key item progress: ",
                                   "Podium verdict: " + std::string(wins ? "win" : "loss")});
        break;
      case Finish::pet_podium:
        steps.insert(steps.end(), {"Podium: onto the podium", "Podium verdict: win"});
        break;
      case Finish::egg:
        steps.insert(steps.end(), {"HatchEgg: onto the podium",
                                   "HatchEgg verdict: " + std::string(wins ? "hatched" : "failed")});
        break;
    }
    // The egg hands every result to the rewards screen.
    const bool to_rewards = wins || level.finish == Finish::egg;
    steps.push_back(to_rewards ? "LevelCompleteManager SetUp " : "LevelFailManager SetUp");
    steps.push_back("Autoplay: the run is over");
    // Key items grow by their rings: the autoplay steers onto the good ones,
    // and round them when it plays badly.
    if (level.finish == Finish::key_item_podium || level.finish == Finish::egg) {
      int ring_lines = 0;
      for (const auto& line : sim.lines) {
        const bool steering = line.text.rfind(good ? "Autoplay: steers for " : "Autoplay: steers round ", 0) == 0;
        ring_lines += steering && line.text.find("_ring_") != std::string::npos;
      }
      EXPECT_GT(ring_lines, 0) << "no ring steered " << (good ? "for" : "round");
    }
    int at = 0;
    for (const std::string& step : steps) {
      const int found = FindPrefix(sim, step, at);
      ASSERT_GE(found, 0) << "\"" << step << "\" after line " << at << "\n" << sim.result.out;
      at = found;
    }
    if (to_rewards) {
      const int handed = FindPrefix(sim, "LevelCompleteManager SetUp ", 0);
      const double fraction = std::stod(sim.lines[std::size_t(handed)].text.substr(27));
      if (level.finish == Finish::photo || level.finish == Finish::pet_podium) {
        EXPECT_EQ(fraction, 1.0) << "a free dress-up level and a pet level end at 100 %";
      } else if (wins) {
        EXPECT_GE(fraction, 0.5) << "the score handed on as a fraction";
      } else {
        EXPECT_LT(fraction, 0.5) << "a failed egg still hands its growth on";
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
