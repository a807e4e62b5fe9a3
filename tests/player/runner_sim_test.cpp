// The Lumi on the run under `lumi sim`: scripted fingers on a test level,
// checked against positions worked out by hand from the runner's rules.
//
// The arithmetic every case shares (60 frames a second, speed 2.5, the body
// easing 4 × 1/60 = 1/15 of the way to the lead point each frame): the
// finger goes down before frame P; that frame's touch starts the 0.25 s
// blend at 0, and the path routine, older than the blend, runs before it
// each frame, so in frame P+k she advances 2.5/60 × min((k−1)/15, 1). A
// finger held one second (up before frame P+60) moves her in frames P+1 …
// P+59: 2.5/60 × (0+1+…+14)/15 + 2.5/60 × 44 = 2.5/60 × 51 = 2.125 units.
// The body, easing after it frame by frame from 0, is then at 1.5597349.
// Steering: the level camera puts (±1, 0, 0) 418.5209 pixels apart, so a
// pixel is (2 / 418.5209) × 2 × 0.3 = 0.00286724 units of sideways offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/runner_fixture.h"

namespace lumi {
namespace {

using test::RunnerContent;
using test::RunnerScene;
using test::RunSim;
using test::SimRun;

// Shared by all the cases: one copy of the content.
class RunnerSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content_ = new RunnerContent(); }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
  }
  static RunnerContent* content_;
};
RunnerContent* RunnerSim::content_ = nullptr;

constexpr float kHeldSecondForward = 2.125f;      // the follower after a held second
constexpr float kHeldSecondBody = 1.5597349f;     // the body easing after it
constexpr float kUnitsPerPixel = 0.00286724f;     // sideways offset per pixel of drag
constexpr float kEasedOver30Frames = 0.8737872f;  // 1 − (14/15)^30

void ExpectAt(const SimRun& run, const std::string& path, std::vector<float> expected, float tolerance,
              const char* rule) {
  std::vector<float> at = run.WorldPosition(path);
  ASSERT_EQ(at.size(), 3u) << path << " is not in the dump";
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], tolerance) << path << " axis " << i << ": " << rule;
}

const char* kHeldSecond = R"({"steps": [
  {"wait_frames": 1}, {"call": "lumi", "operation": "StartSplineMovement"},
  {"touch": "down", "finger": 0, "pixels": [540, 600]}, {"wait_seconds": 1},
  {"touch": "up", "finger": 0}, {"wait_seconds": 1}]})";

TEST_F(RunnerSim, FingerDownSheAdvancesFingerUpSheStops) {
  content_->Scene("run", RunnerScene().Json());
  SimRun run = RunSim(*content_, "run", kHeldSecond, "run");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  EXPECT_TRUE(run.Logged("LumiCharacterControllerWidget MADE instance"));
  EXPECT_TRUE(run.Logged("2 , 418.52")) << "the steering measurement through the level camera";
  // A second after the finger lifted she is exactly where the lift found
  // her: the follower, the lead point and the body all stopped at once.
  ExpectAt(run, "follower", {0, 0, kHeldSecondForward}, 1e-4f, "2.125 units in the held second, none after");
  ExpectAt(run, "pure_point", {0, 0, kHeldSecondForward}, 1e-4f, "the lead point rides the follower");
  ExpectAt(run, "lumi", {0, 0, kHeldSecondBody}, 1e-4f, "the body eases 1/15 of the gap a frame");
  ExpectAt(run, "level_camera", {0, 0, kHeldSecondBody}, 1e-4f, "the rig keeps to her depth");
  const auto* lumi = run.Component("lumi", "LumiCharacterControllerWidget");
  ASSERT_NE(lumi, nullptr);
  EXPECT_NEAR((*lumi)["pos_percentage"].get<double>(), 2.125 / 40, 1e-6) << "a share of the 40-unit track";
  EXPECT_EQ((*lumi)["allowed_to_move"], false);
  EXPECT_NEAR((*lumi)["ACTIVE_control_speed_blend"].get<float>(), 0.0f, 1e-6f) << "blended back to rest";
  EXPECT_NEAR((*lumi)["screen_to_world_sensitivity"].get<float>(), 4.0f / 418.5209f, 1e-7f);
}

