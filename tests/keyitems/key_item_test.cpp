// The key item's growth: its score rules (rings, gates, clamping), the
// display that catches up within a quarter second, the flash, the ring kinds
// the level's manager prepares, and the character's key-item slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "character/lumi_fixture.h"
#include "keyitems/key_item_manager.h"
#include "keyitems/key_item_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/primitive_renderer.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// A level's manager with two ring kinds and a key item that grows from a
// small pose (scale 1 at z 1) to a big one (scale 3 at z 2).
constexpr const char* kManager = R"(
  {"name": "manager", "components": [{"type": "KeyItemManager", "reference_material": "ring",
    "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": true, "color": "#FFD000"},
             {"keyItemCollectableID": "type_one", "IS_GOOD": false, "color": "#6000FF"}]}]},)";
// KeyItemWorld replaces the two markers before the scene is written. The manager's text ends with
// its own comma, so leaving it out still gives valid JSON, while the extra fields follow the last
// widget field and have to start with a comma.
constexpr const char* kKeyItemScene = R"({"objects": [%MANAGER%
  {"name": "item", "components": [{"type": "KeyItemWidget", "keyItemID": "dragon_egg", "visual_holder": "item/visual",
      "min_ref_point": "item/small", "max_ref_point": "item/big", "display_renderer": "item/visual"%EXTRA%}],
   "children": [
     {"name": "small", "position": [0, 0, 1], "scale": [1, 1, 1]},
     {"name": "big", "position": [0, 0, 2], "scale": [3, 3, 3]},
     {"name": "visual", "components": [{"type": "PrimitiveRenderer", "primitive": "sphere", "materials": ["shell"]}]}]}
]})";

