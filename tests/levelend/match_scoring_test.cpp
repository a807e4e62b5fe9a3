// The judges' scoring: the body check, the pairing of two part lists, what
// each sticker shows, the performance message bands, and the verdict over
// characters dressed from the shipped builds.
#include "levelend/match_scoring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "character/character_structure_widget.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/time.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Builds one judged part for the tables below. The braces fill JudgePartData by position, the
// verdict first and the name second, so the fields must keep that order. The last flag stays false
// in every part made here.
JudgePartData Part(const std::string& name, bool correct) { return {correct, name, false}; }

// A Lumi and a rival of the shipped content, dressed and settled.
struct JudgedPair {
  // Both characters are instantiated from this world and held as plain pointers that the pair
  // never deletes. A test therefore keeps the whole JudgedPair alive for as long as it reads
  // either of them.
  test::TestWorld w;
  CharacterStructureWidget* lumi = nullptr;
  CharacterStructureWidget* bot = nullptr;
  std::shared_ptr<CharacterStructureBuildData_SO> Build(const std::string& name) {
    return w->content().GetAsset<CharacterStructureBuildData_SO>("builds/" + name);
  }
  // Instantiates the template, then sets its character up in the named build against the shared
  // body-part database. The new character still has to go through Settle before her sizes are
  // read.
  CharacterStructureWidget* Dress(const char* template_name, const std::string& build) {
    GameObject* object = w->InstantiateTemplate(template_name);
    auto* character = object->GetComponent<CharacterStructureWidget>();
    // SetUp gets a fresh copy of the build, not the object that Build returned. Tests fetch the
    // same build again as the required one, so a character must not share it.
    character->SetUp(std::make_shared<CharacterStructureBuildData_SO>(*Build(build)),
                     w->content().GetAsset<BodyPartsDatabase_SO>("body_parts_database"));
    return character;
  }
  // One Settle after both are dressed is enough, because the two stand in the same world and its
  // frames advance them together.
  JudgedPair(const std::string& lumi_build, const std::string& bot_build) {
    lumi = Dress("lumi", lumi_build);
    bot = Dress("lumi_bot", bot_build);
    Settle();
  }
  // Size changes ease in over 0.25 s.
  void Settle() { w.Frames(30); }
};

// Pairing goes by name alone; whether a part is right plays no role. In the first case Skin is the
// one shared name, so it leads although the two sides disagree on it. Next comes the rival's
// unmatched Outfit, and last the Lumi's Hair and Neck in their own list order. Shared parts are
// taken from the end of the list, which is why the second case gives outfit before hair.
TEST(JudgePairing, SharedPartsFromTheEndsThenTheRivalsThenTheLumisLeftovers) {
  struct Case {
    const char* name;
    std::vector<JudgePartData> player, bot;
    std::vector<std::pair<std::string, std::string>> pairs;  // "" for a missing side
  };
  const std::vector<Case> cases = {
      {"the judges' own example",
       {Part("Hair", true), Part("Skin", true), Part("Neck", false)},
       {Part("Skin", false), Part("Outfit", true)},
       {{"Skin", "Skin"}, {"", "Outfit"}, {"Hair", ""}, {"Neck", ""}}},
      {"same lists pair from the last part",
       {Part("hair ", true), Part("outfit ", false)},
       {Part("hair ", false), Part("outfit ", true)},
       {{"outfit ", "outfit "}, {"hair ", "hair "}}},
      {"no rival: every part alone", {Part("hair ", true)}, {}, {{"hair ", ""}}},
      {"nothing at all", {}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<JudgePartPairData> pairs = GetFinalJudgeList(c.player, c.bot);
    // The sizes must agree before the loop indexes both lists with the same i. A mismatch ends the
    // test here instead of reading past the end of the shorter list.
    ASSERT_EQ(pairs.size(), c.pairs.size()) << c.name;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      // A missing side is an unset value and reads as "" here, to match the table.
      EXPECT_EQ(pairs[i].player_judge_data ? pairs[i].player_judge_data->part_name : "", c.pairs[i].first)
          << c.name << " pair " << i;
      EXPECT_EQ(pairs[i].bot_judge_data ? pairs[i].bot_judge_data->part_name : "", c.pairs[i].second)
          << c.name << " pair " << i;
    }
  }
}

