/*
 * Stages a finish before the judges: the Lumi and then any rival walk to their spots, and the
 * level's dress-up mode picks a scored match or a free finale with a photo. The scored path frames
 * the characters, judges both builds, flies stickers into the two score cards, and lets
 * ScoringCompleteRoutine pick the reactions and the hand-over. The score data and final_judge_list
 * are shared state that must be filled before the stickers start. foot_point is the camera's
 * anchor, created by the framing and moved later with her or to the gift. On the cards, index 0 is
 * the player and 1 the rival.
 */
#include "levelend/judge_podium_level_complete_scenario.h"

#include <fmt/format.h>

#include <algorithm>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "flow/assets_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "home/conversation_widget.h"
#include "levelend/build_requirements_ui.h"
#include "platform/audio/audio.h"
#include "platform/cameras/camera_brain.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "store/money_count_display_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(JudgePodiumLevelCompleteScenario)

namespace {

constexpr double kWalkSeconds = 0.6;
constexpr float kTurtlePitch = -43.8f;
constexpr double kJudgePanelDelay = 0.5;
// Shorter than a sticker's hold and flight together (0.3 + 0.3 = 0.6 s), so the next pair appears
// while the last one is still about to land.
constexpr float kStickerDelay = 0.5f;
constexpr double kStickerHold = 0.3;
constexpr double kStickerFlight = 0.3;
constexpr float kStickerEndScale = 0.1f;
constexpr double kAdjustSeconds = 1.0;
constexpr double kVerdictPause = 1.5;
constexpr double kToBoySeconds = 1.0;
constexpr double kCrowdDelay = 1.0;
constexpr double kPhotoConversationDelay = 0.1;
constexpr double kPhotoPoseDelay = 0.5;
constexpr float kSoundVolume = 0.3f;
constexpr float kPhotoFieldOfView = 20.0f;
const glm::vec3 kBoyfriendOffset{0.342f, 0.0f, 0.228f};
// The head point of the free dress-up photo, from the Lumi's judge spot.
const glm::vec3 kDressUpHeadOffset{0.1f, 1.234f, 1.0899963f};
constexpr const char* kPhotoText = "You look so beautiful. Let's take a picture to remember this moment";
constexpr const char* kPhotoFile = "photo_1.dat";

LumiCharacterControllerWidget* Runner() { return LumiCharacterControllerWidget::instance; }

CharacterStructureWidget* Lumi() {
  LumiCharacterControllerWidget* runner = Runner();
  return runner ? runner->characterStructureWidget.get() : nullptr;
}

// The rival who runs beside her, when the level has one.
BotControllerWidget* Rival() {
  BotControllerWidget* bot = BotControllerWidget::instance;
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // The rival counts only in a multiplayer level, while active and with a character that is set
  // up. Otherwise callers get null and play the scene for her alone.
  if (!bot || !level || !level->multiplayer || !bot->gameObject().active_in_hierarchy()) return nullptr;
  CharacterStructureWidget* character = bot->characterStructureWidget.get();
  return character && character->is_set_up() ? bot : nullptr;
}

JudgingRules LevelRules() {
  // Without a level instance the rules keep their default values.
  JudgingRules rules;
  if (const LevelInstanceManager* level = LevelInstanceManager::instance) {
    rules.game_mode = level->gameMode;
    rules.dress_up_mode = level->dress_up_mode;
    rules.force_set_final_percentage = level->force_set_final_percentage;
    rules.final_percentage = level->final_percentage;
  }
  return rules;
}

int Anim(const char* name) { return AnimatorParameterId(name); }

// The node a walk is measured from: the character's parent, or the character itself when it has
// none.
Transform* ParentOf(CharacterStructureWidget& character) {
  Transform* parent = character.transform().parent();
  return parent ? parent : &character.transform();
}

}  // namespace

void JudgePodiumLevelCompleteScenario::Operations(OperationTable<JudgePodiumLevelCompleteScenario>& ops) {
  ops.Add("TriggerScenario", &JudgePodiumLevelCompleteScenario::TriggerScenario);
  ops.Add("ReadyToTakePicture", &JudgePodiumLevelCompleteScenario::ReadyToTakePicture);
  ops.Add("FrameGiftGiving", &JudgePodiumLevelCompleteScenario::FrameGiftGiving);
}

void JudgePodiumLevelCompleteScenario::CheckContent(std::vector<std::string>& problems) const {
  // Index 0 is her spot and index 1 the rival's. The routines test the size themselves and treat a
  // missing spot as null, so a short list costs a walk or the framing.
  if (character_judge_standing_points.size() != 2) {
    problems.push_back(
        fmt::format("\"character_judge_standing_points\" holds the Lumi's spot and the rival's: two, "
                    "not {}",
                    character_judge_standing_points.size()));
  }
}