// Writes a small content folder, loads its scene and steps one frame, so that a test starts with
// the item already set up. When the load fails, `item` and `manager` stay null, which is why the
// tests assert `loaded` before they touch either.
struct KeyItemWorld {
  explicit KeyItemWorld(const std::string& extra_fields = "", bool with_manager = true) {
    std::string scene = kKeyItemScene;
    // 7 and 9 are the lengths of the markers, percent signs included. A marker that is not in the
    // text makes replace throw, so a renamed one can't go unnoticed.
    scene.replace(scene.find("%EXTRA%"), 7, extra_fields);
    scene.replace(scene.find("%MANAGER%"), 9, with_manager ? kManager : "");
    content.Data("ring", R"({"type": "Material", "shading": "lit", "colors": {"_Color": "#FFFFFF"}})");
    content.Data("shell", R"({"type": "Material", "shading": "lit", "colors": {"_Color": "#B4E8B0"}})");
    content.Scene("s", scene);
    // The world is opened on the content folder after the materials and the scene have been
    // written to it.
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    if (!loaded) return;
    item = (*w)->FindObject("item")->GetComponent<KeyItemWidget>();
    manager = (*w)->FindObject("manager") ? (*w)->FindObject("manager")->GetComponent<KeyItemManager>() : nullptr;
    w->Frames(1);  // its first frame: set up at the start share
  }
  Transform& visual() const { return (*w)->FindObject("item/visual")->transform(); }
  // -1 stands for no material copy yet; it lies outside the overlay's range of 0 to 1, so it can't
  // pass for a faded-out flash.
  float OverlayAlpha() const {
    return item->material_instance ? item->material_instance->GetFloat("_OverlayAlpha") : -1;
  }

  // Declared before the world, so it is destroyed after it and the content outlives the world that
  // reads it.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
  KeyItemWidget* item = nullptr;
  KeyItemManager* manager = nullptr;
};

TEST(KeyItem, StartsAtItsStartShareOfTheTopScoreAndShowsThatSize) {
  KeyItemWorld k;
  ASSERT_TRUE(k.loaded);
  EXPECT_FLOAT_EQ(k.item->total_score, 10.0f) << "0.1 of 100";
  EXPECT_FLOAT_EQ(k.item->displayed_score, 10.0f);
  EXPECT_FLOAT_EQ(k.item->GetCurrentProgress(), 0.1f);
  // The size and the place follow the displayed share between the two poses: the scale is 1 + 0.1
  // × (3 − 1) = 1.2 and z is 1 + 0.1 × (2 − 1) = 1.1.
  EXPECT_NEAR(k.visual().local_scale().x, 1.2f, 1e-5f) << "a tenth of the way from the small pose to the big one";
  EXPECT_NEAR(k.visual().local_position().z, 1.1f, 1e-5f);
}

TEST(KeyItem, ScoreRulesOfRingsAndGatesKeepTheScoreWithinZeroAndTheTop) {
  struct Case {
    const char* rule;
    float before;
    GateProcess process;
    float amount;
    float after;
    bool flashes;
  };
  // The results are clamped to 0 and 100: 3 − 5 would be −2 and 90 + 30 would be 120. The rows
  // that leave the score alone also expect no flash, so a flash always stands for an operation
  // that was carried out.
  const Case cases[] = {
      {"a good ring adds 5", 10, GateProcess::add, 5, 15, true},
      {"a bad ring at 3 points leaves 0, never below", 3, GateProcess::subtract, 5, 0, true},
      {"an add gate past the top stops at the top", 90, GateProcess::add, 30, 100, true},
      {"a multiply gate of x2 at 60 gives 100, not 120", 60, GateProcess::multiply, 2, 100, true},
      {"a multiply gate of x1.5 at 20 gives 30", 20, GateProcess::multiply, 1.5f, 30, true},
      {"a divide gate of 2 at 50 gives 25", 50, GateProcess::divide, 2, 25, true},
      {"a divide gate of 0 changes nothing and does not flash", 50, GateProcess::divide, 0, 50, false},
      {"a set gate changes nothing", 50, GateProcess::set, 80, 50, false},
      {"a gate of no process changes nothing", 50, GateProcess::none, 80, 50, false},
  };
  for (const Case& c : cases) {
    KeyItemWorld k;
    ASSERT_TRUE(k.loaded) << c.rule;
    // Progress is a share of the top score of 100, so 90 points are set as 0.9. This moves both
    // scores without animation, and each case begins with the display at rest.
    k.item->SetCurrentProgress(c.before / 100.0f);
    k.item->ApplyScoreManipulation(c.process, c.amount);
    EXPECT_FLOAT_EQ(k.item->total_score, c.after) << c.rule;
    EXPECT_EQ(k.item->flash_routine_running(), c.flashes) << c.rule;
    // 16 frames are about 0.27 s, just past the 0.25 s that the display takes to catch up.
    k.w->Frames(16);
    EXPECT_FLOAT_EQ(k.item->displayed_score, c.after) << c.rule << ": the display has caught up within 0.25 s";
  }
}

TEST(KeyItem, OnlyIncrementsAskTheFlashSettingMultiplyAndDivideAlwaysFlash) {
  KeyItemWorld k(", \"flash_increment\": false");
  ASSERT_TRUE(k.loaded);
  k.item->Increment(5);
  EXPECT_FALSE(k.item->flash_routine_running()) << "a plain ring increment with flash_increment off";
  k.item->ApplyScoreManipulation(GateProcess::multiply, 2);
  EXPECT_TRUE(k.item->flash_routine_running()) << "multiply";
  // 13 frames are about 0.22 s, just past the 0.2 s of a whole flash. The flash has to be over
  // here, or the divide check below would only see the one that multiply started.
  k.w->Frames(13);
  EXPECT_FALSE(k.item->flash_routine_running()) << "0.1 s in and 0.1 s out";
  k.item->ApplyScoreManipulation(GateProcess::divide, 2);
  EXPECT_TRUE(k.item->flash_routine_running()) << "divide";
}

TEST(KeyItem, TheFlashBlendsTheOverlayInAndOutWithTheGoodOrBadColour) {
  KeyItemWorld k;
  ASSERT_TRUE(k.loaded);
  EXPECT_EQ(k.OverlayAlpha(), 0.0f) << "set up without overlay";
  k.item->Increment(-5);
  k.w->Frames(3);  // 0.05 s: half way in
  EXPECT_NEAR(k.OverlayAlpha(), 0.5f, 1e-4f);
  k.w->Frames(3);  // 0.1 s: fully in, now fading out
  // The score went down, so the flash takes the bad colour.
  EXPECT_EQ(k.item->material_instance->GetColor("_OverlayColor"), k.item->bad_overlay_color);
  k.w->Frames(6);
  EXPECT_NEAR(k.OverlayAlpha(), 0.0f, 1e-4f);
  EXPECT_FALSE(k.item->flash_routine_running());
  const auto shell = k.w->world->content().GetAsset<Material>("shell");
  EXPECT_NE(shell.get(), k.item->material_instance.get()) << "it flashes its own copy, never the shared shell";
  // The shared asset never gained the overlay value, so the flash wrote to the item's own copy
  // only; otherwise every object with this material would flash along with it.
  EXPECT_FALSE(shell->HasFloat("_OverlayAlpha"));
}

TEST(KeyItem, TwoIncrementsWithinAQuarterSecondNeverMakeTheVisualJump) {
  KeyItemWorld k;
  ASSERT_TRUE(k.loaded);
  k.item->Increment(50);  // 10 → 60
  k.w->Frames(6);         // 0.1 s of 0.25: the display is at 10 + 50 × 0.4 = 30
  EXPECT_NEAR(k.item->displayed_score, 30.0f, 1e-3f);
  k.item->Increment(-40);  // 60 → 20, restarting from the shown 30
  EXPECT_NEAR(k.item->displayed_score, 30.0f, 1e-3f) << "the new routine starts from the score shown";
  k.w->Frames(6);
  EXPECT_NEAR(k.item->displayed_score, 30.0f - 10.0f * 0.4f, 1e-3f) << "linear from 30 towards 20";
  // With the 6 frames before, this makes 16 since the second increment, so the restarted routine
  // has had its full 0.25 s.
  k.w->Frames(10);
  EXPECT_FLOAT_EQ(k.item->displayed_score, 20.0f);
  EXPECT_FALSE(k.item->display_routine_running()) << "the routine forgets itself";
  // 20 of 100 points give a scale of 1 + 0.2 × 2 = 1.4.
  EXPECT_NEAR(k.visual().local_scale().x, 1.4f, 1e-5f);
}

TEST(KeyItem, SetCurrentProgressMovesBothScoresAtOnceAndDisableFreezesIt) {
  KeyItemWorld k;
  ASSERT_TRUE(k.loaded);
  k.item->Increment(40);
  // The increment has just started a routine that moves the display; setting the progress has to
  // stop it as well, or it would go on moving the display away from the value set here.
  k.item->SetCurrentProgress(0.5f);
  EXPECT_FLOAT_EQ(k.item->total_score, 50.0f);
  EXPECT_FLOAT_EQ(k.item->displayed_score, 50.0f);
  EXPECT_NEAR(k.visual().local_scale().x, 2.0f, 1e-5f) << "without animation";
  EXPECT_FALSE(k.item->display_routine_running());
  // Raises the total to 60, but Disable comes before any frame is stepped. The display therefore
  // stays at 50 through the next 20 frames, longer than the 0.25 s in which it would have caught
  // up.
  k.item->Increment(10);
  k.item->Disable();
  EXPECT_FALSE(k.item->enabled());
  EXPECT_FALSE(k.item->display_routine_running());
  EXPECT_FALSE(k.item->flash_routine_running());
  k.w->Frames(20);
  EXPECT_FLOAT_EQ(k.item->displayed_score, 50.0f) << "frozen where the finish found it";
}

TEST(KeyItemManager, PreparesEveryRingKindInItsColourAndAnswersOnlyKindsItHas) {
  KeyItemWorld k;
  ASSERT_TRUE(k.loaded);
  ASSERT_EQ(KeyItemManager::instance, k.manager);
  const KeyItemCollectableData* good = k.manager->GetMyData(KeyItemCollectableID::type_zero);
  const KeyItemCollectableData* bad = k.manager->GetMyData(KeyItemCollectableID::type_one);
  ASSERT_NE(good, nullptr);
  ASSERT_NE(bad, nullptr);
  // Both kinds are prepared from the one reference material "ring", which is white. Each needs a
  // copy of its own, since colouring a shared one would give both kinds the colour that was set
  // last.
  ASSERT_TRUE(good->prepared_material && bad->prepared_material);
  EXPECT_EQ(good->prepared_material->color().ToHex(), "#FFD000FF");
  EXPECT_EQ(bad->prepared_material->color().ToHex(), "#6000FFFF");
  EXPECT_NE(good->prepared_material, bad->prepared_material) << "one copy per kind";
  EXPECT_EQ(k.w->world->content().GetAsset<Material>("ring")->color(), Color::White()) << "the shared asset stays";
  EXPECT_EQ(k.manager->GetMyData(KeyItemCollectableID::type_three), nullptr);
  EXPECT_EQ(k.item->material_instance->GetColor("_MainTextureTintColor").ToHex(), "#FFD000FF")
      << "the item wears the first ring kind's colour";
}

TEST(KeyItemManager, AnItemInALevelWithoutTheFirstRingKindKeepsItsColourAndSaysSo) {
  // Has to exist before the world is built, because the message is logged while the constructor
  // loads the scene and steps its first frame.
  LogCapture log;
  KeyItemWorld k("", /*with_manager=*/false);
  ASSERT_TRUE(k.loaded);
  EXPECT_FALSE(k.item->material_instance->HasColor("_MainTextureTintColor"));
  EXPECT_TRUE(log.Contains("KeyItemWidget dragon_egg: the level has no key item manager with a type_zero ring kind"));
  k.item->Increment(5);
  EXPECT_FLOAT_EQ(k.item->total_score, 15.0f) << "the score works all the same";
}

TEST(KeyItemManager, RefusesARingKindListedTwice) {
  test::TestContent content;
  content.Scene("s", R"({"objects": [{"name": "m", "components": [{"type": "KeyItemManager",
    "Data": [{"keyItemCollectableID": "type_two"}, {"keyItemCollectableID": "type_two", "IS_GOOD": true}]}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  // A repeated kind fails the whole load, with one error, and neither entry quietly wins over the
  // other: here the two disagree on IS_GOOD, so a lookup by id would have no single right answer.
  EXPECT_FALSE(w->LoadSceneNow("s", LoadSceneMode::replace, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("type_two is listed twice"), std::string::npos) << errors[0].message;
}

TEST(KeyItemSlot, TheShippedLumiIsHandedHerEggAndKeyItemGatesReachIt) {
  test::LumiFixture f;
  ASSERT_NE(f.lumi, nullptr);
  f.Dress("lumi_default");
  EXPECT_EQ(f.lumi->active_key_item(), nullptr) << "a plain level hands out no key item";
  KeyItemWidget* egg = f.lumi->GetKeyItemReference(KeyItemID::dragon_egg);
  ASSERT_NE(egg, nullptr);
  // The egg is already part of the character but switched off; only SetKeyItem makes it the active
  // item.
  EXPECT_FALSE(egg->gameObject().active_self());

  f.lumi->SetKeyItem(KeyItemID::dragon_egg);
  EXPECT_EQ(f.lumi->active_key_item(), egg);
  EXPECT_EQ(egg->my_characterStructureWidget(), f.lumi);
  EXPECT_EQ(f.working().key_item_id, KeyItemID::dragon_egg);
  // The item takes its start score in its first frame, 0.1 of 100, so the gate below multiplies 10
  // and not 0.
  f.Frames(1);
  EXPECT_FLOAT_EQ(egg->total_score, 10.0f);

  f.Gate(GateType::key_item, GateProcess::multiply, 3);
  EXPECT_FLOAT_EQ(egg->total_score, 30.0f) << "a key-item gate changes her item's score";

  f.lumi->SetKeyItem(KeyItemID::none);
  EXPECT_EQ(f.lumi->active_key_item(), nullptr) << "put away";
  // Putting the item away clears the active item but not the id in the working data, so that id
  // alone doesn't tell whether she carries the item now.
  EXPECT_EQ(f.working().key_item_id, KeyItemID::dragon_egg) << "the recorded id stays";
  f.Gate(GateType::key_item, GateProcess::add, 10);
  // Were the item still reached, the add gate would have made this 40.
  EXPECT_FLOAT_EQ(egg->total_score, 30.0f) << "an item she does not carry does not grow";
}

TEST(KeyItemSlot, AnIdTheCharacterHasNoItemForHandsOutNothing) {
  test::LumiFixture f;
  ASSERT_NE(f.lumi, nullptr);
  f.Dress("lumi_default");
  LogCapture log;
  f.lumi->SetKeyItem(KeyItemID::cat);
  EXPECT_EQ(f.lumi->active_key_item(), nullptr);
  // Unlike an item put away, one that was never found is not recorded, so the id stays at none.
  EXPECT_EQ(f.working().key_item_id, KeyItemID::none);
  EXPECT_TRUE(log.Contains("SetKeyItem cat: lumi has no such key item among its key_items"));
  f.Gate(GateType::key_item, GateProcess::add, 10);  // nothing to change, nothing to crash
}

}  // namespace
}  // namespace lumi
