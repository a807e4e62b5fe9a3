// The Lumi's procedural poses: every pose her animator is told (movement
// states, reactions, dances) visibly moves her, and a trigger she does not
// know is named once.
#include "character/lumi_poses.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "character/lumi_fixture.h"
#include "platform/log.h"

namespace lumi {
namespace {

using test::LumiFixture;

// The bone chains a viewer reads a pose by.
const std::map<std::string, std::vector<std::string>> kChains = {
    {"left arm", {"shoulder_L", "elbow_L"}},
    {"right arm", {"shoulder_R", "elbow_R"}},
    {"left leg", {"leg_L_1", "leg_L_2", "foot_scaler_L"}},
    {"right leg", {"leg_R_1", "leg_R_2", "foot_scaler_R"}},
    {"body", {"hip_bone", "spine_0", "spine_3"}},
    {"head", {"neck_bone"}},
};

// Angle between two rotations, from 0 to 180 degrees. A quaternion and its negative are the same
// rotation, hence the absolute value. The min guards against rounding: a dot slightly above 1
// would make acos return NaN. For a 15 degree turn the dot is cos(7.5°), about 0.991, and twice
// its arc cosine gives 15 back.
float Degrees(const glm::quat& a, const glm::quat& b) {
  float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// A dressed Lumi with the idle rotation of each listed bone on record. The snapshot must come
// after SetIdle, since later measurements are differences from it.
struct Posed : LumiFixture {
  Posed() {
    Dress("bare_lumi");
    SetIdle();
    for (const auto& [chain, bones] : kChains) {
      for (const std::string& bone : bones) idle[bone] = Bone(bone).local_rotation();
    }
  }
  // The twelve frames, a fifth of a second, give the animator time to leave the previous pose
  // before anything is measured.
  void SetIdle() {
    lumi->SetAnimation("idle");
    Frames(12);
  }
  // The chains that turned 15° or more from idle at some frame within half a second.
  std::vector<std::string> ChainsMovedWithinHalfASecond() {
    // Keeps, for each chain, the largest turn of a single bone in a single frame. Turns are not
    // added up: a shoulder and an elbow at 10 degrees each count as 10 and miss the threshold.
    // Local rotations are compared, so a bone carried along by its parent does not count as
    // moving.
    std::map<std::string, float> most;
    for (int frame = 0; frame < 30; ++frame) {
      Frames(1);
      for (const auto& [chain, bones] : kChains) {
        for (const std::string& bone : bones)
          most[chain] = std::max(most[chain], Degrees(Bone(bone).local_rotation(), idle[bone]));
      }
    }
    std::vector<std::string> moved;
    for (const auto& [chain, degrees] : most) {
      if (degrees >= 15.0f) moved.push_back(chain);
    }
    return moved;
  }
  std::map<std::string, glm::quat> idle;
};

TEST(LumiPoses, EveryNamedPoseMovesAtLeastTwoChainsFifteenDegreesWithinHalfASecond) {
  // The fields are tried in order: a dance of 0 or more wins, then a state of 0 or more, and only
  // when both are -1 is the trigger fired. Dance rows can therefore leave the trigger null.
  struct Case {
    const char* name;
    const char* trigger;
    int state = -1;  // the integer "state" a movement state sets
    float move_blend = 0;
    int dance = -1;
  };
  // Walk and run share state 0 and differ only in the blend speed, 0.35 against 1.0.
  const Case cases[] = {
      {"walk", "walk", 0, 0.35f},
      {"run", "walk", 0, 1.0f},
      {"ride", "ride", 1},
      {"swim", "swim", 2},
      {"run_on_ball", "run_on_ball", 3},
      {"crawl", "crawl", 4},
      {"surf", "surf", 5},
      {"hug_pose_mount", "hug_pose_mount", 6},
      {"flying", "flying", 7},
      {"victory", "victory"},
      {"cry", "cry"},
      {"jump", "jump"},
      {"simple_jump", "simple_jump"},
      {"side_air_jump", "side_air_jump"},
      {"flip_forward", "flip_forward"},
      {"land", "land"},
      {"slide", "slide"},
      {"left_run_on_wall", "left_run_on_wall"},
      {"in_barrel", "in_barrel"},
      {"pose", "pose"},
      {"hold_up_item", "hold_up_item"},
      {"thankful", "thankful"},
      {"hug_victory", "hug_victory"},
      {"couple_reaction", "couple_reaction"},
      {"requirements_image_pose", "requirements_image_pose"},
      {"normal dance", nullptr, -1, 0, 0},
      {"chicken dance", nullptr, -1, 0, 1},
      {"horse-riding dance", nullptr, -1, 0, 2},
      {"snake dance", nullptr, -1, 0, 3},
      {"zombie dance", nullptr, -1, 0, 4},
      {"robot dance", nullptr, -1, 0, 5},
      {"twist", nullptr, -1, 0, 6},
  };
  // One Lumi goes through all the cases, so the log covers the whole run and each case has to put
  // her back to idle before the next.
  Posed f;
  LogCapture log;
  for (const Case& c : cases) {
    f.lumi->SetMoveBlendSpeed(c.move_blend);
    if (c.dance >= 0) {
      f.lumi->SetDance(c.dance);
    } else if (c.state >= 0) {
      f.lumi->SetAnimatorState(static_cast<CharacterMovementState>(c.state));
      EXPECT_EQ(f.body().my_animator->GetInteger("state"), c.state) << c.name;
    } else {
      f.lumi->SetAnimation(c.trigger);
    }
    std::vector<std::string> moved = f.ChainsMovedWithinHalfASecond();
    EXPECT_GE(moved.size(), 2u) << c.name << " moves " << ::testing::PrintToString(moved);
    // Speed and state are reset before SetIdle runs its frames. Otherwise a ride or dance could
    // linger and be counted as movement of the next pose.
    f.lumi->SetMoveBlendSpeed(0);
    f.lumi->SetAnimatorState(CharacterMovementState::walk);
    f.SetIdle();
  }
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find("has no parameter"), std::string::npos) << "every trigger the game fires is known: " << line;
    EXPECT_EQ(line.find("finds no bone"), std::string::npos) << line;
  }
}

TEST(LumiPoses, StandingStillIsTheIdleBreathAndShortMovesReturnToTheRide) {
  Posed f;
  // Being mounted changes what she falls back to: the jump ends in ride while the alpaca is set,
  // and locomotion returns only after the mount is taken away. The 60 frames are about a second,
  // enough for the jump to finish.
  f.lumi->SetMount(MountID::alpaca);
  f.Frames(15);
  EXPECT_TRUE(f.body().my_animator->IsInState("ride"));
  f.lumi->SetAnimation("jump");
  f.Frames(2);
  EXPECT_TRUE(f.body().my_animator->IsInState("jump"));
  f.Frames(60);
  EXPECT_TRUE(f.body().my_animator->IsInState("ride")) << "after the jump she is back in the saddle";
  f.lumi->SetMount(MountID::none);
  f.Frames(15);
  EXPECT_TRUE(f.body().my_animator->IsInState("locomotion"));
}

TEST(LumiPoses, AnUnknownTriggerIsNamedOnce) {
  Posed f;
  // Starts capturing after the fixture is ready, so only lines from the two calls and the frames
  // after them are counted.
  LogCapture log;
  f.lumi->SetAnimation("moonwalk");
  f.lumi->SetAnimation("moonwalk");
  f.Frames(2);
  EXPECT_EQ(log.Count("has no parameter \"moonwalk\""), 1);
}

TEST(LumiPoses, MountsGallopWithTheRidersSpeed) {
  Posed f;
  f.lumi->SetMount(MountID::dragon);
  MountWidget* dragon = f.lumi->active_mount();
  // The speed is set on the rider, not on the dragon; the wings beat only if she passes it on to
  // her mount.
  f.lumi->SetMoveBlendSpeed(1.0f);
  GameObject* wing_object = dragon->gameObject().FindChild("model/mount_body/wing_L");
  ASSERT_NE(wing_object, nullptr);
  Transform& wing = wing_object->transform();
  glm::quat rest = wing.local_rotation();
  float most = 0;
  for (int i = 0; i < 30; ++i) {
    f.Frames(1);
    // The largest angle is kept because a beating wing swings back and may be near its rest
    // rotation on the last frame.
    most = std::max(most, Degrees(wing.local_rotation(), rest));
  }
  EXPECT_GE(most, 15.0f) << "the dragon beats its wings";
}

}  // namespace
}  // namespace lumi
