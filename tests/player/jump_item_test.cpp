// Jump items carrying a runner: how long each move takes and when she lands
// (a jump takes 0.3 s a unit between its start and landing, the side flip
// always 1.13 s, "land" 0.3 s before the end of the moves that land), who
// is carried, and where she goes afterwards.
//
// Worked out for the item below (it stands at z = 10, its landing 10 units
// on at z = 20): crouched spin, wall run and slide 10 × 0.3 = 3 s, "land" at
// 3 − 0.3 = 2.7 s (none for the wall run); the side flip 1.13 s, "land" at
// 0.83 s. A landing on the item itself is a jump of no length: over in the
// frame it starts ("land" with it), with her at the landing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/time.h"
#include "player/jump_item_widget.h"
#include "player/lumi_character_controller_widget.h"
#include "track/layout_data_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

constexpr double kFrame = 1.0 / 60.0;

// A jump item at z = 10 landing at `landing` (its own space), the section
// it belongs to (its layout data) and a straight path on from z = 20; the
// rival with a controller of her own beside the Lumi.
std::string JumpObjects(const std::string& type, const std::string& landing, const std::string& extra = "") {
  return R"(,
    {"name": "after", "components": [{"type": "SplinePath", "points": [
        {"position": [0, 0, 20]}, {"position": [0, 0, 40]}]}]},
    {"name": "section", "components": [{"type": "LayoutDataWidget"}], "children": [
      {"name": "jump", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 1]},
        {"type": "JumpItemWidget", "jumpType": ")" +
         type + R"(", "go_to_point": "level/section/jump/landing",
         "jump_curve": {"keys": [[0, 0], [0.5, 2], [1, 0]]}, "layoutDataWidget": "level/section")" + extra +
         R"(}],
       "children": [{"name": "landing", "position": )" +
         landing + R"(}]}]},
    {"name": "rival", "position": [-3, 0, -5], "components": [
       {"type": "BotControllerWidget", "characterStructureWidget": "level/rival/character", "horizontal_offset": -3}],
     "children": [{"template": "lumi_bot", "name": "character"}]})";
}

struct JumpLevel : TrackFeedbackLevel {
  explicit JumpLevel(const std::string& objects) : TrackFeedbackLevel("", objects) {
    if (!loaded) return;
    jump = Get<JumpItemWidget>("level/section/jump");
    rival = Get<BotControllerWidget>("level/rival");
  }
  // The section placed on the track: the path she is handed to after.
  void Placed() {
    auto* data = Get<LayoutDataWidget>("level/section");
    data->external_spline_computer = Get<SplinePath>("level/after");
    data->percentage_position_on_external_spline = 0.0;
  }
  Collider& RivalBody() {
    std::vector<Collider*> colliders;
    Find("level/rival")->GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
      if (c->attached_body()) return *c;
    }
    ADD_FAILURE() << "the rival has no body";
    return *colliders.front();
  }
  double Clock() { return world().time().GameClock(); }
  JumpItemWidget* jump = nullptr;
  BotControllerWidget* rival = nullptr;
};

