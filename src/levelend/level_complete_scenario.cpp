/*
 * Runs the end of a level, from the finish volume to the screen that shows the result.
 * LevelCompleteTrigger sorts who entered: a bot is only reported to the scenario, while the Lumi
 * latches `triggered` and starts it through TriggerPlayerScenario. LevelCompleteScenario does the
 * shared arrival work in TriggerScenario, and its other methods are steps that derived scenarios
 * combine, ending in one of the HandOver calls. DefeatLineUpLevelCompleteScenario is a short chain
 * of this kind: arrival, a wait, then HandOverLoss. `triggered_` and `rival_stopped_` carry state
 * between the steps, so a derived TriggerScenario has to call the base version first.
 */
#include "levelend/level_complete_scenario.h"

#include <fmt/format.h>

#include <algorithm>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "flow/level_fail_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "flow/tutorial_guide_widget.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/level_complete_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/sounds_manager.h"
#include "store/store_save_data.h"
#include "track/gate_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelCompleteTrigger)
LUMI_REGISTER_COMPONENT(DefeatLineUpLevelCompleteScenario)

LevelCompleteTrigger* LevelCompleteTrigger::instance = nullptr;
LevelCompleteScenario* LevelCompleteScenario::instance = nullptr;

namespace {

constexpr double kTurnSeconds = 0.5;
constexpr double kLineUpSeconds = 0.25;
constexpr float kSoundVolume = 0.3f;
// Tall mounts stand on a higher podium tip.
constexpr float kTurtleTipRaise = 2.68f;
constexpr float kDragonTipRaise = 2.65f;

}  // namespace

// Clamping first lets callers pass a time that overshoots: 1.2 gives exactly 1. Inside the range
// the ends are slow, so 0.25 gives 0.0625 * 2.5 = 0.156.
float EndSmoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::quat EulerDegrees(float x, float y, float z) { return glm::quat(glm::radians(glm::vec3(x, y, z))); }

// ---------------------------------------------------------------- trigger --

void LevelCompleteTrigger::Operations(OperationTable<LevelCompleteTrigger>& ops) {
  ops.Add("TriggerPlayerScenario", &LevelCompleteTrigger::TriggerPlayerScenario);
}

void LevelCompleteTrigger::OnCreate() { instance = this; }

void LevelCompleteTrigger::OnDestroy() {
  // A newer trigger may already have taken `instance`; the test keeps an old one from clearing it
  // on its way out.
  if (instance == this) instance = nullptr;
}

void LevelCompleteTrigger::OnTriggerEnter(Collider& other) {
  // Once the Lumi has arrived, nothing more: a later rival is ignored.
  if (triggered) return;
  switch (PasserOf(other)) {
    case Passer::lumi:
      triggered = true;
      TriggerPlayerScenario();
      break;
    case Passer::bot:
      // `triggered` stays false here, so a rival who comes first does not use up the Lumi's
      // arrival.
      if (LevelCompleteScenario* scenario = levelCompleteScenario.get()) scenario->TriggerBotScenario();
      break;
    case Passer::other:
      break;
  }
}

// Ends the run without touching `triggered`, which OnTriggerEnter sets before it calls this. The
// rival's head is put back before the scenario starts, so the scenario already finds her complete.
void LevelCompleteTrigger::TriggerPlayerScenario() {
  Log::Write("LevelCompleteTrigger TriggerPlayerScenario");
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  BotControllerWidget* bot = BotControllerWidget::instance;
  CharacterStructureWidget* rival = bot ? bot->characterStructureWidget.get() : nullptr;
  if (level && level->multiplayer && rival && rival->is_set_up() &&
      rival->working_character_structure_build_data().head_id == BodyPartID::none) {
    // The judges must see her face.
    rival->SetBodyPart(BodyPartType::head, BodyPartID::normal_head);
  }
  LevelCompleteScenario* scenario = levelCompleteScenario.get();
  if (!scenario) {
    Log::Write(fmt::format("{}: the finish names no scenario; the run ends here", gameObject().Path()));
    return;
  }
  scenario->TriggerScenario();
}

// --------------------------------------------------------------- scenario --

void LevelCompleteScenario::OnCreate() { instance = this; }

void LevelCompleteScenario::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelCompleteScenario::TriggerScenario() {
  instance = this;
  // WatchRivalAtFinish does nothing until this is set; before that the trigger itself reports the
  // rival.
  triggered_ = true;
  Log::Info("LevelCompleteScenario TriggerScenario {0}", Type().name);
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  if (runner && runner->shield_is_active) runner->ActivateShield(false);
  // The run's hints ("Hold to run, slide to steer") have said their piece.
  std::vector<TutorialIndicationWidget*> hints;
  world().FindAll(hints);
  for (TutorialIndicationWidget* hint : hints) hint->gameObject().SetActive(false);
}