// A side that has the part shows its own verdict. A side that lacks it borrows the opponent's
// label and takes the opposite verdict: shoes the other had right count as wrong here, while shoes
// the other had wrong give a hidden sticker that counts as right. Forcing overrides the verdict by
// side, whatever the parts say.
TEST(JudgeSticker, OwnPartDecidesElseTheOpponentsRightPartCountsAgainst) {
  using Opt = std::optional<JudgePartData>;
  struct Case {
    const char* name;
    Opt own, opponent;
    bool force, player_side;
    bool shown, correct;
    const char* label;
  };
  // In the empty-name row the side's own part is marked right, yet the result is wrong and
  // labelled "cape ". An unnamed part is thus passed over completely, its verdict included.
  const std::vector<Case> cases = {
      {"own right part", Part("hair ", true), Part("hair ", false), false, true, true, true, "hair "},
      {"own wrong part", Part("hair ", false), Part("hair ", true), false, true, true, false, "hair "},
      {"lacks a part the other had right", std::nullopt, Part("shoes ", true), false, true, true, false, "shoes "},
      {"lacks a part the other had wrong: hidden, counts as right", std::nullopt, Part("shoes ", false), false, false,
       false, true, "shoes "},
      {"an empty name is no part", Part("", true), Part("cape ", true), false, true, true, false, "cape "},
      {"forced: the player's side is right", Part("hair ", false), Part("hair ", true), true, true, true, true,
       "hair "},
      {"forced: the rival's side is wrong", Part("hair ", true), Part("hair ", false), true, false, true, false,
       "hair "},
  };
  for (const Case& c : cases) {
    StickerOutcome s = DecideSticker(c.own, c.opponent, c.force, c.player_side);
    EXPECT_EQ(s.shown, c.shown) << c.name;
    EXPECT_EQ(s.correct, c.correct) << c.name;
    EXPECT_EQ(s.label, c.label) << c.name;
  }
}

// Raw names come in two kinds. Part names lose their trailing space and get a capital on each
// word, while scaler bones are turned into a size label without their side letter. "arm_scaler_L"
// is the name the body check reports for changed arms.
TEST(JudgeSticker, NamesReadAsWords) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"hair ", "Hair"},
                                                                  {"lower body ", "Lower Body"},
                                                                  {"Skin", "Skin"},
                                                                  {"Neck", "Neck"},
                                                                  {"head_scaler_bone", "Head Size"},
                                                                  {"arm_scaler_L", "Arm Size"},
                                                                  {"legs_scaler_L", "Legs Size"}};
  for (const auto& [raw, shown] : cases) EXPECT_EQ(StickerDisplayName(raw), shown) << raw;
}

TEST(JudgeDisplays, PercentagesTruncateTowardZeroAndProgressIsAShareOfBothSides) {
  EXPECT_EQ(PercentText(66.99f), "66%");
  EXPECT_EQ(PercentText(0.5f), "0%");
  EXPECT_EQ(PercentText(200.0f), "200%");
  EXPECT_EQ(PercentText(-3.7f), "-3%") << "toward zero, not down";
  // NaN needs its own answer, since converting it to an integer is undefined in C++.
  EXPECT_EQ(PercentText(std::nanf("")), "0%");
  // Each pair has two sides to finish, so 3 finished over 2 pairs is 3 / 4. The result is not
  // capped at 1, and zero pairs give 0 instead of dividing by zero.
  EXPECT_FLOAT_EQ(JudgeProgress(3, 2), 0.75f) << "finished over twice the pairs";
  EXPECT_FLOAT_EQ(JudgeProgress(5, 2), 1.25f) << "a re-run goes on counting";
  EXPECT_EQ(JudgeProgress(0, 0), 0.0f);
}

TEST(JudgeDisplays, WithinRangeIncludesItsBounds) {
  EXPECT_TRUE(IsWithinRange(1.05f, 1.0f, 0.05f));
  // The lower bound is sensitive to rounding. 1.0f - 0.95f comes to about 0.050000012, just above
  // 0.05f, so comparing the plain difference with the share would fail here, while comparing
  // against the computed bound 1.0f - 0.05f holds.
  EXPECT_TRUE(IsWithinRange(0.95f, 1.0f, 0.05f));
  EXPECT_FALSE(IsWithinRange(1.06f, 1.0f, 0.05f));
  EXPECT_TRUE(IsWithinRange(0.1f, 0.1f, 0.0f)) << "a share of 0 is the value itself";
}

