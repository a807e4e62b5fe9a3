/*
 * Scores a dressed character against a level's required build and turns the result into sticker
 * pairs and display text. A body check and a build check each yield correct, wrong and checked
 * counts plus named parts; the formula merges the counts into one percentage, and the names feed
 * the stickers. The judge podium and the solo podium share these two checks, but apply the level's
 * overrides differently. Judging two characters runs in a fixed order: both scores first, then the
 * pairs built from their part lists, then a sticker for each side of each pair. No state is kept
 * between calls; apart from log lines, results leave through return values.
 */
#include "levelend/match_scoring.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "character/body_structure_widget.h"
#include "character/character_structure_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

namespace {

// A bone is at rest while its scale is within 5 % of 1.
constexpr float kRestScaleLow = 0.95f;
constexpr float kRestScaleHigh = 1.05f;
constexpr float kNeckTolerance = 0.05f;

// Adds one wrong part to `result` when the bone is off its rest scale. A null bone is skipped
// without counting, so a rig with no bone in that place costs the character nothing.
void CheckBone(const Transform* bone, PercentageMatchData& result) {
  if (!bone) return;
  const std::string& name = bone->gameObject().name();
  const glm::vec3 scale = bone->local_scale();
  // The x scale alone decides, with both bounds included; y and z appear only in the log line
  // below.
  if (scale.x >= kRestScaleLow && scale.x <= kRestScaleHigh) {
    Log::Write("<color=yellow>Color:" + name + " DEFAULT_SCALE</color>");
    return;
  }
  Log::Info("<color=red>Color:{0} NOT_DEFAULT_SCALE ({1:.2f}, {2:.2f}, {3:.2f})</color>", name, scale.x, scale.y,
            scale.z);
  result.judge_parts_list.push_back({false, name, false});
  result.wrong_count += 1;
}

// Gives null for an empty list, which CheckBone then skips.
const Transform* First(const std::vector<Ref<Transform>>& bones) {
  return bones.empty() ? nullptr : bones.front().get();
}

}  // namespace

// The tolerance is a share of the desired value, so the band grows with it: 2.0 at 0.05 accepts
// 1.9 to 2.1. The desired value must not be negative, since the two bounds would then swap and
// nothing could pass; a desired 0 accepts only 0.
bool IsWithinRange(float value, float desired_good_vale, float percentage_error) {
  return value >= desired_good_vale - desired_good_vale * percentage_error &&
         value <= desired_good_vale + desired_good_vale * percentage_error;
}

// Body changes enlarge only the divisor, as their correct count is 0. With 3 of 4 build slots
// right and one changed bone, the score is 3 / (4 + 1) * 100 = 60.
float JudgeFormula(const PercentageMatchData& build, const PercentageMatchData& body) {
  const float total = build.total_non_default_checked_amount + body.total_non_default_checked_amount;
  // Written as a negated comparison so that a NaN total also ends here instead of reaching the
  // division.
  if (!(total > 0.0f)) {
    Log::Once("judge:nothing-checked",
              "The judges found nothing to check (no slot set on either side, an untinted skin, no body change): "
              "the score is 0 %");
    return 0.0f;
  }
  return (build.correct_count + body.correct_count) / total * 100.0f;
}

namespace {

struct ScoreParts {
  PercentageMatchData body;
  PercentageMatchData build;
};

// Runs both checks on one character for the two scoring functions, so that they cannot drift apart
// in what they count.
ScoreParts CheckCharacter(const CharacterStructureWidget& character,
                          const CharacterStructureBuildData_SO& required_build, const JudgingRules& rules) {
  ScoreParts parts;
  parts.body = GetModificationMatchPercentage(character);
  Log::Info("Modification = C:{0},W:{1},T:{2}", parts.body.correct_count, parts.body.wrong_count,
            parts.body.total_non_default_checked_amount);
  parts.build = required_build.PercentageMatch(character.working_character_structure_build_data(), rules.dress_up_mode);
  Log::Info("BodyParts = C:{0},W:{1},T:{2}", parts.build.correct_count, parts.build.wrong_count,
            parts.build.total_non_default_checked_amount);
  return parts;
}

}  // namespace

