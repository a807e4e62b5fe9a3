// A level from its container scene to the run, as a player meets it under
// `lumi sim`: the boot opens "level_0", the due level instance is added, the
// loading screen lifts, " LEVEL 1" shows, the character editor opens by
// itself (a new player shapes her Lumi first) and is saved, the start
// control reports the level to the SDK, the first level's tutorial comes
// first, and then the held finger runs the Lumi along the level's curved
// path.
//
// The run's arithmetic (the runner's rules, worked out by hand): the finger
// goes down before frame P; the 0.25 s blend starts at 0 in that frame and
// the path routine, older than it, runs first each frame, so in frame P+k
// she advances 2.5/60 × min((k−1)/15, 1). Held two seconds (up before
// P+120) she moves in frames P+1 … P+119: 2.5/60 × ((0+1+…+14)/15 + 104) =
// 2.5/60 × 111 = 4.625 units along the path, and not a step after the lift.
// Steering: a drag of p pixels moves her p × (2/d) × 2 × 0.3 sideways, d the
// pixels the level camera puts between (±1, 0, 0) (logged "2 , d"), and the
// corridor holds her within ±1.2.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "flow/level_index_data.h"
#include "platform/game_object.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::FlowSim;
using test::ReadSave;

constexpr const char* kIntoTheRun = R"(
  {"wait_log": "AttachLevelInstanceManager"},
  {"wait_real_seconds": 0.5},
  {"press": "editor_save_button"},
  {"wait_frames": 2},
  {"press": "start_button"},
  {"wait_frames": 10},
  {"press": "tutorial_close_button"},
  {"wait_frames": 2},
  {"touch": "down", "finger": 0, "pixels": [540, 600]})";

std::string Script(const std::string& after_touch_down) {
  return std::string(R"({"steps": [)") + kIntoTheRun + after_touch_down + "]}";
}

double TrackLength(const std::string& level) {
  test::TestWorld w;
  EXPECT_TRUE(w->LoadSceneNow(LevelInstanceSceneName(level), LoadSceneMode::add));
  GameObject* track = w->FindObject(level + "/track");
  return track ? track->GetComponent<SplinePath>()->Length() : 0.0;
}

TEST(LevelFlow, FromAnEmptyDataFolderToTheRun) {
  FlowSim sim;
  sim.Run(Script(R"(, {"wait_seconds": 2}, {"touch": "up", "finger": 0}, {"wait_seconds": 1})"));
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.out << sim.result.err;

  const int opened =
      sim.Find("Level container scene \"level_0\" opened: entry 0 \"meadow_run\" of \"Character changes\"");
  const int configured = sim.Find("0>=22", opened);
  const int attached = sim.Find("AttachLevelInstanceManager", configured);
  const int lifted = sim.Find("closeLoadingScreen", attached);
  ASSERT_GE(opened, 0) << sim.result.out;
  ASSERT_GE(configured, 0) << "the due entry's instance scene is added and configures itself";
  ASSERT_GE(attached, 0) << "it attaches to the container's game manager";
  ASSERT_GE(lifted, 0) << "which lifts the loading screen";
  EXPECT_EQ(sim.lines[std::size_t(configured)].frame, sim.lines[std::size_t(opened)].frame)
      << "the instance is added in the frame the container opens";
  EXPECT_EQ(sim.Find("Game Replay In Effect"), -1);

  const auto* level_label = sim.Component("level/main_canvas/level_number", "Label");
  ASSERT_NE(level_label, nullptr);
  EXPECT_EQ((*level_label)["text"], " LEVEL 1");
  const auto* keys = sim.Component("level/main_canvas/chest_keys", "Label");
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ((*keys)["text"], "") << "no chest keys, no label";

  // The start control: the SDK hears of level 1 and answers before the run.
  const auto started = sim.Sdk("call", "LevelStarted");
  const auto answered = sim.Sdk("answer", "LevelStarted");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(started[0]["level"], 1);
  const int run_start = sim.Find("ActuallStartGamePlay");
  ASSERT_GE(run_start, 0);
  EXPECT_GE(sim.lines[std::size_t(run_start)].frame, answered[0]["frame"].get<std::int64_t>())
      << "the run starts only once the SDK has answered, and on the first level only after the tutorial";

  const auto* lumi = sim.Component("meadow_run/lumi", "LumiCharacterControllerWidget");
  ASSERT_NE(lumi, nullptr);
  EXPECT_FLOAT_EQ((*lumi)["movement_speed"].get<float>(), 2.5f) << "the level's speed";
  const double along = (*lumi)["pos_percentage"].get<double>() * TrackLength("meadow_run");
  EXPECT_NEAR(along, 4.625, 2e-3) << "two seconds held, then stopped at the lift";
  EXPECT_EQ((*lumi)["allowed_to_move"], false);
  EXPECT_FLOAT_EQ((*lumi)["calc_local_x"].get<float>(), 0.0f) << "a finger that does not move does not steer";

  auto save = ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_TRUE(save->main_tutorial_given) << "the tutorial is given once";
}

TEST(LevelFlow, ADragSteersHerWithinTheCorridor) {
  struct Case {
    const char* name;
    int first_move;   // pixels from the touch-down, then
    int second_move;  // pixels from the first move (0: none)
    bool clamped;
  };
  const Case cases[] = {
      {"a short drag to the right", 324, 0, false},
      {"far to the right stops at the corridor's edge", 324, 400, true},
      {"far to the left stops at the other edge", -540, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string moves = fmt::format(R"(, {{"wait_frames": 30}}, {{"touch": "move", "finger": 0, "pixels": [{}, 600]}})",
                                    540 + c.first_move);
    if (c.second_move) {
      moves += fmt::format(R"(, {{"wait_frames": 5}}, {{"touch": "move", "finger": 0, "pixels": [{}, 600]}})",
                           540 + c.first_move + c.second_move);
    }
    moves += R"(, {"wait_frames": 5}, {"touch": "up", "finger": 0}, {"wait_frames": 2})";
    FlowSim sim;
    sim.Run(Script(moves));
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.out << sim.result.err;
    const int measured = sim.Find("2 , ");
    ASSERT_GE(measured, 0) << "the runner measures the steering through the level camera";
    const double d = std::stod(sim.lines[std::size_t(measured)].text.substr(4));
    const double per_pixel = (2.0 / d) * 2.0 * 0.3;
    const double pixels = c.first_move + c.second_move;
    const double expected = c.clamped ? std::copysign(1.2, pixels) : pixels * per_pixel;
    const auto* lumi = sim.Component("meadow_run/lumi", "LumiCharacterControllerWidget");
    ASSERT_NE(lumi, nullptr);
    EXPECT_NEAR((*lumi)["calc_local_x"].get<double>(), expected, 1e-4);
    EXPECT_LE(std::abs((*lumi)["calc_local_x"].get<double>()), 1.2 + 1e-6);
  }
}

}  // namespace
}  // namespace lumi
