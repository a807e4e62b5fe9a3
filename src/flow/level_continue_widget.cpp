/*
 * Freezes the world after the Lumi's death and turns the player's one answer into a revive, a win
 * or a restart. SetUp stops her and starts a delayed routine that shows the offer; a second
 * routine brings in the no-thanks button. A click on a video button asks for an ad, the ad's
 * answer comes back through VideoAdRewardedListener, and only after the publishing SDK has been
 * told does Revive or Skip run. Three flags steer it: open_ while the offer is up, awaiting_video_
 * from a video click to the ad's answer, and answered_ once the choice is final.
 */
#include "flow/level_continue_widget.h"

#include <fmt/format.h>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/level_instance_manager.h"
#include "levelend/level_complete_manager.h"
#include "levelend/level_complete_scenario.h"
#include "levelend/lumi_requirements_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "presentation/vfx_manager.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelContinueWidget)

namespace {
// Read afresh at each use and never kept, since the runner may be missing; callers test for null.
LumiCharacterControllerWidget* Runner() { return LumiCharacterControllerWidget::instance; }

CharacterStructureWidget* LumiCharacter() {
  LumiCharacterControllerWidget* runner = Runner();
  return runner ? runner->characterStructureWidget.get() : nullptr;
}

// What every paid answer starts with: she may move again, the world runs at
// full speed and she is alive.
void BringBack() {
  LumiCharacterControllerWidget* runner = Runner();
  if (runner) runner->EnableCharacterMovementControls();
  // The runner may have no character attached; the controls are then given back without the revive
  // effect.
  if (CharacterStructureWidget* lumi = LumiCharacter()) {
    lumi->ActivateDeathMode(false);
    VFXManager::Play(&VFXManager::revive_effect, lumi->transform().Position());
  }
}
}  // namespace

void LevelContinueWidget::Operations(OperationTable<LevelContinueWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("ReviveClicked", &LevelContinueWidget::ReviveClicked);
  ops.Add("SkipClicked", &LevelContinueWidget::SkipClicked);
  ops.Add("NoThanksClicked", &LevelContinueWidget::NoThanksClicked);
}

LevelContinueWidget* LevelContinueWidget::Find() {
  AssetsManager* assets = AssetsManager::MyAssets;
  return FindHandOver<LevelContinueWidget>(assets ? assets->levelContinueWidget : Ref<GameObject>{}, "continue offer");
}

// Reads the button's state in the hierarchy, so it is also false while the offer around it is
// hidden.
bool LevelContinueWidget::no_thanks_shown() const {
  return no_thanks_button && no_thanks_button->gameObject().active_in_hierarchy();
}

// Prepares the offer while it is still hidden: she loses her controls at once, the buttons take
// the present ad availability and the last showing's answer is forgotten. Does nothing when the
// offer is already open, so an answer in progress is not wiped.
void LevelContinueWidget::SetUp() {
  if (open_) return;
  if (LumiCharacterControllerWidget* runner = Runner()) runner->DisableCharacterMovementControls();
  // Hidden again for each showing; NoThanksRoutine brings it back after its own delay.
  if (no_thanks_button) no_thanks_button->gameObject().SetActive(false);
  const bool video = CurrentAvailability();
  if (revive_rv_button) revive_rv_button->SetUp(video);
  if (skip_rv_button) skip_rv_button->SetUp(video);
  answered_ = false;
  awaiting_video_ = false;
  temp_ad_name_.clear();
  // The scene registry runs the wait: this offer is hidden until then.
  if (AssetsManager* assets = AssetsManager::MyAssets) {
    assets->StartRoutine(ShowRoutine());
  } else {
    Log::Write("LevelContinueWidget: no scene registry to wait on; the offer opens at once");
    // Without the registry the offer must run its own routine, so it is made active before the
    // wait and not after it.
    gameObject().SetActive(true);
    StartRoutine(ShowRoutine());
  }
}

