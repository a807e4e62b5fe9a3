// What `lumi bake` works out for tracks: a gate pair's settings written into
// each of its gates (short id lists and long colour lists never read past
// an end), and the bot's options at every section of a level with an
// opponent, stored so that the level reads them back onto its own gates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/bake.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "support/test_support.h"
#include "track/gate_widget.h"
#include "track/layout_widget.h"
#include "track/track_authoring.h"

namespace lumi {
namespace {

using Json = nlohmann::json;

// A plain gate, as pairs nest it.
constexpr const char* kGate = R"({"name": "gate", "components": [{"type": "GateWidget"}]})";

// The empty "GateWidget" entry under "set" gives the bake a place in the pair's file to write this
// gate's fields; the pointers expected further down, such as "/children/0/set/GateWidget", end at
// it.
std::string GateChild(const std::string& name, float x) {
  return R"({"template": "gate", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "set": {"GateWidget": {}}})";
}

// A pair template with `gates` gates and the pair's own settings.
std::string PairTemplate(int gates, const std::string& pair_fields) {
  // `refs` and `children` grow together, so the pair's "gates" list names the same objects, in the
  // same order, as its children: for two gates "g0" at x = 0 and "g1" at x = 1. A name in one but
  // not the other would leave the pair pointing at nothing.
  std::string refs, children;
  for (int i = 0; i < gates; ++i) {
    const std::string name = "g" + std::to_string(i);
    refs += (i ? ", \"" : "\"") + name + "\"";
    children += (i ? ", " : "") + GateChild(name, float(i));
  }
  // `pair_fields` goes in behind the comma that follows the gates list, so it must hold at least
  // one field and carry no comma at either end.
  return R"({"name": "pair", "components": [{"type": "DualGatesWidget", "gates": [)" + refs + "], " + pair_fields +
         R"(}], "children": [)" + children + "]}";
}

// The baked fields of each gate of template "pair", by gate name.
std::vector<Json> BakedGates(const test::TestContent& content, AuthoringOutput& out) {
  test::TestWorld w(content.root());
  BakeGatePairSettings(*w, out);
  // The result keeps the order in which the bake put out its values and carries no gate names. The
  // tests take index 0 as "g0" and index 1 as "g1", so they lean on the bake following the pair's
  // order.
  std::vector<Json> gates;
  for (const BakedValue& v : out.values) {
    // `out` collects values for every file the bake touches. The path is searched rather than
    // compared whole, as the content root stands in front of it.
    if (v.file.find("templates/pair.json") != std::string::npos) gates.push_back(Json::parse(v.fields));
  }
  return gates;
}

// Each case writes a pair template, bakes it and compares what every gate received. Ids and
// amounts run short in different ways: a missing id repeats the last one listed, while a missing
// amount becomes 0 and a missing process "none".
TEST(GatePairBake, ShortAndLongListsGiveEachGateWhatTheRulesSayAndNeverReadPastAnEnd) {
  // The three lists run side by side with one entry per gate. Only the length of `ids` is checked
  // against the baked gates, so a new case must give `amounts` and `processes` as many entries as
  // `ids`.
  struct Case {
    const char* rule;
    int gates;
    const char* pair_fields;
    std::vector<const char*> ids;  // each baked gate's bodyPartID
    std::vector<float> amounts;
    std::vector<const char*> processes;
  };
  // Worked through for the third case: gates 0 and 1 take ids 0 and 1, and gate 2, past the end of
  // the two ids, falls back to index 1, "halo_hat". In the second case both gates come to index 0,
  // "santa_hat", but the single amount 3 is not repeated, so the second gate gets 0.
  const Case cases[] = {
      {"an id and an amount for each gate",
       2,
       R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartIDs": ["santa_hat", "halo_hat"],
          "amounts": [1, 2], "gate_processes": ["add", "subtract"])",
       {"santa_hat", "halo_hat"},
       {1, 2},
       {"add", "subtract"}},
      {"one id for the pair gives it to both; missing amounts are 0, processes none",
       2,
       R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartIDs": ["santa_hat"], "amounts": [3])",
       {"santa_hat", "santa_hat"},
       {3, 0},
       {"none", "none"}},
      {"a third gate past two ids takes the last",
       3,
       R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartIDs": ["santa_hat", "halo_hat"])",
       {"santa_hat", "halo_hat", "halo_hat"},
       {0, 0, 0},
       {"none", "none", "none"}},
      {"no ids at all: the gates keep theirs",
       2,
       R"("gateType": "MONEY", "amounts": [0.5, 0.3])",
       {"none", "none"},
       {0.5f, 0.3f},
       {"none", "none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Content and output are made anew for each case, so the gates counted below come from one
    // pair alone.
    test::TestContent content;
    content.Template("gate", kGate);
    content.Template("pair", PairTemplate(c.gates, c.pair_fields));
    AuthoringOutput out;
    const std::vector<Json> gates = BakedGates(content, out);
    EXPECT_TRUE(out.problems.empty());
    // This has to stop the test on a mismatch, because the loop below uses the gate's index on the
    // expected lists as well.
    ASSERT_EQ(gates.size(), c.ids.size());
    for (std::size_t i = 0; i < gates.size(); ++i) {
      EXPECT_EQ(gates[i]["bodyPartID"], c.ids[i]) << i;
      EXPECT_FLOAT_EQ(gates[i]["amount"].get<float>(), c.amounts[i]) << i;
      EXPECT_EQ(gates[i]["gateProcess"], c.processes[i]) << i;
      // No case sets this flag, so true is what a pair that says nothing about it hands to its
      // gates, and with it on no "gateColor" may appear.
      EXPECT_EQ(gates[i]["AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS"], true);
      EXPECT_FALSE(gates[i].contains("gateColor")) << "a gate that colours itself has no colour written";
    }
  }
}

// Three colours are listed for two gates, so the third must neither make a third value nor replace
// the second gate's colour. The pair names no process, yet skin gates come out with "add", where
// the pairs in the test above came out with "none".
TEST(GatePairBake, SkinPairsWriteOneColourAGateAndExtraColoursGoNowhere) {
  test::TestContent content;
  content.Template("gate", kGate);
  content.Template("pair", PairTemplate(2, R"("gateType": "skin", "show_images_only": false,
      "skin_colors": ["skin_color_1", "skin_color_2", "skin_color_3"])"));
  AuthoringOutput out;
  const std::vector<Json> gates = BakedGates(content, out);
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_EQ(gates[0]["extra_info_standardColor"], "skin_color_1");
  EXPECT_EQ(gates[1]["extra_info_standardColor"], "skin_color_2");
  for (const Json& g : gates) {
    EXPECT_EQ(g["gateType"], "skin");
    EXPECT_EQ(g["gateProcess"], "add");
    EXPECT_EQ(g["show_image_only"], false);
    EXPECT_FALSE(g.contains("amount")) << "a skin pair leaves the amount alone";
  }
}

// Two files are baked here: the template, where both gates have an entry to write into, and a
// level that overrides the pair's amounts but has an entry for "g0" only. The level therefore
// yields one value and one problem.
TEST(GatePairBake, FixedColoursAreWrittenAndAPairOverriddenInALevelNeedsItsGatesThere) {
  test::TestContent content;
  content.Template("gate", kGate);
  // Automatic colouring is off, so the listed colours are written. One colour for two gates
  // reaches only the first: colours are not repeated as a lone id is.
  content.Template("pair", PairTemplate(2, R"("gateType": "MONEY", "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false,
      "gateColors": ["gold"])"));
  content.Scene("lv", R"({"objects": [
      {"template": "pair", "name": "a", "set": {"DualGatesWidget": {"amounts": [5, 6]}, "g0/GateWidget": {}}}]})");
  test::TestWorld w(content.root());
  AuthoringOutput out;
  BakeGatePairSettings(*w, out);
  std::vector<Json> scene_gates;
  for (const BakedValue& v : out.values) {
    const Json fields = Json::parse(v.fields);
    if (v.file.find("templates/pair.json") != std::string::npos && v.pointer == "/children/0/set/GateWidget") {
      EXPECT_EQ(fields["gateColor"], "gold") << "the pair's fixed colour";
    }
    if (v.file.find("templates/pair.json") != std::string::npos && v.pointer == "/children/1/set/GateWidget") {
      EXPECT_FALSE(fields.contains("gateColor")) << "no colour listed for the second gate";
    }
    if (v.file.find("scenes/lv.json") != std::string::npos) {
      // In a JSON pointer "~1" stands for a slash inside a key, so the last part is the single key
      // "g0/GateWidget" of the instance's "set", not two levels.
      EXPECT_EQ(v.pointer, "/objects/0/set/g0~1GateWidget");
      // The level's amounts [5, 6] give 5 to "g0"; the 6 has no entry to go to, which is the
      // problem checked below.
      EXPECT_FLOAT_EQ(fields["amount"].get<float>(), 5.0f);
      scene_gates.push_back(fields);
    }
  }
  EXPECT_EQ(scene_gates.size(), 1u) << "the level's override of g0";
  ASSERT_EQ(out.problems.size(), 1u);
  EXPECT_NE(out.problems[0].message.find("sets up \"g1\", which this file does not author"), std::string::npos)
      << out.problems[0].message;
  // The problem points at the level's override of the pair, the entry whose settings could not
  // reach every gate.
  EXPECT_EQ(out.problems[0].pointer, "/objects/0/set/DualGatesWidget");
}

// ------------------------------------------------------- the bot's options --

constexpr const char* kLevelScene = "Quillora/_Scenes/LEVEL_INSTANCES/lv";

// A level with an opponent asking for the santa hat: two hat gates authored
// in the level, a hat pair from a template with a record override, a plain
// section and a template section with options but no record.
std::string BotLevel(bool multiplayer, const std::string& extra_section = "") {
  // The leading std::string is needed, as two plain character pointers cannot be joined with +.
  // `extra_section` lands right after the last section, so it must begin with a comma when it
  // isn't empty.
  return std::string(R"({"objects": [{"name": "lv", "components": [{"type": "LevelInstanceManager",
      "REQUIREMENTS_characterStructureBuildData_SO": "req", "multiplayer": )") +
         (multiplayer ? "true" : "false") + R"(}], "children": [
    {"name": "track", "components": [{"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 40]}]}]},
    {"name": "layout", "components": [{"type": "LayoutWidget", "spline_computer": "lv/track", "section_space": 5}],
     "children": [
      {"name": "hats", "components": [{"type": "ChoiceMetaDataWidget"}], "children": [
        {"name": "gate_L", "position": [-1, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
            "bodyPartType": "hat", "bodyPartID": "halo_hat"}]},
        {"name": "gate_R", "position": [1, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
            "bodyPartType": "hat", "bodyPartID": "santa_hat"}]}]},
      {"name": "plain"},
      {"template": "hat_pair", "name": "pair", "set": {"ChoiceMetaDataWidget": {}}})" +
         extra_section + "]}]}]}";
}

// The santa hat asked for by "req" is on the right in the level's own "hats" section and on the
// left in "hat_pair", so a bake that judged gates by their side would fail one of them.
void WriteBotContent(const test::TestContent& content, bool multiplayer, const std::string& extra_section = "") {
  content.Data("req", R"({"type": "CharacterStructureBuildData_SO", "hat_id": "santa_hat"})");
  content.Template("hat_pair", R"({"name": "hat_pair", "components": [{"type": "ChoiceMetaDataWidget"}], "children": [
      {"name": "l", "position": [-0.9, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
          "bodyPartType": "hat", "bodyPartID": "santa_hat"}]},
      {"name": "r", "position": [0.9, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
          "bodyPartType": "hat", "bodyPartID": "halo_hat"}]}]})");
  // This template has a gate but no ChoiceMetaDataWidget. It is written every time and comes into
  // play only when `extra_section` places it in the level.
  content.Template("bare_pair", R"({"name": "bare_pair", "children": [
      {"name": "l", "components": [{"type": "GateWidget", "gateType": "MONEY", "amount": 5}]}]})");
  content.Scene(kLevelScene, BotLevel(multiplayer, extra_section));
}

