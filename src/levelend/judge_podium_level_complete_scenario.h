// The judge podium: the Lumi and the rival jump onto two judge spots, the
// camera frames them, the requirements panel becomes the judge panel with a
// score display for each, the judges explain both builds sticker by sticker
// while the percentages count up, and the verdict plays out: she dances and
// jumps to her boyfriend for a hug (or a cheering crowd celebrates her), or
// she cries while the rival dances. In a free dress-up level nobody is
// judged: she poses, the boyfriend asks for a photo, and it is kept.
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "levelend/cheer_section_widget.h"
#include "levelend/level_complete_scenario.h"
#include "levelend/match_scoring.h"
#include "platform/cameras/target_group.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

struct JudgePerformanceDisplayWidget;
class CharacterControllerWidget;

// On the finish section, beside its LevelCompleteTrigger. Authored fields
// (besides the base's):
//   "podium_animator": "podium"           trigger "raise" (podium routine only)
//   "podium_tip": "podium/tip"            where the winner meets the boyfriend
//   "frame_character_vcam": "judge_camera", "frame_character_target_group": "judge_camera"
//   "character_judge_standing_points": ["judge_spot_lumi", "judge_spot_rival"]
//   "podium_mover_transform": "podium"    moved to the crowd when it cheers
//   "cheerSectionWidget": "cheering"      the crowd of a level without
//                                         boyfriend content
//   "podium_rotation_vector": [0, 180, 0]
//   "confetti_shower_effect": "confetti"
//   "already_present_charcater": not used
class JudgePodiumLevelCompleteScenario : public LevelCompleteScenario {
  LUMI_COMPONENT(JudgePodiumLevelCompleteScenario)
 public:
  Ref<Animator> podium_animator;
  Ref<Transform> podium_tip;
  Ref<VirtualCamera> frame_character_vcam;
  Ref<TargetGroup> frame_character_target_group;
  std::vector<Ref<Transform>> character_judge_standing_points;
  Ref<Transform> podium_mover_transform;
  Ref<CheerSectionWidget> cheerSectionWidget;
  glm::vec3 podium_rotation_vector{0.0f, 180.0f, 0.0f};
  Ref<ParticleEmitter> confetti_shower_effect;
  Ref<GameObject> already_present_charcater;

  template <class V>
  void Fields(V& v) {
    LevelCompleteScenario::Fields(v);
    v("podium_animator", podium_animator);
    v("podium_tip", podium_tip, kFieldRequired);
    v("frame_character_vcam", frame_character_vcam);
    v("frame_character_target_group", frame_character_target_group);
    v("character_judge_standing_points", character_judge_standing_points);
    v("podium_mover_transform", podium_mover_transform);
    v("cheerSectionWidget", cheerSectionWidget);
    v("podium_rotation_vector", podium_rotation_vector);
    v("confetti_shower_effect", confetti_shower_effect);
    v("already_present_charcater", already_present_charcater);
    v("NOTED_PLAYER_SCORE", NOTED_PLAYER_SCORE, kFieldWriteOnly);
    v("NOTED_BOT_SCORE", NOTED_BOT_SCORE, kFieldWriteOnly);
    v("fished_sticker_count", fished_sticker_count, kFieldWriteOnly);
    v("judge_progress", judge_progress, kFieldWriteOnly);
  }
  static void Operations(OperationTable<JudgePodiumLevelCompleteScenario>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // ---- the judging, as last shown (the failure screen's offer reads and
  // re-runs it).
  SuccessPercentageData player_successPercentageData;
  SuccessPercentageData bot_successPercentageData;
  std::vector<JudgePartPairData> final_judge_list;
  float NOTED_PLAYER_SCORE = 0.0f;
  float NOTED_BOT_SCORE = 0.0f;
  // Stickers landed so far; never reset, so a re-run counts on.
  int fished_sticker_count = 0;
  float judge_progress = 0.0f;
  // The boyfriend's animation controller, taken at the arrival.
  Ref<Animator> man_reaction_animator;
  // The framing anchor, made at the arrival.
  Ref<Transform> foot_point;

  void OnFirstFrame() override;

  void TriggerScenario() override;
  void TriggerBotScenario() override;
  void FrameGiftGiving() override;

  virtual Routine MoveToJudgementRoutine(Ref<CharacterControllerWidget> character, Ref<Transform> judge_point);
  // The podium's walk, raise and count (the judge flow does not start it).
  virtual Routine MoveToPodiumRoutine();
  // Both displays count linearly over 1 s from the noted scores to these;
  // the noted scores stay.
  virtual Routine AdjustScoreRoutine(float player_percent, float bot_percent);
  // After a win: she jumps to the boyfriend at the podium tip for a hug.
  virtual Routine MoveGirlToBoyRoutine();
  virtual Routine JudgeStickerMoveToRoutine(Ref<GameObject> sticker, int display_index);
  // The podium's count-up of a display (the judge flow does not start it).
  virtual Routine IndicatePercentageMatchRoutine(int display_index, float percentage_match);
  virtual Routine TurnTowardsCameraRoutine(Ref<CharacterControllerWidget> character);
  virtual Routine FinalPodiumRoutine();

  // Both stickers of every pair, `delay` seconds apart; ends after the wait
  // that follows the last pair. `force_player_correct` makes every player
  // sticker right and every rival sticker wrong.
  Routine ShowJudgementStickersRoutine(std::vector<JudgePartPairData> pairs, float delay_between_stickers,
                                       bool force_player_correct);
  // The verdict (a tie goes to the rival), its reactions and the hand-over.
  Routine ScoringCompleteRoutine(float player_percent, float bot_percent);

  // The level number and retry button go while the judges talk (the top
  // retry button shows instead), and the coin counter with them.
  void HideExtraUIStuff(bool hide);
  // The photo conversation's answer.
  void ReadyToTakePicture();

  // The opponent's name for a level: `level_ID` modulo the list's length;
  // empty for an empty list (and for a level outside the list, the first).
  static std::string OpponentName(int level_ID, const std::vector<std::string>& names);

  // What the verdict and hand-over came to (for tests and tools).
  std::optional<bool> verdict_won() const { return verdict_won_; }

 private:
  Routine ScenarioRoutine();
  Routine FrameJudgementRoutine();
  Routine CustomDressUpRoutine();
  Routine PhotoRoutine();
  Routine IndicateJudgeSticker(std::optional<JudgePartData> own, std::optional<JudgePartData> opponent,
                               int display_index, bool force_player_correct);
  void NormalFraming();
  void DressUpFraming();
  Transform* MakePoint(const char* name, Transform* parent, const glm::vec3& world);
  void ShowDisplayPercent(int display_index, float percent);
  void ShowJudgePanel();
  void MountFraming(CharacterStructureWidget& lumi);

  std::optional<bool> verdict_won_;
  bool bot_arrived_ = false;
  bool photo_taken_ = false;
};

}  // namespace lumi