struct DragCase {
  const char* name;
  const char* steering;  // controller fields set for the case, with a leading comma
  const char* moves;     // the script's steps after the finger went down and half a second passed
  float offset;          // the sideways offset she ends with
  float body_x;          // where her body is across the track at the end
};

TEST_F(RunnerSim, ADragSteersHerWithinTheCorridor) {
  const DragCase cases[] = {
      {"100 pixels right", "", R"({"touch": "move", "finger": 0, "pixels": [640, 600]})", 100 * kUnitsPerPixel,
       100 * kUnitsPerPixel * kEasedOver30Frames},
      {"far right stops at the corridor's edge", "", R"({"touch": "move", "finger": 0, "pixels": [2540, 600]})", 1.2f,
       1.2f * kEasedOver30Frames},
      {"far left stops at the other edge", "", R"({"touch": "move", "finger": 0, "pixels": [-1460, 600]})", -1.2f,
       -1.2f * kEasedOver30Frames},
      {"mirrored steering", R"(, "controls_horizontal_dir": -1)",
       R"({"touch": "move", "finger": 0, "pixels": [640, 600]})", -100 * kUnitsPerPixel,
       -100 * kUnitsPerPixel * kEasedOver30Frames},
      {"only the newest move counts within a frame, and each move once", "",
       R"({"touch": "move", "finger": 0, "pixels": [600, 600]}, {"touch": "move", "finger": 0, "pixels": [640, 600]})",
       100 * kUnitsPerPixel, 100 * kUnitsPerPixel * kEasedOver30Frames},
  };
  int n = 0;
  for (const DragCase& c : cases) {
    RunnerScene scene;
    scene.lumi_extra = c.steering;
    const std::string name = "drag" + std::to_string(n++);
    content_->Scene(name, scene.Json());
    const std::string script = std::string(R"({"steps": [
      {"wait_frames": 1}, {"call": "lumi", "operation": "StartSplineMovement"},
      {"touch": "down", "finger": 0, "pixels": [540, 600]}, {"wait_seconds": 0.5}, )") +
                               c.moves + R"(, {"wait_seconds": 0.5},
      {"touch": "up", "finger": 0}, {"wait_seconds": 0.1}]})";
    SimRun run = RunSim(*content_, name, script, name);
    ASSERT_EQ(run.result.exit_code, 0) << c.name << run.result.out << run.result.err;
    const auto* lumi = run.Component("lumi", "LumiCharacterControllerWidget");
    ASSERT_NE(lumi, nullptr) << c.name;
    EXPECT_NEAR((*lumi)["calc_local_x"].get<float>(), c.offset, 1e-4f) << c.name;
    ExpectAt(run, "pure_point", {c.offset, 0, kHeldSecondForward}, 1e-4f, c.name);
    ExpectAt(run, "lumi", {c.body_x, 0, kHeldSecondBody}, 1e-4f, c.name);
    ExpectAt(run, "level_camera", {0, 0, kHeldSecondBody}, 1e-4f, "the rig follows the track, not her steering");
    EXPECT_GE(run.WorldPosition("lumi")[0], -1.2f) << c.name;
    EXPECT_LE(run.WorldPosition("lumi")[0], 1.2f) << c.name;
    // She turns towards the lead point: right for a drag right.
    float yaw = (*run.Object("lumi/character"))["rotation"][1].get<float>();
    if (yaw > 180.0f) yaw -= 360.0f;
    EXPECT_GT(yaw * c.offset, 0.0f) << c.name << ": yaw " << yaw;
  }
}

