// Gate pairs as a designer sets them up: the pair's name, what it writes into
// each gate (lists shorter or longer than the gates never read past their
// end), and collision selections that apply a gate without being one.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "track/collision_selection_widget.h"
#include "track/gate_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

// Three gates under a pair the test fills in.
std::string PairOfThree(const std::string& pair_fields) {
  // `pair_fields` follows a comma and ends the component, so it must hold at least one field and
  // no trailing comma. The gates start with golden_hat, which no case lists, so a gate that kept
  // its own id can be told from one that was written to.
  return R"(, {"name": "pair", "components": [{"type": "DualGatesWidget",
                "gates": ["level/pair/a", "level/pair/b", "level/pair/c"], )" +
         pair_fields + R"(}],
     "children": [{"template": "track/gate", "name": "a", "set": {"GateWidget": {"bodyPartID": "golden_hat"}}},
                  {"template": "track/gate", "name": "b", "set": {"GateWidget": {"bodyPartID": "golden_hat"}}},
                  {"template": "track/gate", "name": "c", "set": {"GateWidget": {"bodyPartID": "golden_hat"}}}]})";
}

// `name` is checked indirectly: the test looks the gates up under it, so a wrong name shows as a
// missing gate.
struct PairCase {
  const char* what;
  const char* pair;
  const char* name;  // the pair's name afterwards
  // Per gate: "type part process amount colour" as set.
  std::vector<std::string> gates;
};

// With the single id santa_hat, gate a takes entry 0, gate b is one past the end and takes entry 0
// again, and gate c keeps golden_hat. Amounts and processes fall back differently: [0.5] gives
// 0.5, 0, 0, and two processes leave the third gate with none. The colours listed follow from the
// hats, since the required build asks for the santa hat.
const PairCase kPairCases[] = {
    {"one id per gate",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat",
        "bodyPartIDs": ["santa_hat", "halo_hat", "devil_horns_hat"])",
     "DualGatesWidget-BPS-hat",
     {"BODY_PART_SELECT santa_hat none 0 green", "BODY_PART_SELECT halo_hat none 0 red",
      "BODY_PART_SELECT devil_horns_hat none 0 red"}},
    {"a short id list: the gate past it takes the one before, the next keeps its own",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartIDs": ["santa_hat"])",
     "DualGatesWidget-BPS-hat",
     {"BODY_PART_SELECT santa_hat none 0 green", "BODY_PART_SELECT santa_hat none 0 green",
      "BODY_PART_SELECT golden_hat none 0 red"}},
    {"no ids at all: every gate keeps its own",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartIDs": [])",
     "DualGatesWidget-BPS-hat",
     {"BODY_PART_SELECT golden_hat none 0 red", "BODY_PART_SELECT golden_hat none 0 red",
      "BODY_PART_SELECT golden_hat none 0 red"}},
    {"short amounts and processes give 0 and none",
     R"("gateType": "MONEY", "amounts": [0.5],
        "gate_processes": ["add", "subtract"])",
     "DualGatesWidget-MONEY",
     {"MONEY golden_hat add 0.5 green", "MONEY golden_hat subtract 0 red", "MONEY golden_hat none 0 red"}},
    {"colours of the pair's own when the gates do not colour themselves; past the list a gate keeps its own",
     R"("gateType": "legs",
        "amounts": [0.5, 0.5, 0.5], "gate_processes": ["add", "subtract", "multiply"],
        "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColors": ["green", "red"])",
     "DualGatesWidget-legs",
     {"legs golden_hat add 0.5 green", "legs golden_hat subtract 0.5 red", "legs golden_hat multiply 0.5 red"}},
    {"skin colours longer than the gates stop at the last gate",
     R"("gateType": "skin",
        "skin_colors": ["skin_color_2", "skin_color_0", "skin_color_1", "skin_color_3"])",
     "DualGatesWidget-skin",
     {"skin none add 0.5 green", "skin none add 0.5 red", "skin none add 0.5 red"}},
};

// One line per gate lets a case compare five settings at once and makes a mismatch readable. The
// `:g` drops trailing zeros, so amounts read as "0.5" and "0", the way the table spells them.
std::string Describe(const GateWidget& gate) {
  return fmt::format("{} {} {} {:g} {}", EnumText(gate.gateType), EnumText(gate.bodyPartID), EnumText(gate.gateProcess),
                     gate.amount, EnumText(gate.gateColor));
}

// A fresh level per case, because setting up renames the pair and overwrites its gates.
TEST(GatePair, WritesItsSettingsIntoEveryGateAndNeverReadsPastAList) {
  for (const PairCase& c : kPairCases) {
    SCOPED_TRACE(c.what);
    TrackFeedbackLevel level("", PairOfThree(c.pair));
    ASSERT_TRUE(level.loaded);
    // Has to be fetched before `SetUpGates`, while the object is still called "pair"; afterwards
    // only the new name finds it.
    DualGatesWidget* pair = level.Get<DualGatesWidget>("level/pair");
    ASSERT_NE(pair, nullptr);
    pair->SetUpGates();
    // Colours come from the required build at the next start, as in play.
    std::vector<std::string> gates;
    for (const char* name : {"a", "b", "c"}) {
      // Goes through the pair's new name, so finding the gate also proves the rename.
      GateWidget* gate = level.Get<GateWidget>(std::string("level/") + c.name + "/" + name);
      ASSERT_NE(gate, nullptr) << "renamed " << c.name;
      // Redoes the colouring from the required build after the pair has written its settings. In
      // the case that turns automatic colouring off, the colours the pair wrote must survive this
      // call.
      gate->UpdateGateVisual(
          level.world().content().GetAsset<CharacterStructureBuildData_SO>("builds/santa_helper_required").get());
      gates.push_back(Describe(*gate));
    }
    EXPECT_EQ(gates, c.gates);
  }
}

// The gate is switched off from the start and is reached only through the slot that refers to it.
// The bot goes first: the Lumi's touch switches the slot off, so the other order could not show
// that the bot leaves it on.
TEST(CollisionSelection, TheLumisTouchAppliesItsGateTheBotsDoesNothing) {
  TrackFeedbackLevel level("", R"(,
    {"template": "track/gate", "name": "gate", "active": false, "set": {"GateWidget": {"gateType": "MONEY",
       "gateProcess": "add", "amount": 12}}},
    {"name": "wheel_slot", "components": [{"type": "SphereCollider", "is_trigger": true, "radius": 0.5},
       {"type": "CollisionSelectionWidget", "gateWidget": "level/gate"}]})");
  ASSERT_TRUE(level.loaded);
  CollisionSelectionWidget* slot = level.Get<CollisionSelectionWidget>("level/wheel_slot");
  ASSERT_NE(slot, nullptr);
  slot->OnTriggerEnter(level.BodyOf("bot"));
  EXPECT_TRUE(slot->gameObject().active_self());
  // Still the starting 100, so the bot's touch paid nothing.
  EXPECT_EQ(level.coins(), 100);
  slot->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_FALSE(slot->gameObject().active_self());
  EXPECT_EQ(level.coins(), 112);
  // Comparing the whole list also shows that the bot's touch left no bubble: the Lumi's +12 is the
  // only one.
  EXPECT_EQ(level.Bubbles(), std::vector<std::string>{"<color=green>+12 <SPRITE=0>"});
}

}  // namespace
}  // namespace lumi