Routine LevelContinueWidget::ShowRoutine() {
  // The routine belongs to the scene registry: this offer may be gone.
  Ref<LevelContinueWidget> self(this);
  // Both waits count real time. NoThanksRoutine runs at time scale 0.0001, where one second of
  // game time would last 10,000 real seconds.
  co_await WaitRealSeconds(kShowDelayRealSeconds);
  if (!self) co_return;
  world().time().SetTimeScale(kFrozenTimeScale);
  gameObject().SetActive(true);
  // From here clicks count; the three handlers ignore them while open_ is false.
  open_ = true;
  Log::Write("LevelContinueWidget shown");
  RewardableBaseClass::SetUp();
  RefreshAdVisuals(CurrentAvailability());
  if (AssetsManager* assets = AssetsManager::MyAssets) assets->StartRoutine(NoThanksRoutine());
}

Routine LevelContinueWidget::NoThanksRoutine() {
  Ref<LevelContinueWidget> self(this);
  co_await WaitRealSeconds(kNoThanksDelayRealSeconds);
  // In that second the offer may have been destroyed, closed or answered; a late no-thanks button
  // would then offer a choice already made.
  if (!self || !open_ || answered_) co_return;
  if (no_thanks_button) no_thanks_button->gameObject().SetActive(true);
  Log::Write("LevelContinueWidget: no thanks offered");
}

// The video buttons come on only when a video is also available, while no-thanks needs no ad. With
// false all three go off, whatever the availability.
void LevelContinueWidget::ButtonsInteractable(bool interactable) {
  if (revive_rv_button) revive_rv_button->EnableButton(interactable && CurrentAvailability());
  if (skip_rv_button) skip_rv_button->EnableButton(interactable && CurrentAvailability());
  if (no_thanks_button) no_thanks_button->SetInteractable(interactable);
}

void LevelContinueWidget::ReviveClicked() {
  if (!open_ || answered_ || awaiting_video_) return;
  // Set before the ad is asked for: an answer arriving inside WatchAd clears the flag, and setting
  // it afterwards would leave the offer refusing every click.
  awaiting_video_ = true;
  ButtonsInteractable(false);
  WatchAd(AdPlacementName::Revive_RV);
}

void LevelContinueWidget::SkipClicked() {
  if (!open_ || answered_ || awaiting_video_) return;
  awaiting_video_ = true;
  ButtonsInteractable(false);
  WatchAd(AdPlacementName::Skip_Level_RV);
}

// Hears the ad's answer for both video buttons and tells them apart by placement name. A failed ad
// gives the buttons back; a successful one is final and is reported to the SDK before anything
// happens in the level.
void LevelContinueWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  // Noted before any filtering, so temp_ad_name() also gives placements that are not this offer's.
  temp_ad_name_ = response_data.placement_name;
  Log::Info("VideoAdRewardedListener {0} , {1}", response_data.placement_name, EnumText(response_data.adResponseType));
  const bool revive = response_data.placement_name == EnumText(AdPlacementName::Revive_RV);
  const bool skip = response_data.placement_name == EnumText(AdPlacementName::Skip_Level_RV);
  // Answers for other placements leave the flags and buttons untouched.
  if (!revive && !skip) return;
  if (answered_) return;  // a second paid answer changes nothing
  awaiting_video_ = false;
  if (response_data.adResponseType != AdResponseType::SUCCESS) {
    // The offer stays as it was.
    ButtonsInteractable(true);
    return;
  }
  // Set before the SDK is told, so until its callback runs no click, second reward or availability
  // change can reopen the choice.
  answered_ = true;
  ButtonsInteractable(false);
  const int level = LevelInstanceManager::GetLevelNumber();
  PublishingSdk& sdk = world().Service<Sdks>().publishing();
  Ref<LevelContinueWidget> self(this);
  if (revive) {
    // The callback may come after the offer is gone, so it holds a Ref and tests it instead of
    // using a bare pointer.
    sdk.LevelRevived(level, "", [self] {
      if (self) self->Revive();
    });
  } else {
    sdk.LevelSkipped(level, "", [self] {
      if (self) self->Skip();
    });
  }
}

