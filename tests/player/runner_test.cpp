// The runner's rules frame by frame inside the test: the move blend, a
// mount's speed, the end of the path, the steering measurement, facing,
// switching controls off and on, the animation names, the one instance.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "flow/level_instance_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/log.h"
#include "player/lumi_character_controller_widget.h"
#include "player/runner_fixture.h"
#include "player/touch_interaction_widget.h"

namespace lumi {
namespace {

using test::RunnerScene;
using test::RunnerWorld;

// Folds a turn above 180 degrees down by a full circle, so a small turn to the left reads as a
// small negative number: 350 becomes -10, while 90 stays 90. Without it, the check that she is
// within 45 degrees of +z would fail for a character a hair to the left of it.
float Yaw(const Transform& t) {
  float yaw = t.EulerAngles().y;
  return yaw > 180.0f ? yaw - 360.0f : yaw;
}

// The blend runs 0.25 s, which is 15 frames at 60 a second. The gait scales only what the animator
// sees: both gaits climb through the same control blend from 0 to 1, and ACTIVE_MOVE_BLEND is that
// share times the gait's target. Halfway values are compared with a tolerance, but both ends must
// be hit exactly, since the blend has to finish on its target and not merely near it.
TEST(Runner, ReachesFullSpeedAQuarterSecondAfterTouchDownAtHerGaitsBlend) {
  struct Gait {
    const char* name;
    float blend_target;
  };
  for (const Gait g : {Gait{"running level", 1.0f}, Gait{"walking level", 0.5f}}) {
    RunnerScene scene;
    // The leading comma is needed because the text is added after the controller's other JSON
    // fields. Both targets, 1 and 0.5, survive the trip through text exactly, so the equality
    // checks further down can hold.
    scene.lumi_extra = ", \"animation_speed_blend_target\": " + std::to_string(g.blend_target);
    RunnerWorld r(scene);
    ASSERT_TRUE(r.loaded) << g.name;
    auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
    auto* animator = r.Get<Animator>("lumi/character/holder/body");
    lumi->StartSplineMovement();
    r.world().input().FingerDown(0, {540, 600});
    r.Frames(1);  // the touch-down frame: the blend starts at 0
    EXPECT_EQ(lumi->ACTIVE_control_speed_blend, 0.0f) << g.name;
    // Fourteen frames after the start the control blend is 14/15 = 0.9333; the walking gait then
    // shows 0.5 × 0.9333 = 0.4667.
    r.Frames(14);
    EXPECT_NEAR(lumi->ACTIVE_control_speed_blend, 14.0f / 15.0f, 1e-5f) << g.name << ": linear over 15 frames";
    EXPECT_NEAR(lumi->ACTIVE_MOVE_BLEND, g.blend_target * 14.0f / 15.0f, 1e-5f) << g.name;
    r.Frames(1);
    EXPECT_EQ(lumi->ACTIVE_control_speed_blend, 1.0f) << g.name << ": full speed 0.25 s after touch-down";
    EXPECT_EQ(lumi->ACTIVE_MOVE_BLEND, g.blend_target) << g.name;
    EXPECT_FALSE(lumi->move_blend_running()) << g.name << ": the blend ends with its last frame";
    // The value is followed down the chain, from the controller to the character's animation state
    // and on to the animator's own parameter, so a break at either handover shows.
    EXPECT_EQ(lumi->characterStructureWidget->animation().ACTIVE_MOVE_BLEND_SPEED, g.blend_target)
        << g.name << ": the character's move blend";
    EXPECT_EQ(animator->GetFloat("move_blend"), g.blend_target) << g.name << ": and its animator's";
    r.world().input().FingerUp(0, {540, 600});
    // One frame for the lift to be noticed and 15 for the way back to 0.
    r.Frames(16);
    EXPECT_EQ(lumi->ACTIVE_control_speed_blend, 0.0f) << g.name;
    EXPECT_EQ(animator->GetFloat("move_blend"), 0.0f) << g.name << ": back to rest";
  }
}

TEST(Runner, RidesAtTheMountsSpeed) {
  struct Ride {
    const char* name;
    MountID mount;
    float units_per_second;
  };
  // The mount's speed replaces the level's 2.5 rather than adding to it: on the alpaca she does 4
  // units a second, not 6.5.
  for (const Ride ride : {Ride{"on foot, the level's speed", MountID::none, 2.5f},
                          Ride{"on the alpaca, its speed", MountID::alpaca, 4.0f}}) {
    RunnerWorld r;
    ASSERT_TRUE(r.loaded) << ride.name;
    auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
    if (ride.mount != MountID::none) lumi->characterStructureWidget->SetMount(ride.mount);
    EXPECT_EQ(lumi->GetMovementSpeed(), ride.units_per_second) << ride.name;
    lumi->StartSplineMovement();
    r.world().input().FingerDown(0, {540, 600});
    // The blend needs 16 frames counting the touch-down frame, so by 20 her speed is constant and
    // the distance measured next has no ramp in it.
    r.Frames(20);  // past the blend
    const double before = lumi->pos_percentage;
    r.Frames(6);
    // pos_percentage is a share of the track from 0 to 1, so it is multiplied by the track's 40
    // units. Six frames are 0.1 s: 0.25 units on foot, a share of 0.00625, and 0.4 units on the
    // alpaca, a share of 0.01.
    EXPECT_NEAR((lumi->pos_percentage - before) * 40.0, ride.units_per_second * 0.1, 1e-5)
        << ride.name << ": a tenth of a second at full speed";
  }
}

TEST(Runner, NeverRunsPastTheEndOfThePath) {
  RunnerScene scene;
  // A track of a single unit, so that she reaches its end early in the hold.
  scene.track_points = R"([{"position": [0, 0, 0]}, {"position": [0, 0, 1]}])";
  RunnerWorld r(scene);
  ASSERT_TRUE(r.loaded);
  auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
  lumi->StartSplineMovement();
  r.world().input().FingerDown(0, {540, 600});
  // Unclamped, these 120 frames would carry her 2.5/60 × (7 + 104) = 4.625 units, far beyond the
  // one-unit track.
  r.Frames(120);
  EXPECT_EQ(lumi->pos_percentage, 1.0) << "the path's end, not beyond";
  EXPECT_NEAR(lumi->path_follower->transform().Position().z, 1.0f, 1e-6f);
  r.Frames(60);
  EXPECT_EQ(lumi->pos_percentage, 1.0) << "she stays at the end while the finger is down";
  // The body closes a fraction of the gap to its lead point each frame, so it comes up to the end
  // from behind and must not overshoot it.
  EXPECT_LE(lumi->transform().Position().z, 1.0f + 1e-6f);
}

// The sensitivity is twice the world distance between the two steering points divided by their
// distance on the screen: 2 × 2 / 418.5209 = 0.0095575. When no usable screen distance can be had,
// it must stay at 1 and the log must say why.
TEST(Runner, SteeringSensitivityIsMeasuredThroughTheLevelCamera) {
  struct Camera {
    const char* name;
    bool with_rig;
    const char* position;
    const char* rotation;
    float sensitivity;
    // A piece of a log line that must turn up while the scene loads.
    const char* line;
  };
  // In the third case the points are two units apart seen from a million units away, so their
  // screen distance shrinks to nothing and can't serve as a divisor.
  const Camera cases[] = {
      {"the level camera", true, "[0, 4, -7]", "[20, 0, 0]", 4.0f / 418.5209f, "2 , 418.52"},
      {"looking away: the points are behind it", true, "[0, 4, -7]", "[20, 180, 0]", 1.0f,
       "lumi: the steering points are"},
      {"so far away that they meet on the screen", true, "[0, 0, -1000000]", "[0, 0, 0]", 1.0f,
       "lumi: the steering points are"},
      {"no level camera at all", false, "[0, 4, -7]", "[20, 0, 0]", 1.0f,
       "lumi: no level camera; steering keeps the sensitivity 1"},
  };
  for (const Camera& c : cases) {
    RunnerScene scene;
    scene.with_camera_rig = c.with_rig;
    scene.camera_position = c.position;
    scene.camera_rotation = c.rotation;
    // The capture has to exist before the world, because the measurement and its log line come
    // with the loading of the scene.
    LogCapture log;
    RunnerWorld r(scene);
    ASSERT_TRUE(r.loaded) << c.name;
    auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
    EXPECT_NEAR(lumi->screen_to_world_sensitivity, c.sensitivity, 1e-7f) << c.name;
    bool logged = false;
    for (const auto& line : log.lines()) logged = logged || line.find(c.line) != std::string::npos;
    EXPECT_TRUE(logged) << c.name << ": " << c.line;
  }
}

// With no step forward, the lead point stays exactly under her and the direction to it has zero
// length. No heading can be drawn from that, so her turn must be left as it was.
TEST(Runner, FacesHerLeadPointAndKeepsHerTurnWhenStandingOnIt) {
  struct Facing {
    const char* name;
    const char* move_forward;
    bool keeps_turn;
  };
  for (const Facing f : {Facing{"standing on her lead point", "[0, 0, 0]", true},
                         Facing{"her lead point ahead along +z", "[0, 0, 1]", false}}) {
    RunnerScene scene;
    scene.lumi_extra = std::string(", \"move_forward\": ") + f.move_forward;
    RunnerWorld r(scene);
    ASSERT_TRUE(r.loaded) << f.name;
    auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
    Transform& character = lumi->characterStructureWidget->transform();
    // Starting at 90 degrees tells the outcomes apart: a kept turn reads 90, while a snap to the
    // world's axes would read 0. The teleport moves the lead point along with her, so the gap
    // between them starts at zero.
    lumi->SetPositionManually({0, 0, 0}, EulerDegrees({0, 90, 0}));
    lumi->StartAutoMovement();
    r.world().input().FingerDown(0, {540, 600});
    r.Frames(30);
    if (f.keeps_turn) {
      EXPECT_NEAR(Yaw(character), 90.0f, 1e-3f) << f.name << ": no direction to face, so no snap to the world's";
    } else {
      // She eases round rather than snapping, so the check asks only that she has covered more
      // than half of the way from 90 to 0.
      EXPECT_LT(std::abs(Yaw(character)), 45.0f) << f.name << ": turned towards +z";
    }
  }
}

// The finger stays down across the switch-off, the case where a follow already under way could
// keep driving her.
TEST(Runner, ControlsSwitchedOffWhileRunningStopHerUntilSwitchedOn) {
  RunnerWorld r;
  ASSERT_TRUE(r.loaded);
  auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
  auto* layer = r.Get<TouchInteractionWidget>("touch");
  lumi->StartSplineMovement();
  r.world().input().FingerDown(0, {540, 600});
  r.Frames(30);
  ASSERT_GT(lumi->pos_percentage, 0.0);
  lumi->DisableCharacterMovementControls();
  EXPECT_FALSE(layer->enabled()) << "the touch layer is off";
  EXPECT_FALSE(layer->is_following());
  EXPECT_FALSE(lumi->CanIMove());
  // Read after the switch-off, so any movement in the frames that follow counts as a failure.
  const double stopped_at = lumi->pos_percentage;
  // A drag of 360 pixels to the right, which would steer her about 360 × 0.00286724 = 1.03 units
  // sideways if the layer were still listening.
  r.world().input().FingerMove(0, {900, 600});
  r.Frames(30);
  EXPECT_EQ(lumi->pos_percentage, stopped_at) << "the finger still down moves her no further";
  EXPECT_EQ(lumi->calc_local_x, 0.0f) << "nor steers her";
  // The old finger is lifted and a frame passes while the layer is still off, so only the new
  // finger 1 can be what sets her moving again.
  r.world().input().FingerUp(0, {900, 600});
  r.Frames(1);
  lumi->EnableCharacterMovementControls();
  EXPECT_TRUE(layer->enabled());
  r.world().input().FingerDown(1, {540, 600});
  r.Frames(30);
  EXPECT_GT(lumi->pos_percentage, stopped_at) << "a new finger sets her off again";
}

// Each field holds the animator's id for a trigger name, and some fields are named differently
// from their trigger: flip_jump_anim stands for "side_air_jump" and normal_walk_anim for "walk".
// Other systems pass these ids to SetAnimation, so a wrong one would play nothing or the wrong
// move.
TEST(Runner, NamesEveryAnimationTriggerOtherSystemsPlay) {
  using Field = int LumiCharacterControllerWidget::*;
  struct Trigger {
    Field field;
    const char* name;
  };
  // The order matters: each row is compared with the entry at the same index in
  // RunnerAnimationTriggers(), so a trigger added there needs its row at the same place here.
  const Trigger triggers[] = {
      {&LumiCharacterControllerWidget::move_blend_anim, "move_blend"},
      {&LumiCharacterControllerWidget::idle_anim, "idle"},
      {&LumiCharacterControllerWidget::swim_anim, "swim"},
      {&LumiCharacterControllerWidget::flip_forward_anim, "flip_forward"},
      {&LumiCharacterControllerWidget::normal_walk_anim, "walk"},
      {&LumiCharacterControllerWidget::jump_anim, "jump"},
      {&LumiCharacterControllerWidget::flip_jump_anim, "side_air_jump"},
      {&LumiCharacterControllerWidget::slide_anim, "slide"},
      {&LumiCharacterControllerWidget::left_run_on_wall_anim, "left_run_on_wall"},
      {&LumiCharacterControllerWidget::land_anim, "land"},
      {&LumiCharacterControllerWidget::in_barrel_anim, "in_barrel"},
      {&LumiCharacterControllerWidget::pose_1_anim, "pose"},
      {&LumiCharacterControllerWidget::simple_jump_anim, "simple_jump"},
      {&LumiCharacterControllerWidget::hold_up_item_anim, "hold_up_item"},
      {&LumiCharacterControllerWidget::thankful_anim, "thankful"},
      {&LumiCharacterControllerWidget::hug_victory_anim, "hug_victory"},
      {&LumiCharacterControllerWidget::couple_reaction_anim, "couple_reaction"},
      {&LumiCharacterControllerWidget::requirements_image_pose_anim, "requirements_image_pose"},
  };
  RunnerWorld r;
  ASSERT_TRUE(r.loaded);
  auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
  auto* animator = r.Get<Animator>("lumi/character/holder/body");
  // Stops the test on a length mismatch, before the loop indexes both lists with one counter.
  ASSERT_EQ(RunnerAnimationTriggers().size(), std::size(triggers));
  for (std::size_t i = 0; i < std::size(triggers); ++i) {
    EXPECT_EQ(lumi->*triggers[i].field, AnimatorParameterId(triggers[i].name)) << triggers[i].name;
    EXPECT_STREQ(RunnerAnimationTriggers()[i].trigger, triggers[i].name);
  }
  for (const char* played : {"jump", "land", "pose"}) {
    for (const Trigger& t : triggers) {
      if (std::string(t.name) == played) lumi->SetAnimation(lumi->*t.field);
    }
    // Read before the next frame runs, while the animator has had no update in which to use the
    // trigger up.
    EXPECT_TRUE(animator->IsTriggerSet(played)) << played << " reaches the character's animator";
    r.Frames(1);
  }
}

// Three characters compete: the scene's own, a second main character that comes later, and a model
// that isn't a main character. Only the first may claim the instance, and only one claim may be
// logged.
TEST(Runner, TheFirstMainCharacterIsTheInstance) {
  RunnerScene scene;
  scene.extra_objects = R"(,
      {"template": "test/runner_lumi", "name": "second_lumi"},
      {"template": "test/runner_lumi", "name": "model", "set": {"LumiCharacterControllerWidget": {"IS_MAIN_CHARACTER": false}}})";
  LogCapture log;
  {
    RunnerWorld r(scene);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(LumiCharacterControllerWidget::instance, r.Get<LumiCharacterControllerWidget>("lumi"));
    EXPECT_EQ(log.Count("LumiCharacterControllerWidget MADE instance"), 1);
    // The frame after Destroy lets the removal go through. second_lumi is still in the scene at
    // that point, yet must not be promoted in her place.
    r.world().Destroy(r.Find("lumi"));
    r.Frames(1);
    EXPECT_EQ(LumiCharacterControllerWidget::instance, nullptr) << "gone with her, never another's";
  }
}

TEST(Runner, SetsUpOnceAndChecksItsCorridor) {
  RunnerWorld r;
  ASSERT_TRUE(r.loaded);
  auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
  EXPECT_TRUE(lumi->is_set_up());
  // These three are detached from her at set-up. Her body eases towards the lead point, so a lead
  // point parented to her would be carried along by the very motion that chases it.
  EXPECT_EQ(lumi->pure_point->parent(), nullptr) << "the lead point moves in the world";
  EXPECT_EQ(lumi->path_follower->transform().parent(), nullptr);
  EXPECT_EQ(lumi->camera_follow_point->parent(), nullptr);
  // A marker value that no measurement here gives: a repeated set-up would put 4 / 418.5209 back
  // over it.
  lumi->screen_to_world_sensitivity = 0.5f;
  lumi->SetUp();
  EXPECT_EQ(lumi->screen_to_world_sensitivity, 0.5f) << "a second set-up does nothing";

  test::RunnerContent content;
  RunnerScene upside_down;
  // Lower limit above upper limit leaves no valid sideways offset, so the scene must be refused at
  // load instead of reaching a clamp with its bounds crossed.
  upside_down.lumi_extra = R"(, "x_lower_limit": 1.2, "x_upper_limit": -1.2)";
  content.Scene("bad", upside_down.Json());
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  EXPECT_FALSE(w->LoadSceneNow("bad", LoadSceneMode::replace, &errors));
  bool named = false;
  // Matches part of the message and looks through the whole list, so further errors beside this
  // one don't matter.
  for (const auto& e : errors) named = named || e.message.find("the corridor is upside down") != std::string::npos;
  EXPECT_TRUE(named) << "a content error names the fault";
}

// The scene sets nothing on the runner but its body parts database, while speed, gait, starting
// build and track are found on the level or among its children. What the checks read from the
// controller therefore shows the handover from level to runner.
TEST(Runner, TakesTheLevelsSpeedGaitStartingBuildAndTrack) {
  struct Level {
    const char* name;
    const char* fields;
    float speed;
    float blend_target;
  };
  // The first level names no starting animation and must get the running blend of 1; "walk" in the
  // second must turn into 0.5.
  const Level levels[] = {
      {"a running level", R"("game_start_speed": 3)", 3.0f, 1.0f},
      {"a walking pet level",
       R"("game_start_speed": 2, "player_start_movement_anim": "walk", "gameMode": "dress_your_pet")", 2.0f, 0.5f},
  };
  for (const Level& l : levels) {
    test::RunnerContent content;
    content.Scene("level", std::string(R"({"objects": [{"name": "level", "components": [
        {"type": "LevelInstanceManager", "multiplayer": false, "STARTING_characterStructureBuildData_SO": "builds/lumi_default", )") +
                               l.fields + R"(}],
      "children": [
        {"name": "track", "components": [{"type": "SplinePath", "points": [
            {"position": [0, 0, 0]}, {"position": [0, 0, 20]}, {"position": [4, 0, 40]}]}]},
        {"template": "player/level_camera", "name": "level_camera"},
        {"template": "player/lumi_runner", "name": "lumi",
         "set": {"character/CharacterStructureWidget": {"my_bodyPartsDatabase_SO": "body_parts_database"}}}]}]})");
    test::TestWorld w(content.root());
    ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace)) << l.name;
    w.Frames(1);
    auto* lumi = w->FindObject("level/lumi")->GetComponent<LumiCharacterControllerWidget>();
    auto* level = LevelInstanceManager::instance;
    ASSERT_NE(level, nullptr) << l.name;
    EXPECT_EQ(lumi->movement_speed, l.speed) << l.name;
    EXPECT_EQ(lumi->animation_speed_blend_target, l.blend_target) << l.name;
    // Compares pointers, not contents: she must hold the same build object as the level, so an
    // equal build loaded separately would fail.
    EXPECT_EQ(lumi->characterStructureBuildData_SO.get(), level->STARTING_characterStructureBuildData_SO.get())
        << l.name << ": the level's own copy of its starting build";
    EXPECT_EQ(lumi->current_path.get(), level->TrackSplinePath()) << l.name << ": the level's track";
    EXPECT_TRUE(lumi->characterStructureWidget->is_set_up()) << l.name << ": dressed";
    // Goes one step past the pointer: the build's hair has to have arrived in the data the
    // character is actually dressed from.
    EXPECT_EQ(lumi->characterStructureWidget->working_character_structure_build_data().hair_id, BodyPartID::bun_hair)
        << l.name;
  }
}

}  // namespace
}  // namespace lumi
