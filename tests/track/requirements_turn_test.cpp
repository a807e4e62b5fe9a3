// The goal card's model on the start screen turns with a drag across the
// card (half the screen's width a half turn: a quarter of the width, 270 of
// 1080 px, is a quarter turn), and the drag never starts the level; a tap
// on the same spot does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// The start screen of the second level for a returning player, then
// `touches` (script steps, each with a leading comma) and half a second.
void StartScreenRun(test::FlowSim& sim, const std::string& touches) {
  test::SeedSave(sim.data(), [](SaveData& s) {
    s.main_tutorial_given = true;
    s.fake_current_level_index = 1;
  });
  sim.Run(R"({"steps": [{"wait_log": "AttachLevelInstanceManager"}, {"wait_frames": 40})" + touches +
          R"(, {"wait_frames": 30}]})");
}

double TurntableYaw(const test::FlowSim& sim) {
  const auto* turntable = sim.Object("level/requirements_model/turntable");
  return turntable ? (*turntable)["rotation"][1].get<double>() : -1000.0;
}

TEST(RequirementsModel, ADragAcrossTheGoalCardTurnsItAndNeverStartsTheLevel) {
  // The card stands in the middle of the screen's upper half; the model
  // turns slowly by itself, so the drag's quarter turn is counted against
  // a run that leaves it alone for as long.
  test::FlowSim left, dragged, tapped;
  StartScreenRun(left, R"(, {"wait_frames": 6})");
  StartScreenRun(dragged, R"(,
    {"touch": "down", "at": [0.6, 0.69]}, {"wait_frames": 2},
    {"touch": "move", "at": [0.475, 0.69]}, {"wait_frames": 2},
    {"touch": "move", "at": [0.35, 0.69]}, {"wait_frames": 2},
    {"touch": "up"})");
  StartScreenRun(tapped, R"(, {"touch": "down", "at": [0.6, 0.69]}, {"wait_frames": 6}, {"touch": "up"})");
  for (const test::FlowSim* sim : {&left, &dragged, &tapped}) ASSERT_EQ(sim->result.exit_code, 0) << sim->result.err;

  EXPECT_EQ(dragged.Find("ActuallStartGamePlay"), -1) << "turning the model is not a tap on the start control";
  EXPECT_NEAR(std::remainder(TurntableYaw(dragged) - TurntableYaw(left), 360.0), 90.0, 0.5);
  EXPECT_NE(tapped.Find("ActuallStartGamePlay"), -1) << "a tap on the card still starts the run";
}

}  // namespace
}  // namespace lumi
