// Colours: the named colour table with the player's own skin colour, store
// colour items, and the modifier that paints and re-materials a model.
#include <gtest/gtest.h>

#include "character/color_manager.h"
#include "character/color_modifier_widget.h"
#include "character/standard_color_data.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/primitive_renderer.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Channels run from 0 to 1. Pink is the colour the tests paint with. Magenta matches no table row,
// so when it comes back the answer can only be the fallback.
const Color kPink(1, 0.6f, 0.8f);
const Color kMagenta(1, 0, 1);

TEST(StandardColorTable, CustomIsThePlayersColourTheFirstRowCountsAndTheRestIsTheNullColour) {
  StandardColorData_SO table;
  table.null_color = kMagenta;
  table.CUSTOM_COLOR = Color(0.9f, 0.7f, 0.6f);
  // Two rows are there to catch a wrong lookup. The second pink is white, so a search that let the
  // last row win would answer white. The custom row is black, so black would show up if GetColor
  // searched the rows before handing out CUSTOM_COLOR.
  table.colors = {{StandardColor::pink, kPink},
                  {StandardColor::custom, Color::Black()},
                  {StandardColor::pink, Color::White()},
                  {StandardColor::skin_color_3, Color(0.55f, 0.35f, 0.23f)}};
  struct Case {
    const char* name;
    StandardColor asked;
    Color answer;
  };
  const Case cases[] = {
      {"a named colour", StandardColor::pink, kPink},
      {"of two rows the first wins", StandardColor::pink, kPink},
      {"custom is the custom colour, whatever its row says", StandardColor::custom, Color(0.9f, 0.7f, 0.6f)},
      {"a colour without a row", StandardColor::green, kMagenta},
      {"none without a row", StandardColor::none, kMagenta},
  };
  // EXPECT keeps the loop going after a mismatch, and the streamed name tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(table.GetColor(c.asked), c.answer) << c.name;

  // Given a name, SetCustomColor looks the colour up in the rows and stores the result:
  // skin_color_3 resolves to (0.55, 0.35, 0.23), which replaces the (0.9, 0.7, 0.6) set above.
  table.SetCustomColor(StandardColor::skin_color_3);
  EXPECT_EQ(table.GetColor(StandardColor::custom), Color(0.55f, 0.35f, 0.23f))
      << "a level sets it from the player's saved skin colour";
  // Custom resolves to the colour stored at that moment, so this assigns it to itself. Reading the
  // custom row instead would turn the player black.
  table.SetCustomColor(StandardColor::custom);
  EXPECT_EQ(table.GetColor(StandardColor::custom), Color(0.55f, 0.35f, 0.23f)) << "custom from custom keeps it";
  // The overload taking a Color stores it as it is, with no row involved.
  table.SetCustomColor(Color::White());
  EXPECT_EQ(table.GetColor(StandardColor::custom), Color::White());
}

