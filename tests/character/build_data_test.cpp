// Builds: the check list and its display names, which part is right for a
// slot, the percentage match the judging scores with (and the coloured lines
// it logs), and builds read from and written to content.
#include <gtest/gtest.h>

#include <functional>

#include "character/character_structure_build_data.h"
#include "platform/content.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Build = CharacterStructureBuildData_SO;

// The list is what the judging walks through, so its order also decides the order of judged parts
// and log lines in the percentage tests below.
TEST(BuildCheckList, EverySlotInJudgingOrderWithItsDisplayName) {
  Build build;
  // Three slots far apart in the list, at positions 1, 4 and 16, get distinct parts, so an entry
  // paired with the wrong slot's id would show.
  build.hair_id = BodyPartID::elsa_hair;
  build.lowerbody_id = BodyPartID::mermaid_tail_legs;
  build.bodyhair_id = BodyPartID::full_bodyhair;
  std::vector<BodyPartCheckData> list = build.GetBodyPartsCheckList();
  // The display name is the slot's name with underscores turned into word breaks and a space after
  // each word: lower_body becomes "lower body ", including the trailing space.
  const std::vector<std::pair<BodyPartType, std::string>> expected = {{BodyPartType::hat, "hat "},
                                                                      {BodyPartType::hair, "hair "},
                                                                      {BodyPartType::head, "head "},
                                                                      {BodyPartType::torso, "torso "},
                                                                      {BodyPartType::lower_body, "lower body "},
                                                                      {BodyPartType::wings, "wings "},
                                                                      {BodyPartType::outfit, "outfit "},
                                                                      {BodyPartType::skirt, "skirt "},
                                                                      {BodyPartType::cape, "cape "},
                                                                      {BodyPartType::gloves, "gloves "},
                                                                      {BodyPartType::shoes, "shoes "},
                                                                      {BodyPartType::glasses, "glasses "},
                                                                      {BodyPartType::helmet, "helmet "},
                                                                      {BodyPartType::tail, "tail "},
                                                                      {BodyPartType::smell, "smell "},
                                                                      {BodyPartType::coverup, "coverup "},
                                                                      {BodyPartType::body_hair, "body hair "}};
  // The sizes must agree before the loop, which uses the same index for both lists.
  ASSERT_EQ(list.size(), expected.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].bodyPartType, expected[i].first) << i;
    EXPECT_EQ(list[i].body_part_name, expected[i].second) << "every word is followed by a space";
    EXPECT_EQ(list[i].bodyPartID, build.GetBodyPartID(list[i].bodyPartType)) << i;
  }
  // The loop only compares the list with GetBodyPartID, and the two could be wrong in the same
  // way. These lines tie the three filled slots to the fields set above.
  EXPECT_EQ(list[1].bodyPartID, BodyPartID::elsa_hair);
  EXPECT_EQ(list[4].bodyPartID, BodyPartID::mermaid_tail_legs);
  EXPECT_EQ(list[16].bodyPartID, BodyPartID::full_bodyhair);
  // The third argument overrides the derived name. It is taken literally, so no trailing space is
  // added.
  EXPECT_EQ(BodyPartCheckData(BodyPartType::hat, BodyPartID::none, "Crown").body_part_name, "Crown")
      << "a given name is kept as it is";
}

