// The key items that grow the Lumi herself, fill a flower or seat her on a
// growing mount: what each shows at no growth, half way and fully grown on
// the shipped Lumi, the camera backing away, and the pieces a variant can
// be missing without stopping the level.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "character/lumi_fixture.h"
#include "character/rolling_widget.h"
#include "keyitems/body_key_items.h"
#include "keyitems/key_item_camera.h"
#include "keyitems/long_hair_key_item_widget.h"
#include "keyitems/mount_key_items.h"
#include "keyitems/sunflower_key_item_widget.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "player/camera_controller.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A dressed shipped Lumi with the level camera rig beside her (the rig's
// default shot at (0, 4.2, -6.5), its pull-back shot at (0, 7, -12)).
struct VariantFixture {
  // The rig is put into the world first because Camera() and the camera tests reach it through
  // CameraController::instance without a null check. The item is fetched only after a frame has
  // run, so a test starts with the item set up and its start share already scored.
  explicit VariantFixture(KeyItemID id) {
    rig_object = f.w->InstantiateTemplate("player/level_camera");
    f.Dress("lumi_default");
    f.lumi->SetKeyItem(id);
    f.Frames(1);  // the item's first frame: its set-up and its start share
    item = f.lumi->active_key_item();
  }
  // The score at `progress` of the top at once, then one frame of shaping.
  void Grow(float progress) {
    // This replaces the start share instead of adding to it, so Grow(0) means no growth at all:
    // the sunflower shows 2 petals when the fixture is built and 0 after Grow(0).
    item->SetCurrentProgress(progress);
    f.Frames(1);
  }
  // The result is a live reference, not a copy. A test that compares before and after has to copy
  // local_position() out first.
  Transform& Camera() const { return CameraController::instance->my_camera->transform(); }

  // The world is reached through this member, and the two raw pointers below point at objects
  // living in it. They own nothing and must not be used once the fixture is gone.
  test::LumiFixture f;
  GameObject* rig_object = nullptr;
  // The constructor does not check this for null, and Grow() and several readers dereference it,
  // so a test that wants a readable failure asserts on it first.
  KeyItemWidget* item = nullptr;
};

// This is the local scale, so a parent's scale does not enter the number. A bone or mount is
// judged by its own growth alone.
glm::vec3 Scale(const Transform& t) { return t.local_scale(); }

// What each variant shows, read off the Lumi, against the values worked
// out by hand from the shipped items:
//   legs: upper leg and shin rest 0.34 each (the rig's knee and ankle sit
//     0.34 below the joint above); d = 0.9 × progress within 0.34..0.9:
//     0 → 0.34, ½ → 0.45, 1 → 0.9; the body rises by the added length of
//     both: ½ → 2 × 0.11 = 0.22, 1 → 2 × 0.56 = 1.12.
//   neck: rest 0.1 (head scaler bone 0.24 over the neck bone's 0.14);
//     d = 0.8 × progress within 0.1..0.8: 0 → 0.1, ½ → 0.4, 1 → 0.8.
//   hands: 1 + (4 − 1) × progress: 1, 2.5, 4.
//   strong body: spine bone k = 0.75 + progress × (w_k × 2 − 0.75) with w =
//     1.2, 1.5, 1.75: 0 → 0.75 each; ½ → 1.575, 1.875, 2.125; 1 → 2.4, 3, 3.5.
//   ears: from (0.45, 1, 0.75) to (2, 5, 3): ½ → ((0.45 + 2) ÷ 2, (1 + 5) ÷ 2,
//     (0.75 + 3) ÷ 2) = (1.225, 3, 1.875).
//   sunflower: 20 petals, petal i shows while i < 20 × progress: 0, 10, 20.
//   money roll: (1, y, y) with y from 0.9 to 2.5: 0.9, 1.7, 2.5; the notes'
//     texture scale (1, y).
//   snowball: uniform from 0.9 to 2.5: 0.9, 1.7, 2.5.
//   braid: 12 bones, 1 + ⌊11 × progress⌋ shown: 1, 6, 12.
struct Case {
  // One row of the growth table. All readings are brought into a vec3 so that a single loop can
  // compare them: a single number is repeated on the three axes, and an unused axis is 0 on both
  // sides.
  KeyItemID id;
  float progress;
  const char* what;
  // Called after Grow(). Some readers static_cast the item to its concrete widget, so the reader
  // must suit the row's id: Petals on anything but a sunflower would be undefined behaviour.
  std::function<glm::vec3(VariantFixture&)> read;
  glm::vec3 expected;
};

