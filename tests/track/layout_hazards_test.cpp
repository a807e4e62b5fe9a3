// What the layout does with hazards, props and jumps: every choice in a
// section is set going (a section can hold two movers, or a mover and a
// gate pair), the rival's lane's copies get her lane's rules (obstacles
// harmless, creatures after her, movers moving), a jump's landing is
// placed on the track, and the rival is given the jump as a choice.
//
// The track is straight along z; sections start at 5 (the run-up) and
// stand 6 apart: "movers" at 5, "saw" at 11, "creature" at 17, "ramp" at
// 23 with its landing 8 on, at 31 and 0.5 to the right, "finish" at 29.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "character/character_structure_build_data.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/spline/spline_path.h"
#include "player/jump_item_widget.h"
#include "player/rigidbody_mover_widget.h"
#include "support/test_support.h"
#include "track/alerted_enemy_widget.h"
#include "track/enemy_widget.h"
#include "track/layout_widget.h"

namespace lumi {
namespace {

constexpr const char* kScene = R"({"objects": [{"name": "lv", "components": [{"type": "LevelInstanceManager",
    "REQUIREMENTS_characterStructureBuildData_SO": "req", "multiplayer": true}], "children": [
  {"name": "track", "components": [{"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 60]}]}]},
  {"name": "bot", "components": [{"type": "BotControllerWidget", "horizontal_offset": -3}]},
  {"name": "layout", "components": [
     {"type": "LayoutWidget", "spline_computer": "lv/track", "section_space": 6},
     {"type": "LayoutDataWidget", "distance_from_start_on_external_spline": 5}],
   "children": [
    {"name": "movers", "components": [
       {"type": "RigidbodyMoverWidget", "rigidbody_to_move": "lv/layout/movers/one", "speed": 1,
        "point_1": "lv/layout/movers/a", "point_2": "lv/layout/movers/b"},
       {"type": "ChoiceMetaDataWidget"}],
     "children": [
       {"name": "a", "position": [-1, 0, 0]}, {"name": "b", "position": [1, 0, 0]}, {"name": "one"},
       {"name": "second", "components": [
          {"type": "RigidbodyMoverWidget", "rigidbody_to_move": "lv/layout/movers/two", "speed": 1,
           "point_1": "lv/layout/movers/b", "point_2": "lv/layout/movers/a"}]},
       {"name": "two"}]},
    {"name": "saw", "components": [{"type": "ChoiceMetaDataWidget"}], "children": [
       {"name": "blade", "components": [{"type": "SphereCollider", "is_trigger": true, "radius": 0.4},
                                        {"type": "EnemyWidget", "enemyType": "sawblades"}]}]},
    {"name": "creature", "components": [{"type": "ChoiceMetaDataWidget"}], "children": [
       {"name": "it", "components": [{"type": "SphereCollider", "is_trigger": true, "radius": 0.4},
                                     {"type": "AlertedEnemyWidget"}]}]},
    {"name": "ramp", "components": [{"type": "ChoiceMetaDataWidget", "mark_as_useable_choice_by_bot": true},
                                    {"type": "LayoutDataWidget"}],
     "children": [
       {"name": "jump", "position": [0.4, 0, 0], "components": [
          {"type": "BoxCollider", "is_trigger": true, "size": [2, 2, 1]},
          {"type": "JumpItemWidget", "go_to_point": "lv/layout/ramp/landing", "layoutDataWidget": "lv/layout/ramp",
           "position_go_to_pos_on_spline": true, "go_to_pos_forward_distance_on_main_spline": 8,
           "go_to_pos_x_displacement_on_main_spline": 0.5}]},
       {"name": "landing"}]},
    {"name": "finish", "tag": "LevelCompleteScenario"}]}]}]})";

struct HazardLayout {
  HazardLayout() {
    content.Data("req", R"({"type": "CharacterStructureBuildData_SO"})");
    content.Scene("lv", kScene);
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("lv", LoadSceneMode::replace);
    if (!loaded) return;
    w->Frames(1);
  }
  GameObject* Object(const std::string& path) const { return (*w)->FindObject("lv/layout/" + path); }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
};

TEST(HazardLayout, EveryChoiceOfASectionAndOfItsCopyIsSetGoing) {
  HazardLayout l;
  ASSERT_TRUE(l.loaded);
  for (const char* lane : {"movers", "movers_bot"}) {
    SCOPED_TRACE(lane);
    ASSERT_NE(l.Object(lane), nullptr);
    EXPECT_TRUE(l.Get<RigidbodyMoverWidget>(lane)->moving());
    EXPECT_TRUE(l.Get<RigidbodyMoverWidget>(std::string(lane) + "/second")->moving()) << "the section's second choice";
  }
  const glm::vec3 before = l.Object("movers_bot/one")->transform().Position();
  l.w->Frames(12);
  EXPECT_GT(glm::distance(l.Object("movers_bot/one")->transform().Position(), before), 0.1f)
      << "her lane's mover moves";
}

TEST(HazardLayout, HerLanesCopiesFollowHerLanesRules) {
  HazardLayout l;
  ASSERT_TRUE(l.loaded);
  EXPECT_FALSE(l.Get<EnemyWidget>("saw/blade")->bot_mode);
  EXPECT_TRUE(l.Get<EnemyWidget>("saw_bot/blade")->bot_mode) << "a saw blade on her lane harms nobody";
  EXPECT_EQ(l.Get<AlertedEnemyWidget>("creature/it")->target_type, "Player");
  EXPECT_EQ(l.Get<AlertedEnemyWidget>("creature_bot/it")->target_type, "Bot") << "her lane's creature is after her";
}

TEST(HazardLayout, AJumpsLandingIsPlacedOnTheTrackAndTheRivalRunsForItsStart) {
  HazardLayout l;
  ASSERT_TRUE(l.loaded);
  const JumpItemWidget* jump = l.Get<JumpItemWidget>("ramp/jump");
  ASSERT_NE(jump, nullptr);
  // The ramp stands at 23; its landing 8 on and half a unit to the right.
  EXPECT_LT(glm::distance(l.Object("ramp/landing")->transform().Position(), glm::vec3(0.5f, 0.0f, 31.0f)), 1e-3f);
  EXPECT_NEAR(jump->go_to_pos_percentage_on_main_spline, 31.0 / 60.0, 1e-6);

  // The listing `lumi bake` stores with the level: the jump is one option,
  // its start.
  LayoutWidget* layout = (*l.w)->FindObject("lv/layout")->GetComponent<LayoutWidget>();
  layout->GenerateBotChoiceListing((*l.w)->content().GetAsset<CharacterStructureBuildData_SO>("req").get());
  const ChoiceMetaDataWidget* record = l.Get<ChoiceMetaDataWidget>("ramp");
  ASSERT_NE(record, nullptr);
  const BotChoicePair& pair = record->botChoicePair;
  EXPECT_EQ(pair.name, "jump");
  ASSERT_EQ(pair.botChoiceDatas.size(), 1u);
  const BotChoiceData& option = pair.botChoiceDatas[0];
  EXPECT_TRUE(option.is_good_choice);
  EXPECT_EQ(option.choice_point.get(), &l.Object("ramp/jump")->transform());
  EXPECT_NEAR(option.horizontal_offset, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace lumi