TEST(JumpItems, EachMoveTakesItsTimeAndLandsOnTime) {
  struct Case {
    const char* type;
    const char* landing;
    double seconds;
    double land_at;  // below 0: no "land"
  };
  const Case cases[] = {
      {"crouched_spin", "[0, 0, 10]", 3.0, 2.7},
      {"flip_side_jump", "[0, 0, 10]", 1.13, 0.83},
      {"left_run_on_wall", "[-1, 1, 10]", 3.0 * std::sqrt(102.0) / 10.0, -1.0},
      {"slide", "[0, 0, 10]", 3.0, 2.7},
      {"crouched_spin", "[0, 0, 0]", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " to " + c.landing);
    LogCapture log;
    JumpLevel level(JumpObjects(c.type, c.landing));
    ASSERT_TRUE(level.loaded) << testing::PrintToString(log.lines());
    level.Placed();
    CharacterStructureWidget* lumi = level.lumi;
    const float upright_x = lumi->proportions().upright_rotation.x;
    Collider* collider = lumi->main_collider.get();

    const double start = level.Clock();
    level.jump->OnTriggerEnter(level.BodyOf("lumi"));
    ASSERT_TRUE(log.Contains(std::string("level/section/jump: carries the Lumi (") + c.type + ")"));
    double ended = -1.0, landed = -1.0;
    bool collider_was_off = false, lay_down = false;
    float highest = 0.0f;
    for (int frame = 0; frame < 400 && ended < 0.0; ++frame) {
      if (landed < 0.0 && log.Count("\"land\" after") > 0) landed = level.Clock() - start;
      if (!level.jump->carrying()) {
        ended = level.Clock() - start;
        break;
      }
      collider_was_off |= collider && !collider->enabled();
      lay_down |= lumi->proportions().upright_rotation.x == -90.0f;
      highest = std::max(highest, level.runner->transform().Position().y);
      level.Frames(1);
    }
    ASSERT_GE(ended, 0.0) << "she is handed on";
    EXPECT_NEAR(ended, c.seconds, kFrame + 1e-6);
    if (c.land_at >= 0.0) {
      EXPECT_EQ(log.Count("\"land\" after"), 1);
      EXPECT_NEAR(landed, c.land_at, kFrame + 1e-6);
    } else {
      EXPECT_EQ(log.Count("\"land\" after"), 0);
    }
    const std::string type = c.type;
    EXPECT_EQ(collider_was_off, type == "left_run_on_wall") << "only the wall run switches her collider off";
    EXPECT_EQ(lay_down, type == "slide") << "only the slide lays her down";
    if (c.seconds > 0.5) {
      EXPECT_GT(highest, 1.0f) << "the arc lifts her";
    }
    EXPECT_TRUE(collider == nullptr || collider->enabled()) << "her collider is back";
    EXPECT_EQ(lumi->proportions().upright_rotation.x, upright_x) << "she stands up again";
    // Handed to the path after the section, where the landing is across it.
    EXPECT_EQ(level.runner->current_path.get(), level.Get<SplinePath>("level/after"));
    EXPECT_EQ(level.runner->RunningMovementKind(), MovementKind::path);
    const glm::vec3 at = level.runner->transform().Position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
  }
}

TEST(JumpItems, OnlyTheFirstRunnerIsCarried) {
  struct Case {
    const char* first;
    const char* carried;
  };
  for (const Case c : {Case{"lumi", "the Lumi"}, Case{"rival", "the rival"}}) {
    SCOPED_TRACE(c.first);
    LogCapture log;
    JumpLevel level(JumpObjects("crouched_spin", "[0, 0, 10]"));
    ASSERT_TRUE(level.loaded);
    level.Placed();
    Collider& lumi = level.BodyOf("lumi");
    Collider& rival = level.RivalBody();
    const bool lumi_first = std::string(c.first) == "lumi";
    level.jump->OnTriggerEnter(lumi_first ? lumi : rival);
    level.Frames(10);
    const glm::vec3 other_before = (lumi_first ? level.rival->transform() : level.runner->transform()).Position();
    level.jump->OnTriggerEnter(lumi_first ? rival : lumi);
    level.Frames(10);
    EXPECT_EQ(log.Count("level/section/jump: carries"), 1);
    EXPECT_TRUE(log.Contains(std::string("level/section/jump: carries ") + c.carried));
    EXPECT_EQ((lumi_first ? level.rival->transform() : level.runner->transform()).Position(), other_before)
        << "the second is left where she was";
  }
}

TEST(JumpItems, WithNoPathAfterTheRunnerWhoJumpedGoesOnByHerself) {
  // No layout data at all, or a section not placed on a track: the Lumi
  // runs on in free movement, the rival on her own run.
  struct Case {
    const char* what;
    bool layout_data;
    const char* runner;
  };
  for (const Case c : {Case{"a section not placed", true, "lumi"}, Case{"no section", false, "lumi"},
                       Case{"the rival, no section", false, "rival"}}) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    const std::string objects = JumpObjects("crouched_spin", "[0, 0, 2]");
    std::string without = objects;
    if (!c.layout_data) {
      const std::string ref = R"(, "layoutDataWidget": "level/section")";
      without.erase(without.find(ref), ref.size());
    }
    JumpLevel level(without);
    ASSERT_TRUE(level.loaded);
    const bool lumi = std::string(c.runner) == "lumi";
    if (!lumi) level.rival->RestartMovement(MovementKind::path);
    level.jump->OnTriggerEnter(lumi ? level.BodyOf("lumi") : level.RivalBody());
    level.Frames(60);
    EXPECT_FALSE(level.jump->carrying());
    EXPECT_EQ(log.Count("layoutDataWidget.external_spline_computer == null"), 1);
    if (lumi) {
      EXPECT_EQ(level.runner->RunningMovementKind(), MovementKind::free);
    } else {
      EXPECT_EQ(level.rival->RunningMovementKind(), MovementKind::path) << "the kind she was running, again";
      EXPECT_EQ(level.runner->RunningMovementKind(), MovementKind::none) << "the Lumi is left alone";
    }
  }
}