// The cases fix the order of the rules: free choice accepts everything, then an anything-allowed
// slot accepts everything, and only then is the id compared with the build's own.
TEST(BuildIsCorrect, OnlyTheBuildsOwnPartUnlessTheSlotOrTheLevelAllowsAny) {
  Build build;
  build.hair_id = BodyPartID::elsa_hair;
  build.hat_id = BodyPartID::halo_hat;
  // The build also names halo_hat for this slot. The permission outweighs it, so santa_hat and
  // even no hat are correct.
  build.anything_allowed_for_bodypart_type_list = {BodyPartType::hat};
  struct Case {
    const char* name;
    BodyPartType type;
    BodyPartID id;
    DressUpMode mode;
    bool correct;
  };
  // An empty slot and a slot that does not exist differ. No outfit against an empty outfit slot is
  // correct, but none for arm_left is wrong, because there is no slot whose id it could equal.
  const Case cases[] = {
      {"the build's own hair", BodyPartType::hair, BodyPartID::elsa_hair, DressUpMode::normal, true},
      {"another hair", BodyPartType::hair, BodyPartID::bun_hair, DressUpMode::normal, false},
      {"no hair where the build has one", BodyPartType::hair, BodyPartID::none, DressUpMode::normal, false},
      {"no outfit where the build has none", BodyPartType::outfit, BodyPartID::none, DressUpMode::normal, true},
      {"an outfit where the build has none", BodyPartType::outfit, BodyPartID::elsa_outfit, DressUpMode::normal, false},
      {"any hat in an anything-allowed slot", BodyPartType::hat, BodyPartID::santa_hat, DressUpMode::normal, true},
      {"even no hat there", BodyPartType::hat, BodyPartID::none, DressUpMode::normal, true},
      {"a type without a slot", BodyPartType::arm_left, BodyPartID::none, DressUpMode::normal, false},
      {"hip has no slot either", BodyPartType::hip, BodyPartID::none, DressUpMode::theme_based, false},
      {"a theme level judges like a normal one", BodyPartType::hair, BodyPartID::bun_hair, DressUpMode::theme_based,
       false},
      {"a free-choice level takes any part", BodyPartType::hair, BodyPartID::bun_hair, DressUpMode::freely_choose,
       true},
      {"even in a type without a slot", BodyPartType::shin_left, BodyPartID::none, DressUpMode::freely_choose, true},
  };
  for (const Case& c : cases) EXPECT_EQ(build.IsCorrect(c.type, c.id, c.mode), c.correct) << c.name;
  // The colour overload takes no mode and is a plain comparison, so neither free choice nor the
  // anything-allowed list has any bearing on it.
  build.skin_standardColor_id = StandardColor::pink;
  EXPECT_TRUE(build.IsCorrect(StandardColor::pink));
  EXPECT_FALSE(build.IsCorrect(StandardColor::light_brown));
}

// The judging's comparison: `reference` is the build the level asks for.
struct MatchCase {
  const char* name;
  // Receives two default builds and changes only what the case is about. Whatever it leaves alone
  // is empty on both sides and is not judged.
  std::function<void(Build& reference, Build& other)> setup;
  DressUpMode mode;
  // The counts satisfy correct + wrong = total, and the percentage is a fraction from 0 to 1, not
  // a number out of 100.
  float correct, wrong, total, percentage;
  std::vector<std::pair<std::string, bool>> judged;  // part_name, correct
  std::vector<std::string> lines;                    // the lines that are not "both empty"
};