// Packs three different lengths into one vector: upper leg, shin, and the height the body was
// lifted by. The lift belongs with the other two, since longer legs without it would push her feet
// into the ground: at full growth 0.56 + 0.56 = 1.12.
glm::vec3 Legs(VariantFixture& v) {
  const CharacterProportions& p = v.f.lumi->proportions();
  return {p.leg_distance, p.shin_distance, v.f.body().transform().local_position().y};
}
glm::vec3 Neck(VariantFixture& v) { return glm::vec3(v.f.lumi->proportions().neck_distance); }
// Takes x from both hands, so one hand left behind is noticed, and z from the second, so growth
// along one axis only is noticed too.
glm::vec3 Hands(VariantFixture& v) {
  return {Scale(*v.f.body().hands_scaler_bone[0]).x, Scale(*v.f.body().hands_scaler_bone[1]).x,
          Scale(*v.f.body().hands_scaler_bone[1]).z};
}
// Reads bones 1 to 3 and leaves out bone 0, so the spine needs at least four entries. The three
// bones grow by different weights, which is why they are not folded into one number.
glm::vec3 Torso(VariantFixture& v) {
  const auto& spine = v.f.body().spine_bones;
  return {Scale(*spine[1]).x, Scale(*spine[2]).x, Scale(*spine[3]).x};
}
// Returns the whole scale because the three axes grow between different ends. Only the ear at
// index 1 is read.
glm::vec3 Ears(VariantFixture& v) { return Scale(*v.f.lumi->OwnHead()->ears_scaler_bone[1]); }
glm::vec3 Petals(VariantFixture& v) {
  return glm::vec3(float(static_cast<SunFlowerKeyItemWidget*>(v.item)->petals_shown()));
}
// active_mount() is null when she rides nothing, and it is dereferenced here unchecked, so this
// reader fits only the rows of the two rides.
glm::vec3 Mount(VariantFixture& v) { return Scale(v.f.lumi->active_mount()->transform()); }
// The texture's y scale has to follow the roll's height: a roll 2.5 times as tall shows the notes
// repeated 2.5 times instead of stretched.
glm::vec3 Notes(VariantFixture& v) {
  const auto* roll = static_cast<MoneyRollKeyItemWidget*>(v.item);
  const glm::vec2 s = roll->material_instance->GetTextureScale("_MainTex");
  return {s.x, s.y, 0.0f};
}
glm::vec3 Braid(VariantFixture& v) {
  int shown = 0;
  for (const auto& bone : static_cast<LongHairKeyItemWidget*>(v.item)->hair_bone_chain) {
    // active_self() is the bone's own flag, whatever its parents' state, and adds 1 or 0. Half
    // way, ⌊11 × 0.5⌋ = 5 and the root make 6.
    shown += bone->gameObject().active_self();
  }
  return glm::vec3(float(shown));
}

