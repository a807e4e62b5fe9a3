/*
 * Plays the end of a level on the podium. TriggerScenario starts a chain of routines in which each
 * step waits for the next: the move onto podium_tip, the framing, then the count that ends in a
 * verdict and a hand-over. PodiumRoutine works out the score once and passes it down, so framing,
 * count and verdict agree. on_stand_ marks the point where the move is over and LateTick takes
 * charge of her position.
 */
#include "levelend/podium_level_complete_scenario.h"

#include <fmt/format.h>

#include <algorithm>

#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "flow/level_instance_manager.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/match_scoring.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PodiumLevelCompleteScenario)

namespace {

constexpr double kWalkSeconds = 0.6;
constexpr float kTurtlePitch = -43.8f;
constexpr double kCountSeconds = 1.0;
constexpr double kHandOverDelay = 1.0;

LumiCharacterControllerWidget* Runner() { return LumiCharacterControllerWidget::instance; }

// Looked up on each use instead of being stored, and null when there is no runner, so callers
// check the result.
CharacterStructureWidget* Lumi() {
  LumiCharacterControllerWidget* runner = Runner();
  return runner ? runner->characterStructureWidget.get() : nullptr;
}

}  // namespace

void PodiumLevelCompleteScenario::Operations(OperationTable<PodiumLevelCompleteScenario>& ops) {
  ops.Add("TriggerScenario", &PodiumLevelCompleteScenario::TriggerScenario);
  ops.Add("FrameGiftGiving", &PodiumLevelCompleteScenario::FrameGiftGiving);
}

// The score runs on a scale to 100, which is why it is divided by 100 further down. Without a
// level, a character or a required look it is 0.
float PodiumLevelCompleteScenario::GetSuccessPercentage() const {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  const CharacterStructureWidget* lumi = Lumi();
  if (!level || !lumi || !level->REQUIREMENTS_characterStructureBuildData_SO) return 0.0f;
  JudgingRules rules;
  rules.game_mode = level->gameMode;
  rules.dress_up_mode = level->dress_up_mode;
  rules.force_set_final_percentage = level->force_set_final_percentage;
  rules.final_percentage = level->final_percentage;
  // Left empty when she holds no key item, so the scoring can tell that apart from an item whose
  // progress is 0.
  std::optional<float> progress;
  if (const KeyItemWidget* item = lumi->active_key_item()) progress = item->GetCurrentProgress();
  return GetPodiumSuccessPercentage(*lumi, *level->REQUIREMENTS_characterStructureBuildData_SO, rules, progress);
}

glm::quat PodiumLevelCompleteScenario::StandRotation(const MountWidget* mount) {
  // Accepts null for a character on foot, who stands upright like the riders of other mounts.
  return mount && mount->mountID == MountID::turtle ? EulerDegrees(kTurtlePitch, 0.0f, 0.0f) : glm::quat(1, 0, 0, 0);
}

void PodiumLevelCompleteScenario::OnFirstFrame() { PrepareCrowd(cheerSectionWidget.get(), nullptr); }

void PodiumLevelCompleteScenario::TriggerScenario() {
  // A repeated trigger stops here, so the move and the hand-over are not started twice.
  if (scenario_triggered()) return;
  LevelCompleteScenario::TriggerScenario();
  SaveRiddenMountOutfit();
  // Comes before the routine starts, as the move and the framing points both read the tip's
  // position.
  RaisePodiumTipForMount(podium_tip.get());
  StopRunner();
  man_reaction_animator = BoyfriendAnimator();
  StartRoutine(MoveToPodiumRoutine());
}