PercentageMatchData GetModificationMatchPercentage(const CharacterStructureWidget& character) {
  PercentageMatchData result;
  // Without a rig the bone checks are skipped, but the neck is still judged below, since its
  // lengths come from the character's proportions.
  const BodyStructureWidget* rig = character.body.get();
  if (rig) {
    CheckBone(rig->head_scaler_bone.get(), result);
    CheckBone(First(rig->arm_scaler_bone), result);
    CheckBone(First(rig->hands_scaler_bone), result);
    // Legs only count on normal legs: a tail or a mermaid has no legs to
    // have stretched.
    const LowerBodyWidget* lower = character.active_lowerbody_widget();
    // Either the build's id or the lower body widget now active is enough to make the legs count.
    const bool on_legs =
        character.working_character_structure_build_data().lowerbody_id == BodyPartID::normal_female_legs ||
        (lower && lower->bodyPartID == BodyPartID::normal_female_legs);
    if (on_legs) CheckBone(First(rig->legs_scaler_bone), result);
  }
  if (IsWithinRange(character.proportions().neck_distance, character.proportions().default_neck_distance,
                    kNeckTolerance)) {
    Log::Info("<color=yellow>Color:neck_distance DEFAULT_SCALE {0}</color>", character.proportions().neck_distance);
  } else {
    Log::Info("<color=red>Color:neck_distance NOT_DEFAULT_SCALE {0}</color>", character.proportions().neck_distance);
    result.judge_parts_list.push_back({false, "Neck", false});
    result.wrong_count += 1;
  }
  result.correct_count = 0;
  // An untouched bone or neck is not counted as checked, so an unchanged body adds 0 to the
  // divisor and leaves the build's share as it is.
  result.total_non_default_checked_amount = result.wrong_count;
  return result;
}

SuccessPercentageData GetSuccessPercentage(const CharacterStructureWidget& character,
                                           const CharacterStructureBuildData_SO& required_build,
                                           const JudgingRules& rules) {
  ScoreParts parts = CheckCharacter(character, required_build, rules);
  SuccessPercentageData data;
  // Body parts go before build parts; GetFinalJudgeList takes its order from this list.
  data.judge_parts_list = parts.body.judge_parts_list;
  data.judge_parts_list.insert(data.judge_parts_list.end(), parts.build.judge_parts_list.begin(),
                               parts.build.judge_parts_list.end());
  float score = JudgeFormula(parts.build, parts.body);
  // The forced value replaces only the formula's score. The extra percentage is still added on
  // top, and the part list still shows what the checks found.
  if (!character.IS_BOT && rules.force_set_final_percentage) score = rules.final_percentage;
  data.success_percentage = score + character.extra_performance_percentage;
  return data;
}

float GetPodiumSuccessPercentage(const CharacterStructureWidget& character,
                                 const CharacterStructureBuildData_SO& required_build, const JudgingRules& rules,
                                 std::optional<float> key_item_progress) {
  // The order of these tests matters: a forced percentage wins over every game mode, and pet and
  // key-item levels return before the outfit is judged.
  if (rules.force_set_final_percentage) return rules.final_percentage;
  if (rules.game_mode == GameMode::dress_your_pet) return 100.0f;
  if (rules.game_mode == GameMode::key_item) {
    if (!key_item_progress) {
      // Nothing grew: the level ends as a loss rather than judging an
      // outfit the level never asked for.
      Log::Once("podium-no-key-item", "Podium: she carries no key item in a key-item level; it scores 0");
      return 0.0f;
    }
    const float percent = *key_item_progress * 100.0f;
    Log::Info("Key item progress: {0}", percent);
    return percent;
  }
  ScoreParts parts = CheckCharacter(character, required_build, rules);
  return JudgeFormula(parts.build, parts.body);
}

// Takes both lists by value, so marking and erasing leave the caller's lists alone. Player parts
// hair, shoes and rival parts shoes, hat give the pairs shoes/shoes, then none/hat, then
// hair/none.
std::vector<JudgePartPairData> GetFinalJudgeList(std::vector<JudgePartData> player_list,
                                                 std::vector<JudgePartData> bot_list) {
  std::vector<JudgePartPairData> pairs;
  // The test runs before the decrement, so the unsigned index goes from the last element to 0 and
  // an empty list skips the loop.
  for (std::size_t i = player_list.size(); i-- > 0;) {
    for (std::size_t j = bot_list.size(); j-- > 0;) {
      if (player_list[i].part_name != bot_list[j].part_name) continue;
      pairs.push_back({player_list[i], bot_list[j]});
      // Matched parts are marked rather than erased here, because erasing would shift the indices
      // both loops are still using.
      player_list[i].marked_for_deletion = true;
      bot_list[j].marked_for_deletion = true;
    }
  }
  auto marked = [](const JudgePartData& part) { return part.marked_for_deletion; };
  std::erase_if(player_list, marked);
  std::erase_if(bot_list, marked);
  for (const JudgePartData& bot : bot_list) pairs.push_back({std::nullopt, bot});
  for (const JudgePartData& player : player_list) pairs.push_back({player, std::nullopt});
  return pairs;
}