TEST(KeyItemVariants, EachShowsItsGrowthAtNothingHalfAndFull) {
  const Case cases[] = {
      {KeyItemID::legs, 0.0f, "leg, shin, lift", Legs, {0.34f, 0.34f, 0.0f}},
      {KeyItemID::legs, 0.5f, "leg, shin, lift", Legs, {0.45f, 0.45f, 0.22f}},
      {KeyItemID::legs, 1.0f, "leg, shin, lift", Legs, {0.9f, 0.9f, 1.12f}},
      {KeyItemID::neck, 0.0f, "neck", Neck, glm::vec3(0.1f)},
      {KeyItemID::neck, 0.5f, "neck", Neck, glm::vec3(0.4f)},
      {KeyItemID::neck, 1.0f, "neck", Neck, glm::vec3(0.8f)},
      {KeyItemID::large_hands, 0.0f, "hands", Hands, glm::vec3(1.0f)},
      {KeyItemID::large_hands, 0.5f, "hands", Hands, glm::vec3(2.5f)},
      {KeyItemID::large_hands, 1.0f, "hands", Hands, glm::vec3(4.0f)},
      {KeyItemID::strong_body, 0.0f, "spine 1-3", Torso, glm::vec3(0.75f)},
      {KeyItemID::strong_body, 0.5f, "spine 1-3", Torso, {1.575f, 1.875f, 2.125f}},
      {KeyItemID::strong_body, 1.0f, "spine 1-3", Torso, {2.4f, 3.0f, 3.5f}},
      {KeyItemID::ears, 0.0f, "ear", Ears, {0.45f, 1.0f, 0.75f}},
      {KeyItemID::ears, 0.5f, "ear", Ears, {1.225f, 3.0f, 1.875f}},
      {KeyItemID::ears, 1.0f, "ear", Ears, {2.0f, 5.0f, 3.0f}},
      {KeyItemID::sunflower, 0.0f, "petals shown", Petals, glm::vec3(0.0f)},
      {KeyItemID::sunflower, 0.5f, "petals shown", Petals, glm::vec3(10.0f)},
      {KeyItemID::sunflower, 1.0f, "petals shown", Petals, glm::vec3(20.0f)},
      {KeyItemID::money_roll, 0.0f, "roll scale", Mount, {1.0f, 0.9f, 0.9f}},
      {KeyItemID::money_roll, 0.5f, "roll scale", Mount, {1.0f, 1.7f, 1.7f}},
      {KeyItemID::money_roll, 1.0f, "roll scale", Mount, {1.0f, 2.5f, 2.5f}},
      {KeyItemID::money_roll, 0.0f, "notes' texture scale", Notes, {1.0f, 0.9f, 0.0f}},
      {KeyItemID::money_roll, 0.5f, "notes' texture scale", Notes, {1.0f, 1.7f, 0.0f}},
      {KeyItemID::money_roll, 1.0f, "notes' texture scale", Notes, {1.0f, 2.5f, 0.0f}},
      {KeyItemID::snowflake, 0.0f, "snowball scale", Mount, glm::vec3(0.9f)},
      {KeyItemID::snowflake, 0.5f, "snowball scale", Mount, glm::vec3(1.7f)},
      {KeyItemID::snowflake, 1.0f, "snowball scale", Mount, glm::vec3(2.5f)},
      {KeyItemID::long_hair, 0.0f, "braid bones shown", Braid, glm::vec3(1.0f)},
      {KeyItemID::long_hair, 0.5f, "braid bones shown", Braid, glm::vec3(6.0f)},
      {KeyItemID::long_hair, 1.0f, "braid bones shown", Braid, glm::vec3(12.0f)},
  };
  // A new fixture for each row keeps one item's growth, mount or camera move from leaking into the
  // next reading.
  for (const Case& c : cases) {
    const std::string label = std::string(EnumText(c.id)) + " at " + std::to_string(c.progress) + ": " + c.what;
    VariantFixture v(c.id);
    // The assert ends the whole test at the first missing item, because Grow() on the next line
    // would dereference null.
    ASSERT_NE(v.item, nullptr) << label;
    v.Grow(c.progress);
    const glm::vec3 got = c.read(v);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], c.expected[axis], 1e-4f) << label << " [" << axis << "]";
  }
}

