// How the shipped key-item, pet and egg levels end: the podium's verdict on
// her key item's growth or her pet, how she stands on a turtle, the egg
// that hatches from half its growth (a pet that is then hers and waits for
// the home, or the money roll's bonus), the hold that a rewards-screen
// scene ends, and the rival who stops at the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "character/mount_widget.h"
#include "keyitems/key_item_widget.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/finish_run.h"
#include "levelend/hatch_egg_level_complete_scenario.h"
#include "levelend/level_complete_manager.h"
#include "levelend/podium_level_complete_scenario.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "player/lumi_character_controller_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// The save's counter that opens each shipped level used here.
constexpr int kBunnyMeadow = 5;     // big ears, judged on the podium
constexpr int kStiltParade = 6;     // long legs beside a rival
constexpr int kTurtleBeach = 8;     // a turtle egg
constexpr int kTurtleParade = 10;   // a pet level on her turtle
constexpr int kMoneyMile = 12;      // the money roll
constexpr int kSnowballSlope = 15;  // the snowball that holds a snowman

template <class T>
T* Scenario() {
  return dynamic_cast<T*>(LevelCompleteTrigger::instance ? LevelCompleteTrigger::instance->levelCompleteScenario.get()
                                                         : nullptr);
}

bool Shows(const Ref<Label>& label, const std::string& text) {
  return label && label->gameObject().active_in_hierarchy() && label->text == text;
}

int Count(const std::vector<MountID>& ids, MountID id) { return int(std::count(ids.begin(), ids.end(), id)); }

// She stops running and stands at the finish, then it starts (from where
// she ran, the walk onto the podium would cross the track's rings).
void ArriveAtFinish(FinishRun& f) {
  LumiCharacterControllerWidget& runner = *LumiCharacterControllerWidget::instance;
  runner.StopActiveMovementRoutine();
  runner.SetPositionManually(LevelCompleteTrigger::instance->transform().Position(), f.Lumi()->transform().Rotation());
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
}

// Degrees folded into -180..180.
float Folded(float degrees) { return std::remainder(degrees, 360.0f); }

// ------------------------------------------------------------- podium --