StickerOutcome DecideSticker(const std::optional<JudgePartData>& own, const std::optional<JudgePartData>& opponent,
                             bool force_player_correct, bool player_side) {
  StickerOutcome outcome;
  // An own part with an empty name is treated as no part at all.
  if (own && !own->part_name.empty()) {
    outcome.correct = own->correct;
    outcome.label = own->part_name;
  } else {
    outcome.label = opponent ? opponent->part_name : std::string();
    if (opponent && opponent->correct) {
      // The other side had it right and this side does not have it at all.
      outcome.correct = false;
    } else {
      // Both lack it, in effect: nothing to show, and nothing lost.
      outcome.shown = false;
      outcome.correct = true;
    }
  }
  // Applied last, so it overrides `correct` in each case above but leaves `shown` and the label
  // alone: a hidden sticker stays hidden.
  if (force_player_correct) outcome.correct = player_side;
  return outcome;
}

// Each suffix is tried once, in the listed order, and a name that is nothing but a suffix is kept.
// "head_scaler_bone" loses "_bone", then "_scaler", and becomes "Head Size".
std::string StickerDisplayName(const std::string& part_name) {
  std::string name = part_name;
  // The rig's bone names: "head_scaler_bone", "arm_scaler_L".
  for (const char* suffix : {"_L", "_R", "_bone"}) {
    const std::string s = suffix;
    if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
      name.erase(name.size() - s.size());
    }
  }
  // A scaled bone is judged for its size.
  bool size = false;
  // Cuts from "_scaler" to the end of the name, so whatever follows it goes too.
  if (const std::size_t at = name.find("_scaler"); at != std::string::npos) {
    name.erase(at);
    size = true;
  }
  std::replace(name.begin(), name.end(), '_', ' ');
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  bool word_start = true;
  for (char& c : name) {
    if (c == ' ') {
      word_start = true;
    } else if (word_start) {
      // The cast keeps a negative char out of toupper, for which that would be undefined
      // behaviour.
      c = char(std::toupper(static_cast<unsigned char>(c)));
      word_start = false;
    }
  }
  return size ? name + " Size" : name;
}

// 99.9 reads as 99, so 100 appears only once the score really reaches it. NaN and infinity read as
// 0, as converting them to int is undefined.
int ShownPercent(float percent) {
  if (!std::isfinite(percent)) return 0;
  return int(std::trunc(percent));
}

std::string PercentText(float percent) { return fmt::format("{0}%", ShownPercent(percent)); }

// Each pair holds two stickers, hence the doubling: 3 finished of 2 pairs is 3 / 4 = 0.75.
float JudgeProgress(int finished_stickers, std::size_t pair_count) {
  if (pair_count == 0) return 0.0f;
  return float(finished_stickers) / float(2 * pair_count);
}

// Tested from the highest threshold down, so the first match is the best one. It expects a
// fraction: a score of 80 % must come in as 0.8, as 80 would read as perfect.
std::optional<PerformanceMessage> PerformanceMessageFor(float fraction) {
  if (fraction >= 1.0f) return PerformanceMessage{"PERFECT!", "A++"};
  if (fraction >= 0.8f) return PerformanceMessage{"GREAT!", "A+"};
  if (fraction >= 0.6f) return PerformanceMessage{"GOOD!", "B+"};
  if (fraction >= 0.5f) return PerformanceMessage{"COOL!", "C+"};
  return std::nullopt;
}

// Truncates after multiplying: at progress 0.75 a score of 50 gives 37.5 and shows 37. With no
// pairs this stays at 0 whatever the score.
int MatchJudgement::RunningPlayerPercent(int finished) const {
  return ShownPercent(JudgeProgress(finished, pairs.size()) * player.success_percentage);
}

int MatchJudgement::RunningBotPercent(int finished) const {
  return ShownPercent(JudgeProgress(finished, pairs.size()) * bot.success_percentage);
}

MatchJudgement JudgeMatch(const CharacterStructureWidget& player, const CharacterStructureWidget* bot,
                          const CharacterStructureBuildData_SO& required_build, const JudgingRules& rules) {
  MatchJudgement judgement;
  judgement.has_bot = bot != nullptr;
  // The rival first, as the judge reads her card first.
  if (bot) {
    judgement.bot = GetSuccessPercentage(*bot, required_build, rules);
  } else {
    Log::Once("judge:no-rival", "The judge podium has no rival to score: she scores 0 %");
  }
  judgement.player = GetSuccessPercentage(player, required_build, rules);
  // Without a rival her list is empty, so each of the player's parts forms a pair of its own.
  judgement.pairs = GetFinalJudgeList(judgement.player.judge_parts_list, judgement.bot.judge_parts_list);
  for (const JudgePartPairData& pair : judgement.pairs) {
    // Both stickers come from the same pair with own and opponent swapped, and `stickers` keeps
    // the same indices as `pairs`.
    judgement.stickers.push_back({DecideSticker(pair.player_judge_data, pair.bot_judge_data, false, true),
                                  DecideSticker(pair.bot_judge_data, pair.player_judge_data, false, false)});
  }
  judgement.player_wins = PlayerWins(judgement.player.success_percentage, judgement.bot.success_percentage);
  return judgement;
}

}  // namespace lumi