TEST(KeyItemVariants, TheCameraBacksAwayToItsTargetByTheGrowth) {
  // Target = the default shot (0, 4.2, -6.5) blended to the pull-back shot
  // (0, 7, -12) by the progress within 0..limit: the strong body's limit is
  // 1, the flower's and the rides' 0.5, so they stop half way.
  struct Row {
    KeyItemID id;
    // The test hands this number to Target() itself, so the first loop checks just the blend.
    // Whether the item uses the same limit shows in where the camera settles afterwards.
    float limit;
  };
  // Half is the midpoint on each axis: (4.2 + 7) ÷ 2 = 5.6 and (−6.5 − 12) ÷ 2 = −9.25.
  const glm::vec3 half(0.0f, 5.6f, -9.25f), full(0.0f, 7.0f, -12.0f), none(0.0f, 4.2f, -6.5f);
  for (const Row& row : {Row{KeyItemID::strong_body, 1.0f}, Row{KeyItemID::sunflower, 0.5f},
                         Row{KeyItemID::money_roll, 0.5f}, Row{KeyItemID::snowflake, 0.5f}}) {
    SCOPED_TRACE(EnumText(row.id));
    VariantFixture v(row.id);
    const CameraController& rig = *CameraController::instance;
    // At progress 1 a limit of 0.5 cuts the blend to 0.5, so the last two entries expect the same
    // place for the flower and the rides. Only the first entry spells out std::pair; the others
    // take their type from it.
    for (const auto& [progress, want] : {std::pair{0.0f, none}, {0.5f, half}, {1.0f, row.limit < 1 ? half : full}}) {
      const glm::vec3 target = *KeyItemCameraPullBack::Target(rig, progress, row.limit);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(target[a], want[a], 1e-4f) << progress;
    }
    // Grown fully, the camera settles there within a couple of seconds and
    // turns to the pull-back shot's 24° pitch.
    v.Grow(1.0f);
    // 150 frames are 2.5 s at 60 frames a second. The camera eases towards its target, so the
    // position below is allowed ten times the error granted to Target().
    v.f.Frames(150);
    const glm::vec3 cam = v.Camera().local_position();
    const glm::vec3 want = row.limit < 1 ? half : full;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(cam[a], want[a], 1e-3f);
    // The pitch expected is the same in all four rows: the limit shortens how far the camera backs
    // away, not how far it turns.
    EXPECT_NEAR(ToEulerDegrees(v.Camera().local_rotation()).x, 24.0f, 0.05f);
  }
}

TEST(KeyItemVariants, TheCameraStaysWhereItIsForCharactersThePlayerDoesNotPlay) {
  VariantFixture v(KeyItemID::strong_body);
  v.f.lumi->IS_ACTIVE_PLAYABLE_CHARACTER = false;  // the goal card's figure, the rival
  // Read after the flag is cleared and before the growth, so whatever the fixture's first frame
  // did to the camera is part of the starting place.
  const glm::vec3 before = v.Camera().local_position();
  v.Grow(1.0f);
  v.f.Frames(60);
  // Compared exactly, with no tolerance: a camera nobody writes to has no rounding error, and even
  // a small drift should fail.
  EXPECT_EQ(v.Camera().local_position(), before);
}

TEST(KeyItemVariants, LegAndNeckLimitsNeverCross) {
  // A rig whose rest length is longer than the item's maximum keeps its
  // rest length at every score (a clamp with low above high would be
  // undefined and could shrink her).
  EXPECT_FLOAT_EQ(LongLegsKeyItemWidget::LimitedLength(0.1f, 0.6f, 0.4f), 0.6f);
  // The arguments are the wanted length, the rest length and the maximum. With rest 0.6 above
  // maximum 0.4 the answer is 0.6 whether 0.1 or 0.9 is asked for; with rest 0.3 and maximum 0.8,
  // as on the next line, 0.5 passes through unchanged.
  EXPECT_FLOAT_EQ(LongLegsKeyItemWidget::LimitedLength(0.9f, 0.6f, 0.4f), 0.6f);
  EXPECT_FLOAT_EQ(LongLegsKeyItemWidget::LimitedLength(0.5f, 0.3f, 0.8f), 0.5f);
  VariantFixture v(KeyItemID::legs);
  // Changed after the item has been set up, so the test also needs the limit to be read when the
  // legs are shaped, not stored once at the start.
  static_cast<LongLegsKeyItemWidget*>(v.item)->MAX_DISTANCE = 0.2f;  // below the rest 0.34
  for (float progress : {0.0f, 0.5f, 1.0f}) {
    v.Grow(progress);
    // Compared with the rig's own rest length instead of 0.34, so the rule is tested for whatever
    // rig ships.
    EXPECT_FLOAT_EQ(v.f.lumi->proportions().leg_distance, v.f.lumi->proportions().default_leg_distance);
    EXPECT_FLOAT_EQ(v.f.lumi->proportions().shin_distance, v.f.lumi->proportions().default_shin_distance);
  }
}