std::string JudgePodiumLevelCompleteScenario::OpponentName(int level_ID, const std::vector<std::string>& names) {
  if (names.empty()) return {};
  const int n = int(names.size());
  // The level number wraps around the list: with 3 names, level 7 takes index 1. A negative
  // number, such as the -1 used when there is no level, counts as 0 and takes the first name.
  return names[std::size_t(((std::max(level_ID, 0) % n) + n) % n)];
}

// ----------------------------------------------------------------- arrival --

void JudgePodiumLevelCompleteScenario::OnFirstFrame() {
  PrepareCrowd(cheerSectionWidget.get(), podium_mover_transform.get());
}

void JudgePodiumLevelCompleteScenario::TriggerBotScenario() {
  if (bot_arrived_) return;
  bot_arrived_ = true;
  Log::Write("JudgePodium: the rival reached the finish");
  // The rival's arrival merely halts it. The judging starts from TriggerScenario, whoever comes in
  // first.
  if (BotControllerWidget* bot = BotControllerWidget::instance) bot->StopActiveMovementRoutine();
}

void JudgePodiumLevelCompleteScenario::TriggerScenario() {
  if (scenario_triggered()) return;  // the Lumi arrives once
  LevelCompleteScenario::TriggerScenario();
  HideExtraUIStuff(true);

  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const AssetsManager* assets = AssetsManager::MyAssets;
  const std::vector<std::string> names = assets ? assets->shortFemaleNames : std::vector<std::string>{};
  const int level_ID = level ? level->level_ID : -1;
  const std::string name = OpponentName(level_ID, names);
  Log::Info("LevelInstanceManager.instance.level_ID:{0}", level_ID);
  Log::Info("name_index:{0}", names.empty() ? 0 : ((std::max(level_ID, 0) % int(names.size()))));
  Log::Info("AssetsManager.MyAssets.shortFemaleNames.Length:{0}", names.size());
  if (BuildRequirementsUI* panel = BuildRequirementsUI::instance) {
    if (JudgePerformanceDisplayWidget* rival = panel->Display(1); rival && rival->name_text) {
      rival->name_text->SetText(name);
    }
  }
  // Both cards start at 0 so that the stickers can count them up from there.
  ShowDisplayPercent(0, 0.0f);
  ShowDisplayPercent(1, 0.0f);

  SaveRiddenMountOutfit();
  RaisePodiumTipForMount(podium_tip.get());
  man_reaction_animator = BoyfriendAnimator();
  // She has to stop running before the routine below starts to set her position.
  StopRunner();
  StartRoutine(ScenarioRoutine());
}

Routine JudgePodiumLevelCompleteScenario::ScenarioRoutine() {
  Log::Write("JudgePodium: to the judges");
  BotControllerWidget* bot = Rival();
  // Goes to the instance directly, so a bot that Rival() turns down is stopped as well.
  if (BotControllerWidget::instance) BotControllerWidget::instance->StopActiveMovementRoutine();
  const Transform* spot_0 =
      character_judge_standing_points.size() > 0 ? character_judge_standing_points[0].get() : nullptr;
  const Transform* spot_1 =
      character_judge_standing_points.size() > 1 ? character_judge_standing_points[1].get() : nullptr;
  if (LumiCharacterControllerWidget* runner = Runner()) {
    // The walks follow one another: with a rival the two take 1.2 s in all. The cast drops const
    // because the routine takes a plain reference, though it just reads the spot's position.
    co_await StartRoutine(MoveToJudgementRoutine(runner, const_cast<Transform*>(spot_0)));
  }
  if (bot) co_await StartRoutine(MoveToJudgementRoutine(bot, const_cast<Transform*>(spot_1)));
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (level && level->dress_up_mode == DressUpMode::freely_choose) {
    co_await StartRoutine(CustomDressUpRoutine());
  } else {
    co_await StartRoutine(FrameJudgementRoutine());
  }
}