Routine PodiumLevelCompleteScenario::MoveToPodiumRoutine() {
  Log::Write("Podium: onto the podium");
  LumiCharacterControllerWidget* runner = Runner();
  CharacterStructureWidget* lumi = Lumi();
  // Nothing can be staged, but the level must still end, so the loss is handed over at once.
  if (!runner || !lumi || !podium_tip) {
    Log::Write("Podium: no Lumi or no podium; the level is lost");
    verdict_won_ = false;
    HandOverLoss();
    co_return;
  }
  MountWidget* mount = lumi->active_mount();
  if (!mount) runner->SetAnimation(runner->simple_jump_anim);
  const glm::quat end_rotation = StandRotation(mount);
  const glm::vec3 from = runner->transform().Position();
  const glm::quat turn_from = lumi->transform().Rotation();
  const double start = world().time().GameClock();
  // A checked reference, so that a runner destroyed during a wait is noticed on the next pass.
  Ref<LumiCharacterControllerWidget> her = runner;
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kWalkSeconds), 0.0f, 1.0f);
    if (!her || !podium_tip) co_return;
    // The start is fixed but the tip is read anew each frame, so she arrives on it even if it
    // moves. After 0.3 of the 0.6 seconds she is halfway.
    her->SetPositionManually(glm::mix(from, podium_tip->Position(), t), glm::slerp(turn_from, end_rotation, t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  co_await StartRoutine(PodiumRoutine());
}

// Sets up what the camera frames, then starts the count. A mount is framed as a single target; on
// foot, four points around her take its place.
Routine PodiumLevelCompleteScenario::PodiumRoutine() {
  if (podium_animator) podium_animator->SetTrigger("raise");
  CharacterStructureWidget* lumi = Lumi();
  LumiCharacterControllerWidget* runner = Runner();
  if (!lumi || !runner) co_return;
  TargetGroup* group = frame_character_target_group.get();
  float score = 0.0f;
  if (MountWidget* mount = lumi->active_mount()) {
    if (group) group->AddMember(mount->transform(), 1.0f, 2.2f);
    score = GetSuccessPercentage();
  } else {
    // Her score first: a failed outfit is framed higher, for her tears.
    score = GetSuccessPercentage();
    const glm::vec3 tip = podium_tip->Position();
    GameObject& foot = world().CreateObject("foot_point", &transform());
    foot.transform().SetPosition(tip);
    foot_point = &foot.transform();
    // Rises with the distance from body to head: 1.2 gives 3.2, or 4.2 when the score fails.
    float height = 2.0f;
    if (HeadWidget* head = lumi->active_head_widget(); head && lumi->body) {
      height += glm::distance(head->transform().Position(), lumi->body->transform().Position());
    }
    if (!Succeeds(score)) height += 1.0f;
    // This point and the two side points are children of the foot point, so when FrameGiftGiving
    // moves the foot the whole frame goes with it.
    GameObject& head_point = world().CreateObject("head_point", &foot.transform());
    head_point.transform().SetPosition(tip + glm::vec3(0.0f, height, 0.0f));
    // Half the frame's width. It stays 0 when the arm or the fourth spine bone is missing, and
    // both side points then fall on the middle.
    float d = 0.0f;
    if (const BodyStructureWidget* rig = lumi->body.get()) {
      const Transform* arm = rig->arm_scaler_bone.empty() ? nullptr : rig->arm_scaler_bone.front().get();
      const Transform* spine = rig->spine_bones.size() > 3 ? rig->spine_bones[3].get() : nullptr;
      if (arm && spine) d = glm::distance(arm->Position(), spine->Position());
    }
    const glm::vec3 middle = (tip + head_point.transform().Position()) * 0.5f;
    GameObject& left = world().CreateObject("left_point", &foot.transform());
    left.transform().SetPosition(middle + glm::vec3(d, 0.0f, 0.0f));
    GameObject& right = world().CreateObject("right_point", &foot.transform());
    right.transform().SetPosition(middle - glm::vec3(d, 0.0f, 0.0f));
    if (group) {
      for (GameObject* p : {&foot, &head_point, &left, &right}) group->AddMember(p->transform(), 1.0f, 1.0f);
    }
  }
  if (frame_character_vcam) frame_character_vcam->SetEnabled(true);
  if (!lumi->active_mount()) runner->SetAnimation(runner->pose_1_anim);
  // Set only after the move has ended; any earlier, LateTick would pull her to the tip while the
  // routine was still gliding her there.
  on_stand_ = true;
  // Not awaited, so she turns to the camera while the percentage counts up.
  StartRoutine(TurnTowardsCameraRoutine());
  co_await StartRoutine(IndicatePercentageMatchRoutine(score));
}

Routine PodiumLevelCompleteScenario::TurnTowardsCameraRoutine() {
  if (LumiCharacterControllerWidget* runner = Runner())
    co_await StartRoutine(TurnTowardsCamera(runner->characterStructureWidget));
}

void PodiumLevelCompleteScenario::LateTick() {
  WatchRivalAtFinish();
  if (!on_stand_) return;
  LumiCharacterControllerWidget* runner = Runner();
  CharacterStructureWidget* lumi = Lumi();
  if (!runner || !lumi || !podium_tip) return;
  // The display stand: she stays on its tip and turns with it.
  const float dt = world().time().FrameTime();
  const glm::quat turn =
      EulerDegrees(podium_rotation_vector.x * dt, podium_rotation_vector.y * dt, podium_rotation_vector.z * dt);
  // The turn is added to her current rotation, so it builds on what TurnTowardsCamera does instead
  // of replacing it. The vector is in degrees a second, scaled by the frame time.
  runner->SetPositionManually(podium_tip->Position(), lumi->transform().Rotation() * turn);
}

// Counts the text up, then settles win or loss and hands over. A missing panel or label only drops
// the text; timing and verdict stay the same.
Routine PodiumLevelCompleteScenario::IndicatePercentageMatchRoutine(float percentage_match) {
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  Label* text = panel ? panel->percentage_mtch_text.get() : nullptr;
  if (panel) {
    panel->ShowForVerdict();
    if (panel->holder) panel->holder->SetActive(false);
  }
  if (text) text->gameObject().SetActive(true);
  const double start = world().time().GameClock();
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kCountSeconds), 0.0f, 1.0f);
    // The label is fetched anew each pass. For a match of 80 it reads the text for 40 after half a
    // second.
    if (Label* l = panel ? panel->percentage_mtch_text.get() : nullptr) l->SetText(PercentText(percentage_match * t));
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  const bool won = Succeeds(percentage_match);
  verdict_won_ = won;
  Log::Info("Podium verdict: {0} ({1})", won ? "win" : "loss", percentage_match);
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Without a level the mode falls back to one that is not the pet mode, so a win takes the
  // dancing branch below.
  const GameMode mode = level ? level->gameMode : GameMode::quillora;
  if (!won) {
    BoyfriendTrigger("cry");
    BoyfriendParticles(false);
  } else {
    if (confetti_shower_effect) confetti_shower_effect->Play();
    BoyfriendTrigger("dance");
    BoyfriendParticles(true);
    if (!CanShowBoyfriendStuff()) CrowdCheers(cheerSectionWidget.get());
    if (panel && panel->holder) panel->holder->SetActive(false);
    if (mode == GameMode::dress_your_pet) {
      if (panel && panel->extra_message_line_1_text) {
        panel->extra_message_line_1_text->SetText("Awesome!");
        panel->extra_message_line_1_text->gameObject().SetActive(true);
      }
    } else {
      LumiDance();
      // The message and the win hand-over take a fraction: 85 becomes 0.85.
      if (panel) panel->SetPerformanceMessage(percentage_match / 100.0f);
    }
  }
  // Keeps the verdict and its reactions on screen for a moment before the flow moves on.
  co_await WaitSeconds(kHandOverDelay);
  if (won) {
    HandOverWin(percentage_match / 100.0f);
  } else {
    HandOverLoss();
  }
}

void PodiumLevelCompleteScenario::FrameGiftGiving() {
  // With or without a mount the framing has an anchor to move.
  if (!bf_gift_framing_point) return;
  // After a mounted finish no foot point exists, so one is made and added to the group here. On
  // foot the existing one is moved and carries its child points along.
  if (!foot_point) {
    GameObject& foot = world().CreateObject("foot_point", &transform());
    foot_point = &foot.transform();
    if (TargetGroup* group = frame_character_target_group.get()) group->AddMember(foot.transform(), 1.0f, 1.0f);
  }
  foot_point->SetPosition(bf_gift_framing_point->Position());
}

}  // namespace lumi