void LevelContinueWidget::Revive() {
  Log::Info("LevelContinueWidget: the Lumi is revived, shielded for {0} s", kReviveShieldSeconds);
  // The clock goes back to full speed first, so that the effect and the shield that follow do not
  // run in the frozen world.
  world().time().SetTimeScale(1.0);
  BringBack();
  // A moment in which the wrong choices around her cannot touch her.
  if (LumiCharacterControllerWidget* runner = Runner()) runner->ActivateTemporaryShieldBuff(kReviveShieldSeconds);
  CloseSystem();
}

// Ends the level as a win without her running the rest of it: she is brought back, dressed as
// required, given the final percentage and handed to whichever ending the level has.
void LevelContinueWidget::Skip() {
  Log::Write("LevelContinueWidget: the level is skipped");
  world().time().SetTimeScale(1.0);
  BringBack();
  CharacterStructureWidget* lumi = LumiCharacter();
  // With her main collider off, she can set off nothing more on the track while the ending takes
  // over.
  if (lumi && lumi->main_collider) lumi->main_collider->gameObject().SetActive(false);
  // She arrives wearing exactly what the level asked for.
  const CharacterStructureBuildData_SO* required = nullptr;
  // The outfit on the requirements model comes first; the level's own required build is used only
  // when there is no model or it carries none.
  if (const LumiRequirementsWidget* model = LumiRequirementsWidget::instance) {
    required = model->characterStructureBuildData_SO.get();
  }
  LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!required && level) required = level->REQUIREMENTS_characterStructureBuildData_SO.get();
  if (lumi && required) lumi->DressUp(*required, true, true);
  if (level) {
    // Both fields are written before the ending is triggered below, so that it finds 200 there and
    // not what she had earned.
    level->force_set_final_percentage = true;
    level->final_percentage = kSkipFinalPercentage;
  }
  // The rival stops where it is, as the race is already decided.
  if (BotControllerWidget* bot = BotControllerWidget::instance) bot->StopActiveMovementRoutine();
  CloseSystem();
  // The endings are tried from the fullest to the barest: the finish trigger, then the scenario
  // alone, then the rewards screen.
  if (LevelCompleteTrigger* finish = LevelCompleteTrigger::instance) {
    finish->triggered = true;
    finish->TriggerPlayerScenario();
  } else if (LevelCompleteScenario* scenario = LevelCompleteScenario::instance) {
    scenario->TriggerScenario();
  } else if (LevelCompleteManager* rewards = LevelCompleteManager::Find()) {
    // A level with no finish at all: the skip is still the win it was paid for.
    Log::Write("LevelContinueWidget: the level has no finish; the rewards screen opens directly");
    // The screen takes a fraction, not a percentage: 200 / 100 gives 2.0.
    rewards->SetUp(kSkipFinalPercentage / 100.0f);
  }
}

void LevelContinueWidget::NoThanksClicked() {
  if (!open_ || answered_ || awaiting_video_) return;
  answered_ = true;
  ButtonsInteractable(false);
  // The restart waits until the SDK has heard that the video was turned down. The offer is closed
  // before the restart is asked for.
  world().Service<Sdks>().publishing().RewardedOpportunityMissed([self = Ref<LevelContinueWidget>(this)] {
    if (!self) return;
    if (self->no_thanks_button) self->no_thanks_button->gameObject().SetActive(false);
    self->CloseSystem();
    AssetsManager* assets = AssetsManager::MyAssets;
    if (assets && assets->gameManager) assets->gameManager->RestartClicked();
  });
}

void LevelContinueWidget::RefreshAdVisuals(bool ad_available) {
  // A change in ad availability must not switch the buttons back on during a video or after the
  // answer.
  if (answered_ || awaiting_video_) return;
  if (revive_rv_button) revive_rv_button->EnableButton(ad_available);
  if (skip_rv_button) skip_rv_button->EnableButton(ad_available);
}

void LevelContinueWidget::CloseSystem() {
  // Also ends a pending NoThanksRoutine, which checks open_ after its wait.
  open_ = false;
  RewardableBaseClass::CloseSystem();
  gameObject().SetActive(false);
}

}  // namespace lumi
