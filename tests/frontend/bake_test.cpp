// `lumi bake`: results written into content files in place (the rest of a
// file keeps its text), `lumi check` failing while a stored result is stale,
// and the first authoring step, the parts lists every level can need.
#include "frontend/bake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "flow/level_authoring.h"
#include "flow/level_instance_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {

// A level object that carries parts, as the track's pick-ups and gates do.
class TestPartsCarrierWidget : public Component, public ILevelBodyPartsSource {
  LUMI_COMPONENT(TestPartsCarrierWidget)
 public:
  // Decides what body_parts_source_kind reports: a pick-up unless the scene sets it to true.
  bool gate = false;
  // Runs parallel to ids: entry i of the one belongs with entry i of the other.
  std::vector<BodyPartType> types;
  std::vector<BodyPartID> ids;
  template <class V>
  void Fields(V& v) {
    // These keys are the ones the scene text in the RequiredBodyParts test uses for this
    // component, so the strings and that JSON must change together.
    v("gate", gate);
    v("types", types);
    v("ids", ids);
  }
  Kind body_parts_source_kind() const override { return gate ? Kind::body_part_gate : Kind::part_pick_up; }
  void ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const override {
    // Stops at the shorter of the two lists, so a type without an id, or an id without a type,
    // gives no part. Parts are appended and what the caller already had in the list stays.
    for (std::size_t i = 0; i < types.size() && i < ids.size(); ++i) parts.emplace_back(types[i], ids[i]);
  }
};
LUMI_REGISTER_COMPONENT(TestPartsCarrierWidget)