// Needs the mount to be still active on the Lumi, because the outfit is read from its live parts.
// Outside a pet level, or with no mount or no save manager, nothing is written.
void LevelCompleteScenario::SaveRiddenMountOutfit() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level || level->gameMode != GameMode::dress_your_pet) return;
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr;
  MountWidget* mount = lumi ? lumi->active_mount() : nullptr;
  SaveDataManager* saves = SaveDataManager::saveDataManager;
  if (!mount || !saves) return;
  std::vector<MountPartID> parts;
  for (const Ref<MountPartWidget>& part : mount->ACTIVE_mountPartWidgets()) {
    // Dead references are skipped, so the saved list and the logged count hold only parts that
    // still exist.
    if (part) parts.push_back(part->mountPartID);
  }
  Log::Info("Saving the {0}'s outfit: {1} parts", EnumText(mount->mountID), parts.size());
  // The outfit goes into `save_data` first; saveGame has to follow, or the call would leave out
  // the change.
  saves->save_data.AddMountData(MountData(mount->mountID, std::move(parts), mount->my_skin_standardColor), true, true);
  saves->saveGame();
}

// Adds to the tip's present local height instead of setting it, so it must run once per finish: a
// turtle lifts a tip at 1.0 to 3.68, and a second call would lift it to 6.36.
void LevelCompleteScenario::RaisePodiumTipForMount(Transform* podium_tip) {
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr;
  MountWidget* mount = lumi ? lumi->active_mount() : nullptr;
  if (!mount || !podium_tip) return;
  float raise = 0.0f;
  if (mount->mountID == MountID::turtle) raise = kTurtleTipRaise;
  if (mount->mountID == MountID::dragon) raise = kDragonTipRaise;
  // An exact comparison is enough, as `raise` is either the untouched 0 or one of the two
  // constants.
  if (raise == 0.0f) return;
  glm::vec3 p = podium_tip->local_position();
  p.y += raise;
  podium_tip->SetLocalPosition(p);
}

void LevelCompleteScenario::StopRunner() {
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  if (!runner) return;
  // Movement stops even when the runner has no character or key item; those are looked up only for
  // the step below.
  runner->StopActiveMovementRoutine();
  CharacterStructureWidget* lumi = runner->characterStructureWidget.get();
  KeyItemWidget* item = lumi ? lumi->active_key_item() : nullptr;
  if (item && item->keyItemID == KeyItemID::strong_body) item->Disable();
}

// The other boyfriend helpers go through here, so a finish without one gives null to each of them
// and is logged under a single key rather than at every reaction.
BoyfriendCharacterStructureWidget* LevelCompleteScenario::Boyfriend() {
  BoyfriendCharacterStructureWidget* boyfriend = boyfriendCharacterStructureWidget.get();
  if (!boyfriend) Log::Once("levelend:no-boyfriend", "The finish has no boyfriend: his reactions are left out");
  return boyfriend;
}

Animator* LevelCompleteScenario::BoyfriendAnimator() {
  BoyfriendCharacterStructureWidget* boyfriend = Boyfriend();
  // Null also when there is no boyfriend, so callers test the result before using it.
  return boyfriend ? boyfriend->ActiveAnimator() : nullptr;
}

void LevelCompleteScenario::BoyfriendTrigger(const char* trigger) {
  if (BoyfriendCharacterStructureWidget* boyfriend = Boyfriend()) boyfriend->SetTrigger(trigger);
}

void LevelCompleteScenario::BoyfriendParticles(bool happy) {
  if (BoyfriendCharacterStructureWidget* boyfriend = Boyfriend()) {
    boyfriend->SetReactionParticles(happy ? ReactionParticlesType::happy : ReactionParticlesType::sad);
  }
}

void LevelCompleteScenario::BoyfriendStopAllReactions() {
  if (BoyfriendCharacterStructureWidget* boyfriend = Boyfriend()) boyfriend->StopAllReactions();
}

bool LevelCompleteScenario::CanShowBoyfriendStuff() {
  const LevelManager* catalogue = LevelManager::instance;
  // With no catalogue to ask, the content counts as allowed.
  return !catalogue || catalogue->CanShowBoyfriendStuff();
}

// Settles which of the two audiences the finish uses. Where boyfriend content is allowed the crowd
// is hidden and `mover` stays put; otherwise `mover` takes the crowd's world position and keeps
// its own rotation.
void LevelCompleteScenario::PrepareCrowd(CheerSectionWidget* crowd, Transform* mover) {
  if (CanShowBoyfriendStuff()) {
    if (crowd) crowd->Show(false);
    return;
  }
  if (!crowd) {
    Log::Write(fmt::format("{}: boyfriend content is off but the finish has no cheering crowd", gameObject().Path()));
    return;
  }
  crowd->SetUp();
  if (mover) mover->SetPosition(crowd->transform().Position());
}

void LevelCompleteScenario::CrowdCheers(CheerSectionWidget* crowd) {
  Log::Write("The crowd cheers");
  if (crowd) crowd->ActivateLevelCompleteRoutine();
}

void LevelCompleteScenario::PlaySound(bool win) {
  SoundsManager::Play(win ? &SoundsManager::level_win_sound : &SoundsManager::level_failed_sound, kSoundVolume);
}