TEST(KeyItemVariants, TheSunflowerShowsTwoPetalsAtStartAndAllAfterFourGoodRings) {
  VariantFixture v(KeyItemID::sunflower);
  auto* flower = static_cast<SunFlowerKeyItemWidget*>(v.item);
  EXPECT_FLOAT_EQ(flower->max_score, 20.0f) << "one point a petal";
  EXPECT_EQ(flower->petals_shown(), 2) << "the start share 0.1 of 20";
  // The score goes 2, 7, 12, 17 and would reach 22, but it stops at 20. No frame runs between the
  // calls, so petals_shown() must follow the score at once.
  for (int ring = 0; ring < 4; ++ring) flower->Increment(5.0f);
  EXPECT_EQ(flower->petals_shown(), 20) << "2 + 4 × 5 is past the top: every petal";
  EXPECT_FLOAT_EQ(flower->total_score, 20.0f);
  // The loss is taken from the capped score: 20 − 5 = 15. Had the surplus been kept, 22 − 5 would
  // leave 17 petals.
  flower->Increment(-5.0f);
  EXPECT_EQ(flower->petals_shown(), 15) << "a bad ring takes five";
  flower->TestPositiveIncrement();
  EXPECT_EQ(flower->petals_shown(), 16);
}

TEST(KeyItemVariants, TheBraidsRootSitsAtHerHairAndTheRestTrailBehindAsSheRuns) {
  VariantFixture v(KeyItemID::long_hair);
  auto* braid = static_cast<LongHairKeyItemWidget*>(v.item);
  v.Grow(1.0f);
  Transform& her = v.f.lumi->transform();
  for (int frame = 0; frame < 90; ++frame) {
    // 2.5 units a second, or about 0.042 a frame; the 90 frames carry her 3.75 units, enough for
    // the braid to stretch out behind her.
    her.SetPosition(her.Position() + glm::vec3(0.0f, 0.0f, 2.5f / 60.0f));  // running forward
    v.f.Frames(1);
    // Exact equality, checked in every frame: a root placed before she moved would lag by one
    // frame's step, about 0.042.
    EXPECT_EQ(braid->hair_bone_chain[0]->Position(), v.f.lumi->OwnHead()->hair_holder->Position());
  }
  for (std::size_t i = 1; i < braid->hair_bone_chain.size(); ++i) {
    // Strictly less, so bones bunched up on one spot fail as well as bones in the wrong order.
    EXPECT_LT(braid->hair_bone_chain[i]->Position().z, braid->hair_bone_chain[i - 1]->Position().z)
        << "bone " << i << " trails the one before it";
  }
}

TEST(KeyItemVariants, ARideSeatsHerOnItsMountAndHerSeatRisesWithItNotHerSize) {
  VariantFixture v(KeyItemID::money_roll);
  auto* roll = static_cast<MoneyRollKeyItemWidget*>(v.item);
  MountWidget* mount = v.f.lumi->active_mount();
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->mountID, MountID::money_roll);
  EXPECT_EQ(roll->display_renderer.get(), mount->renderers.front().get()) << "the roll flashes";
  ASSERT_NE(roll->sub_rider_point(), nullptr);
  // The seat hangs beside the mount instead of under it. As a child it would be multiplied by the
  // mount's scale, and she would grow with the roll.
  EXPECT_EQ(mount->rider_point->parent(), mount->transform().parent()) << "her seat left the growing mount";
  v.Grow(1.0f);
  // The seat is at 0.8 on a roll of scale 1, so it has to be carried up to 0.8 × 2.5 = 2.0. Being
  // outside the mount, it gets this height only if the item moves it.
  EXPECT_NEAR(mount->rider_point->Position().y, 0.8f * 2.5f, 1e-4f) << "the top of a roll 2.5 times as tall";
  EXPECT_EQ(mount->rider_point->local_scale(), glm::vec3(1.0f));
  EXPECT_EQ(v.f.body().transform().parent(), mount->rider_point.get());
  // LossyScale takes in all the parents, so a 2.5 picked up anywhere above her would show here
  // even while her local scale stays 1.
  EXPECT_NEAR(v.f.body().transform().LossyScale().y, 1.0f, 1e-5f) << "she keeps her size";
}