TEST(BotListingBake, EachSectionsOptionsAreStoredAndReadBackOntoTheLevelsOwnGates) {
  test::TestContent content;
  WriteBotContent(content, true);
  test::TestWorld w(content.root());
  AuthoringOutput out;
  BakeBotChoiceListing(*w, out);
  for (const FieldError& e : out.problems) ADD_FAILURE() << e.ToString();
  ASSERT_EQ(out.values.size(), 2u) << "the two sections with choices; the plain one needs nothing stored";
  // The pointers show the two places a record can live: in the object's own component when the
  // level authors it, and in the instance's "set" entry when it comes from a template. Children 0
  // and 2 are "hats" and "pair"; child 1 is "plain".
  EXPECT_EQ(out.values[0].pointer, "/objects/0/children/1/children/0/components/0");
  EXPECT_EQ(out.values[1].pointer, "/objects/0/children/1/children/2/set/ChoiceMetaDataWidget");
  const Json hats = Json::parse(out.values[0].fields);
  EXPECT_EQ(hats["mark_as_useable_choice_by_bot"], true);
  EXPECT_EQ(hats["botChoicePair"]["name"], "Gates");
  EXPECT_EQ(hats["botChoicePair"]["botChoiceDatas"][0]["choice_point"], "lv/layout/hats/gate_L");
  EXPECT_EQ(hats["botChoicePair"]["botChoiceDatas"][0]["is_good_choice"], false) << "the halo hat is not asked for";
  EXPECT_EQ(hats["botChoicePair"]["botChoiceDatas"][1]["is_good_choice"], true);
  EXPECT_EQ(hats["botChoicePair"]["botChoiceDatas"][1]["choiceMetaDataWidget"], "lv/layout/hats");

  // Written into the level and read back, the options are the level's own.
  std::string scene = BotLevel(true);
  // Both values go into the same text in turn. The pointers go by place in the tree and not by
  // character, so the second still fits after the first has lengthened the text.
  for (const BakedValue& v : out.values) {
    std::vector<std::string> changed;
    std::string error;
    ASSERT_TRUE(SpliceJsonFields(scene, v.pointer, v.fields, changed, error)) << error;
  }
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> errors;
  ASSERT_TRUE(w->content().BuildSceneFromText(scene, "lv.json", roots, settings, errors))
      << (errors.empty() ? "" : errors[0].ToString());
  // The search starts at the root "lv" itself, so its name is left out of the path.
  GameObject* pair = roots[0]->FindChild("layout/pair");
  const BotChoicePair& stored = pair->GetComponent<ChoiceMetaDataWidget>()->botChoicePair;
  ASSERT_EQ(stored.botChoiceDatas.size(), 2u);
  // Comparing addresses shows that the stored path came back as the gate's transform in this very
  // tree, not merely one with the same name.
  EXPECT_EQ(stored.botChoiceDatas[0].choice_point.get(), &pair->FindChild("l")->transform());
  EXPECT_TRUE(stored.botChoiceDatas[0].is_good_choice);
  EXPECT_NEAR(stored.botChoiceDatas[1].horizontal_offset, 0.9f, 1e-5f);
  // "pair" has index 2 in the layout, so it stands at 2 × 5 = 10 units on a 40-unit track, a share
  // of 0.25.
  EXPECT_NEAR(stored.percentage_pos_along_spline, 10.0 / 40.0, 1e-9) << "the third section, 5 units a section";
}

