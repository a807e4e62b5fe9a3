// Mounts: the parts they wear at their attachment points and how one part
// replaces another, saved looks and blank ones, their tint, the rider held
// upright, the catalogue's shared ids, and a required look's checks.
#include <gtest/gtest.h>

#include "character/lumi_fixture.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"

namespace lumi {
namespace {

using test::LumiFixture;

// The ids of the parts that show, in the order they are listed. Parts taken off stay in the
// mount's list as inactive objects, so counting the list alone would include them.
std::vector<MountPartID> Worn(const MountWidget& mount) {
  std::vector<MountPartID> ids;
  for (const auto& part : mount.ACTIVE_mountPartWidgets()) {
    if (part && part->gameObject().active_self()) ids.push_back(part->mountPartID);
  }
  return ids;
}

// A dressed Lumi already on the given mount. The mount pointer belongs to the world and is null if
// no mount became active, so check it before relying on it.
struct Seated : LumiFixture {
  explicit Seated(MountID id) {
    Dress("lumi_default");
    lumi->SetMount(id);
    mount = lumi->active_mount();
  }
  MountWidget* mount = nullptr;
};

TEST(MountParts, EachGoesOnItsPointAndReplacesTheOneOfItsType) {
  Seated f(MountID::alpaca);
  ASSERT_NE(f.mount, nullptr);
  LogCapture log;
  f.mount->SetMountPart(MountPartID::alpaca_cowboi_hat);
  EXPECT_TRUE(log.Contains("<color=pink>SetMountPart -> alpaca_cowboi_hat</color>"));
  EXPECT_TRUE(log.Contains("SetMountPart alpaca_cowboi_hat"));
  f.mount->SetMountPart(MountPartID::alpaca_scarf_necklace);
  f.mount->SetMountPart(MountPartID::alpaca_saddle_extra);
  f.mount->SetMountPart(MountPartID::alpaca_cowboi_shoes);
  EXPECT_EQ(Worn(*f.mount),
            (std::vector<MountPartID>{MountPartID::alpaca_cowboi_hat, MountPartID::alpaca_scarf_necklace,
                                      MountPartID::alpaca_saddle_extra, MountPartID::alpaca_cowboi_shoes}));
  // The hat was put on first, so it is entry 0. The plain pointer is used again after the hat is
  // replaced, which works because a replaced part is switched off, not destroyed.
  const MountPartWidget* hat = f.mount->ACTIVE_mountPartWidgets()[0].get();
  EXPECT_EQ(hat->transform().parent(), f.mount->mountPartPlacementDatas[0].placement_point.get());
  EXPECT_EQ(hat->transform().local_position(), glm::vec3(0.0f));
  // Integer division by 100 gives the type: an id of 203 would be type 2. The saddle's type has to
  // be compared as a number.
  EXPECT_EQ(hat->mountPartType, MountPartType::hat) << "the type is the id's hundreds";
  EXPECT_EQ(int(f.mount->ACTIVE_mountPartWidgets()[2]->mountPartType), 8) << "the saddle's 8 has no name";
  // Another hat replaces the hat, whatever else is worn.
  f.mount->SetMountPart(MountPartID::alpaca_irish_hat);
  // The new hat does not take over the old one's place in the list. The old entry goes inactive
  // and the new part is added at the end, so the irish hat comes last in Worn.
  EXPECT_FALSE(hat->gameObject().active_self());
  EXPECT_EQ(Worn(*f.mount),
            (std::vector<MountPartID>{MountPartID::alpaca_scarf_necklace, MountPartID::alpaca_saddle_extra,
                                      MountPartID::alpaca_cowboi_shoes, MountPartID::alpaca_irish_hat}));
  // An id the catalogue lacks attaches nothing.
  f.mount->SetMountPart(MountPartID::giraffe_scarf);
  // This id is a valid enum value without a model in the catalogue, so the lookup yields null and
  // the call ends with this line.
  EXPECT_TRUE(log.Contains("SetMountPart NULL"));
}

TEST(MountParts, APartWithoutItsPointOnTheMountIsNotWornButStillTakesTheOldOneOff) {
  Seated f(MountID::dragon);
  f.mount->SetMountPart(MountPartID::dragon_witch_hat);
  // A hat authored for a point the dragon has not.
  GameObject& model = f.w->CreateObject("odd_hat");
  // Switched off before the component is added, so the model itself is never a visible part.
  // Handing the widget over directly skips the catalogue and lets the test choose type and point
  // freely.
  model.SetActive(false);
  auto& odd = model.AddComponent<MountPartWidget>();
  odd.mountPartID = MountPartID::alpaca_irish_hat;
  odd.mountPartType = MountPartType::hat;
  odd.mountPartPlacementID = MountPartPlacementID::shoes_point_3;
  f.mount->SetMountPart(&odd);
  // Empty, not the witch hat: the old part of the same type comes off before the missing point
  // stops the new one from going on.
  EXPECT_TRUE(Worn(*f.mount).empty());
  // Shoes only replace the shoe on the same foot.
  Seated a(MountID::alpaca);
  // For shoes the type alone is not enough to replace: the placement must match too. The second
  // shoe names shoes_point_2, so the first one is left on.
  a.mount->SetMountPart(MountPartID::alpaca_cowboi_shoes);
  GameObject& other = a.w->CreateObject("other_foot");
  other.SetActive(false);
  auto& shoe = other.AddComponent<MountPartWidget>();
  shoe.mountPartID = MountPartID::alpaca_irish_shoes;
  shoe.mountPartType = MountPartType::shoes;
  shoe.mountPartPlacementID = MountPartPlacementID::shoes_point_2;
  a.mount->SetMountPart(&shoe);
  EXPECT_EQ(Worn(*a.mount), (std::vector<MountPartID>{MountPartID::alpaca_cowboi_shoes}))
      << "another foot's shoe stays";
}

TEST(MountLooks, SavedLooksBlankLooksAndTheirTint) {
  Seated f(MountID::alpaca);
  f.Frames(1);
  const int skin = Material::PropertyId("_SkinColor");
  // The expected colour comes from the mount's own table, so the test keeps working if the shipped
  // pink is changed.
  Color pink = f.mount->standardColorData_SO->GetColor(StandardColor::pink);
  LogCapture log;
  f.mount->ApplyMountData(MountData(
      MountID::alpaca, {MountPartID::alpaca_cowboi_hat, MountPartID::alpaca_shades_glasses}, StandardColor::pink));
  EXPECT_TRUE(log.Contains("ApplyMountData mountData.standardColor pink"));
  EXPECT_TRUE(log.Contains("SetSkinColor pink"));
  EXPECT_EQ(Worn(*f.mount),
            (std::vector<MountPartID>{MountPartID::alpaca_cowboi_hat, MountPartID::alpaca_shades_glasses}));
  EXPECT_EQ(f.mount->applied_mount_data().standardColor, StandardColor::pink);
  // Checks slot 0 of each renderer, since the tint has to reach the whole mount and not just its
  // first mesh.
  for (const auto& r : f.mount->renderers) EXPECT_EQ(r->shared_material(0)->GetColor(skin), pink);
  auto wool = f.w->content().GetAsset<Material>("materials/mounts/alpaca_wool");
  EXPECT_EQ(wool->GetColor(skin), Color::White()) << "the tint is this mount's own";
  // Blanking switches both parts off and sets the skin to none. That name has no colour of its
  // own, so the table answers with null_color and the material is painted with it.
  f.mount->ApplyBlankMountData();
  EXPECT_TRUE(Worn(*f.mount).empty());
  EXPECT_EQ(f.mount->ACTIVE_mountPartWidgets().size(), 2u) << "blanked parts stay listed";
  EXPECT_EQ(f.mount->my_skin_standardColor, StandardColor::none);
  EXPECT_EQ(f.mount->renderers[0]->shared_material(0)->GetColor(skin), f.mount->standardColorData_SO->null_color);
}

TEST(MountLooks, TheSavedLookOfEveryOwnedMountIsPutOnAtTheStart) {
  LumiFixture f;
  f.Dress("lumi_default");
  // The look must be in the save data before SetUpMountsVisuals, which reads it once when called.
  // Only the dragon is added, so the alpaca has nothing to put on.
  SaveDataManager manager(*f.w);
  manager.save_data.AddMountData(MountData(MountID::dragon, {MountPartID::dragon_girly_hat}, StandardColor::purple),
                                 true, false);
  f.lumi->SetUpMountsVisuals();
  // Fetches the mount without seating her: looks are applied to mounts she is not riding.
  MountWidget* dragon = f.lumi->GetMountWidgetReference(MountID::dragon);
  ASSERT_NE(dragon, nullptr);
  EXPECT_EQ(Worn(*dragon), (std::vector<MountPartID>{MountPartID::dragon_girly_hat}));
  EXPECT_EQ(dragon->my_skin_standardColor, StandardColor::purple);
  EXPECT_TRUE(Worn(*f.lumi->GetMountWidgetReference(MountID::alpaca)).empty()) << "an alpaca not owned keeps its look";
}

TEST(MountRiding, AMountHoldsItsRiderUprightWhileOnAndGatesReachIt) {
  Seated f(MountID::alpaca);
  f.mount->keep_vertical = true;
  // keep_vertical was set on a mount that was already active, so it is switched off and on again
  // to start afresh with the flag in place.
  f.mount->gameObject().SetActive(false);
  f.mount->gameObject().SetActive(true);
  // Full speed makes the body rock; without that the upright check would pass on a mount standing
  // still.
  f.mount->my_animator->SetFloat("speed_blend", 1.0f);
  f.Frames(13);
  // The angle is the rider point's world rotation away from none at all, in radians. The limit of
  // 0.001 is about 0.06 degrees.
  EXPECT_LT(glm::angle(f.mount->rider_point->Rotation()), 1e-3f) << "the rocking body does not tip her";
  // Both gates are collected by the Lumi, who hands them to the mount she rides. The gate type
  // decides which field counts: the colour for the first, the part id for the second.
  GateChangeData colour;
  colour.gateType = GateType::MOUNT_SKIN_COLOR_SELECT;
  colour.extra_info_standardColor = StandardColor::blue;
  f.lumi->GateCollected(colour);
  EXPECT_EQ(f.mount->my_skin_standardColor, StandardColor::blue);
  GateChangeData part;
  part.gateType = GateType::MOUNT_PART_SELECT;
  part.mountPartID = MountPartID::alpaca_irish_hat;
  f.lumi->GateCollected(part);
  EXPECT_EQ(Worn(*f.mount), (std::vector<MountPartID>{MountPartID::alpaca_irish_hat}));
}

TEST(MountCatalogue, ASharedIdAnswersTheFirstModelListed) {
  test::TestContent content;
  content.Template("mount_parts/turtle_monocle", R"({"name": "turtle_monocle", "components": [
      {"type": "MountPartWidget", "mountPartID": "turtle_monocles_glasses", "mountPartPlacementID": "glasses_point"}]})");
  // The id is given as the number 203 here and by name in the other model, yet both stand for the
  // same value. Asking for raptor_monocle therefore matches the turtle's model, which the database
  // lists first.
  content.Template("mount_parts/raptor_monocle", R"({"name": "raptor_monocle", "components": [
      {"type": "MountPartWidget", "mountPartID": 203, "mountPartPlacementID": "glasses_point"}]})");
  content.Data("mount_parts_database", R"({"type": "MountPartsDatabase_SO",
      "mount_parts": ["mount_parts/turtle_monocle", "mount_parts/raptor_monocle"]})");
  test::TestWorld w(content.root());
  auto database = w->content().GetAsset<MountPartsDatabase_SO>("mount_parts_database");
  MountPartWidget* found = database->GetMountPart(w->content(), MountPartID::raptor_monocle);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().name(), "turtle_monocle");
  // An id no listed model carries gives null, so callers have to check the result.
  EXPECT_EQ(database->GetMountPart(w->content(), MountPartID::horse_tie), nullptr);
}

TEST(MountCatalogue, ARequiredLookCountsAnyOfItsPartsAndItsColour) {
  // Only two part fields are filled and the rest stay none. A part is right if it equals one of
  // the fields, so the hat and the shoes each pass alone, and none passes by matching an empty
  // field.
  MountStructureBuildData_SO look;
  look.mount = MountID::alpaca;
  look.hat = MountPartID::alpaca_cowboi_hat;
  look.shoes = MountPartID::alpaca_irish_shoes;
  look.skin_standardColor_id = StandardColor::pink;
  EXPECT_TRUE(look.IsCorrect(MountPartID::alpaca_cowboi_hat));
  EXPECT_TRUE(look.IsCorrect(MountPartID::alpaca_irish_shoes));
  EXPECT_FALSE(look.IsCorrect(MountPartID::alpaca_irish_hat));
  EXPECT_TRUE(look.IsCorrect(MountPartID::none)) << "an empty part field makes none right";
  // The colour overload compares with the skin colour alone and takes no notice of the parts.
  EXPECT_TRUE(look.IsCorrect(StandardColor::pink));
  EXPECT_FALSE(look.IsCorrect(StandardColor::blue));
}

}  // namespace
}  // namespace lumi
