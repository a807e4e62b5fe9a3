// `lumi judge`: the hand-worked example (tests/levelend/judge_example/, the
// working in the files' comments) gives the judges' every number, and bad
// input is named with its file and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace lumi {
namespace {

using test::RunLumi;

// These tests run the `lumi` command with the arguments a user would type and compare its exit
// code, its output and its error text. The first follows a fully worked example through scores,
// parts, stickers and running displays, in JSON and then as text. The second takes shipped builds
// by name and checks judging without a rival, a pet level and a forced percentage. The last writes
// spoiled files to a temporary folder and expects each to be refused with a message that names the
// trouble.
std::string Example(const std::string& file) {
  return std::string(LUMI_SOURCE_DIR) + "/tests/levelend/judge_example/" + file;
}

TEST(JudgeCommand, TheHandWorkedExample) {
  // The multiplier is given for the Lumi alone, so the rival's score is worked out without it.
  auto r = RunLumi({"judge", Example("required.json"), Example("lumi.json"), Example("rival.json"),
                    "--lumi-multipliers", "head=1.5", "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);

  // Scores: Lumi (6 + 0) / (8 + 1), rival (4 + 0) / (8 + 0).
  EXPECT_NEAR(j["lumi_percent"].get<double>(), 600.0 / 9.0, 1e-4);
  EXPECT_NEAR(j["bot_percent"].get<double>(), 50.0, 1e-6);
  EXPECT_EQ(j["verdict"], "win");
  EXPECT_EQ(j["performance_message"]["line_1"], "GOOD!");
  EXPECT_EQ(j["performance_message"]["line_2"], "B+");
  EXPECT_EQ(j["hand_over"]["screen"], "rewards");
  // The hand-over carries the same score as lumi_percent, but as a fraction: 66.67 percent becomes
  // 0.667.
  EXPECT_NEAR(j["hand_over"]["fraction"].get<double>(), 6.0 / 9.0, 1e-6);

  // Turns each part into its name plus a sign for right or wrong. Some names end in a space, which
  // is kept, so "hair +" and "Skin+" are both exact.
  auto names = [](const nlohmann::json& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.push_back(p["name"].get<std::string>() + (p["correct"] ? "+" : "-"));
    return out;
  };
  // The scores can be counted off these lists: six of the Lumi's nine parts carry a plus, and four
  // of the rival's eight.
  EXPECT_EQ(names(j["lumi_parts"]),
            (std::vector<std::string>{"head_scaler_bone-", "hair +", "head +", "torso +", "lower body +", "outfit -",
                                      "skirt +", "cape -", "Skin+"}));
  EXPECT_EQ(names(j["bot_parts"]), (std::vector<std::string>{"hair -", "head +", "torso +", "lower body +", "outfit +",
                                                             "skirt -", "shoes -", "Skin-"}));

  // The ten pairs: Lumi side | rival side, with outcomes.
  const std::vector<std::array<std::string, 4>> stickers = {
      {"Skin", "correct", "Skin", "wrong"},
      {"skirt ", "correct", "skirt ", "wrong"},
      {"outfit ", "wrong", "outfit ", "correct"},
      {"lower body ", "correct", "lower body ", "correct"},
      {"torso ", "correct", "torso ", "correct"},
      {"head ", "correct", "head ", "correct"},
      {"hair ", "correct", "hair ", "wrong"},
      {"shoes ", "hidden", "shoes ", "wrong"},
      {"head_scaler_bone", "wrong", "head_scaler_bone", "hidden"},
      {"cape ", "wrong", "cape ", "hidden"},
  };
  // The loop below indexes the JSON by the size of the expected list, so a different length has to
  // stop the test here. A part that only one side's list has, such as the shoes or the cape, is
  // hidden on the other side.
  ASSERT_EQ(j["stickers"].size(), stickers.size());
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    const auto& s = j["stickers"][i];
    EXPECT_EQ(s["lumi"]["name"], stickers[i][0]) << "pair " << i + 1;
    EXPECT_EQ(s["lumi"]["outcome"], stickers[i][1]) << "pair " << i + 1;
    EXPECT_EQ(s["bot"]["name"], stickers[i][2]) << "pair " << i + 1;
    EXPECT_EQ(s["bot"]["outcome"], stickers[i][3]) << "pair " << i + 1;
  }
  // Index 8 is the ninth pair, whose inner name is replaced by a readable one for display.
  EXPECT_EQ(j["stickers"][8]["lumi"]["shown_as"], "Head Size");

  // The running displays after every pair, and after the very first sticker.
  const int lumi_after_pair[] = {6, 13, 20, 26, 33, 40, 46, 53, 60, 66};
  const int bot_after_pair[] = {5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
  // There is one entry per sticker, two per pair, so entry 2 * i + 1 is the state after pair i + 1
  // is complete. Both displays climb evenly with the number of stickers, whatever their outcome:
  // after pair 4 the Lumi shows 66.67 × 8 / 20 = 26.67, cut to 26.
  ASSERT_EQ(j["running"].size(), 20u);
  for (int i = 0; i < 10; ++i) {
    const auto& after = j["running"][2 * i + 1];
    EXPECT_EQ(after["stickers"], 2 * i + 2);
    EXPECT_EQ(after["lumi"], lumi_after_pair[i]) << "after pair " << i + 1;
    EXPECT_EQ(after["bot"], bot_after_pair[i]) << "after pair " << i + 1;
  }
  // After one sticker of twenty the Lumi has 3.33 and the rival 2.5, shown as 3 and 2, so the half
  // is cut as well.
  EXPECT_EQ(j["running"][0]["lumi"], 3);
  EXPECT_EQ(j["running"][0]["bot"], 2);

  // The text form says the same.
  auto text = RunLumi({"judge", Example("required.json"), Example("lumi.json"), Example("rival.json"),
                       "--lumi-multipliers", "head=1.5"});
  ASSERT_EQ(text.exit_code, 0) << text.err;
  EXPECT_NE(text.out.find("Lumi 66%"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("rival 50%"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Verdict: win, GOOD! B+"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("wrong bun_hair != elsa_hair"), std::string::npos) << "the rival's check lines";
}

TEST(JudgeCommand, WithoutARivalThePodiumJudgesFromFiftyPercent) {
  // lumi_default against ice_princess_required: head, torso and legs of 9.
  auto r = RunLumi({"judge", "ice_princess_required", "lumi_default", "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  // Three of nine rows are right, a third, which is below the fifty percent a lone Lumi needs.
  EXPECT_NEAR(j["lumi_percent"].get<double>(), 100.0 / 3.0, 1e-4);
  EXPECT_FALSE(j.contains("bot_percent"));
  EXPECT_EQ(j["verdict"], "loss");
  EXPECT_TRUE(j["performance_message"].is_null());
  EXPECT_EQ(j["hand_over"]["screen"], "failure");

  // The outfits are the same as above and only the mode differs, so the full score comes from the
  // mode and not from the clothes.
  auto pet = RunLumi({"judge", "ice_princess_required", "lumi_default", "--game-mode", "dress_your_pet", "--json"});
  ASSERT_EQ(pet.exit_code, 0) << pet.err;
  nlohmann::json p = nlohmann::json::parse(pet.out);
  EXPECT_EQ(p["lumi_percent"], 100.0) << "a pet level always wins";
  EXPECT_EQ(p["performance_message"]["line_1"], "Awesome!");

  // The rival wears the required build itself and the Lumi matches only a third of it, so it is
  // the forced percentage that turns this into a win.
  auto forced = RunLumi({"judge", "ice_princess_required", "lumi_default", "ice_princess_required",
                         "--final-percentage", "200", "--json"});
  ASSERT_EQ(forced.exit_code, 0) << forced.err;
  nlohmann::json f = nlohmann::json::parse(forced.out);
  EXPECT_EQ(f["verdict"], "win");
  EXPECT_EQ(f["performance_message"]["line_1"], "PERFECT!");
}

TEST(JudgeCommand, BadInputIsNamedWithItsFileAndField) {
  test::TempDir dir;
  // The type is a valid one here, which leaves the unknown part id as the only thing to complain
  // about.
  dir.Write("bad_id.json", R"({"type": "CharacterStructureBuildData_SO", "hair_id": "blue_hair"})");
  dir.Write("wrong_slot.json", R"({"hair_id": "santa_hat"})");
  dir.Write("not_json.json", "{hair_id");
  dir.Write("wrong_type.json", R"({"type": "StandardColorData_SO"})");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> says;
  };
  // Each case lists pieces of text that must all occur in the error message, such as the file's
  // name, the field and the value refused.
  const std::vector<Case> cases = {
      {"an unknown part id",
       {"judge", "lumi_default", dir.File("bad_id.json")},
       {"bad_id.json", "/hair_id", "blue_hair"}},
      {"a part in another slot",
       {"judge", "lumi_default", dir.File("wrong_slot.json")},
       {"wrong_slot.json", "santa_hat"}},
      {"not JSON", {"judge", "lumi_default", dir.File("not_json.json")}, {"not_json.json"}},
      {"another kind of asset", {"judge", "lumi_default", dir.File("wrong_type.json")}, {"wrong_type.json", "/type"}},
      {"no such build", {"judge", "lumi_default", "nobody_required"}, {"nobody_required", "neither a file"}},
      {"an unknown multiplier", {"judge", "lumi_default", "lumi_default", "--lumi-multipliers", "tail=2"}, {"tail"}},
      {"a multiplier without a number",
       {"judge", "lumi_default", "lumi_default", "--lumi-multipliers", "head="},
       {"head="}},
      {"an unknown mode", {"judge", "lumi_default", "lumi_default", "--mode", "fancy"}, {"--mode", "fancy"}},
  };
  for (const Case& c : cases) {
    auto r = RunLumi(c.args);
    // Wrong input has its own exit code, 2, while a judgement that ends in a loss still exits with
    // 0.
    EXPECT_EQ(r.exit_code, 2) << c.name;
    for (const std::string& s : c.says) EXPECT_NE(r.err.find(s), std::string::npos) << c.name << ": " << r.err;
    // Nothing may reach the normal output on an error, so a script reading it cannot mistake a
    // partial result for a judgement.
    EXPECT_TRUE(r.out.empty()) << c.name;
  }
}

}  // namespace
}  // namespace lumi