TEST_F(RunnerSim, ALiftedFingerKeepsTheOffsetForTheNextTouch) {
  content_->Scene("retouch", RunnerScene().Json());
  SimRun run = RunSim(*content_, "retouch", R"({"steps": [
      {"wait_frames": 1}, {"call": "lumi", "operation": "StartSplineMovement"},
      {"touch": "down", "finger": 0, "pixels": [540, 600]}, {"wait_seconds": 0.2},
      {"touch": "move", "finger": 0, "pixels": [640, 600]}, {"wait_seconds": 0.2},
      {"touch": "up", "finger": 0}, {"wait_seconds": 0.2},
      {"touch": "down", "finger": 1, "pixels": [100, 900]}, {"wait_seconds": 0.5},
      {"touch": "up", "finger": 1}, {"wait_frames": 2}]})",
                      "retouch");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  const auto* lumi = run.Component("lumi", "LumiCharacterControllerWidget");
  ASSERT_NE(lumi, nullptr);
  EXPECT_NEAR((*lumi)["calc_local_x"].get<float>(), 100 * kUnitsPerPixel, 1e-4f)
      << "a new touch-down far to the left is no drag";
}

TEST_F(RunnerSim, FreeMovementWalksTheLeadPointForwardAndClampsItsWorldX) {
  // Free movement in the same timeline, with a drift of 0.01 a frame: the
  // lead point moves in the 60 frames P … P+59 (from frame P the finger is
  // down, the forward share still 0), so it is at 2.125 + 0.6 = 2.725; the
  // body easing after it is at 2.0219651. The drag far right at P+30 puts
  // the lead point at x = 1.2 (the world x is clamped), the body then eases
  // 30 frames towards it.
  RunnerScene scene;
  scene.lumi_extra = R"(, "pure_pos_addition": [0, 0, 0.01])";
  content_->Scene("free", scene.Json());
  SimRun run = RunSim(*content_, "free", R"({"steps": [
      {"wait_frames": 1}, {"call": "lumi", "operation": "StartAutoMovement"},
      {"touch": "down", "finger": 0, "pixels": [540, 600]}, {"wait_seconds": 0.5},
      {"touch": "move", "finger": 0, "pixels": [2540, 600]}, {"wait_seconds": 0.5},
      {"touch": "up", "finger": 0}, {"wait_seconds": 0.1}]})",
                      "free");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  ExpectAt(run, "pure_point", {1.2f, 0, 2.725f}, 1e-4f, "forward, drift and the clamped sideways move");
  ExpectAt(run, "lumi", {1.2f * kEasedOver30Frames, 0, 2.0219651f}, 1e-4f, "the body eases after the lead point");
  ExpectAt(run, "follower", {0, 0, 0}, 1e-4f, "free movement leaves the path alone");
  ExpectAt(run, "level_camera", {0, 0, 2.0219651f}, 1e-4f, "no path follower: the rig keeps to x = 0");
}

TEST_F(RunnerSim, ATeleportPutsHerThereAtOnce) {
  content_->Scene("teleport", RunnerScene().Json());
  SimRun run = RunSim(*content_, "teleport", R"({"steps": [
      {"wait_frames": 1}, {"call": "lumi", "operation": "SetPositionManually", "argument": "3 0.5 10 90"},
      {"wait_frames": 1}]})",
                      "teleport");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  ExpectAt(run, "lumi", {3, 0.5f, 10}, 1e-5f, "no easing into a teleport");
  ExpectAt(run, "pure_point", {3, 0.5f, 10}, 1e-5f, "the lead point goes with her, so she stays");
  const auto& rotation = (*run.Object("lumi/character"))["rotation"];
  EXPECT_NEAR(rotation[1].get<float>(), 90.0f, 1e-3f) << "facing the given way";
}

