// How the judges score a character at the end of a level: every gate-made
// change of her body counts against her, every slot of her build is held
// against the level's required build, and the two lists become the pairs of
// judgement stickers that explain the verdict, side by side with the rival.
// The scenarios, `lumi judge` and the tests all score through these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "character/character_structure_build_data.h"
#include "flow/dress_up_mode.h"
#include "flow/game_mode.h"

namespace lumi {

class CharacterStructureWidget;

// One judged character: her score in percent (100 a perfect match; above
// 100 when the level forces it or a dress-up section adds to it) and the
// parts that explain it, in the order the judges list them.
struct SuccessPercentageData {
  float success_percentage = 0.0f;
  std::vector<JudgePartData> judge_parts_list;

  template <class V>
  void Fields(V& v) {
    v("success_percentage", success_percentage);
    v("judge_parts_list", judge_parts_list);
  }
};

// One pair of judgement stickers: the Lumi's part and the rival's part of
// the same name; either side may be missing.
struct JudgePartPairData {
  std::optional<JudgePartData> player_judge_data;
  std::optional<JudgePartData> bot_judge_data;

  template <class V>
  void Fields(V& v) {
    v("player_judge_data", player_judge_data);
    v("bot_judge_data", bot_judge_data);
  }
};

// What of the level the judging reads.
struct JudgingRules {
  GameMode game_mode = GameMode::quillora;
  DressUpMode dress_up_mode = DressUpMode::normal;
  // The skip offer wins the level by forcing the player's score.
  bool force_set_final_percentage = false;
  float final_percentage = 0.0f;
};

// The body check: the head, first arm and first hand scaler bones (and the
// first legs scaler bone when she stands on normal legs) must be within 5 %
// of their rest scale, the neck within 5 % of its rest length. Every change
// is a wrong part named after its bone ("Neck" for the neck); nothing can be
// right, so correct is always 0.
PercentageMatchData GetModificationMatchPercentage(const CharacterStructureWidget& character);

// Whether `value` lies within `percentage_error` (a share) of
// `desired_good_vale`, bounds included: the neck's rest-length test.
bool IsWithinRange(float value, float desired_good_vale, float percentage_error);

// Correct over judged of a build check and a body check together, in
// percent; a comparison that judged nothing at all is 0 (and says so once),
// never 0 / 0.
float JudgeFormula(const PercentageMatchData& build, const PercentageMatchData& body);

// The judge podium's score of one character: the body check and the build
// check together, correct over judged in percent, plus the character's extra
// performance percentage. For the player (not the bot) a level that forces
// its final percentage gives that instead of the formula. A comparison that
// judged nothing at all scores 0 (and says so), never 0 / 0.
SuccessPercentageData GetSuccessPercentage(const CharacterStructureWidget& character,
                                           const CharacterStructureBuildData_SO& required_build,
                                           const JudgingRules& rules);

// The podium's score of the Lumi alone (levels without a rival): the forced
// final percentage, else 100 in pet levels, else the judge formula without
// the extra percentage. Key-item levels score the item's growth, which the
// caller works out (`key_item_progress`, 0..1); a key-item level where she
// carries none scores 0 (said once).
float GetPodiumSuccessPercentage(const CharacterStructureWidget& character,
                                 const CharacterStructureBuildData_SO& required_build, const JudgingRules& rules,
                                 std::optional<float> key_item_progress = std::nullopt);

// The two part lists paired by name for the stickers: first every part both
// have (found from the ends of both lists), then the rival's parts the Lumi
// lacks, then the Lumi's parts the rival lacks, each in list order.
std::vector<JudgePartPairData> GetFinalJudgeList(std::vector<JudgePartData> player_list,
                                                 std::vector<JudgePartData> bot_list);

// What one sticker shows.
struct StickerOutcome {
  bool shown = true;
  bool correct = false;
  std::string label;
};
// One side's sticker of a pair: its own part decides when it has one;
// without one it is wrong when the other side had that part right (this
// side lacks it), and hidden, counting as right, when the other side had it
// wrong. `force_player_correct` makes the player's side right and the
// rival's wrong whatever they hold (the ruin-outfit offer).
StickerOutcome DecideSticker(const std::optional<JudgePartData>& own, const std::optional<JudgePartData>& opponent,
                             bool force_player_correct, bool player_side);

// A sticker's part name as the player reads it: "hair " is "Hair",
// "lower body " is "Lower Body", the rig's "head_scaler_bone" is "Head Size"
// and "arm_scaler_L" is "Arm Size".
std::string StickerDisplayName(const std::string& part_name);

// Shown percentages are truncated toward zero: "{0}%".
int ShownPercent(float percent);
std::string PercentText(float percent);

// The share of the stickers finished: finished / (2 × pairs), as a float;
// 0 with no pairs.
float JudgeProgress(int finished_stickers, std::size_t pair_count);

// The verdict: the Lumi wins only with a strictly higher score; a tie goes
// to the rival.
inline bool PlayerWins(float player_percent, float bot_percent) { return player_percent > bot_percent; }

// The performance message of a won level, for a score given as a fraction
// (1 = 100 %): "PERFECT!"/"A++" from 1, "GREAT!"/"A+" from 0.8, "GOOD!"/"B+"
// from 0.6, "COOL!"/"C+" from 0.5; below that the panel's own text stays
// (no value).
struct PerformanceMessage {
  std::string line_1;
  std::string line_2;
};
std::optional<PerformanceMessage> PerformanceMessageFor(float fraction);

// A whole judgement of the judge podium, as the scenario runs it: the rival
// scored first, then the Lumi; the pairs; both stickers of every pair; and
// the verdict. Without a rival her score is 0 and she has no parts.
struct StickerPairOutcome {
  StickerOutcome player;
  StickerOutcome bot;
};
struct MatchJudgement {
  SuccessPercentageData player;
  SuccessPercentageData bot;
  bool has_bot = false;
  std::vector<JudgePartPairData> pairs;
  std::vector<StickerPairOutcome> stickers;
  bool player_wins = false;

  // What the two score displays read after `finished` stickers have
  // landed: "{0}%" of progress × score for each side.
  int RunningPlayerPercent(int finished) const;
  int RunningBotPercent(int finished) const;
};
MatchJudgement JudgeMatch(const CharacterStructureWidget& player, const CharacterStructureWidget* bot,
                          const CharacterStructureBuildData_SO& required_build, const JudgingRules& rules);

}  // namespace lumi