// A slot is judged when at least one side has a part. Skin is judged unless both sides share the
// same untinted value, none or light_brown. The percentage is the correct count divided by the
// judged count, or 0 when nothing was judged.
TEST(BuildPercentageMatch, SlotsAndSkinAreJudgedAsTheLevelEndScoresThem) {
  // The skin's log line when neither build has a colour. It recurs in every case that leaves the
  // skin alone, so it is kept in one place.
  const std::string untinted = "<color=yellow>Color:none == this.skin_standardColor_id == NONE</color>";
  // In the expected lines the character's value stands first and the reference's second: "none !=
  // elsa_hair" means she wears nothing where the build asks for elsa_hair.
  const MatchCase cases[] = {
      {"both empty: nothing is judged, and nothing judged is 0, not 100",
       [](Build&, Build&) {},
       DressUpMode::normal,
       0,
       0,
       0,
       0,
       {},
       {untinted}},
      {"both untinted light brown is not judged either",
       [](Build& r, Build& o) { r.skin_standardColor_id = o.skin_standardColor_id = StandardColor::light_brown; },
       DressUpMode::normal,
       0,
       0,
       0,
       0,
       {},
       {"<color=yellow>Color:light_brown == this.skin_standardColor_id == NONE</color>"}},
      {"the reference filled, the character empty: each filled slot is wrong",
       [](Build& r, Build&) {
         // Only the reference is filled. Both slots are judged because the build asks for
         // something there, which gives 0 correct of 2.
         r.hair_id = BodyPartID::elsa_hair;
         r.outfit = BodyPartID::elsa_outfit;
       },
       DressUpMode::normal,
       0,
       2,
       2,
       0,
       {{"hair ", false}, {"outfit ", false}},
       {"<color=red>none != elsa_hair</color>", "<color=red>none != elsa_outfit</color>", untinted}},
      {"the character filled, the reference empty: what she wears is wrong",
       [](Build&, Build& o) {
         // The reverse of the case before: the build asks for nothing, but what is worn is still
         // judged. An extra part therefore lowers the score instead of being ignored.
         o.hat_id = BodyPartID::santa_hat;
         o.bodyhair_id = BodyPartID::full_bodyhair;
       },
       DressUpMode::normal,
       0,
       2,
       2,
       0,
       {{"hat ", false}, {"body hair ", false}},
       {"<color=red>santa_hat != none</color>", "<color=red>full_bodyhair != none</color>", untinted}},
      {"the same parts and skin",
       [](Build& r, Build& o) {
         // Setting both sides in one statement keeps them equal. Hair and skin are each judged
         // correct, so 2 of 2 gives 1.
         r.hair_id = o.hair_id = BodyPartID::elsa_hair;
         r.skin_standardColor_id = o.skin_standardColor_id = StandardColor::skin_color_2;
       },
       DressUpMode::normal,
       2,
       0,
       2,
       1,
       {{"hair ", true}, {"Skin", true}},
       {"<color=green>elsa_hair == elsa_hair</color>", "<color=green>Color:skin_color_2 == skin_color_2</color>"}},
      {"no skin colour against the untinted one is wrong",
       [](Build& r, Build&) { r.skin_standardColor_id = StandardColor::light_brown; },
       DressUpMode::normal,
       0,
       1,
       1,
       0,
       {{"Skin", false}},
       {"<color=red>Color:none != light_brown</color>"}},
      {"a tinted character against an untinted reference is wrong",
       [](Build& r, Build& o) {
         // light_brown on one side alone does not exempt the skin: the colours differ, so it is
         // judged, giving 0 of 1.
         r.skin_standardColor_id = StandardColor::light_brown;
         o.skin_standardColor_id = StandardColor::green;
       },
       DressUpMode::normal,
       0,
       1,
       1,
       0,
       {{"Skin", false}},
       {"<color=red>Color:green != light_brown</color>"}},
      {"free choice: every worn part is right, the skin still counts",
       [](Build& r, Build& o) {
         // Hair differs and the cape is not asked for, yet both are correct under free choice. The
         // skin is compared as usual and fails, so the result is 2 of 3. The sign in a log line
         // follows the verdict, hence "bun_hair == elsa_hair" in green.
         r.hair_id = BodyPartID::elsa_hair;
         o.hair_id = BodyPartID::bun_hair;
         o.cape_id = BodyPartID::red_cape;
         r.skin_standardColor_id = StandardColor::pink;
         o.skin_standardColor_id = StandardColor::blue;
       },
       DressUpMode::freely_choose,
       2,
       1,
       3,
       2.0f / 3.0f,
       {{"hair ", true}, {"cape ", true}, {"Skin", false}},
       {"<color=green>bun_hair == elsa_hair</color>", "<color=green>red_cape == none</color>",
        "<color=red>Color:blue != pink</color>"}},
      {"an anything-allowed hat: no hat against the reference's hat is right",
       [](Build& r, Build& o) {
         // The other build has no hat, but the slot is still judged because the reference has one,
         // and it is correct because any hat is allowed. The shoes get no such leave, so the score
         // is 1 of 2.
         r.hat_id = BodyPartID::halo_hat;
         r.anything_allowed_for_bodypart_type_list = {BodyPartType::hat};
         r.shoes_id = BodyPartID::winter_shoe;
         o.shoes_id = BodyPartID::peach_shoe;
       },
       DressUpMode::normal,
       1,
       1,
       2,
       0.5f,
       {{"hat ", true}, {"shoes ", false}},
       {"<color=green>none == halo_hat</color>", "<color=red>peach_shoe != winter_shoe</color>", untinted}},
      {"the character's anything-allowed list does not count, only the reference's",
       [](Build& r, Build& o) {
         // The same hat as in the case before, with the permission placed on the other build. The
         // result turns from correct to wrong, so the build the match is called on supplies the
         // rules.
         r.hat_id = BodyPartID::halo_hat;
         o.anything_allowed_for_bodypart_type_list = {BodyPartType::hat};
       },
       DressUpMode::normal,
       0,
       1,
       1,
       0,
       {{"hat ", false}},
       {"<color=red>none != halo_hat</color>", untinted}},
  };
  for (const MatchCase& c : cases) {
    // Fresh builds for each case, so that nothing a setup assigns can leak into the next one.
    Build reference, other;
    c.setup(reference, other);
    // Made anew in each pass, since the line count below must cover a single match.
    LogCapture log;
    // The direction matters: the call is made on the build that was asked for, and the character
    // is the argument. Swapping them would reverse the log lines and take the anything-allowed
    // list from the wrong build.
    PercentageMatchData match = reference.PercentageMatch(other, c.mode);
    // Exact comparison is fine for these floats because they hold small whole counts. The
    // percentage can be a fraction such as 2/3 and is compared with a tolerance.
    EXPECT_EQ(match.correct_count, c.correct) << c.name;
    EXPECT_EQ(match.wrong_count, c.wrong) << c.name;
    EXPECT_EQ(match.total_non_default_checked_amount, c.total) << c.name;
    EXPECT_FLOAT_EQ(match.GetPercentage(), c.percentage) << c.name;
    std::vector<std::pair<std::string, bool>> judged;
    for (const JudgePartData& j : match.judge_parts_list) {
      judged.emplace_back(j.part_name, j.correct);
      EXPECT_FALSE(j.marked_for_deletion) << c.name;
    }
    EXPECT_EQ(judged, c.judged) << c.name << ": slots in check-list order, the skin last";

    // One line per slot and one for the skin; the slots both leave empty
    // say so with both ids.
    ASSERT_EQ(log.lines().size(), 18u) << c.name;
    std::vector<std::string> judged_lines;
    for (const std::string& line : log.lines()) {
      // Drops the slots that are empty on both sides. With two filled slots, 15 of the 18 lines go
      // and three remain: two slots and the skin. The untinted skin line has a different text, so
      // it stays.
      if (line == "<color=yellow>none == none == NONE</color>") continue;
      judged_lines.push_back(line);
    }
    EXPECT_EQ(judged_lines, c.lines) << c.name;
  }
}