// The input is a fraction, not a percentage. Each band includes its lower bound (1.0, 0.8, 0.6 and
// 0.5), and scores above 1 stay in the top band.
TEST(PerformanceMessage, FourBandsFromAFractionAndNoneBelowHalf) {
  struct Case {
    float p;
    const char* line_1;
    const char* line_2;
  };
  const std::vector<Case> cases = {{1.2f, "PERFECT!", "A++"}, {1.0f, "PERFECT!", "A++"}, {0.99f, "GREAT!", "A+"},
                                   {0.8f, "GREAT!", "A+"},    {0.79f, "GOOD!", "B+"},    {0.6f, "GOOD!", "B+"},
                                   {0.5f, "COOL!", "C+"},     {0.45f, nullptr, nullptr}, {-1.0f, nullptr, nullptr}};
  for (const Case& c : cases) {
    std::optional<PerformanceMessage> m = PerformanceMessageFor(c.p);
    // A null line_1 marks a row that expects no message. The continue keeps the null pointers away
    // from the string comparisons below.
    if (!c.line_1) {
      EXPECT_FALSE(m.has_value()) << c.p;
      continue;
    }
    ASSERT_TRUE(m.has_value()) << c.p;
    EXPECT_EQ(m->line_1, c.line_1) << c.p;
    EXPECT_EQ(m->line_2, c.line_2) << c.p;
  }
}

TEST(BodyCheck, EveryChangedBoneAndTheNeckIsWrongLegsOnlyOnLegs) {
  JudgedPair judged("lumi_default", "lumi_default");
  CharacterStructureWidget& lumi = *judged.lumi;
  PercentageMatchData rest = GetModificationMatchPercentage(lumi);
  // A size at its default is not counted as a correct row; it is left out of the total. Body
  // changes therefore add rows only once they are there.
  EXPECT_EQ(rest.total_non_default_checked_amount, 0.0f) << "a dressed Lumi at rest has nothing changed";

  lumi.ApplyBodyModification(GateType::head, GateProcess::add, 0.04f);  // 1.04: within 5 %
  lumi.ApplyBodyModification(GateType::arms, GateProcess::multiply, 2.0f);
  lumi.ApplyBodyModification(GateType::legs, GateProcess::multiply, 1.5f);
  lumi.ApplyBodyModification(GateType::neck, GateProcess::multiply, 3.0f);
  // Sizes ease in, so reading them before this would judge bones still on their way to the new
  // size.
  judged.Settle();
  PercentageMatchData changed = GetModificationMatchPercentage(lumi);
  std::vector<std::string> names;
  for (const JudgePartData& p : changed.judge_parts_list) {
    names.push_back(p.part_name);
    EXPECT_FALSE(p.correct) << p.part_name;
  }
  // The head at 1.04 is missing because it lies within the tolerance. Both arms make one row and
  // both legs another, each named after the left bone.
  EXPECT_EQ(names, (std::vector<std::string>{"arm_scaler_L", "legs_scaler_L", "Neck"}));
  EXPECT_EQ(changed.correct_count, 0.0f);
  EXPECT_EQ(changed.wrong_count, 3.0f);
  EXPECT_EQ(changed.total_non_default_checked_amount, 3.0f);

  // Nothing here undoes the leg change; swapping the lower body alone takes the legs row out.
  lumi.SetLowerBody(BodyPartID::mermaid_tail_legs);
  judged.Settle();
  names.clear();
  for (const JudgePartData& p : GetModificationMatchPercentage(lumi).judge_parts_list) names.push_back(p.part_name);
  EXPECT_EQ(names, (std::vector<std::string>{"arm_scaler_L", "Neck"})) << "a tail has no legs to judge";
}