TEST_F(RunnerSim, APathSwitchFollowsTheNewPathFromTheGivenPlace) {
  // The side track runs 20 units along +z at x = 5. Switched on at 0.25
  // (5 units in) and 0.5 to its left, she is held a second: the follower
  // goes 2.125 on from 5, to 7.125 (0.35625 of it); the lead point is half
  // a unit to the left of it from the first frame, at x = 4.5; the body
  // eases from the origin over the 60 frames P … P+59, to (4.4283165, 0,
  // 6.4800866).
  RunnerScene scene;
  scene.extra_objects = R"(, {"name": "side_track", "components": [{"type": "SplinePath", "segment_type": "straight",
      "points": [{"position": [5, 0, 0]}, {"position": [5, 0, 20]}]}]})";
  content_->Scene("switch", scene.Json());
  SimRun run = RunSim(*content_, "switch", R"({"steps": [
      {"wait_frames": 1}, {"call": "lumi", "operation": "MoveCharacterAlongSpline", "argument": "side_track 0.25 -0.5"},
      {"touch": "down", "finger": 0, "pixels": [540, 600]}, {"wait_seconds": 1},
      {"touch": "up", "finger": 0}, {"wait_seconds": 0.1}]})",
                      "switch");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  EXPECT_TRUE(run.Logged("MoveCharacterAlongSpline: start:0.25 , x:-0.5"));
  ExpectAt(run, "follower", {5, 0, 7.125f}, 1e-4f, "on the new path");
  ExpectAt(run, "pure_point", {4.5f, 0, 7.125f}, 1e-4f, "the given offset to the path's left");
  ExpectAt(run, "lumi", {4.4283165f, 0, 6.4800866f}, 1e-4f, "the body eases over");
  ExpectAt(run, "level_camera", {5, 0, 6.4800866f}, 1e-4f, "the rig follows the new path's middle");
  const auto* lumi = run.Component("lumi", "LumiCharacterControllerWidget");
  EXPECT_NEAR((*lumi)["pos_percentage"].get<double>(), 0.35625, 1e-6);
  EXPECT_EQ((*lumi)["current_path"], "side_track:SplinePath");
}

TEST_F(RunnerSim, TheShippedRunnerAndCameraTemplatesRunTogether) {
  // The real Lumi, dressed, under the shipped rig: the same held second.
  content_->Scene("shipped", R"({"objects": [
      {"name": "track", "components": [{"type": "SplinePath", "segment_type": "straight",
         "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 40]}]}]},
      {"template": "player/level_camera"},
      {"template": "player/lumi_runner", "set": {
         "LumiCharacterControllerWidget": {"current_path": "track", "movement_speed": 2.5,
            "animation_speed_blend_target": 1, "characterStructureBuildData_SO": "builds/lumi_default"},
         "character/CharacterStructureWidget": {"my_bodyPartsDatabase_SO": "body_parts_database"}}}]})");
  SimRun run = RunSim(*content_, "shipped", kHeldSecond, "shipped");
  ASSERT_EQ(run.result.exit_code, 0) << run.result.out << run.result.err;
  EXPECT_FALSE(run.Logged("has no path to follow")) << "the follower wakes with its path";
  EXPECT_FALSE(run.Logged("no starting build")) << "dressed from the authored build";
  EXPECT_TRUE(run.Logged("SetBodyPart hair:bun_hair")) << "the default build's hair";
  ExpectAt(run, "follower", {0, 0, kHeldSecondForward}, 1e-4f, "the touch layer drives her");
  ExpectAt(run, "lumi", {0, 0, kHeldSecondBody}, 1e-4f, "the body eases after the lead point");
  ExpectAt(run, "level_camera", {0, 0, kHeldSecondBody}, 1e-4f, "the rig follows her");
  const auto* structure = run.Component("lumi/character", "CharacterStructureWidget");
  ASSERT_NE(structure, nullptr);
  EXPECT_EQ((*structure)["enabled"], true) << "a dressed character is switched on";
}

}  // namespace
}  // namespace lumi