TEST(KeyItemPodium, ItsVerdictsOnHerItemAndHerPet) {
  struct Case {
    const char* what;
    int level;
    float progress;  // the key item's growth when she arrives (-1: none carried)
    bool won;
    float handed_on;  // to the rewards screen; -1 when the failure screen opens
    const char* shown;
  };
  const Case cases[] = {
      {"exactly half grown wins", kBunnyMeadow, 0.5f, true, 0.5f, "50%"},
      {"49.9 % fails", kBunnyMeadow, 0.499f, false, -1.0f, "49%"},
      {"grown fully", kBunnyMeadow, 1.0f, true, 1.0f, "100%"},
      {"a pet level always wins at 100", kTurtleParade, -1.0f, true, 1.0f, "100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishRun f(c.level);
    auto* podium = Scenario<PodiumLevelCompleteScenario>();
    ASSERT_NE(podium, nullptr);
    if (c.progress >= 0) {
      KeyItemWidget* item = f.Lumi()->active_key_item();
      ASSERT_NE(item, nullptr);
      item->SetCurrentProgress(c.progress);
    }
    ArriveAtFinish(f);
    ASSERT_TRUE(f.RunUntilHandedOver());
    EXPECT_EQ(podium->verdict_won(), c.won);
    EXPECT_EQ(BuildRequirementsUI::instance->percentage_mtch_text->text, c.shown);
    if (c.won) {
      EXPECT_NEAR(f.Received(), c.handed_on, 1e-5f);
    } else {
      EXPECT_EQ(f.Failed(), 1);
      EXPECT_LT(LevelCompleteManager::Find()->received_percentage(), 0.0f) << "no rewards for a lost level";
    }
  }
}

TEST(KeyItemPodium, OnATurtleTheTipIsRaisedAndSheLeansBack) {
  FinishRun f(kTurtleParade);
  MountWidget* turtle = f.Lumi()->active_mount();
  ASSERT_NE(turtle, nullptr);
  ASSERT_EQ(turtle->mountID, MountID::turtle);
  auto* podium = Scenario<PodiumLevelCompleteScenario>();
  ASSERT_NE(podium, nullptr);
  const float tip_y = podium->podium_tip->local_position().y;
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  EXPECT_NEAR(podium->podium_tip->local_position().y - tip_y, 2.68f, 1e-4f);

  // Upright on her feet or on any other mount; on the turtle a pitch of
  // -43.8° about x, so she sits its sloping shell.
  const glm::vec3 leaning = ToEulerDegrees(PodiumLevelCompleteScenario::StandRotation(turtle));
  EXPECT_NEAR(Folded(leaning.x), -43.8f, 1e-3f);
  EXPECT_NEAR(Folded(leaning.y), 0.0f, 1e-3f);
  EXPECT_NEAR(Folded(leaning.z), 0.0f, 1e-3f);
  EXPECT_EQ(PodiumLevelCompleteScenario::StandRotation(nullptr), glm::quat(1, 0, 0, 0));
  f.Lumi()->SetMount(MountID::dragon);
  f.run.Frames(1);
  ASSERT_NE(f.Lumi()->active_mount(), nullptr);
  EXPECT_EQ(PodiumLevelCompleteScenario::StandRotation(f.Lumi()->active_mount()), glm::quat(1, 0, 0, 0));
}

// ----------------------------------------------------------- the egg --

TEST(HatchEgg, FromHalfItsGrowthTheItemHatchesAndTheRewardsScreenFollowsEitherWay) {
  struct Case {
    const char* what;
    int level;
    float progress;
    bool hatches;
    MountID pet;       // what is hers afterwards
    const char* line;  // the panel's first message line
  };
  const Case cases[] = {
      {"a turtle egg half grown", kTurtleBeach, 0.5f, true, MountID::turtle, "New Pet UNLOCKED!"},
      {"a turtle egg just short", kTurtleBeach, 0.49f, false, MountID::none, ""},
      {"the money roll pays a bonus, never a pet", kMoneyMile, 1.0f, true, MountID::none, "New BONUS UNLOCKED!"},
      {"the snowball holds a snowman", kSnowballSlope, 0.5f, true, MountID::snowman, "New Pet UNLOCKED!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishRun f(c.level);
    auto* egg = Scenario<HatchEggLevelCompleteScenario>();
    ASSERT_NE(egg, nullptr);
    const SaveData before = SaveDataManager::saveDataManager->save_data;
    KeyItemWidget* item = f.Lumi()->active_key_item();
    ASSERT_NE(item, nullptr);
    item->SetCurrentProgress(c.progress);
    ArriveAtFinish(f);
    ASSERT_TRUE(f.RunUntilHandedOver());

    EXPECT_EQ(egg->hatched(), c.hatches);
    EXPECT_NEAR(f.Received(), c.progress, 1e-5f) << "the rewards screen gets the growth, hatched or not";
    EXPECT_EQ(f.Failed(), 0);
    const BuildRequirementsUI& panel = *BuildRequirementsUI::instance;
    if (c.hatches) {
      EXPECT_TRUE(Shows(panel.extra_message_line_1_text, c.line));
      EXPECT_FALSE(item->gameObject().active_self()) << "the item is gone; what it held is shown";
    } else {
      EXPECT_TRUE(Shows(panel.failed_text, "FAILED"));
      EXPECT_FALSE(panel.percentage_mtch_text->gameObject().active_self());
    }
    const LevelCompleteManager& rewards = *LevelCompleteManager::Find();
    EXPECT_EQ(rewards.WAS_PET_UNLOCKED_THIS_LEVEL, c.pet != MountID::none);

    // What the save file holds afterwards.
    const auto saved = test::ReadSave(f.run.w.data.path());
    ASSERT_TRUE(saved.has_value());
    if (c.pet == MountID::none) {
      EXPECT_EQ(saved->mountCollectionDatas.size(), before.mountCollectionDatas.size()) << "no pet is added";
      EXPECT_EQ(saved->requested_mounts_to_unlock, before.requested_mounts_to_unlock);
      EXPECT_EQ(egg->hatched_pet(), nullptr);
      continue;
    }
    ASSERT_NE(saved->GetActiveMountData(c.pet), nullptr) << "the pet is owned";
    EXPECT_EQ(Count(saved->requested_mounts_to_unlock, c.pet), 1) << "and waits for the home to reveal it";
    EXPECT_TRUE(saved->GetActiveMountData(c.pet)->mountPartIDs.empty()) << "it hatches bare";

    // The pet stands where the item was and turns there, 180° a second.
    MountWidget* pet = egg->hatched_pet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->mountID, c.pet);
    EXPECT_TRUE(pet->gameObject().active_in_hierarchy());
    // Over her head, where the item floated (not where an egg's rolling
    // holder sat beside her).
    const glm::vec3 head = f.Lumi()->active_head_widget()->transform().Position();
    const glm::vec3 above = pet->transform().Position() - head;
    EXPECT_LT(glm::length(glm::vec2(above.x, above.z)), 0.3f);
    EXPECT_GT(above.y, 1.0f);
    const glm::quat turned_from = pet->transform().Rotation();
    f.run.Frames(30);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(turned_from) * pet->transform().Rotation())), 90.0f, 1.0f);
  }
}

