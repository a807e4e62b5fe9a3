// Free movement over a floor, steered by the joystick relative to the
// camera: how far and which way she walks, when she stops, how she turns.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/animation/animator.h"
#include "platform/world.h"
#include "player/character_movement_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A walker under a camera turned `camera_yaw` degrees about the vertical.
struct Walker {
  explicit Walker(float camera_yaw) {
    content.Data("animations/walk", R"({"type": "AnimatorController_SO", "floats": [{"name": "move_blend", "value": 0}],
        "states": [{"name": "stand"}]})");
    // The camera is pitched 30° down so that the cases also show the pitch staying out of the
    // walk: only its yaw may steer her. The turn goes to the child named as rotation_axis.
    content.Scene("s", R"({"objects": [
        {"name": "camera", "rotation": [30, )" +
                           std::to_string(camera_yaw) + R"(, 0], "components": [{"type": "Camera"}]},
        {"name": "walker", "components": [{"type": "PhysicsBody"},
            {"type": "Animator", "controller": "animations/walk"},
            {"type": "CharacterMovementWidget", "my_rigidbody": "walker", "rotation_axis": "walker/model",
             "character_animator": "walker", "speed": 6}],
         "children": [{"name": "model"}]}]})");
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    // After a failed load walker stays null, so each test asserts loaded before it touches walker
    // or position().
    if (!loaded) return;
    walker = (*w)->FindObject("walker")->GetComponent<CharacterMovementWidget>();
    walker->SetUp((*w)->FindObject("camera")->GetComponent<Camera>());
  }
  glm::vec3 position() const { return walker->transform().Position(); }
  // Declared before w so that the content outlives the world opened from it: members are destroyed
  // in reverse order.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  CharacterMovementWidget* walker = nullptr;
  bool loaded = false;
};

// per_second is speed 6 times push along the joystick's unit direction, turned by the camera's
// yaw. The small push gives 6 × 0.2 = 1.2; the joystick's own length of 0.05 does not count.
struct WalkCase {
  const char* name;
  float camera_yaw;
  glm::vec2 joystick;
  float push;
  glm::vec3 per_second;  // where she walks in a second
};

TEST(FreeMovement, WalksWhereTheJoystickPointsSeenFromTheCamera) {
  const WalkCase cases[] = {
      {"forward, camera along +z", 0, {0, 1}, 1.0f, {0, 0, 6}},
      {"right at half push", 0, {1, 0}, 0.5f, {3, 0, 0}},
      {"forward with the camera looking along +x", 90, {0, 1}, 1.0f, {6, 0, 0}},
      {"a small push still walks: the direction is a unit one", 0, {0, 0.05f}, 0.2f, {0, 0, 1.2f}},
      {"no direction: she stands", 0, {0, 0}, 1.0f, {0, 0, 0}},
  };
  for (const WalkCase& c : cases) {
    Walker s(c.camera_yaw);
    ASSERT_TRUE(s.loaded) << c.name;
    s.walker->AllowCharacterToMove(true);
    s.walker->SetMovementDirection(c.joystick, c.push);
    const glm::vec3 start = s.position();
    s.w->Frames(60);  // 50 physics steps of 1/50 s
    EXPECT_NEAR(glm::length(s.position() - start - c.per_second), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(s.position().y, start.y, 1e-6f) << c.name << ": she keeps to the floor";
  }
}

TEST(FreeMovement, StopsAtTheNextStepWhenTheJoystickIsLetGo) {
  Walker s(0);
  ASSERT_TRUE(s.loaded);
  s.walker->AllowCharacterToMove(true);
  s.walker->SetMovementDirection({1, 0}, 1.0f);
  s.w->Frames(30);
  s.walker->AllowCharacterToMove(false);
  // A frame lasts 16.7 ms and a physics step 20 ms, so a single frame could pass without a step
  // and leave the old velocity in place.
  s.w->Frames(2);  // a physics step comes within two frames
  const glm::vec3 stopped = s.position();
  EXPECT_EQ(s.walker->velocity(), glm::vec3(0.0f));
  s.w->Frames(30);
  EXPECT_EQ(s.position(), stopped);
}

TEST(FreeMovement, TurnsTheShorterWayRound) {
  struct Turn {
    float from, to, delta;
  };
  // The difference is wrapped to above -180 and up to 180: 170 to -170 is -340, plus 360 gives 20,
  // and a half turn comes out as 180 whichever sign the target has.
  for (const Turn t : {Turn{170, -170, 20}, Turn{-170, 170, -20}, Turn{0, 180, 180}, Turn{0, -180, 180},
                       Turn{10, 370, 0}, Turn{90, 0, -90}}) {
    EXPECT_NEAR(CharacterMovementWidget::DeltaAngle(t.from, t.to), t.delta, 1e-4f) << t.from << " to " << t.to;
  }
  // Walking from facing 170° to -170° (190°): she turns up through 180°.
  Walker s(0);
  ASSERT_TRUE(s.loaded);
  Transform& model = s.w->world->FindObject("walker/model")->transform();
  model.SetRotation(EulerDegrees({0, 170, 0}));
  s.walker->AllowCharacterToMove(true);
  const float a = glm::radians(-170.0f);
  // With the camera at yaw 0, the sine and cosine of an angle ask for just that heading: here
  // about (-0.17, -0.98), back and slightly left.
  s.walker->SetMovementDirection({std::sin(a), std::cos(a)}, 1.0f);
  float last = 170.0f;
  for (int step = 0; step < 30; ++step) {
    s.w->Frames(1);
    // The facing runs on past 180 instead of jumping to -180, which lets each frame be compared
    // with the last.
    const float facing = s.walker->facing_degrees();
    EXPECT_GE(facing, last - 1e-4f) << "step " << step << ": never back through 0";
    last = facing;
  }
  EXPECT_NEAR(last, 190.0f, 0.5f) << "settled on the target, 20° on";
}

TEST(FreeMovement, BlendsTheWalkAndStandsStillUnderOutsideControl) {
  Walker s(0);
  ASSERT_TRUE(s.loaded);
  auto* animator = s.w->world->FindObject("walker")->GetComponent<Animator>();
  s.walker->AllowCharacterToMove(true);
  s.w->Frames(7);
  s.w->Frames(1);  // 8 frames: 0.1333 s of the 0.25 s
  // 8/60 s is 8/15 of the 0.25 s, so the blend stands at about 0.267. No direction is set yet:
  // being allowed to move is enough to raise it.
  EXPECT_NEAR(s.walker->active_blend_move(), 0.5f * 8.0f / 15.0f, 1e-5f) << "linear to 0.5";
  s.w->Frames(7);
  EXPECT_EQ(animator->GetFloat("move_blend"), 0.5f);
  // Set before control is taken, so that standing still proves the override and walking on
  // afterwards proves the direction was kept without a new call.
  s.walker->SetMovementDirection({1, 0}, 1.0f);
  s.walker->ActivateFullExternalKinematicControl(true);
  EXPECT_FALSE(s.walker->controls_enabled());
  EXPECT_FALSE(s.walker->trigger_interactions_enabled());
  EXPECT_TRUE(s.walker->is_kinematic());
  const glm::vec3 held = s.position();
  s.w->Frames(30);
  EXPECT_EQ(s.position(), held) << "a scenario moves her now, not the joystick";
  s.walker->ActivateFullExternalKinematicControl(false);
  s.w->Frames(30);
  EXPECT_GT(s.position().x, held.x + 1.0f) << "her own again";
}

}  // namespace
}  // namespace lumi
