// The rival on the shipped levels with an opponent: she runs her lane from
// the start of play, passes through exactly the option her plan picked at
// every choice point, and ends wearing what those options gave her under
// the bot's rules (no size changes, no skin colours but the plain ones,
// always the normal torso).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_build_data.h"
#include "character/character_structure_widget.h"
#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "flow/level_instance_manager.h"
#include "platform/game_object.h"
#include "platform/test_hooks.h"
#include "platform/world.h"
#include "track/gate_widget.h"
#include "track/parts_item_widget.h"

namespace lumi {
namespace {

// What the rival should wear once she has passed her options: the level's
// starting build, then each option's change in track order as her own
// character takes it.
CharacterStructureBuildData_SO ExpectedBuild(const CharacterStructureBuildData_SO& start,
                                             const std::vector<BotChoiceData>& path) {
  CharacterStructureBuildData_SO build = start;
  // Her own rules from the start: the normal torso, a plain skin or none.
  build.torso_id = BodyPartID::normal_female_torso;
  if (build.skin_standardColor_id != StandardColor::light_brown) build.skin_standardColor_id = StandardColor::none;
  for (const BotChoiceData& option : path) {
    if (!option.choice_point) continue;
    const GameObject& chosen = option.choice_point->gameObject();
    if (const GateWidget* gate = chosen.GetComponent<GateWidget>()) {
      if (gate->gateType == GateType::BODY_PART_SELECT) {
        if (BodyPartID* slot = build.SlotField(gate->bodyPartType)) *slot = gate->bodyPartID;
      } else if (gate->gateType == GateType::skin) {
        // Only the plain skins reach her.
        const StandardColor c = gate->extra_info_standardColor;
        if (c == StandardColor::none || c == StandardColor::light_brown) build.skin_standardColor_id = c;
      }
      // Size, money and key item gates leave her build as it is.
    } else if (const PartsItemWidget* item = chosen.GetComponent<PartsItemWidget>()) {
      for (const BodyPartWidget* part : item->Models()) {
        if (!part) continue;
        if (BodyPartID* slot = build.SlotField(part->bodyPartType)) *slot = part->bodyPartID;
      }
    }
  }
  return build;
}

struct Level {
  const char* name;
  int passed_levels;  // the save's level counter: which level opens
  int choice_points;  // usable choice points of her lane
  std::uint64_t seed;
};

TEST(BotRun, SheTakesEveryPlannedOptionAndWearsWhatTheyGaveHer) {
  const Level levels[] = {
      {"frost_bend", 1, 8, 1},
      {"frost_bend", 1, 8, 5},
      {"candy_lane", 2, 27, 3},
  };
  for (const Level& level : levels) {
    SCOPED_TRACE(std::string(level.name) + " seed " + std::to_string(level.seed));
    test::BootRun run;
    run.w->random().Reseed(level.seed);
    run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
    test::SeedSave(run.w.data.path(), [&](SaveData& s) {
      s.fake_current_level_index = level.passed_levels;
      s.main_tutorial_given = true;
    });
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 400));
    run.Frames(30);
    std::string error;
    ASSERT_TRUE(run.w->Service<TestHooks>().Press("start_button", error)) << error;
    ASSERT_TRUE(run.RunUntilLogged("ActuallStartGamePlay", 60));

    BotControllerWidget* bot = BotControllerWidget::instance;
    ASSERT_NE(bot, nullptr);
    ASSERT_EQ(int(bot->calc_bot_choice_path.size()), level.choice_points);
    const LevelInstanceManager* instance = LevelInstanceManager::instance;
    ASSERT_NE(instance, nullptr);
    const int good = PlannedGoodChoices(level.choice_points, instance->level_ID);
    ASSERT_EQ(bot->correctness.size(), bot->calc_bot_choice_path.size());
    EXPECT_EQ(int(std::count(bot->correctness.begin(), bot->correctness.end(), true)), good);
    EXPECT_TRUE(bot->correctness.back()) << "she ends on a good choice";
    for (std::size_t i = 0; i < bot->correctness.size(); ++i) {
      const BotChoiceData& option = bot->calc_bot_choice_path[i];
      bool offered = false;
      for (const BotChoiceData& o : option.choiceMetaDataWidget->botChoicePair.botChoiceDatas) {
        offered = offered || o.is_good_choice == bot->correctness[i];
      }
      // Where the point offers what she planned, she takes that kind.
      if (offered) {
        EXPECT_EQ(option.is_good_choice, bot->correctness[i]) << "point " << i;
      }
    }