TEST(HatchEgg, MissingPiecesAreSkippedWithALineAndTheLevelStillEnds) {
  struct Case {
    const char* what;
    int level;
    std::function<void(CharacterStructureWidget&)> spoil;
    const char* line;
    float handed_on;
  };
  const Case cases[] = {
      {"she carries no key item", kTurtleBeach, [](CharacterStructureWidget& lumi) { lumi.SetKeyItem(KeyItemID::none); },
       "HatchEgg: she carries no key item; it scores 0", 0.0f},
      {"the egg holds no pet", kTurtleBeach,
       [](CharacterStructureWidget& lumi) { lumi.active_key_item()->contained_mount = MountID::none; },
       "HatchEgg: the turtle_egg holds no pet; nothing hatches", 1.0f},
      {"the roll she rides has no renderer", kMoneyMile,
       [](CharacterStructureWidget& lumi) { lumi.active_mount()->renderers.clear(); },
       "HatchEgg: she rides no money_roll with a renderer to lift; the item rises alone", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishRun f(c.level);
    const SaveData before = SaveDataManager::saveDataManager->save_data;
    if (KeyItemWidget* item = f.Lumi()->active_key_item()) item->SetCurrentProgress(1.0f);
    c.spoil(*f.Lumi());
    ArriveAtFinish(f);
    ASSERT_TRUE(f.RunUntilHandedOver());
    EXPECT_EQ(f.run.Count(c.line), 1);
    EXPECT_NEAR(f.Received(), c.handed_on, 1e-5f);
    EXPECT_FALSE(LevelCompleteManager::Find()->WAS_PET_UNLOCKED_THIS_LEVEL);
    EXPECT_EQ(SaveDataManager::saveDataManager->save_data.mountCollectionDatas.size(),
              before.mountCollectionDatas.size());
  }
}

TEST(HatchEgg, ARewardsScreenSceneEndsTheHoldOnThePodium) {
  FinishRun f(kTurtleBeach);
  auto* egg = Scenario<HatchEggLevelCompleteScenario>();
  ASSERT_NE(egg, nullptr);
  f.Lumi()->active_key_item()->SetCurrentProgress(1.0f);
  ArriveAtFinish(f);
  ASSERT_TRUE(f.RunUntilHandedOver());
  LumiCharacterControllerWidget& runner = *LumiCharacterControllerWidget::instance;
  const glm::vec3 tip = egg->podium_tip->Position();
  const glm::vec3 aside = tip + glm::vec3(2.0f, -1.0f, 0.0f);
  runner.SetPositionManually(aside, glm::quat(1, 0, 0, 0));
  f.run.Frames(2);
  EXPECT_LT(glm::distance(runner.transform().Position(), egg->podium_tip->Position()), 1e-4f)
      << "until a scene takes her, the podium holds her";

  // The boyfriend's scene stands her beside him: she stays where it puts her.
  LevelCompleteScenario::instance->ReleaseLumi();
  runner.SetPositionManually(aside, glm::quat(1, 0, 0, 0));
  f.run.Frames(30);
  EXPECT_LT(glm::distance(runner.transform().Position(), aside), 1e-4f);
}

TEST(KeyItemPodium, ARivalBesideHerStopsAtTheFinish) {
  FinishRun f(kStiltParade);
  BotControllerWidget* bot = BotControllerWidget::instance;
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(f.Rival(), nullptr);
  // Both reach the finish: the Lumi first, then the rival runs on into it.
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  f.run.Frames(2);
  LevelCompleteTrigger::instance->OnTriggerEnter(*f.Rival()->main_collider);
  EXPECT_EQ(f.run.Count("The rival reached the finish: she stops"), 1);
  const glm::vec3 stopped = f.Rival()->transform().Position();
  f.run.Frames(60);
  EXPECT_LT(glm::distance(f.Rival()->transform().Position(), stopped), 0.05f) << "she waits where she stopped";
}

// ------------------------------------------------------------- content --

TEST(KeyItemContent, EveryPetAShippedItemCanHatchHasItsModelOnTheLumi) {
  // The home's enclosure shows owned pets with the Lumi's own mount models.
  FinishRun f(kTurtleBeach);
  CharacterStructureWidget* lumi = f.Lumi();
  int pets = 0;
  for (const auto& item : lumi->key_items) {
    if (!item || item->contained_mount == MountID::none) continue;
    ++pets;
    EXPECT_NE(lumi->GetMountWidgetReference(item->contained_mount), nullptr)
        << EnumText(item->keyItemID) << " hatches a " << EnumText(item->contained_mount);
  }
  EXPECT_GE(pets, 3) << "the turtle egg, the dragon egg and the snowball";
}

}  // namespace
}  // namespace lumi
