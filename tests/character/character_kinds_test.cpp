// Part kinds with behaviour of their own and the character's smaller
// duties: shoes that follow the feet's bone chains, tears and the makeup
// mask, part pick-ups, the riding pose each mount asks for, and the body
// shape the player's saved record gives.
#include <gtest/gtest.h>

#include "character/lumi_fixture.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"

namespace lumi {
namespace {

using test::LumiFixture;

TEST(ShoeKind, ShoesWithBoneChainsFollowTheFeetAndGrowWithTheLegs) {
  LumiFixture f;
  f.Dress("bare_lumi");
  // A pair whose shoes each have a one-bone chain, as a shoe model with its
  // own skeleton would.
  GameObject& pair = f.w->CreateObject("chained_shoes");
  // The pair stays switched off while it is put together, so its components do not wake before
  // their bones and shoes are filled in.
  pair.SetActive(false);
  auto& widget = pair.AddComponent<ShoeWidget>();
  widget.bodyPartType = BodyPartType::shoes;
  // Right is added first, so shoes[0] is the right shoe and shoes[1] the left. The checks against
  // the two foot chains below rely on this order.
  for (const char* side : {"right", "left"}) {
    GameObject& shoe = f.w->CreateObject(side, &pair.transform());
    auto& visual = shoe.AddComponent<ShoeVisualWidget>();
    GameObject& bone = f.w->CreateObject("ankle", &shoe.transform());
    visual.bones.emplace_back(&bone.transform());
    widget.shoes.emplace_back(&visual);
  }
  pair.SetActive(true);
  EXPECT_FALSE(widget.enabled()) << "no wearer, no following";
  // Hands the pair its wearer. From here the shoes can follow her feet, and they move from the
  // pair to her root.
  widget.SetUp(f.lumi);
  ASSERT_TRUE(widget.follows_bones());
  EXPECT_EQ(widget.shoes[0]->transform().parent(), &f.lumi->transform()) << "shoes leave for the wearer's root";
  // Doubles the legs, which is where the expected shoe scale of 2.0 further down comes from.
  f.Gate(GateType::legs, GateProcess::multiply, 2);
  f.Step(0.3);
  f.Frames(2);
  Transform& right_foot = *f.body().shoes_bone_chain_Right[0];
  Transform& left_foot = *f.body().shoes_bone_chain_Left[0];
  // Compared with a small tolerance, because both positions are worked out through different
  // chains of float transforms.
  EXPECT_NEAR(glm::distance(widget.shoes[0]->bones[0]->Position(), right_foot.Position()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(widget.shoes[1]->bones[0]->Position(), left_foot.Position()), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(widget.shoes[0]->transform().local_scale().x, 2.0f) << "shoes grow with the legs";
  EXPECT_GT(widget.shoes[1]->transform().local_scale().x, 0.0f) << "never mirrored by a negative scale";
  // The shoes now hang under the wearer, so switching off the pair would not reach them. Removal
  // has to switch the shoes off itself.
  widget.RemoveBodyPart();
  EXPECT_FALSE(widget.shoes[0]->gameObject().active_self());
}

TEST(HeadKind, TearsFlowAndStopAndTheMakeupMaskLiesOnTheFace) {
  LumiFixture f;
  f.Dress("lumi_default");
  HeadWidget& head = *f.lumi->active_head_widget();
  // Stops here on a wrong count, since the loops below would pass unnoticed on an empty list.
  ASSERT_EQ(head.tears_particleSystems.size(), 2u);
  head.Cry(true);
  for (const auto& tears : head.tears_particleSystems) EXPECT_TRUE(tears->IsPlaying());
  head.Cry(false);
  for (const auto& tears : head.tears_particleSystems) EXPECT_FALSE(tears->IsPlaying());
  // The texture is shared, so the check below can ask for this very object back and not one that
  // merely looks the same.
  auto mask = std::make_shared<Texture>(4, 4, TextureFormat::rgba8);
  head.SetFaceMask(mask);
  EXPECT_EQ(head.face_material()->GetTexture("_PaintableMask"), mask);
  // Material slot 2 of the renderer must be the same object as face_material. If it were a
  // separate copy, the mask would be set on a material that is not drawn.
  EXPECT_EQ(head.face_renderer->shared_material(2), head.face_material()) << "on the face the renderer shows";
}

TEST(PartPickUps, EveryModelOfAPickUpIsWornInOrder) {
  LumiFixture f;
  // The build is cloned before its head is taken away, because the asset itself is shared and the
  // edit would reach its other users.
  auto headless = CloneAsset(*f.Build("bare_lumi"));
  headless->head_id = BodyPartID::none;
  f.lumi->SetUp(headless, f.catalogue);
  Content& library = f.w->content();
  // Returns the catalogue's own model, not a copy placed in the world. The wearer has to make her
  // own from it.
  auto model = [&](BodyPartType type, BodyPartID id) -> const BodyPartWidget* {
    return f.catalogue->GetBodyPart(library, type, id);
  };
  // The null entry stands for a model that could not be found. It must be skipped without stopping
  // the hat and outfit after it.
  f.lumi->PartsItemWidgetCollected({model(BodyPartType::head, BodyPartID::normal_head), nullptr,
                                    model(BodyPartType::hat, BodyPartID::golden_hat),
                                    model(BodyPartType::outfit, BodyPartID::santa_outfit)});
  EXPECT_EQ(f.working().head_id, BodyPartID::normal_head) << "a head model brings her own head back";
  EXPECT_TRUE(f.lumi->active_head_widget()->gameObject().active_self());
  EXPECT_EQ(f.working().hat_id, BodyPartID::golden_hat);
  EXPECT_EQ(f.working().outfit, BodyPartID::santa_outfit);
  // No skirt was in the list above; santa_skirt arrives because the outfit brings it.
  EXPECT_EQ(f.working().skirt_id, BodyPartID::santa_skirt) << "with the outfit's own skirt";
  std::vector<HeadWidget*> heads;
  f.w->FindAll(heads, true);
  EXPECT_EQ(heads.size(), 1u) << "no copy of the head model is left standing about";
}

TEST(MountStates, EachMountSeatsHerInItsOwnPose) {
  struct Case {
    MountID mount;
    CharacterMovementState state;
  };
  const Case cases[] = {{MountID::snowman, CharacterMovementState::surf},
                        {MountID::snowball, CharacterMovementState::run_on_ball},
                        {MountID::money_roll, CharacterMovementState::run_on_ball},
                        {MountID::elephant, CharacterMovementState::hug_pose_mount},
                        {MountID::wings, CharacterMovementState::flying},
                        {MountID::unicorn, CharacterMovementState::ride}};
  // One Lumi goes through the whole table, so from the second row on a mount also has to replace
  // the one before it.
  LumiFixture f;
  f.Dress("lumi_default");
  for (const Case& c : cases) {
    // Her own mount where she has one ready-made, else a bare one of that id.
    MountWidget* widget = f.lumi->GetMountWidgetReference(c.mount);
    if (!widget) {
      GameObject& made = f.w->CreateObject(std::string(EnumText(c.mount)), &f.lumi->transform());
      // Kept switched off while its id and seat are set. SetMount is what switches it on, as
      // checked below.
      made.SetActive(false);
      GameObject& seat = f.w->CreateObject("seat", &made.transform());
      widget = &made.AddComponent<MountWidget>();
      widget->mountID = c.mount;
      widget->rider_point = &seat.transform();
      // The mount has to be in her list before SetMount is called with its id.
      f.lumi->mounts.emplace_back(widget);
    }
    f.lumi->SetMount(c.mount);
    EXPECT_EQ(f.lumi->movement_state(), c.state) << EnumText(c.mount);
    // The animator is driven by the number behind the enum value, so the enum and the animator's
    // state numbers have to stay in step.
    EXPECT_EQ(f.body().my_animator->GetInteger("state"), int(c.state)) << EnumText(c.mount);
    EXPECT_TRUE(widget->gameObject().active_self());
    // Riding hangs her body under the mount's seat point, so the body moves with the mount.
    EXPECT_EQ(f.body().transform().parent(), widget->rider_point.get());
  }
  f.lumi->SetMount(MountID::none);
  EXPECT_EQ(f.lumi->movement_state(), CharacterMovementState::walk);
  // Repeated with no mount left to take off, to show that the call also works when there is
  // nothing to undo.
  f.lumi->SetMount(MountID::none);
  EXPECT_EQ(f.lumi->movement_state(), CharacterMovementState::walk) << "none always ends in walking";
}

TEST(SavedShape, ThePlayersRecordShapesTheBodyThatFollowsIt) {
  LumiFixture f;
  // Made before she is dressed, so the record is already there when her body first looks for its
  // shape.
  SaveDataManager manager(*f.w);
  manager.save_data.characterSaveData.fatness_value = 0.6f;
  f.Dress("lumi_default");
  EXPECT_FLOAT_EQ(f.body().fatness(), 0.6f);
  // Blend shape weights run from 0 to 100 while fatness runs from 0 to 1, so 0.6 becomes 60.
  EXPECT_FLOAT_EQ(f.body().skinnedMeshRenderer->GetBlendShapeWeight(14), 60.0f);
  // The editor changes the record and raises the broadcast.
  manager.save_data.characterSaveData.fatness_value = 0.1f;
  // The broadcast makes the body read the record again, so she need not be dressed anew.
  BodyStructureWidget::REFRESH_VISUAL_CALLBACK.Invoke();
  EXPECT_FLOAT_EQ(f.body().fatness(), 0.1f);
}

}  // namespace
}  // namespace lumi