// A pet with a two-slot body and a one-slot collar, a colour manager and
// two store colours.
class ColorModifier : public ::testing::Test {
 protected:
  // The steps depend on each other: the content is written first, the world is opened on its root,
  // the scene is loaded, and only then can the objects be found. The scene check is an EXPECT
  // because ASSERT macros return from the function, which a constructor does not allow.
  ColorModifier() {
    // Each slot starts with its own colour, grey, black or red, so a test can tell from the colour
    // alone which material it holds.
    content.Data("materials/fur", R"({"type": "Material", "colors": {"_Color": "#808080"}})");
    content.Data("materials/eyes", R"({"type": "Material", "colors": {"_Color": "#000000"}})");
    content.Data("materials/collar", R"({"type": "Material", "colors": {"_Color": "#FF0000"}})");
    // Both entries claim gold_makeup, one gold and one white. The set lists the gold one first,
    // and that order decides what the item answers.
    content.Data("colors/gold", R"({"type": "CustomColorMetaData_S0", "itemID": "gold_makeup", "color": "#FFD700"})");
    content.Data("colors/gold_again",
                 R"({"type": "CustomColorMetaData_S0", "itemID": "gold_makeup", "color": "#FFFFFF"})");
    content.Data("colors/set",
                 R"({"type": "CustomColorsDataSet_SO", "custom_colors": ["colors/gold", "colors/gold_again"]})");
    // The order of the renderers array fixes the order of flat material lists: body takes indices
    // 0 and 1, collar takes index 2.
    content.Scene("pet", R"({"objects": [
        {"name": "colors", "components": [{"type": "ColorManager", "customColorsDataSet_SO": "colors/set"}]},
        {"name": "pet", "components": [{"type": "RenderersColorModifierWidget", "renderers": ["pet/body", "pet/collar"]}],
         "children": [
           {"name": "body", "components": [{"type": "PrimitiveRenderer", "materials": ["materials/fur", "materials/eyes"]}]},
           {"name": "collar", "components": [{"type": "PrimitiveRenderer", "materials": ["materials/collar"]}]}]}]})");
    world = std::make_unique<test::TestWorld>(content.root());
    EXPECT_TRUE((*world)->LoadSceneNow("pet", LoadSceneMode::replace));
    modifier = (*world)->FindObject("pet")->GetComponent<RenderersColorModifierWidget>();
    body = (*world)->FindObject("pet/body")->GetComponent<PrimitiveRenderer>();
    collar = (*world)->FindObject("pet/collar")->GetComponent<PrimitiveRenderer>();
  }

  // Declared before the world, so it is destroyed after it and outlives the world opened on its
  // root.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> world;
  // These three point at components the world owns. They are good only while their objects live; a
  // test that destroys the body must not use body afterwards.
  RenderersColorModifierWidget* modifier = nullptr;
  PrimitiveRenderer* body = nullptr;
  PrimitiveRenderer* collar = nullptr;
};

TEST_F(ColorModifier, AStoreColourPaintsEveryMaterialAndAnUnknownOnePaintsBlack) {
  ASSERT_EQ(ColorManager::instance, (*world)->FindObject("colors")->GetComponent<ColorManager>());
  // #FFD700 is 255, 215, 0, which divided by 255 gives (1, 215/255, 0).
  Color gold(1, 215.0f / 255.0f, 0);
  EXPECT_EQ(ColorManager::instance->GetColor(ItemID::gold_makeup), gold) << "the first entry of the item";

  // With false the paint goes to copies belonging to the renderers, which is why the asset still
  // reads #808080, or 128/255 per channel, further down.
  modifier->ApplyColor(ItemID::gold_makeup, false);
  EXPECT_EQ(modifier->applied_color, gold);
  EXPECT_EQ(body->shared_material(0)->color(), gold);
  EXPECT_EQ(body->shared_material(1)->color(), gold) << "every slot";
  EXPECT_EQ(collar->shared_material(0)->color(), gold);
  EXPECT_TRUE(body->owns_material(0)) << "painted on the pet's own copies";
  EXPECT_EQ((*world)->content().GetAsset<Material>("materials/fur")->color(),
            Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f))
      << "the shared material is left alone";

  // A missing entry still paints: black replaces the gold. Compare a missing manager, which leaves
  // the colours as they were.
  modifier->ApplyColor(ItemID::purple_makeup, false);
  EXPECT_EQ(modifier->applied_color, Color::Black()) << "an item without a colour entry";
  EXPECT_EQ(collar->shared_material(0)->color(), Color::Black());
}

TEST_F(ColorModifier, PaintingSharedMaterialsReachesEveryUser) {
  // With true the write lands on the asset itself. No renderer gets a copy, and anything else
  // using that material changes too.
  modifier->ApplyColor(kPink, true);
  EXPECT_FALSE(body->owns_material(0));
  EXPECT_EQ((*world)->content().GetAsset<Material>("materials/collar")->color(), kPink);
  modifier->DisableShadows();
  EXPECT_FALSE(body->cast_shadows);
  EXPECT_FALSE(collar->cast_shadows);
}

TEST_F(ColorModifier, WithoutAColourManagerNothingIsPaintedAndThatIsLoggedOnce) {
  (*world)->Destroy((*world)->FindObject("colors"));
  world->Frames(1);
  ASSERT_EQ(ColorManager::instance, nullptr) << "a destroyed manager is no longer the scene's";
  // Forgets which once-only lines were already logged, so an earlier test cannot have used up the
  // one expected here.
  Log::ResetOnce();
  LogCapture log;
  modifier->ApplyColor(ItemID::gold_makeup, false);
  modifier->ApplyColor(ItemID::gold_makeup, false);
  EXPECT_EQ(log.Count("No ColorManager in the scene: colour gold_makeup is not applied"), 1);
  // Still the red the fixture gave the collar: the call stops before touching any material.
  EXPECT_EQ(collar->shared_material(0)->color(), Color(1, 0, 0));
}

TEST_F(ColorModifier, AFreshSetOfMaterialsGoesBackToEachRendererInSlotOrder) {
  // Two body slots and one collar slot make three copies: fur, eyes, collar.
  std::vector<std::shared_ptr<Material>> fresh = modifier->GenerateNewSetOfMaterials();
  ASSERT_EQ(fresh.size(), 3u);
  EXPECT_NE(fresh[0].get(), body->shared_material(0)) << "copies, not the materials themselves";
  EXPECT_EQ(fresh[1]->color(), Color::Black()) << "renderer by renderer, in material order";
  EXPECT_EQ(fresh[2]->color(), Color(1, 0, 0));

  LogCapture log;
  modifier->ApplyMaterials(fresh);
  // The first number is the length of the list and the second the renderers listed. When the body
  // is gone and one material is handed over, the same line reads 1, 2, 0.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"materials_list.count : 3 , 2 , 2", "ApplyMaterials"}));
  EXPECT_EQ(body->shared_material(0), fresh[0].get());
  EXPECT_EQ(body->shared_material(1), fresh[1].get());
  EXPECT_EQ(collar->shared_material(0), fresh[2].get());
  EXPECT_TRUE(body->owns_material(1) && collar->owns_material(0)) << "as their own materials";
  // The collar already owns this material, so asking for a writable one returns it without another
  // copy, and the pink shows through fresh[2].
  collar->material()->SetColor(kPink);
  EXPECT_EQ(fresh[2]->color(), kPink) << "a later write goes to that copy, not a copy of it";
}

TEST_F(ColorModifier, AShortListOrAMissingRendererIsSkippedAndLoggedNeverReadPast) {
  std::vector<std::shared_ptr<Material>> fresh = modifier->GenerateNewSetOfMaterials();
  // Two materials fill the body's slots exactly and leave nothing for the collar.
  fresh.resize(2);
  Material* collar_before = collar->shared_material(0);
  Log::ResetOnce();
  LogCapture log;
  modifier->ApplyMaterials(fresh);
  EXPECT_EQ(body->shared_material(1), fresh[1].get());
  ASSERT_NE(collar->shared_material(0), nullptr) << "the slot the list does not reach keeps a material";
  EXPECT_EQ(collar->shared_material(0)->color(), collar_before->color());
  EXPECT_TRUE(log.Contains("2 materials are not enough for every slot"));

  (*world)->Destroy((*world)->FindObject("pet/body"));
  log.Clear();
  // No frame has run since the body was destroyed, yet it already counts as missing: the list
  // holds just the collar's material, and applying it must skip the body without using up an
  // entry.
  std::vector<std::shared_ptr<Material>> collar_only = modifier->GenerateNewSetOfMaterials();
  EXPECT_EQ(collar_only.size(), 1u);
  modifier->ApplyMaterials(collar_only);
  EXPECT_EQ(log.Count("RenderersColorModifierWidget on \"pet\": renderer 0 is missing and is skipped"), 1)
      << "once, though both calls met it";
  EXPECT_TRUE(log.Contains("materials_list.count : 1 , 2 , 0"));
  EXPECT_EQ(collar->shared_material(0), collar_only[0].get()) << "the missing renderer takes no materials";
  modifier->ApplyColor(kPink, false);
  EXPECT_EQ(collar->shared_material(0)->color(), kPink) << "the renderers that are there are still painted";
}

TEST_F(ColorModifier, OneMaterialForEverySlotOrAListForEveryRenderer) {
  auto glow = std::make_shared<Material>();
  glow->SetColor(kPink);
  modifier->ApplyMaterial(glow);
  EXPECT_EQ(body->shared_material(0), glow.get());
  EXPECT_EQ(body->shared_material(1), glow.get());
  EXPECT_EQ(collar->shared_material(0), glow.get());
  EXPECT_FALSE(body->owns_material(0));
  // Asking for a writable material while the slot holds a shared one makes the copy, so the white
  // stays on the body.
  body->material(0)->SetColor(Color::White());
  EXPECT_EQ(glow->color(), kPink) << "a renderer's own write copies the handed material first";

  auto plain = std::make_shared<Material>();
  // Unlike ApplyMaterials, which deals one list out across the renderers, this gives the whole
  // list to each. The collar grows from one slot to two, and the body's white copy is replaced by
  // glow.
  modifier->ApplyMaterialList({glow, plain}, false);
  EXPECT_EQ(collar->material_count(), 2);
  EXPECT_EQ(collar->shared_material(1), plain.get());
  EXPECT_EQ(body->shared_material(0), glow.get());
}

}  // namespace
}  // namespace lumi