// Builds written with enumeration names are content a designer could have
// written; reading one back gives the same build.
TEST(BuildContent, ABuildRoundTripsThroughContent) {
  // Every slot gets a part that fits it, because a build with a misplaced part is refused when it
  // is read back. The outfit uses a cover-up, which is the permitted exception.
  Build build;
  build.hat_id = BodyPartID::golden_hat;
  build.hair_id = BodyPartID::dragon_lady_v_1_hair;
  build.head_id = BodyPartID::normal_head;
  build.torso_id = BodyPartID::strong_male_torso;
  build.lowerbody_id = BodyPartID::medusa_tail_legs;
  build.wings_id = BodyPartID::devil_wings;
  build.outfit = BodyPartID::mud_coverup;
  build.skirt_id = BodyPartID::dragon_lady_v_1_skirt;
  build.cape_id = BodyPartID::dragon_lady_v_1_cape;
  build.gloves_id = BodyPartID::hawaiian_gloves;
  build.shoes_id = BodyPartID::nurse_shoes;
  build.glasses = BodyPartID::mommy_long_legs_glasses;
  build.helmet_id = BodyPartID::daisy_duck_helmet;
  build.tail_id = BodyPartID::giraffe_tail;
  build.smell_id = BodyPartID::bad_smell;
  build.coverup_id = BodyPartID::goo_coverup;
  build.bodyhair_id = BodyPartID::full_bodyhair;
  build.skin_standardColor_id = StandardColor::custom;
  build.mount = MountID::santa_sleigh;
  build.key_item_id = KeyItemID::eagle_egg;
  // 0.25 and 2.0 are exact in binary floating point, so writing and reading them cannot introduce
  // a rounding difference into the text comparison.
  build.bodyModificationDatas = {{GateType::neck, GateProcess::subtract, 0.25f},
                                 {GateType::ears, GateProcess::set, 2.0f}};
  // hip has no slot of its own, but it is still a legal entry in this list and must survive the
  // trip in its place.
  build.anything_allowed_for_bodypart_type_list = {BodyPartType::hip, BodyPartType::hair};

  FieldWriter::Options named;
  named.enums_as_names = true;
  std::string text = WriteRecordToText(build, named);
  // Spot checks that names were really written. The round trip alone would also pass with numbers,
  // since numbers would come back unchanged.
  EXPECT_NE(text.find("\"hair_id\": \"dragon_lady_v_1_hair\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"gateProcess\": \"subtract\""), std::string::npos) << text;
  test::TestContent content;
  // The written record starts with an opening brace and has no type. substr(1) drops that brace,
  // so the prefix can supply a new one followed by the type that the content needs to load it.
  content.Data("builds/written", "{\"type\": \"CharacterStructureBuildData_SO\"," + text.substr(1));
  test::TestWorld world(content.root());
  auto back = world->content().GetAsset<Build>("builds/written");
  ASSERT_TRUE(back);
  // Comparing the text again covers every written field at once. A field the writer leaves out
  // would go unnoticed here, so a few are also read directly below.
  EXPECT_EQ(WriteRecordToText(*back, named), text);
  EXPECT_EQ(back->GetBodyPartsCheckList().size(), 17u);
  EXPECT_EQ(back->bodyModificationDatas[1].gateType, GateType::ears);
  EXPECT_EQ(back->anything_allowed_for_bodypart_type_list[0], BodyPartType::hip) << "stored by value: hip is -3";

  // The level switches a copy's mount and key item on; copies of that copy
  // keep them, and the authored build is never changed.
  std::shared_ptr<Build> level_copy = CloneAsset(*back);
  // Only the mount is switched on. The key item's switch stays off throughout, so a clone that
  // turned on both, or mixed them up, would fail below.
  level_copy->ACTIVATE_MOUNT = true;
  level_copy->key_item_id = KeyItemID::sunflower;
  // Cloning the changed copy, not the authored build, shows that state set at run time is carried
  // along as well as what was read from content.
  std::shared_ptr<Build> copy_of_copy = CloneAsset(*level_copy);
  EXPECT_TRUE(copy_of_copy->ACTIVATE_MOUNT);
  EXPECT_FALSE(copy_of_copy->ACTIVATE_KEYITEM);
  EXPECT_EQ(copy_of_copy->key_item_id, KeyItemID::sunflower);
  // The authored build still has its own key item, so replacing the one in the copy did not reach
  // back through the clone.
  EXPECT_EQ(back->key_item_id, KeyItemID::eagle_egg);
  EXPECT_FALSE(back->ACTIVATE_MOUNT);
}