TEST(JumpItems, UnmountWithoutAMountLeavesHerStateAlone) {
  LogCapture log;
  JumpLevel level(JumpObjects("crouched_spin", "[0, 0, 2]", R"(, "UNMOUNT": true)"));
  ASSERT_TRUE(level.loaded);
  level.Placed();
  ASSERT_EQ(level.lumi->active_mount(), nullptr);
  level.lumi->SetAnimatorState(CharacterMovementState::swim);
  level.jump->OnTriggerEnter(level.BodyOf("lumi"));
  level.Frames(60);
  EXPECT_FALSE(level.jump->carrying());
  EXPECT_EQ(level.lumi->movement_state(), CharacterMovementState::swim) << "not set to walk: she was never unmounted";
}

// The spiral tube: its mouth 2 units before the item, the landing 10 on,
// the rider's place 1.5 up inside the tube.
TEST(JumpItems, OnlyTheLumiLoopsTheSpiralAndTheRivalJumpsItPlainly) {
  std::string objects = JumpObjects("spiral_run", "[0, 0, 10]",
                                    R"(, "start_from_point": "level/section/jump/mouth",
         "rotation_axis": "level/section/jump/tube", "target_ref_point": "level/section/jump/tube/rider")");
  const std::string landing = R"({"name": "landing", "position": [0, 0, 10]})";
  objects.replace(objects.find(landing), landing.size(),
                  landing + R"(, {"name": "mouth", "position": [0, 0, -2]},
                  {"name": "tube", "children": [{"name": "rider", "position": [0, 1.5, 0]}]})");
  for (const char* who : {"lumi", "rival"}) {
    SCOPED_TRACE(who);
    LogCapture log;
    JumpLevel level(objects);
    ASSERT_TRUE(level.loaded);
    level.Placed();
    level.runner->movement_speed = 4.0f;
    const bool lumi = std::string(who) == "lumi";
    const glm::vec3 lumi_before = level.runner->transform().Position();
    level.jump->OnTriggerEnter(lumi ? level.BodyOf("lumi") : level.RivalBody());
    EXPECT_TRUE(log.Contains(std::string("level/section/jump: carries ") + (lumi ? "the Lumi" : "the rival")));
    bool tube_turned = false;
    for (int frame = 0; frame < 600 && level.jump->carrying(); ++frame) {
      level.Frames(1);
      const glm::quat tube = level.Find("level/section/jump/tube")->transform().local_rotation();
      tube_turned |= std::abs(tube.w) < 0.99f;
    }
    EXPECT_FALSE(level.jump->carrying());
    EXPECT_EQ(tube_turned, lumi) << "the tube turns for the Lumi's loop only";
    if (!lumi) {
      EXPECT_EQ(level.runner->transform().Position(), lumi_before) << "the rival's jump never moves the Lumi";
      // Landed, and a frame on along the path after.
      EXPECT_NEAR(level.rival->transform().Position().z, 20.0f, 0.05f) << "she lands at the landing";
      EXPECT_EQ(level.rival->RunningMovementKind(), MovementKind::path);
    }
  }
}

TEST(JumpItems, ASpiralWithNoSpeedOrNoLengthHandsBackAtOnce) {
  // Standing (speed 0) there is no time to take; a landing at the mouth is
  // no distance: either way she is at the landing and handed on in the
  // frame the spiral starts, never stuck and never at NaN.
  for (const float speed : {0.0f, 4.0f}) {
    SCOPED_TRACE(speed);
    std::string objects = JumpObjects("spiral_run", speed == 0.0f ? "[0, 0, 10]" : "[0, 0, 0]",
                                      R"(, "rotation_axis": "level/section/jump/tube",
           "target_ref_point": "level/section/jump/tube/rider")");
    const std::string marker = R"({"name": "landing")";
    objects.insert(objects.find(marker), R"({"name": "tube", "children": [{"name": "rider"}]}, )");
    JumpLevel level(objects);
    ASSERT_TRUE(level.loaded);
    level.Placed();
    level.runner->movement_speed = speed;
    level.runner->transform().SetPosition({0.0f, 0.0f, 10.0f});
    level.jump->OnTriggerEnter(level.BodyOf("lumi"));
    level.Frames(2);
    EXPECT_FALSE(level.jump->carrying());
    const glm::vec3 at = level.runner->transform().Position();
    EXPECT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
  }
}

}  // namespace
}  // namespace lumi