Routine JudgePodiumLevelCompleteScenario::MoveToJudgementRoutine(Ref<CharacterControllerWidget> character,
                                                                 Ref<Transform> judge_point) {
  CharacterControllerWidget* controller = character.get();
  CharacterStructureWidget* structure = controller ? controller->characterStructureWidget.get() : nullptr;
  // A missing character or spot ends this walk alone; the scenario goes on to its next step.
  if (!structure || !judge_point) {
    Log::Write("JudgePodium: a character or a judge spot is missing; nobody walks there");
    co_return;
  }
  MountWidget* mount = structure->active_mount();
  if (!mount) controller->SetAnimation(Anim("simple_jump"));
  // On a turtle the character ends pitched by -43.8 degrees; anyone else ends with no rotation at
  // all.
  const glm::quat end_rotation =
      mount && mount->mountID == MountID::turtle ? EulerDegrees(kTurtlePitch, 0.0f, 0.0f) : glm::quat(1, 0, 0, 0);
  const glm::vec3 start_position = ParentOf(*structure)->Position();
  const glm::quat start_rotation = structure->transform().Rotation();
  const double start = world().time().GameClock();
  for (;;) {
    // The position and the turn share this value: 0.15 s into the 0.6 s walk both are a quarter
    // done. The references are fetched again each frame because either may vanish during the wait.
    const float t = std::clamp(float((world().time().GameClock() - start) / kWalkSeconds), 0.0f, 1.0f);
    CharacterControllerWidget* c = character.get();
    Transform* spot = judge_point.get();
    if (!c || !spot) co_return;
    c->SetPositionManually(glm::mix(start_position, spot->Position(), t), glm::slerp(start_rotation, end_rotation, t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  if (!mount && character) character->SetAnimation(Anim("pose"));
}

Routine JudgePodiumLevelCompleteScenario::TurnTowardsCameraRoutine(Ref<CharacterControllerWidget> character) {
  if (!character) co_return;
  co_await StartRoutine(TurnTowardsCamera(character->characterStructureWidget));
}

// ----------------------------------------------------------------- framing --

Transform* JudgePodiumLevelCompleteScenario::MakePoint(const char* name, Transform* parent, const glm::vec3& world) {
  // The parameter named world hides the method of that name, hence this->world(). The position is
  // set after the point has its parent, so it is a world position whichever parent is given; a
  // null parent means the scenario's own node.
  GameObject& point = this->world().CreateObject(name, parent ? parent : &transform());
  point.transform().SetPosition(world);
  return &point.transform();
}

void JudgePodiumLevelCompleteScenario::MountFraming(CharacterStructureWidget& lumi) {
  if (TargetGroup* group = frame_character_target_group.get()) {
    // On a mount the camera follows the mount itself and no foot_point is made, so later code has
    // to allow for an empty anchor.
    if (MountWidget* mount = lumi.active_mount()) group->AddMember(mount->transform(), 1.0f, 2.2f);
  }
}

void JudgePodiumLevelCompleteScenario::NormalFraming() {
  TargetGroup* group = frame_character_target_group.get();
  const Transform* spot_0 =
      character_judge_standing_points.size() > 0 ? character_judge_standing_points[0].get() : nullptr;
  const Transform* spot_1 =
      character_judge_standing_points.size() > 1 ? character_judge_standing_points[1].get() : nullptr;
  if (!spot_0) return;
  // The other three points become children of the foot, so moving the foot alone later carries the
  // whole frame.
  Transform* foot = MakePoint("foot_point", nullptr, spot_0->Position());
  foot_point = foot;
  Transform* head = MakePoint("head_point", foot, spot_0->Position() + glm::vec3(0.0f, 1.4f, 0.0f));
  float d = 0.0f;
  if (CharacterStructureWidget* lumi = Lumi(); lumi && lumi->body) {
    const BodyStructureWidget& rig = *lumi->body;
    const Transform* arm = rig.arm_scaler_bone.empty() ? nullptr : rig.arm_scaler_bone.front().get();
    // Index 3 needs at least four spine bones. When a bone is missing d stays 0, and the left and
    // right points fall together at the middle.
    const Transform* spine = rig.spine_bones.size() > 3 ? rig.spine_bones[3].get() : nullptr;
    if (arm && spine) d = glm::distance(arm->Position(), spine->Position());
  }
  const glm::vec3 middle = (foot->Position() + head->Position()) * 0.5f;
  Transform* left = MakePoint("left_point", foot, middle + glm::vec3(d, 0.0f, 0.0f));
  Transform* right = MakePoint("right_point", foot, middle - glm::vec3(d, 0.0f, 0.0f));
  if (group) {
    for (Transform* p : {foot, head, left, right}) group->AddMember(*p, 1.0f, 1.0f);
  }
  const glm::vec3 between = spot_1 ? (spot_0->Position() + spot_1->Position()) * 0.5f : spot_0->Position();
  // Done last, since the points above are laid out around her spot first. With spots at x = -1 and
  // x = 1 on height 0, the foot ends at x = 0 and height 0.5, the side points at height 1.2 and
  // the head at 1.9. Without a second spot the frame stays over hers.
  foot->SetPosition(between + glm::vec3(0.0f, 0.5f, 0.0f));
}

void JudgePodiumLevelCompleteScenario::DressUpFraming() {
  const Transform* spot_0 =
      character_judge_standing_points.size() > 0 ? character_judge_standing_points[0].get() : nullptr;
  if (!spot_0) return;
  Transform* foot = MakePoint("foot_point", nullptr, spot_0->Position());
  foot_point = foot;
  Transform* head = MakePoint("head_point", foot, foot->Position() + kDressUpHeadOffset);
  // One head point is framed here. As a child of the foot it still travels with her when she runs
  // to the podium.
  if (TargetGroup* group = frame_character_target_group.get()) group->AddMember(*head, 1.0f, 1.0f);
}

void JudgePodiumLevelCompleteScenario::ShowJudgePanel() {
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  // A missing panel does not stop the judging: the scores, the reactions and the hand-over go on
  // without it.
  if (!panel) {
    Log::Once("levelend:no-panel", "The level has no requirements panel: the judges' verdict shows on nothing");
    return;
  }
  panel->ShowForVerdict();
  if (panel->holder) panel->holder->SetActive(false);
  if (panel->judge_performance_panel) panel->judge_performance_panel->gameObject().SetActive(true);
}

Routine JudgePodiumLevelCompleteScenario::FrameJudgementRoutine() {
  Log::Write("JudgePodium: the judges look");
  CharacterStructureWidget* lumi = Lumi();
  BotControllerWidget* bot = Rival();
  // A ridden mount changes two things: the camera frames the mount, and neither character is told
  // to pose.
  const bool riding = lumi && lumi->active_mount();
  if (riding) {
    MountFraming(*lumi);
  } else {
    NormalFraming();
  }
  if (frame_character_vcam) frame_character_vcam->SetEnabled(true);
  if (!riding) {
    if (LumiCharacterControllerWidget* runner = Runner()) runner->SetAnimation(Anim("pose"));
    if (bot) bot->SetAnimation(Anim("pose"));
  }
  // The rival's turn is started and left to run, while hers is waited for, so the panel opens once
  // she has turned.
  if (bot) StartRoutine(TurnTowardsCameraRoutine(bot));
  if (LumiCharacterControllerWidget* runner = Runner()) co_await StartRoutine(TurnTowardsCameraRoutine(runner));

  ShowJudgePanel();
  co_await WaitSeconds(kJudgePanelDelay);

  // The scoring: the rival's card is read first.
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const CharacterStructureBuildData_SO* required =
      level ? level->REQUIREMENTS_characterStructureBuildData_SO.get() : nullptr;
  // Nothing can be scored here, so the level ends as a loss at once; otherwise it would never
  // reach the rewards.
  if (!lumi || !required) {
    Log::Write("JudgePodium: no Lumi or no required build to judge; the level is lost");
    verdict_won_ = false;
    HandOverLoss();
    co_return;
  }
  const JudgingRules rules = LevelRules();
  CharacterStructureWidget* rival = bot ? bot->characterStructureWidget.get() : nullptr;
  MatchJudgement judgement = JudgeMatch(*lumi, rival, *required, rules);
  // Stored before the stickers start, because a landing sticker reads both scores and the length
  // of the list to work out the running percentages.
  bot_successPercentageData = judgement.bot;
  player_successPercentageData = judgement.player;
  final_judge_list = judgement.pairs;
  Log::Info("JudgePodium: {0} sticker pairs", final_judge_list.size());
  co_await StartRoutine(ShowJudgementStickersRoutine(final_judge_list, kStickerDelay, false));
  // The noted scores are where AdjustScoreRoutine starts counting from, and they decide the
  // verdict below.
  NOTED_PLAYER_SCORE = player_successPercentageData.success_percentage;
  NOTED_BOT_SCORE = bot_successPercentageData.success_percentage;
  ShowDisplayPercent(0, NOTED_PLAYER_SCORE);
  ShowDisplayPercent(1, NOTED_BOT_SCORE);
  co_await StartRoutine(ScoringCompleteRoutine(NOTED_PLAYER_SCORE, NOTED_BOT_SCORE));
}

void JudgePodiumLevelCompleteScenario::FrameGiftGiving() {
  if (!bf_gift_framing_point) return;
  // An existing anchor is simply moved, and the points under it move along. A new one joins the
  // target group at the moment it is made, so a second call adds no second member.
  if (!foot_point) {
    // Framed on her mount there is no anchor yet: the gift gets one.
    foot_point = MakePoint("foot_point", nullptr, bf_gift_framing_point->Position());
    if (TargetGroup* group = frame_character_target_group.get()) group->AddMember(*foot_point, 1.0f, 1.0f);
  }
  foot_point->SetPosition(bf_gift_framing_point->Position());
}

// ---------------------------------------------------------------- stickers --

void JudgePodiumLevelCompleteScenario::ShowDisplayPercent(int display_index, float percent) {
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  JudgePerformanceDisplayWidget* display = panel ? panel->Display(display_index) : nullptr;
  if (display && display->percentage_text) display->percentage_text->SetText(PercentText(percent));
}

Routine JudgePodiumLevelCompleteScenario::ShowJudgementStickersRoutine(std::vector<JudgePartPairData> pairs,
                                                                       float delay_between_stickers,
                                                                       bool force_player_correct) {
  // Stickers are started, not waited for. Three pairs start at about 0, 0.5 and 1.0 s; the routine
  // returns at 1.5 s, while the last pair lands at about 1.6 s. Both sides of a pair run the same
  // routine with the two answers swapped.
  for (const JudgePartPairData& pair : pairs) {
    StartRoutine(IndicateJudgeSticker(pair.player_judge_data, pair.bot_judge_data, 0, force_player_correct));
    StartRoutine(IndicateJudgeSticker(pair.bot_judge_data, pair.player_judge_data, 1, force_player_correct));
    co_await WaitSeconds(delay_between_stickers);
  }
}

Routine JudgePodiumLevelCompleteScenario::IndicateJudgeSticker(std::optional<JudgePartData> own,
                                                               std::optional<JudgePartData> opponent, int display_index,
                                                               bool force_player_correct) {
  const bool player_side = display_index == 0;
  const StickerOutcome outcome = DecideSticker(own, opponent, force_player_correct, player_side);
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  JudgePerformanceDisplayWidget* display = panel ? panel->Display(display_index) : nullptr;
  Ref<GameObject> sticker;
  // Without a panel, a card or a template there is no sticker, yet the routine still waits its
  // time and counts itself, so the percentages go on.
  if (panel && display && !panel->judgement_sticker_template.empty()) {
    Transform* judge_panel = panel->judge_performance_panel ? &panel->judge_performance_panel->transform() : nullptr;
    sticker = world().InstantiateTemplate(panel->judgement_sticker_template.name, judge_panel);
  }
  if (GameObject* s = sticker.get()) {
    // The sticker starts on the card's lower point, placed in screen coordinates because the two
    // may sit under different parents.
    if (RectLayout* rect = s->GetComponent<RectLayout>(); rect && display->below_point) {
      if (const RectLayout* below = display->below_point->gameObject().GetComponent<RectLayout>()) {
        rect->SetScreenPosition(below->ScreenPosition());
      }
    }
    if (auto* look = s->GetComponent<JudgementStickerWidget>()) {
      if (look->panel_image) look->panel_image->color = outcome.correct ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
      if (look->icon_image) {
        look->icon_image->SetSprite(outcome.correct ? panel->correct_answer_icon : panel->wrong_answer_icon);
        look->icon_image->gameObject().SetActive(true);
      }
      if (look->name_text) look->name_text->SetText(StickerDisplayName(outcome.label));
      if (look->percentage_text) {
        look->percentage_text->SetText(outcome.correct ? "CORRECT" : "WRONG");
        look->percentage_text->gameObject().SetActive(false);
      }
    }
    // A side with nothing to show keeps its sticker hidden, but it flies and counts like the
    // others.
    if (!outcome.shown) s->SetActive(false);
  }
  // Sound comes from the player's side alone, so a pair makes one sound and it tells how she did.
  if (outcome.shown && player_side && panel) {
    const Asset<SoundClip_SO>& clip = outcome.correct ? panel->judge_correct_sound : panel->judge_wrong_sound;
    if (clip) world().Service<Audio>().PlayOneShot(clip.shared(), kSoundVolume);
  }
  co_await WaitSeconds(kStickerHold);
  co_await StartRoutine(JudgeStickerMoveToRoutine(sticker, display_index));

  // Each pair adds two to this count, one from each side, while the list size passed beside it
  // counts pairs.
  fished_sticker_count += 1;
  judge_progress = JudgeProgress(fished_sticker_count, final_judge_list.size());
  // The cards show a share of the known result: at progress 0.5 a final score of 80 reads 40.
  ShowDisplayPercent(1, judge_progress * bot_successPercentageData.success_percentage);
  ShowDisplayPercent(0, judge_progress * player_successPercentageData.success_percentage);
  if (sticker) sticker->SetActive(false);
}

Routine JudgePodiumLevelCompleteScenario::JudgeStickerMoveToRoutine(Ref<GameObject> sticker, int display_index) {
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  JudgePerformanceDisplayWidget* display = panel ? panel->Display(display_index) : nullptr;
  RectLayout* rect = sticker ? sticker->GetComponent<RectLayout>() : nullptr;
  const RectLayout* target =
      display && display->panel_image ? display->panel_image->gameObject().GetComponent<RectLayout>() : nullptr;
  const glm::vec2 from = rect ? rect->ScreenPosition() : glm::vec2(0.0f);
  // With no card to fly to, the target is the starting point and the sticker shrinks where it is.
  const glm::vec2 to = target ? target->ScreenPosition() : from;
  const glm::vec3 start_scale = sticker ? sticker->transform().local_scale() : glm::vec3(1.0f);
  const double start = world().time().GameClock();
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kStickerFlight), 0.0f, 1.0f);
    if (GameObject* s = sticker.get()) {
      if (RectLayout* r = s->GetComponent<RectLayout>()) r->SetScreenPosition(glm::mix(from, to, t));
      // The end scale is absolute: from 1 the sticker is at 0.55 halfway through its 0.3 s flight
      // and at 0.1 on landing.
      s->transform().SetLocalScale(glm::mix(start_scale, glm::vec3(kStickerEndScale), t));
    }
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

Routine JudgePodiumLevelCompleteScenario::AdjustScoreRoutine(float player_percent, float bot_percent) {
  // Taken before the loop as fixed starting values. From a noted 60 to a target of 80 the card
  // reads 70 after half a second. The noted scores themselves are not changed.
  const float player_from = NOTED_PLAYER_SCORE;
  const float bot_from = NOTED_BOT_SCORE;
  const double start = world().time().GameClock();
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kAdjustSeconds), 0.0f, 1.0f);
    ShowDisplayPercent(0, player_from + (player_percent - player_from) * t);
    ShowDisplayPercent(1, bot_from + (bot_percent - bot_from) * t);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

// ----------------------------------------------------------------- verdict --

Routine JudgePodiumLevelCompleteScenario::ScoringCompleteRoutine(float player_percent, float bot_percent) {
  const bool won = PlayerWins(player_percent, bot_percent);
  verdict_won_ = won;
  Log::Info("JudgePodium verdict: {0} ({1} against {2})", won ? "win" : "loss", player_percent, bot_percent);
  CharacterStructureWidget* lumi = Lumi();
  BotControllerWidget* bot = Rival();
  CharacterStructureWidget* rival = bot ? bot->characterStructureWidget.get() : nullptr;
  HeadWidget* lumi_head = lumi ? lumi->active_head_widget() : nullptr;
  // Clears any earlier crying before the verdict; the loss branch turns it on again.
  if (lumi_head) lumi_head->Cry(false);
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Without a level instance the win is played as in the quillora mode, with the dance and the
  // performance message.
  const GameMode mode = level ? level->gameMode : GameMode::quillora;
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;

  if (!won) {
    BoyfriendTrigger("cry");
    BoyfriendParticles(false);
    if (lumi) lumi->SetAnimation("cry");
    if (lumi_head) lumi_head->Cry(true);
    if (rival) {
      if (player_percent < bot_percent) {
        rival->SetDance(0);
      } else {
        // A tie: she wins it, but the judges were not impressed either.
        rival->SetAnimation("cry");
        if (HeadWidget* head = rival->active_head_widget()) head->Cry(true);
      }
    }
  } else {
    if (panel) {
      if (JudgePerformanceDisplayWidget* mine = panel->Display(0); mine && mine->shine_animator) {
        mine->shine_animator->gameObject().SetActive(true);
        mine->shine_animator->Play();
      }
      if (panel->holder) panel->holder->SetActive(false);
    }
    if (confetti_shower_effect) confetti_shower_effect->Play();
    BoyfriendParticles(true);
    // Undoes the hiding from TriggerScenario. This happens on a win; the loss branch leaves those
    // elements as they are.
    HideExtraUIStuff(false);
    if (mode == GameMode::quillora || mode == GameMode::key_item) {
      LumiDance();
      if (rival) {
        rival->SetAnimation("cry");
        if (HeadWidget* head = rival->active_head_widget()) head->Cry(true);
      }
      // The message takes a share, not a percentage: 72 is passed as 0.72.
      if (panel) panel->SetPerformanceMessage(player_percent / 100.0f);
    } else if (mode == GameMode::dress_your_pet && panel) {
      if (panel->extra_message_line_1_text) {
        panel->extra_message_line_1_text->SetText("Awesome!");
        panel->extra_message_line_1_text->gameObject().SetActive(true);
      }
    }
  }
  // Both outcomes hold their reactions for 1.5 s before the level moves on.
  co_await WaitSeconds(kVerdictPause);
  if (won) {
    co_await StartRoutine(MoveGirlToBoyRoutine());
    // With no boyfriend to run to, the crowd cheers a second after she arrives. The win is handed
    // over after that, about 3.5 s after the verdict, against 2.5 s with him.
    if (!CanShowBoyfriendStuff()) {
      co_await WaitSeconds(kCrowdDelay);
      CrowdCheers(cheerSectionWidget.get());
    }
    HandOverWin(player_percent / 100.0f);
  } else {
    HandOverLoss();
  }
}

Routine JudgePodiumLevelCompleteScenario::MoveGirlToBoyRoutine() {
  LumiCharacterControllerWidget* runner = Runner();
  CharacterStructureWidget* lumi = Lumi();
  Transform* tip = podium_tip.get();
  if (!runner || !lumi || !tip) co_return;
  Log::Write("JudgePodium: she runs to the boyfriend");
  if (BoyfriendCharacterStructureWidget* boyfriend = Boyfriend()) {
    // He is placed once, beside the tip as it stands now, before she sets off; she follows the
    // tip's position frame by frame.
    boyfriend->transform().SetPosition(tip->Position() + kBoyfriendOffset);
    boyfriend->transform().SetRotation(EulerDegrees(0.0f, -90.0f, 0.0f));
  }
  runner->SetAnimation(Anim("jump"));
  const glm::vec3 from = ParentOf(*lumi)->Position();
  const glm::quat turn_from = lumi->transform().Rotation();
  const glm::quat turn_to = EulerDegrees(0.0f, 180.0f, 0.0f);
  const double start = world().time().GameClock();
  Ref<LumiCharacterControllerWidget> her = runner;
  for (;;) {
    // Left unclamped because two moves use it at different speeds. At t = 0.25 she is a quarter of
    // the way there but three quarters turned, and the turn is finished after a third of a second.
    const float t = float((world().time().GameClock() - start) / kToBoySeconds);
    LumiCharacterControllerWidget* r = her.get();
    Transform* to = podium_tip.get();
    if (!r || !to) co_return;
    r->SetPositionManually(glm::mix(from, to->Position(), std::clamp(t, 0.0f, 1.0f)),
                           glm::slerp(turn_from, turn_to, std::clamp(3.0f * t, 0.0f, 1.0f)));
    // Takes the camera's frame along with her. On a mount there may be no anchor, and then the
    // mount is what the camera follows.
    if (foot_point && r->characterStructureWidget)
      foot_point->SetPosition(ParentOf(*r->characterStructureWidget)->Position());
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  BoyfriendTrigger("hug_victory");
  if (CharacterStructureWidget* l = Lumi()) l->SetAnimation("dance");
}

// --------------------------------------------------------- free dress-up --

Routine JudgePodiumLevelCompleteScenario::CustomDressUpRoutine() {
  Log::Write("JudgePodium: a free dress-up finale");
  DressUpFraming();
  if (frame_character_vcam) frame_character_vcam->SetEnabled(true);
  if (LumiCharacterControllerWidget* runner = Runner()) co_await StartRoutine(TurnTowardsCameraRoutine(runner));
  if (BuildRequirementsUI* panel = BuildRequirementsUI::instance) {
    if (panel->holder) panel->holder->SetActive(false);
    // Nothing is scored in this finale, so the judges' cards are put away.
    if (panel->judge_performance_panel) panel->judge_performance_panel->gameObject().SetActive(false);
  }
  co_await StartRoutine(MoveGirlToBoyRoutine());
  // Without a boyfriend there is no photo scene: the crowd cheers and the level is won in full at
  // once.
  if (!CanShowBoyfriendStuff()) {
    CrowdCheers(cheerSectionWidget.get());
    verdict_won_ = true;
    HandOverWin(1.0f);
    co_return;
  }
  co_await WaitSeconds(kPhotoConversationDelay);
  // His earlier reactions end first, so that the idle pose is what remains while the question is
  // shown.
  BoyfriendStopAllReactions();
  BoyfriendTrigger("idle");
  if (LumiCharacterControllerWidget* runner = Runner()) runner->SetAnimation(Anim("idle"));
  if (CharacterStructureWidget* lumi = Lumi()) lumi->transform().SetRotation(EulerDegrees(0.0f, 120.0f, 0.0f));
  AssetsManager* assets = AssetsManager::MyAssets;
  ConversationWidget* box = assets ? assets->main_conversationWidget.get() : nullptr;
  if (!box) {
    // Nobody to ask for the photo: it is taken anyway, so the level ends.
    Log::Once("levelend:no-conversation", "The level has no conversation box: the photo is taken without asking");
    ReadyToTakePicture();
    co_return;
  }
  box->gameObject().SetActive(true);
  // This routine ends here and the level waits for the button. The scenario may be gone when it is
  // pressed, so the callback holds a Ref and tests it rather than using a bare this.
  box->SetUp(kPhotoText, assets->BOY_CONVO_SPRITE, "Yes!", [self = Ref<JudgePodiumLevelCompleteScenario>(this)] {
    if (self) self->ReadyToTakePicture();
  });
}

void JudgePodiumLevelCompleteScenario::ReadyToTakePicture() {
  if (photo_taken_) return;  // one photo a level
  // Set before the routine starts. Both the conversation's button and the named operation lead
  // here, and a second run would hand the level over twice.
  photo_taken_ = true;
  StartRoutine(PhotoRoutine());
}

Routine JudgePodiumLevelCompleteScenario::PhotoRoutine() {
  AssetsManager* assets = AssetsManager::MyAssets;
  // The box is closed before the picture is taken, so that it does not stand in front of her.
  if (ConversationWidget* box = assets ? assets->main_conversationWidget.get() : nullptr) box->CloseSystem();
  BoyfriendTrigger("hug_victory");
  if (LumiCharacterControllerWidget* runner = Runner()) {
    runner->SetAnimation(Anim("pose"));
    StartRoutine(TurnTowardsCameraRoutine(runner));
  }
  // Gives the pose and the turn started above half a second before the shutter.
  co_await WaitSeconds(kPhotoPoseDelay);
  if (assets && assets->camera_sound_effect) {
    SoundSource& camera_sound = *assets->camera_sound_effect;
    camera_sound.volume = kSoundVolume;
    camera_sound.Play();
  }
  if (assets && assets->camera_ui_effect) assets->camera_ui_effect->SetActive(true);
  Log::Write("JudgePodium: the photo");
  // Runs when the photo has been dealt with. Keeping it or failing to makes no difference to the
  // result: either way the level is won in full. The scenario is tested first, as it may be gone
  // by then.
  auto done = [self = Ref<JudgePodiumLevelCompleteScenario>(this)](bool saved) {
    Log::Info("JudgePodium: the photo {0}", saved ? "is kept" : "could not be kept");
    if (!self) return;
    self->verdict_won_ = true;
    self->HandOverWin(1.0f);
    // Asked for after the hand-over, so if that changes the live camera, the new one gets the
    // narrow 20 degree view.
    if (VirtualCamera* live = self->world().Service<VirtualCameras>().Best()) live->field_of_view = kPhotoFieldOfView;
  };
  if (assets) {
    assets->TakeSaveablePhoto(Camera::Main(world()), kPhotoFile, done);
  } else {
    // With no assets there is nobody to take the photo, so the callback is run directly and the
    // level still ends.
    done(false);
  }
}

// ------------------------------------------------------------ interface --

void JudgePodiumLevelCompleteScenario::HideExtraUIStuff(bool hide) {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (!assets) return;
  if (assets->level_number_text) assets->level_number_text->gameObject().SetActive(!hide);
  if (assets->retry_button) assets->retry_button->gameObject().SetActive(!hide);
  // The top retry button is the reverse of the others: it shows while they are hidden, so one way
  // to retry stays on screen. The money display takes the hide flag as it is, not as an active
  // state.
  if (assets->retry_button_TOP) assets->retry_button_TOP->gameObject().SetActive(hide);
  if (assets->main_money_count_display) assets->main_money_count_display->Hide(hide);
}

// ---------------------------------------------- the podium's own routines --

Routine JudgePodiumLevelCompleteScenario::MoveToPodiumRoutine() {
  LumiCharacterControllerWidget* runner = Runner();
  CharacterStructureWidget* lumi = Lumi();
  if (!runner || !lumi || !podium_tip) co_return;
  if (!lumi->active_mount()) runner->SetAnimation(Anim("simple_jump"));
  // Reuses the walk to the judges with the podium's tip as the spot. It is waited for, so the
  // podium rises only after she has reached it.
  co_await StartRoutine(MoveToJudgementRoutine(runner, podium_tip));
  if (podium_animator) podium_animator->SetTrigger("raise");
}

Routine JudgePodiumLevelCompleteScenario::IndicatePercentageMatchRoutine(int display_index, float percentage_match) {
  const double start = world().time().GameClock();
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kAdjustSeconds), 0.0f, 1.0f);
    // Counts from 0, unlike AdjustScoreRoutine, which starts at the noted scores: a match of 80
    // reads 40 after half a second.
    ShowDisplayPercent(display_index, percentage_match * t);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

Routine JudgePodiumLevelCompleteScenario::FinalPodiumRoutine() { co_await WaitSeconds(0.25); }

}  // namespace lumi