TEST(BuildContent, AMisnamedOrMisplacedPartIsAContentError) {
  test::TestContent content;
  content.Data("builds/typo", R"({"type": "CharacterStructureBuildData_SO", "hair_id": "bunn_hair"})");
  // Only two of the three parts are faulty. mud_coverup as the outfit is allowed and adds no
  // error, so the total with the misspelt name is three.
  content.Data("builds/misplaced", R"({"type": "CharacterStructureBuildData_SO", "hair_id": "elsa_outfit",
      "outfit": "mud_coverup", "coverup_id": "elsa_outfit"})");
  test::TestWorld world(content.root());
  std::vector<FieldError> errors = world->content().CheckAll();
  std::vector<std::string> messages;
  for (const FieldError& e : errors) messages.push_back(e.pointer + " " + e.message);
  // Stops the test when the count is off, because the lines below index into the list. The
  // messages are printed, since the count alone would not say which one is extra.
  ASSERT_EQ(messages.size(), 3u) << ::testing::PrintToString(messages);
  // The leading space comes from joining an empty pointer to the message: a misplaced part is
  // reported against the whole record, with the field named in the text. An unknown name has a
  // pointer to its own field.
  EXPECT_EQ(messages[0], " hair_id: elsa_outfit is not a part of the hair slot");
  EXPECT_EQ(messages[1], " coverup_id: elsa_outfit is not a part of the coverup slot")
      << "a cover-up may be worn as the outfit, not the other way round";
  EXPECT_EQ(errors[2].pointer, "/hair_id") << "an unknown name is found where it stands";
  EXPECT_FALSE(world->content().GetAsset<Build>("builds/misplaced")) << "a faulty build is not used";
}

}  // namespace
}  // namespace lumi