    // She runs on her own, with nobody's finger down.
    for (int frame = 0; frame < 60 * 120 && bot->more_choices_ahead; ++frame) run.Frames(1);
    ASSERT_FALSE(bot->more_choices_ahead) << "she passed her last choice point";
    run.Frames(30);

    for (const BotChoiceData& option : bot->calc_bot_choice_path) {
      ASSERT_TRUE(option.choice_point);
      const GameObject& chosen = option.choice_point->gameObject();
      EXPECT_FALSE(chosen.active_self()) << chosen.Path() << ": her option is spent";
      for (const BotChoiceData& other : option.choiceMetaDataWidget->botChoicePair.botChoiceDatas) {
        if (other.choice_point.get() == option.choice_point.get()) continue;
        EXPECT_TRUE(other.choice_point->gameObject().active_self())
            << other.choice_point->gameObject().Path() << ": she took one option at this point";
      }
    }

    CharacterStructureWidget* character = bot->characterStructureWidget.get();
    ASSERT_NE(character, nullptr);
    const CharacterStructureBuildData_SO expected =
        ExpectedBuild(*bot->characterStructureBuildData_SO, bot->calc_bot_choice_path);
    const CharacterStructureBuildData_SO& worn = character->working_character_structure_build_data();
    for (BodyPartType slot : CharacterStructureBuildData_SO::kCheckedSlots) {
      EXPECT_EQ(worn.GetBodyPartID(slot), expected.GetBodyPartID(slot)) << EnumName(slot);
    }
    EXPECT_EQ(worn.GetBodyPartID(BodyPartType::torso), BodyPartID::normal_female_torso);
    EXPECT_EQ(worn.skin_standardColor_id, expected.skin_standardColor_id);
    for (float m : {character->proportions().head_multiplier, character->proportions().neck_multiplier, character->proportions().hand_multiplier,
                    character->proportions().arm_multiplier, character->proportions().legs_multiplier, character->proportions().ears_multiplier}) {
      EXPECT_FLOAT_EQ(m, 1.0f) << "her proportions stay at rest";
    }
  }
}

TEST(BotRun, LumiSimShowsHerRunningHerLaneTheSameEveryTime) {
  // The second level, nobody touching the screen: she alone runs, steering
  // for her plan's options and changing at them.
  const std::string script = R"({"steps": [
    {"wait_log": "AttachLevelInstanceManager"}, {"wait_real_seconds": 0.6}, {"wait_frames": 1},
    {"press": "start_button"}, {"wait_seconds": 37}]})";
  std::string first_log;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    test::FlowSim sim;
    test::SeedSave(sim.data(), [](SaveData& s) {
      s.fake_current_level_index = 1;
      s.main_tutorial_given = true;
    });
    sim.Run(script, {}, {"--seed", "9"});
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
    const int plan = sim.Find("Bot plan for level 1: 2 of 8 choice points good:");
    ASSERT_NE(plan, -1);
    ASSERT_NE(sim.Find("ActuallStartGamePlay"), -1);
    // Seven gate pairs and a row of capes: she passes a gate at each pair.
    EXPECT_EQ(sim.Count("Gate Collected Bot"), 7);
    EXPECT_EQ(sim.Count("Gate Collected Player"), 0) << "the Lumi stood still";
    const nlohmann::json* bot = sim.Component("frost_bend/bot", "BotControllerWidget");
    ASSERT_NE(bot, nullptr);
    ASSERT_EQ((*bot)["calc_bot_choice_path"].size(), 8u);
    for (const auto& option : (*bot)["calc_bot_choice_path"]) {
      const nlohmann::json* chosen = sim.Object(option["choice_point"].get<std::string>());
      ASSERT_NE(chosen, nullptr) << option["choice_point"];
      EXPECT_EQ((*chosen)["active"], false) << option["choice_point"] << ": taken";
    }
    EXPECT_EQ((*bot)["more_choices_ahead"], false);
    // The same seed gives the same run, line for line (but for the name of
    // the data folder each run has).
    std::string log = sim.result.out;
    for (std::size_t at; (at = log.find(sim.data())) != std::string::npos;) log.replace(at, sim.data().size(), "DATA");
    if (run == 0) {
      first_log = log;
    } else {
      EXPECT_EQ(log, first_log) << "the same seed, the same run";
    }
  }
}

}  // namespace
}  // namespace lumi