namespace {

// Each case splices fields into the object at pointer and compares the whole text, so a change in
// spacing anywhere in the document fails, not just a wrong value.
TEST(JsonSplice, WritesOnlyTheValuesItMust) {
  struct Case {
    const char* name;
    std::string text;
    // A JSON pointer to the object to write into. Empty means the whole document, and ~1 stands
    // for a slash inside a key.
    std::string pointer;
    // A JSON object whose members are to be set in the target; members of the target that it does
    // not name stay as they are.
    std::string fields;
    std::string expected;  // the text after; empty: refused
    // The names of the members expected to be written. It stays empty when the value is already
    // equal, even if the text spaces it differently: [1,2] against [1, 2].
    std::vector<std::string> changed;
  };
  const Case cases[] = {
      {"a value replaced, comments and layout kept",
       "{\n  \"// about\": \"a level\",\n  \"objects\": [{\"name\": \"a\", \"n\": 1,   \"x\": [1, 2]}]\n}\n",
       "/objects/0",
       R"({"n": 2})",
       "{\n  \"// about\": \"a level\",\n  \"objects\": [{\"name\": \"a\", \"n\": 2,   \"x\": [1, 2]}]\n}\n",
       {"n"}},
      {"an equal value is left as written", "{\"x\": [1,2]}", "", R"({"x": [1, 2]})", "{\"x\": [1,2]}", {}},
      {"a missing member added to a one-line object",
       "{\"a\": {\"b\": 1}}",
       "/a",
       R"({"c": "d"})",
       "{\"a\": {\"b\": 1, \"c\": \"d\"}}",
       {"c"}},
      {"a missing member added on its own line",
       "{\n  \"b\": 1\n}",
       "",
       R"({"c": [true]})",
       "{\n  \"b\": 1,\n  \"c\": [true]\n}",
       {"c"}},
      {"into an empty object", "{\"a\": {}}", "/a", R"({"c": 1})", "{\"a\": {\"c\": 1}}", {"c"}},
      {"a key with a slash", "{\"a/b\": {\"c\": 1}}", "/a~1b", R"({"c": 2})", "{\"a/b\": {\"c\": 2}}", {"c"}},
      {"a long value broken up one element a line",
       "{\n  \"o\": {\n    \"list\": []\n  }\n}",
       "/o",
       R"({"list": ["aaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbb", "cccccccccccccccccccccccccc", "dddddddddddd"]})",
       "{\n  \"o\": {\n    \"list\": [\n      \"aaaaaaaaaaaaaaaaaaaaaaaa\",\n      \"bbbbbbbbbbbbbbbbbbbbbbbbbbb\",\n"
       "      \"cccccccccccccccccccccccccc\",\n      \"dddddddddddd\"\n    ]\n  }\n}",
       {"list"}},
      {"a one-line object grown past the line width laid out one member a line",
       "{\"o\": [{\"type\": \"X\"}]}",
       "/o/0",
       R"({"note": ")" + std::string(90, 'b') + R"("})",
       "{\"o\": [{\n  \"type\": \"X\",\n  \"note\": \"" + std::string(90, 'b') + "\"\n}]}",
       {"note"}},
      {"a pointer to nothing is refused", "{\"a\": 1}", "/b", R"({"c": 1})", "", {}},
      {"a pointer to a number is refused", "{\"a\": 1}", "/a", R"({"c": 1})", "", {}},
      {"an index past the end is refused", "{\"a\": [{}]}", "/a/1", R"({"c": 1})", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The splice edits its argument in place, so it works on a copy and c.text stays available for
    // the comparison after a refusal.
    std::string text = c.text;
    std::vector<std::string> changed;
    std::string error;
    const bool ok = SpliceJsonFields(text, c.pointer, c.fields, changed, error);
    // An empty expected text marks a refusal, so a case can't use it to ask for an empty result. A
    // refusal must also leave the text as it was.
    if (c.expected.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(text, c.text) << "nothing written";
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(changed, c.changed);
    // With false as its third argument, parse returns a discarded value for bad JSON and does not
    // throw, so the failure is reported under the case's name.
    EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << "still JSON";
  }
}

// The order matters: check must fail on the edited level, bake must repair it, check must then
// pass, and a second bake must find nothing to write.
TEST(Bake, CheckFailsOnAStaleResultAndBakeWritesItInPlace) {
  test::TempDir dir;
  // Bake writes into the content files themselves, so it is given a copy of the folder and the
  // source content stays untouched.
  std::filesystem::copy(LUMI_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
  const std::string level = "scenes/Quillora/_Scenes/LEVEL_INSTANCES/frost_bend.json";
  const std::string shipped = dir.Read(level);
  // A designer changed the level's starting build and did not bake.
  std::string edited = shipped;
  const std::string from = "\"STARTING_characterStructureBuildData_SO\": \"builds/lumi_default\"";
  // Stops here if the level no longer holds this text: replace would throw on a position of npos,
  // and without the edit nothing would be stale.
  ASSERT_NE(edited.find(from), std::string::npos);
  edited.replace(edited.find(from), from.size(),
                 "\"STARTING_characterStructureBuildData_SO\": \"builds/candy_start\"");
  dir.Write(level, edited);

  auto check = test::RunLumi({"check", "--content", dir.path()});
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.err.find("frost_bend.json:/objects/0/components/0/LEVEL_REQUIRED_BODY_PARTS_Collections: the body "
                           "parts frost_bend can need is stale: run lumi bake"),
            std::string::npos)
      << check.err;
  // The figure is pinned on both sides by the text around it, so 11 faults would not match.
  EXPECT_NE(check.err.find("lumi check: 1 fault"), std::string::npos) << "the other levels are up to date";

  auto bake = test::RunLumi({"bake", "--content", dir.path()});
  EXPECT_EQ(bake.exit_code, 0) << bake.err;
  EXPECT_NE(bake.out.find("the body parts frost_bend can need: written"), std::string::npos) << bake.out;
  EXPECT_NE(bake.out.find("baked: 1 value written"), std::string::npos) << bake.out;
  const std::string baked = dir.Read(level);
  const auto start = baked.find("\"LEVEL_REQUIRED_BODY_PARTS_Collections\"");
  ASSERT_NE(start, std::string::npos);
  // The starting build is compared in its edited form: bake has to keep the designer's change and
  // bring the lists into line with it.
  EXPECT_EQ(baked.substr(0, start), edited.substr(0, start)) << "the text before the value is untouched";
  nlohmann::json parsed = nlohmann::json::parse(baked);
  // The same path as in the message from check, then the second collection. A missing member would
  // come back as null here, so the type is compared first to show that the path led to the hair
  // list.
  const auto& hair = parsed["objects"][0]["components"][0]["LEVEL_REQUIRED_BODY_PARTS_Collections"][1];
  EXPECT_EQ(hair["type"], "hair");
  EXPECT_NE(std::find(hair["parts"].begin(), hair["parts"].end(), "bella_hair"), hair["parts"].end())
      << "the new starting build's hair is listed now";

  EXPECT_EQ(test::RunLumi({"check", "--content", dir.path()}).exit_code, 0);
  auto again = test::RunLumi({"bake", "--content", dir.path()});
  EXPECT_NE(again.out.find("baked: 0 values written"), std::string::npos) << "a bake of baked content changes nothing";
  // Compares the bytes as well as the reported count, so a rewrite that only moved spaces would
  // fail too.
  EXPECT_EQ(dir.Read(level), baked);
}

TEST(Bake, TheShippedLevelsAreBaked) {
  test::TestWorld w;
  BakeReport report = RunAuthoringSteps(*w, false);
  EXPECT_TRUE(report.ok());
  // Both lists must be empty. One failure is added for each entry, so a single run names all the
  // levels that need attention.
  for (const auto& e : report.problems) ADD_FAILURE() << e.ToString();
  for (const auto& e : report.changed) ADD_FAILURE() << e.ToString();
}

// ------------------------------------------------ the level's parts lists --

TEST(RequiredBodyParts, ListsCoverUpsBuildsPickUpsThenGatesInTheCataloguesOrder) {
  test::TestContent content;
  // The order of the collections sets the order of the resulting lists: hair, outfit, hat. Inside
  // a list the sources decide: the catalogue has bun, elsa, bella, while the result is bella, bun,
  // elsa.
  content.Data("catalogue", R"({"type": "BodyPartsDatabase_SO", "collections": [
      {"type": "hair", "parts": ["bun_hair", "elsa_hair", "bella_hair"]},
      {"type": "outfit", "parts": ["elsa_outfit", "mud_coverup", "goo_coverup", "cat_outfit"]},
      {"type": "hat", "parts": ["halo_hat", "golden_hat"]}]})");
  content.Data("must", R"({"type": "CharacterStructureBuildData_SO", "hair_id": "bella_hair"})");
  content.Data("start", R"({"type": "CharacterStructureBuildData_SO", "hair_id": "bun_hair", "outfit": "elsa_outfit",
      "skirt_id": "mini_skirt"})");
  // The gate stands before the pick-up on purpose, so that pick-ups coming first can't be an
  // accident of scene order. The pick-up also repeats the starting build's bun_hair and names a
  // hat the catalogue lacks.
  content.Scene("level", R"({"objects": [{"name": "level", "components": [
      {"type": "LevelInstanceManager", "STARTING_characterStructureBuildData_SO": "start"}], "children": [
      {"name": "gate", "components": [{"type": "TestPartsCarrierWidget", "gate": true,
         "types": ["hat", "hair"], "ids": ["halo_hat", "elsa_hair"]}]},
      {"name": "pick_up", "active": false, "components": [{"type": "TestPartsCarrierWidget",
         "types": ["outfit", "hair", "hat"], "ids": ["cat_outfit", "bun_hair", "santa_hat"]}]}]}]})");
  test::TestWorld w(content.root());
  LogCapture log;
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> errors;
  // The streamed text is evaluated only when the assertion fails, so front() is not called on the
  // empty list of a good build.
  ASSERT_TRUE(w->content().BuildScene("level", roots, settings, errors)) << errors.front().ToString();
  auto* level = roots.front()->GetComponent<LevelInstanceManager>();
  auto catalogue = w->content().GetAsset<BodyPartsDatabase_SO>("catalogue");
  auto must = w->content().GetAsset<CharacterStructureBuildData_SO>("must");
  // A leftover list of a type the catalogue doesn't have. It would still be there if the call
  // added to the old lists and did not replace them.
  level->LEVEL_REQUIRED_BODY_PARTS_Collections = {{BodyPartType::tail, {BodyPartID::cat_tail}}};
  level->GenerateBodyPartsCollectionRequiredForLevel(*catalogue, {must.get()});

  const std::vector<BodyPartsCollection>& lists = level->LEVEL_REQUIRED_BODY_PARTS_Collections;
  // An assertion, not an expectation, because the lines below index the three lists.
  ASSERT_EQ(lists.size(), 3u) << "one per catalogue collection, the old lists gone";
  EXPECT_EQ(lists[0].type, BodyPartType::hair);
  // The pick-up names bun_hair as well, but the starting build has already brought it in, so it is
  // listed once.
  EXPECT_EQ(lists[0].parts,
            (std::vector<BodyPartID>{BodyPartID::bella_hair, BodyPartID::bun_hair, BodyPartID::elsa_hair}))
      << "the must-include build, the starting build, then the gate";
  EXPECT_EQ(lists[1].parts, (std::vector<BodyPartID>{BodyPartID::mud_coverup, BodyPartID::goo_coverup,
                                                     BodyPartID::elsa_outfit, BodyPartID::cat_outfit}))
      << "the cover-ups first; the pick-up's outfit (switched off, still counted) after the builds";
  // No build, pick-up or gate here names golden_hat, yet it is listed. The pick-up's santa_hat is
  // dropped as unknown, which leaves the gate's halo_hat after it.
  EXPECT_EQ(lists[2].parts, (std::vector<BodyPartID>{BodyPartID::golden_hat, BodyPartID::halo_hat}))
      << "the golden hat first; the gate's hat after the pick-up's";
  EXPECT_TRUE(log.Contains("skirt:mini_skirt Bodypart cant be found")) << "no skirt collection";
  EXPECT_TRUE(log.Contains("hat:santa_hat Bodypart cant be found")) << "not in the catalogue";
  // The must-include build sets nothing but its hair, so its other slots are empty and must be
  // passed over without a message.
  EXPECT_FALSE(log.Contains("none Bodypart")) << "empty slots carry no part";
}

}  // namespace
}  // namespace lumi