TEST(RollingWidget, TurnsByTheGroundCoveredOverItsRadius) {
  EXPECT_FLOAT_EQ(RollingWidget::TurnFor(0.4f, 0.4f), 1.0f) << "a radius of ground: one radian";
  EXPECT_FLOAT_EQ(RollingWidget::TurnFor(-0.8f, 0.4f), -2.0f) << "backwards turns back";
  // Distance over radius would divide by zero here, so a radius of 0 has to give no turn instead
  // of infinity.
  EXPECT_FLOAT_EQ(RollingWidget::TurnFor(1.0f, 0.0f), 0.0f) << "a ball of no size does not spin wildly";
  test::TestWorld w;
  GameObject& holder = w->CreateObject("holder");
  // The ball hangs under the holder and only the holder is moved, so the roll must come from the
  // ball's place in the world; its local position does not change.
  GameObject& ball = w->CreateObject("ball", &holder.transform());
  ball.AddComponent<RollingWidget>().radius = 0.5f;
  w.Frames(1);
  holder.transform().SetPosition({0.0f, 0.0f, 0.25f});
  w.Frames(1);
  EXPECT_NEAR(ToEulerDegrees(ball.transform().local_rotation()).x, glm::degrees(0.5f), 1e-3f)
      << "0.25 forward on a ball of radius 0.5 is half a radian, top forward";
  // Only x changes, so the angle must stay at the 28.65° (half a radian) reached before: neither
  // more turn nor a reset.
  holder.transform().SetPosition({0.3f, 0.0f, 0.25f});
  w.Frames(1);
  EXPECT_NEAR(ToEulerDegrees(ball.transform().local_rotation()).x, glm::degrees(0.5f), 1e-3f)
      << "sideways does not roll it";
}

// ----------------------------------------------------- missing pieces --

TEST(KeyItemVariants, MissingPiecesAreSkippedWithALineAndTheItemStillScores) {
  // One broken item: the name for the trace, a scene holding the item with no Lumi in it, and the
  // log line expected. An item in these scenes therefore has to manage without a carrier as well
  // as without its piece.
  struct Piece {
    const char* what;
    std::string scene;
    std::string line;
  };
  const Piece pieces[] = {
      {"a sunflower without petals keeps its authored top score",
       R"({"objects": [{"name": "item", "components": [{"type": "SunFlowerKeyItemWidget", "keyItemID": "sunflower",
           "max_score": 40}]}]})",
       "a flower without petals keeps its authored top score 40"},
      {"a braid without bones",
       R"({"objects": [{"name": "item", "components": [{"type": "LongHairKeyItemWidget", "keyItemID": "long_hair"}]}]})",
       "the braid has no bones"},
      {"one ear scaler of two",
       R"({"objects": [{"name": "item", "components": [{"type": "EarsKeyItemWidget", "keyItemID": "ears",
           "ears_scalers": ["item/ear"], "min_ref_point": "item/small", "max_ref_point": "item/big"}],
         "children": [{"name": "ear"}, {"name": "small"}, {"name": "big", "scale": [2, 2, 2]}]}]})",
       "1 of the two ear scalers are there"},
      {"a money roll nobody carries",
       R"({"objects": [{"name": "item", "components": [{"type": "MoneyRollKeyItemWidget", "keyItemID": "money_roll"}]}]})",
       "nobody carries this key item"},
  };
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.what);
    test::TestContent content;
    content.Scene("s", p.scene);
    test::TestWorld w(content.root());
    // Capturing starts before the scene is loaded, so the line is caught whether it is written
    // during the load or in the first frames.
    LogCapture log;
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
    w.Frames(3);
    auto* item = w->FindObject("item")->GetComponent<KeyItemWidget>();
    EXPECT_TRUE(log.Contains(p.line)) << p.line;
    item->Increment(5.0f);
    w.Frames(20);
    // The items have different top scores, so the test asks only that some progress was made and
    // that it stays within 0..1.
    EXPECT_GT(item->GetCurrentProgress(), 0.0f);
    EXPECT_LE(item->GetCurrentProgress(), 1.0f);
  }
}

TEST(KeyItemVariants, ARideOnACharacterWithoutItsMountSaysSoAndStillScores) {
  test::LumiFixture f;
  f.Dress("lumi_default");
  // The rival's figure without her rides.
  for (auto& mount : f.lumi->mounts) {
    // The slot is emptied, not erased, so the other mounts keep their places and the loop stays
    // valid. This has to happen before SetKeyItem, which is when the item looks for its mount.
    if (mount && mount->mountID == MountID::snowball) mount = Ref<MountWidget>();
  }
  LogCapture log;
  f.lumi->SetKeyItem(KeyItemID::snowflake);
  f.Frames(2);
  KeyItemWidget* item = f.lumi->active_key_item();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(log.Contains("lumi has no snowball to ride; the item grows unseen"));
  EXPECT_EQ(f.lumi->active_mount(), nullptr);
  item->Increment(5.0f);
  // 10 points from the start share and the 5 just added: a missing mount costs her none of the
  // score.
  EXPECT_FLOAT_EQ(item->total_score, 15.0f);
}