// The first block adds a section that can't be stored and checks that it costs only itself; the
// second turns the opponent off and expects the same two records.
TEST(BotListingBake, ASectionWithOptionsButNoRecordIsNamedAndLevelsWithoutAnOpponentAreListedToo) {
  {
    test::TestContent content;
    WriteBotContent(content, true, R"(, {"template": "bare_pair", "name": "bare"})");
    test::TestWorld w(content.root());
    AuthoringOutput out;
    BakeBotChoiceListing(*w, out);
    // The check stops the block if there is no problem, since the next line reads the first one.
    ASSERT_EQ(out.problems.size(), 1u);
    EXPECT_NE(out.problems[0].message.find("\"lv/layout/bare\" has options for the bot but no choice record"),
              std::string::npos)
        << out.problems[0].message;
    EXPECT_EQ(out.values.size(), 2u) << "the other sections are still stored";
  }
  {
    test::TestContent content;
    // Without an opponent the Lumi's choices are listed all the same: the
    // autoplay steers by them.
    WriteBotContent(content, false);
    test::TestWorld w(content.root());
    AuthoringOutput out;
    BakeBotChoiceListing(*w, out);
    EXPECT_EQ(out.values.size(), 2u);
    EXPECT_TRUE(out.problems.empty());
  }
}

}  // namespace
}  // namespace lumi
