// The Lumi's proportions: how each gate's process and amount change a body
// area within its limits, the quarter-second eased growth that shows it,
// the bone placement that stretches neck and legs and keeps her feet on the
// ground, and the floor under every scale put on a bone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "character/body_scale.h"
#include "character/lumi_fixture.h"
#include "platform/log.h"

namespace lumi {
namespace {

using test::LumiFixture;

// The curve the growth is expected to follow: t²(3 − 2t), flat at both ends. For t = 0.25 it gives
// 0.0625 × 2.5 = 0.15625 and for t = 0.5 exactly 0.5. There is no clamp, so t must stay between 0
// and 1.
float Smoothstep(float t) { return t * t * (3 - 2 * t); }

TEST(BodyModification, EachAreaFollowsTheProcessWithinItsLimits) {
  struct Case {
    const char* name;
    GateType type;
    GateProcess process;
    float amount;
    float expected;
  };
  // Each expected value is the process applied to a starting multiplier of 1 and then held to the
  // area's limits. Neck add 30 gives 31, cut to 20; legs subtract 5 gives -4, raised to 0.3; head
  // subtract 3 gives -2 and stays there.
  const Case cases[] = {
      {"head add", GateType::head, GateProcess::add, 1.5f, 2.5f},
      {"head has no lower limit", GateType::head, GateProcess::subtract, 3, -2},
      {"arms multiply", GateType::arms, GateProcess::multiply, 3, 3},
      {"arms have no upper limit", GateType::arms, GateProcess::multiply, 40, 40},
      {"neck stops at 20", GateType::neck, GateProcess::add, 30, 20},
      {"neck stops at 0", GateType::neck, GateProcess::subtract, 5, 0},
      {"hands stop at 7", GateType::hands, GateProcess::multiply, 10, 7},
      {"legs stop at 0.3", GateType::legs, GateProcess::subtract, 5, 0.3f},
      {"legs stop at 10", GateType::legs, GateProcess::add, 20, 10},
      {"ears stop at 20", GateType::ears, GateProcess::add, 25, 20},
      {"divide", GateType::head, GateProcess::divide, 4, 0.25f},
      {"divide by zero changes nothing", GateType::legs, GateProcess::divide, 0, 1},
      {"set changes nothing", GateType::hands, GateProcess::set, 5, 1},
      {"none changes nothing", GateType::ears, GateProcess::none, 5, 1},
  };
  for (const Case& c : cases) {
    // A new fixture per row puts every multiplier back to 1; sharing one would let a row start
    // from the result of the row before.
    LumiFixture f;
    f.Dress("bare_lumi");
    LogCapture log;
    f.Gate(c.type, c.process, c.amount);
    const CharacterStructureWidget& l = *f.lumi;
    // The last branch stands for the ears, so a row with a gate type not named here would be
    // checked against the ears multiplier. A new area needs its own branch.
    float got = c.type == GateType::head    ? l.proportions().head_multiplier
                : c.type == GateType::neck  ? l.proportions().neck_multiplier
                : c.type == GateType::hands ? l.proportions().hand_multiplier
                : c.type == GateType::arms  ? l.proportions().arm_multiplier
                : c.type == GateType::legs  ? l.proportions().legs_multiplier
                                            : l.proportions().ears_multiplier;
    // No time has passed since the gate, so this also shows that the multiplier takes its new
    // value at once; only the bone's scale is eased.
    EXPECT_FLOAT_EQ(got, c.expected) << c.name;
    // The line carries the amount asked for, not the limited result: the neck row logs 30 although
    // the multiplier ends at 20. It is also expected from the rows that change nothing.
    EXPECT_TRUE(
        log.Contains(fmt::format("ApplyBodyModification {} {} {}", EnumText(c.type), EnumText(c.process), c.amount)))
        << c.name;
  }
}

TEST(BodyModification, TheGrowthEasesOverAQuarterSecondAndASecondGateStartsFromWhereItIs) {
  LumiFixture f;
  f.Dress("bare_lumi");
  Transform& head = *f.body().head_scaler_bone;
  f.Gate(GateType::head, GateProcess::add, 1);  // 1 → 2
  EXPECT_FLOAT_EQ(head.local_scale().x, 1.0f) << "at 0 s the head has not grown yet";
  // Four steps of 0.0625 s make up the quarter second, and 0.0625 is exact in binary, so no
  // rounding builds up. The sizes expected are 1.15625, 1.5, 1.84375 and 2.
  for (int step = 1; step <= 4; ++step) {
    f.Step(0.0625);
    EXPECT_NEAR(head.local_scale().x, 1.0f + Smoothstep(step / 4.0f), 1e-4f) << "at " << step * 0.0625 << " s";
  }
  EXPECT_FLOAT_EQ(head.local_scale().x, 2.0f);

  // A second gate halfway through another starts from the size of that moment.
  f.Gate(GateType::head, GateProcess::add, 2);  // 2 → 4
  // Half of the quarter second: the curve gives 0.5, so the head is at 2 + (4 − 2) × 0.5 = 3 while
  // its multiplier is already 4.
  f.Step(0.125);
  EXPECT_NEAR(head.local_scale().x, 3.0f, 1e-4f);
  // The process works on the multiplier, 4 − 3 = 1, while the easing starts from the size on the
  // bone, 3. Mixing up the two would either jump or aim at the wrong size.
  f.Gate(GateType::head, GateProcess::subtract, 3);  // from 3 towards 1
  EXPECT_NEAR(head.local_scale().x, 3.0f, 1e-4f) << "no jump";
  // A quarter of the way from 3 to 1 is 3 − 2 × 0.15625 = 2.6875. If the growth towards 4 still
  // wrote to the bone after this one, the size would be larger.
  f.Step(0.0625);
  EXPECT_NEAR(head.local_scale().x, 3.0f - 2.0f * Smoothstep(0.25f), 1e-4f) << "the later gate wins every frame";
  // Long enough for both growths to have run out, so an older one finishing last would leave 4
  // here instead of 1.
  f.Step(0.25);
  EXPECT_FLOAT_EQ(head.local_scale().x, 1.0f) << "and its size remains";
  // The visible head follows the head scaler bone.
  EXPECT_FLOAT_EQ(f.lumi->active_head_widget()->head_scaler->local_scale().x, 1.0f);
}

// What reaches a bone from a multiplier: its own value, its sign kept (a
// negative head mirrors it), only a magnitude below the smallest scale or a
// NaN floored, so no matrix is singular.
TEST(BodyModification, ABonesScaleKeepsItsSignAndOnlyTinyOrNaNScalesAreFloored) {
  // The multiplier and the bone's scale are expected separately because the floor applies only to
  // what is written to the bone. The proportions keep the raw value, which is what the next gate
  // calculates with.
  struct ScaleCase {
    const char* what;
    GateType type;
    GateProcess process;
    float amount;
    float multiplier;  // NaN: the multiplier is NaN
    float bone_scale;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ScaleCase cases[] = {
      // 1 - 3 = -2: the head turns inside out, mirrored, twice its size.
      {"a head driven below zero mirrors", GateType::head, GateProcess::subtract, 3, -2, -2},
      // 1 - 1.00002 = -0.00002: a mirrored speck, floored to -1e-4.
      {"a tiny negative keeps its sign", GateType::head, GateProcess::subtract, 1.00002f, -0.00002f, -kSmallestScale},
      {"zero is the floor", GateType::arms, GateProcess::multiply, 0, 0, kSmallestScale},
      {"NaN is the floor", GateType::hands, GateProcess::multiply, nan, nan, kSmallestScale},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    LumiFixture f;
    f.Dress("bare_lumi");
    f.Gate(c.type, c.process, c.amount);
    // Longer than the quarter-second growth, so the bone holds its final scale and not a value on
    // the way.
    f.Step(0.3);
    const CharacterProportions& p = f.lumi->proportions();
    const float m = c.type == GateType::head ? p.head_multiplier
                    : c.type == GateType::arms ? p.arm_multiplier
                                               : p.hand_multiplier;
    // NaN compares unequal to everything, itself included, so a nearness check could never pass
    // for this row.
    if (std::isnan(c.multiplier)) {
      EXPECT_TRUE(std::isnan(m)) << "the multiplier keeps its value";
    } else {
      EXPECT_NEAR(m, c.multiplier, 1e-6f) << "the multiplier keeps its value";
    }
    Transform* bone = c.type == GateType::head   ? f.body().head_scaler_bone.get()
                      : c.type == GateType::arms ? f.body().arm_scaler_bone[0].get()
                                                 : f.body().hands_scaler_bone[1].get();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(bone->local_scale()[i], c.bone_scale);
    // Everything under it still has sound matrices.
    const glm::vec3 below = f.body().hands_scaler_bone[0]->Position();
    // A NaN in a parent's scale spreads through the multiplied matrices into every position below
    // it, so each component is tested.
    EXPECT_FALSE(std::isnan(below.x) || std::isnan(below.y) || std::isnan(below.z));
  }
  // A head back from below zero grows from where it was.
  LumiFixture f;
  f.Dress("bare_lumi");
  // The multiplier goes 1 − 3 = -2 and then -2 + 4 = 2. The growth between them starts at the
  // mirrored size and has to pass through zero on its way up.
  f.Gate(GateType::head, GateProcess::subtract, 3);
  f.Step(0.3);
  f.Gate(GateType::head, GateProcess::add, 4);
  f.Step(0.3);
  EXPECT_FLOAT_EQ(f.body().head_scaler_bone->local_scale().x, 2.0f);
}

TEST(BoneLayout, LongerLegsLiftTheBodyByExactlyTheAddedLengthAndGrowTheShoes) {
  LumiFixture f;
  f.Dress("ice_princess_required");  // winter boots
  // Entries 1 to 2 span the thigh and entries 2 to 3 the shin; the lengths are measured before the
  // gate as the base for the doubled ones.
  const auto& left = f.body().legs_bone_chain_Left;
  float thigh = glm::distance(left[1]->Position(), left[2]->Position());
  float shin = glm::distance(left[2]->Position(), left[3]->Position());
  glm::vec3 hip = f.body().hip_bone->Position();
  Transform& boot = f.lumi->active_shoes_widget()->shoes[0]->transform();
  // The scale including all parents is compared, so the check holds whether the boot grows by
  // itself or through the foot bone it hangs on.
  float boot_size = boot.LossyScale().x;
  f.Gate(GateType::legs, GateProcess::multiply, 2);
  f.Step(0.3);
  f.Frames(1);
  EXPECT_NEAR(glm::distance(left[1]->Position(), left[2]->Position()), 2 * thigh, 1e-4f);
  EXPECT_NEAR(glm::distance(left[2]->Position(), left[3]->Position()), 2 * shin, 1e-4f);
  // The lift is (multiplier − 1) × (thigh + shin). With a thigh and shin of 0.4 each, doubling
  // turns 0.8 of leg into 1.6, and the hip has to rise by 0.8.
  EXPECT_NEAR(f.lumi->proportions().body_position_offset.y, thigh + shin, 1e-4f);
  EXPECT_NEAR(f.body().hip_bone->Position().y - hip.y, thigh + shin, 1e-4f) << "her feet stay on the ground";
  EXPECT_NEAR(boot.LossyScale().x, 2 * boot_size, 1e-4f) << "shoes grow with the legs";
  // The collider stays where the character stands.
  EXPECT_NEAR(f.lumi->main_collider->transform().Position().y, f.lumi->transform().Position().y, 1e-4f);
}

TEST(BoneLayout, TheNeckStretchesAndComesBackEvenFromNothing) {
  LumiFixture f;
  f.Dress("bare_lumi");
  const float rest = f.lumi->proportions().default_neck_distance;
  // With a rest length near zero, the doubled, the normal and the vanished neck would all fall
  // within the tolerances below and the test would prove nothing.
  ASSERT_GT(rest, 0.05f);
  Transform& neck = *f.body().neck_bone;
  HeadWidget& head = *f.lumi->active_head_widget();
  // Positions are read anew at each call. A distance has no sign, so this cannot tell a head above
  // the shoulders from one below; the height check at the end does that.
  auto skull_lift = [&] { return glm::distance(head.head_scaler->Position(), neck.Position()); };
  f.Gate(GateType::neck, GateProcess::add, 1);
  f.Step(0.3);
  f.Frames(1);
  EXPECT_NEAR(f.lumi->proportions().neck_distance, 2 * rest, 1e-5f);
  EXPECT_NEAR(skull_lift(), 2 * rest, 1e-4f) << "the head sits a doubled neck above the shoulders";
  f.Gate(GateType::neck, GateProcess::subtract, 1);
  f.Step(0.3);
  EXPECT_NEAR(f.lumi->proportions().neck_distance, rest, 1e-5f) << "+1 then -1 is the rest length";
  // Down to nothing: the neck keeps its way up, so the next gate grows it again.
  f.Gate(GateType::neck, GateProcess::subtract, 1);
  f.Step(0.3);
  f.Frames(2);
  // Head and neck now share one point, so their difference gives no direction any more. The way up
  // has to come from something kept earlier, or the next growth could not find it.
  EXPECT_NEAR(skull_lift(), 0.0f, 1e-4f);
  f.Gate(GateType::neck, GateProcess::add, 1);
  f.Step(0.3);
  f.Frames(2);
  EXPECT_NEAR(skull_lift(), rest, 1e-4f);
  // A neck growing downwards or sideways would also give the right distance. Asking for more than
  // half the rest length in height rules those out.
  EXPECT_GT(head.head_scaler->Position().y, neck.Position().y + 0.5f * rest) << "upwards, as before";
}

TEST(BoneLayout, TorsoShapesAndTheHeadOfACharacterWithoutATorso) {
  LumiFixture f;
  f.Dress("bare_lumi");
  f.Gate(GateType::torso_select, GateProcess::add, 1);
  f.Step(0.3);
  EXPECT_EQ(f.working().torso_id, BodyPartID::strong_male_torso);
  // Widths for spine bones 1 to 3, hence the i + 1 below; bone 0 is not compared.
  const float strong[3] = {1.2f, 1.5f, 1.75f};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.body().spine_bones[i + 1]->local_scale().x, strong[i]) << i;
  f.Gate(GateType::torso_select, GateProcess::subtract, 1);
  f.Step(0.3);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.body().spine_bones[i + 1]->local_scale().x, 1.0f) << i;