// The verdict over dressed characters. A tie goes to the rival; a forced
// final percentage replaces the Lumi's score, never the rival's.
TEST(JudgeVerdict, HigherScoreWinsTiesGoToTheRivalForcedScoresWin) {
  struct Case {
    const char* name;
    const char* lumi;
    const char* bot;
    std::optional<float> forced;
    float lumi_percent, bot_percent;
    bool wins;
  };
  // ice_princess_required judges 9 rows; lumi_default has head, torso and
  // legs of them right (3 / 9), the required build itself all 9.
  const std::vector<Case> cases = {
      {"the Lumi better", "ice_princess_required", "lumi_default", std::nullopt, 100.0f, 100.0f / 3, true},
      {"the rival better", "lumi_default", "ice_princess_required", std::nullopt, 100.0f / 3, 100.0f * 8 / 9, false},
      {"a tie goes to the rival", "lumi_default", "lumi_default", std::nullopt, 100.0f / 3, 100.0f / 3, false},
      {"a forced final percentage", "lumi_default", "ice_princess_required", 200.0f, 200.0f, 100.0f * 8 / 9, true},
  };
  for (const Case& c : cases) {
    JudgedPair judged(c.lumi, c.bot);
    JudgingRules rules;
    // Without a forced value the rules keep their defaults, so the scores come from the outfits.
    if (c.forced) {
      rules.force_set_final_percentage = true;
      rules.final_percentage = *c.forced;
    }
    MatchJudgement j = JudgeMatch(*judged.lumi, judged.bot, *judged.Build("ice_princess_required"), rules);
    EXPECT_NEAR(j.player.success_percentage, c.lumi_percent, 1e-3) << c.name;
    EXPECT_NEAR(j.bot.success_percentage, c.bot_percent, 1e-3) << c.name;
    EXPECT_EQ(j.player_wins, c.wins) << c.name;
  }

  // Nothing checked: no slot on either side, an untinted skin, no body
  // change. It scores 0, not 0 / 0, and so can never win.
  CharacterStructureBuildData_SO empty;
  // An empty build matched against itself yields no rows, which leaves the formula with a total of
  // zero to divide by.
  PercentageMatchData build = empty.PercentageMatch(empty, DressUpMode::normal);
  EXPECT_EQ(build.total_non_default_checked_amount, 0.0f);
  const float nothing = JudgeFormula(build, PercentageMatchData{});
  EXPECT_EQ(nothing, 0.0f);
  // Winning takes a strictly higher score, so 0 against 0 is a loss.
  EXPECT_FALSE(PlayerWins(nothing, nothing));
}

TEST(JudgeScore, TheRivalsOwnRulesAndTheExtraPercentage) {
  // The rival refuses skin colours and body changes: dressed in the
  // required build she still loses the skin row (8 of 9 rows right: her
  // skin stays none, which counts as a wrong row against skin_color_0).
  JudgedPair judged("ice_princess_required", "ice_princess_required");
  JudgingRules rules;
  // The extra is in percentage points and is added after the match: 100 + 30 = 130, with no cap at
  // 100. The rival's score does not receive it.
  judged.lumi->AddExtraPerformancePercentage(30.0f);
  MatchJudgement j = JudgeMatch(*judged.lumi, judged.bot, *judged.Build("ice_princess_required"), rules);
  EXPECT_NEAR(j.bot.success_percentage, 100.0f * 8 / 9, 1e-4);
  EXPECT_NEAR(j.player.success_percentage, 130.0f, 1e-4) << "the dress-up section's 30 comes on top";
  // The skin row closes the list, so back() finds it.
  EXPECT_EQ(j.bot.judge_parts_list.back().part_name, "Skin");
  EXPECT_FALSE(j.bot.judge_parts_list.back().correct);
}

// The podium scores the Lumi alone, so the rival in this pair takes no part. Key-item growth
// arrives as a fraction and leaves as a percentage, 0.5 becoming 50, and an absent value counts as
// 0 in that mode.
TEST(PodiumScore, ForcedPetAndKeyItemLevelsElseTheOutfit) {
  JudgedPair judged("lumi_default", "lumi_default");
  auto required = judged.Build("ice_princess_required");
  struct Case {
    const char* name;
    GameMode mode;
    bool forced;
    std::optional<float> progress;
    float percent;
  };
  const std::vector<Case> cases = {
      {"outfit", GameMode::quillora, false, std::nullopt, 100.0f / 3},
      {"forced", GameMode::quillora, true, std::nullopt, 200.0f},
      {"pet levels always win", GameMode::dress_your_pet, false, std::nullopt, 100.0f},
      {"key item grown half way", GameMode::key_item, false, 0.5f, 50.0f},
      {"a key-item level where she carries none scores nothing", GameMode::key_item, false, std::nullopt, 0.0f},
  };
  for (const Case& c : cases) {
    JudgingRules rules;
    rules.game_mode = c.mode;
    rules.force_set_final_percentage = c.forced;
    // Set in every case, though just one raises the flag. The other rows thus also show that the
    // value is ignored while the flag is off.
    rules.final_percentage = 200.0f;
    EXPECT_NEAR(GetPodiumSuccessPercentage(*judged.lumi, *required, rules, c.progress), c.percent, 1e-3) << c.name;
  }
}

}  // namespace
}  // namespace lumi