void LevelCompleteScenario::HandOverWin(float percentage) {
  Log::Info("Level won: the rewards screen gets {0}", percentage);
  // A missing screen only skips the screen: the sound below still plays.
  if (LevelCompleteManager* screen = LevelCompleteManager::Find()) screen->SetUp(percentage);
  PlaySound(true);
}

void LevelCompleteScenario::HandOverLoss() {
  Log::Write("Level lost: the failure screen opens");
  if (LevelFailManager* screen = LevelFailManager::Find()) screen->SetUp();
  ShowFailedOnPanel();
  PlaySound(false);
}

void LevelCompleteScenario::ShowFailedOnPanel() {
  if (BuildRequirementsUI* panel = BuildRequirementsUI::instance) {
    // The panel's two texts are tested one by one, so a panel with just one of them still gets its
    // half of the change.
    if (panel->percentage_mtch_text) panel->percentage_mtch_text->gameObject().SetActive(false);
    if (Label* failed = panel->failed_text.get()) {
      failed->SetText("FAILED");
      failed->gameObject().SetActive(true);
    }
  }
}

// Unlike HandOverLoss, a failed result still opens the rewards screen here; `failed` changes only
// the panel text and the sound.
void LevelCompleteScenario::HandOverToRewards(float percentage, bool failed) {
  Log::Info("Level ended: the rewards screen gets {0}", percentage);
  if (LevelCompleteManager* screen = LevelCompleteManager::Find()) screen->SetUp(percentage);
  if (failed) ShowFailedOnPanel();
  PlaySound(!failed);
}

// Acts once, whether the trigger's report or WatchRivalAtFinish comes first.
void LevelCompleteScenario::StopRival() {
  if (rival_stopped_) return;
  BotControllerWidget* bot = BotControllerWidget::instance;
  if (!bot) return;
  // Set only after a bot was found, so a call made without one does not count and a later call can
  // still stop her.
  rival_stopped_ = true;
  Log::Write("The rival reached the finish: she stops");
  bot->StopActiveMovementRoutine();
}

// Meant to be called every frame by a scenario that needs it. It acts only for the scenario the
// current finish names, so another scenario cannot stop the rival.
void LevelCompleteScenario::WatchRivalAtFinish() {
  if (rival_stopped_ || !triggered_) return;
  const BotControllerWidget* bot = BotControllerWidget::instance;
  const LevelCompleteTrigger* finish = LevelCompleteTrigger::instance;
  if (!bot || !finish || finish->levelCompleteScenario.get() != this) return;
  // Past the middle of the finish volume, along the track.
  const Transform* body = bot->characterStructureWidget ? &bot->characterStructureWidget->transform() : nullptr;
  if (!body) return;
  // The position is taken into the finish's own space, so the test holds whichever way the finish
  // is turned: z = -0.5 is still before the middle, while 0 or more stops her.
  if (finish->transform().InverseTransformPoint(body->Position()).z >= 0.0f) StopRival();
}

Routine LevelCompleteScenario::TurnTowardsCamera(Ref<CharacterStructureWidget> character) {
  const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  // A missing runner counts as the usual direction, which gives 180 degrees.
  const bool reversed = runner && runner->controls_horizontal_dir < 0.0f;
  const glm::quat to = EulerDegrees(0.0f, reversed ? 0.0f : 180.0f, 0.0f);
  if (!character) co_return;
  // The start rotation is kept and each frame blends from it, so the turn takes the same time at
  // any frame rate.
  const glm::quat from = character->transform().Rotation();
  const double start = world().time().GameClock();
  for (;;) {
    const float t = float((world().time().GameClock() - start) / kTurnSeconds);
    // The character is looked up again after each wait, since she may be gone by then; the clock
    // still runs out and ends the routine.
    if (CharacterStructureWidget* c = character.get())
      c->transform().SetRotation(glm::slerp(from, to, EndSmoothstep(t)));
    // Tested after the rotation is set, so the last step lands on the target. At 0.25 s t is 0.5,
    // halfway round; at 0.6 s it is 1.2, clamped to the full turn, and the routine ends.
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void LevelCompleteScenario::LumiDance() {
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr;
  if (!lumi) return;
  const SaveDataManager* saves = SaveDataManager::saveDataManager;
  ItemID dance = saves ? saves->save_data.storeSaveData.GetActiveItemID(ItemCategoryID::dance) : ItemID::none;
  // Covers both a missing save manager and a save with no active dance, so the lookup below is not
  // given `none`.
  if (dance == ItemID::none) dance = ItemID::normal_dance;
  lumi->SetDance(LumiCharacterControllerWidget::GetDanceAnimInt(dance));
}

// ------------------------------------------------------------- line-up --

void DefeatLineUpLevelCompleteScenario::TriggerScenario() {
  // The shared arrival comes first, so the shield and hints are gone before the wait in the
  // routine begins.
  LevelCompleteScenario::TriggerScenario();
  StartRoutine(MianRoutine());
}

Routine DefeatLineUpLevelCompleteScenario::MianRoutine() {
  co_await WaitSeconds(kLineUpSeconds);
  // Nothing else would show a result: it ends as a lost judgement does.
  HandOverLoss();
}

}  // namespace lumi