  f.lumi->SetTorso(BodyPartID::none);
  f.Frames(1);
  EXPECT_EQ(f.working().torso_id, BodyPartID::none);
  EXPECT_EQ(f.lumi->active_head_widget()->transform().Position(), f.body().spine_bones[0]->Position())
      << "no torso: the head sits on the first spine bone";
  f.lumi->SetTorso(BodyPartID::normal_female_torso);
  f.Step(0.3);
  f.Frames(1);
  EXPECT_FLOAT_EQ(f.body().spine_1_scaler_bone->local_scale().x, 1.0f) << "a torso chosen later shows again";
  EXPECT_EQ(f.lumi->active_head_widget()->transform().Position(), f.body().neck_bone->Position());
}

TEST(BodyShape, FatnessWidensTheBodyAndTheSkirtHolderUpToItsWidest) {
  LumiFixture f;
  f.Dress("lumi_default");
  struct Case {
    float fatness;
    float weight;
    glm::vec3 holder;
  };
  // The blend shape weight is 100 × fatness with no upper limit, while the holder stops growing at
  // a fatness of 1: y = 1 + 0.6f and z = 1 + 0.75f. At 0.5 that is 1.3 and 1.375; at 2 the weight
  // reaches 200 but the holder stays at 1.6 and 1.75.
  for (const Case& c : {Case{0, 0, {1, 1, 1}}, Case{0.5f, 50, {1, 1.3f, 1.375f}}, Case{1, 100, {1, 1.6f, 1.75f}},
                        Case{2, 200, {1, 1.6f, 1.75f}}}) {
    f.body().SetFatness(c.fatness);
    EXPECT_FLOAT_EQ(f.body().skinnedMeshRenderer->GetBlendShapeWeight(14), c.weight) << c.fatness;
    glm::vec3 s = f.body().skirt_holder->local_scale();
    EXPECT_NEAR(s.y, c.holder.y, 1e-5f) << c.fatness;
    EXPECT_NEAR(s.z, c.holder.z, 1e-5f) << c.fatness;
  }
  // The player's record shapes her when she has it.
  f.body().use_global_character_save_data = false;
  f.body().my_characterSaveData.fatness_value = 0.25f;
  f.lumi->RefreshVisual();
  EXPECT_FLOAT_EQ(f.body().fatness(), 0.25f);
  // The same refresh, now arriving through the shared callback, must give the same 0.25, so
  // refreshing can be repeated without adding up.
  CharacterStructureWidget::REFRESH_VISUAL_CALLBACK.Invoke();
  EXPECT_FLOAT_EQ(f.body().fatness(), 0.25f);
}

TEST(BoneFollowers, BodyHairWingsAndTheColliderFollowTheBody) {
  LumiFixture f;
  f.Dress("bare_lumi");
  f.lumi->SetBodyHair(BodyPartID::full_bodyhair);
  f.lumi->SetWings(BodyPartID::devil_wings);
  f.lumi->SetDance(0);  // arms and legs move
  WingsWidget& wings = *f.lumi->active_wings();
  EXPECT_FLOAT_EQ(wings.grow, 0.0f) << "wings grow in";
  f.Step(0.125);
  EXPECT_NEAR(wings.grow, 0.5f, 1e-4f);
  f.Frames(20);
  EXPECT_FLOAT_EQ(wings.grow, 1.0f);
  EXPECT_NEAR(wings.transform().local_scale().x, wings.fixed_local_scale.x, 1e-3f) << "then hold their fixed scale";
  // The wings reach their anchor by being moved there, not by being parented to it, which is why
  // the parent and the position are checked separately.
  EXPECT_EQ(wings.transform().parent(), &f.lumi->transform()) << "they stay hers";
  EXPECT_NEAR(glm::distance(wings.transform().Position(), wings.wing_anchor()->Position()), 0.0f, 1e-4f);

  BodyHairWidget& fuzz = *f.lumi->active_bodyhair_widget();
  // The checks below run only where two bone names agree. Without this count a renamed bone would
  // skip them all and the test would still pass.
  int matched = 0;
  for (Transform* bone : {&f.Bone("elbow_L"), &f.Bone("leg_R_2"), &f.Bone("shoulder_R")}) {
    for (const auto& mine : fuzz.ALL_BONES) {
      if (mine->gameObject().name() != bone->gameObject().name()) continue;
      ++matched;
      EXPECT_NEAR(glm::distance(mine->Position(), bone->Position()), 0.0f, 1e-4f) << bone->gameObject().name();
      // One rotation times the inverse of the other leaves the turn between them, which is none,
      // and so an angle of 0, when they agree.
      EXPECT_LT(glm::angle(mine->Rotation() * glm::inverse(bone->Rotation())), 1e-3f) << bone->gameObject().name();
    }
  }
  EXPECT_EQ(matched, 3);
}

}  // namespace
}  // namespace lumi