TEST(SunflowerAuthoring, PetalsAndFeathersAreGatheredInOrder) {
  test::TestContent content;
  content.Template("petal", R"({"name": "petal", "components": [{"type": "PetalWidget"}]})");
  content.Scene("s", R"({"objects": [
    {"name": "flower", "components": [{"type": "SunFlowerKeyItemWidget", "circularPositioningWidgets": ["flower/ring"],
        "right_wing_root": "flower/right", "left_wing_root": "flower/left"}],
     "children": [
       {"name": "ring", "components": [{"type": "CircularPositioningWidget", "thing_to_instantiate": "petal",
           "radius": 2, "create_count": 4, "scale": 0.5, "petal_y_seperation_amount": -0.01}]},
       {"name": "right", "children": [
         {"name": "r0", "components": [{"type": "PetalWidget"}]}, {"name": "r1", "components": [{"type": "PetalWidget"}]},
         {"name": "r2", "components": [{"type": "PetalWidget"}]}]},
       {"name": "left", "children": [
         {"name": "l0", "components": [{"type": "PetalWidget"}]}, {"name": "l1", "components": [{"type": "PetalWidget"}]}]}]}
  ]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  auto* ring = w->FindObject("flower/ring")->GetComponent<CircularPositioningWidget>();
  auto* flower = w->FindObject("flower")->GetComponent<SunFlowerKeyItemWidget>();
  // Called by hand so that the copies exist before GatherPetals() looks for them; the assert below
  // guards the indexing in the loop.
  ring->SetUp();
  ASSERT_EQ(ring->instantiated.size(), 4u);
  // Copy i at angle 90° × i on a ring of radius 2, 0.01 lower each, turned
  // −90° × i, at scale 0.5.
  const glm::vec3 places[] = {{2, 0, 0}, {0, -0.01f, 2}, {-2, -0.02f, 0}, {0, -0.03f, -2}};
  for (int i = 0; i < 4; ++i) {
    const Transform& copy = *ring->instantiated[std::size_t(i)];
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(copy.local_position()[a], places[i][a], 1e-5f) << i;
    EXPECT_NEAR(copy.local_scale().x, 0.5f, 1e-6f);
    // Adding 720 before fmod brings both angles into 0..360, so equal turns written differently
    // agree: −90 becomes 630 and then 270, −270 becomes 450 and then 90.
    EXPECT_NEAR(std::fmod(ToEulerDegrees(copy.local_rotation()).y + 720.0f, 360.0f),
                std::fmod(-90.0f * float(i) + 720.0f, 360.0f), 1e-3f);
  }
  ring->SetUp();
  w.Frames(1);
  EXPECT_EQ(ring->instantiated.size(), 4u) << "the old copies go";
  // Counted apart from the list: copies dropped from `instantiated` but left in the scene would
  // make 8 children here.
  EXPECT_EQ(ring->transform().gameObject().children().size(), 4u);

  flower->GatherPetals();
  ASSERT_EQ(flower->petals.size(), 4u);
  // Compares addresses, so petal 2 must be the very object the ring made as copy 2. The gathering
  // has to follow the last SetUp(), which replaced the earlier copies.
  EXPECT_EQ(&flower->petals[2]->transform(), ring->instantiated[2].get());

  LogCapture log;
  // The feathers replace the ring's petals instead of joining them. Three on the right and two on
  // the left give two pairs, so four names, and r2 is dropped.
  flower->GatherPetalsFeathers();
  std::vector<std::string> names;
  for (const auto& petal : flower->petals) names.push_back(petal->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"r0", "l0", "r1", "l1"})) << "right and left in turn";
  EXPECT_TRUE(log.Contains("the right wing has 3 feathers and the left 2; the 1 without a partner are left out"));

  // With nothing to copy, SetUp() has to report it in the log and return instead of failing on the
  // empty reference.
  ring->thing_to_instantiate = {};
  ring->SetUp();
  EXPECT_TRUE(log.Contains("thing_to_instantiate == null"));
}

}  // namespace
}  // namespace lumi
