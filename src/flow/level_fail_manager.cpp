/*
 * Runs the failure screen of levels with a rival and, for a watched video, has the judges score
 * the contest again. SetUp reports the loss to the publishing SDK, whose callback calls Show. From
 * there RetryLevel restarts through the game manager, while RuinOpponentsOutfitClicked asks for an
 * ad whose answer reaches VideoAdRewardedListener. A paid answer hides the screen and starts
 * SpoilRoutine, which muddies the rival and takes the judges through stickers, scores and verdict
 * in turn. retried_ and awaiting_video_ keep the two choices from overlapping.
 */
#include "flow/level_fail_manager.h"

#include <algorithm>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/level_instance_manager.h"
#include "levelend/judge_podium_level_complete_scenario.h"
#include "levelend/level_complete_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"
#include "presentation/vfx_manager.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelFailManager)

void LevelFailManager::Operations(OperationTable<LevelFailManager>& ops) {
  AddRewardableOperations(ops);
  ops.Add("RetryLevel", &LevelFailManager::RetryLevel);
  ops.Add("RuinOpponentsOutfitClicked", &LevelFailManager::RuinOpponentsOutfitClicked);
  ops.Add("CollectNormalRewardClicked", &LevelFailManager::CollectNormalRewardClicked);
}

LevelFailManager* LevelFailManager::Find() {
  AssetsManager* assets = AssetsManager::MyAssets;
  return FindHandOver<LevelFailManager>(assets ? assets->levelFailManager : Ref<GameObject>{}, "failure screen");
}

// Raises the score by 20 but not past 200: 100 becomes 120, and 190 becomes 200.
float LevelFailManager::SpoiledPlayerScore(float noted) { return std::clamp(noted + kSpoilSwing, 0.0f, 200.0f); }

// The mirror of the player's: 115 becomes 95, and 10 becomes 0, not -10. Away from the limits the
// two together move the gap by 40 points.
float LevelFailManager::SpoiledBotScore(float noted) { return std::clamp(noted - kSpoilSwing, 0.0f, 200.0f); }

void LevelFailManager::SetUp() {
  // Counted before the rival check, so times_opened() includes losses for which no screen is
  // shown.
  opened_ += 1;
  Log::Write("LevelFailManager SetUp");
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level || !level->multiplayer) {
    Log::Write("LevelFailManager: a level without a rival has no failure screen; its retry button is the way on");
    return;
  }
  RewardableBaseClass::SetUp();
  // A new showing gives back the single retry and the single spoil.
  retried_ = false;
  awaiting_video_ = false;
  // The screen appears only once the SDK has taken the report. The Ref covers this object being
  // destroyed in the meantime.
  world().Service<Sdks>().publishing().LevelFailed(LevelInstanceManager::GetLevelNumber(), "",
                                                   [self = Ref<LevelFailManager>(this)] {
                                                     if (self) self->Show();
                                                   });
}

void LevelFailManager::Show() {
  AssetsManager* assets = AssetsManager::MyAssets;
  // The scene's own retry button would offer a second way to restart beside the one on this
  // screen.
  if (assets && assets->retry_button) assets->retry_button->gameObject().SetActive(false);
  // Only judges can look again.
  spoil_offered_ = dynamic_cast<JudgePodiumLevelCompleteScenario*>(LevelCompleteScenario::instance) != nullptr;
  if (ruin_opponents_outfit_button) {
    // With any other ending, or none, the cast gives null and the button is removed altogether,
    // not just disabled.
    if (spoil_offered_) {
      ruin_opponents_outfit_button->SetUp(CurrentAvailability());
    } else {
      ruin_opponents_outfit_button->gameObject().SetActive(false);
    }
  }
  if (retry_level_button) retry_level_button->SetInteractable(true);
  my_canvas->SetActive(true);
  Log::Info("LevelFailManager shown{0}", spoil_offered_ ? " with the spoil offer" : "");
}

void LevelFailManager::RefreshAdVisuals(bool ad_available) {
  // While a video is awaited the button stays off, even if another ad becomes available.
  if (ruin_opponents_outfit_button && !awaiting_video_) ruin_opponents_outfit_button->EnableButton(ad_available);
}

void LevelFailManager::RetryLevel() {
  if (retried_ || awaiting_video_) return;
  // Set before the restart is asked for, so a second tap cannot start the level twice.
  retried_ = true;
  if (retry_level_button) retry_level_button->SetInteractable(false);
  Log::Write("LevelFailManager RetryLevel");
  AssetsManager* assets = AssetsManager::MyAssets;
  // Straight back in: no interstitial and no restart report on this path.
  if (assets && assets->gameManager) {
    assets->gameManager->Restart();
  } else {
    Log::Write("LevelFailManager: the level has no game manager to start it again");
  }
}

void LevelFailManager::RuinOpponentsOutfitClicked() {
  // is_shown() also refuses a spoil after a paid one, because the screen is hidden by then.
  if (!spoil_offered_ || retried_ || awaiting_video_ || !is_shown()) return;
  // Raised before WatchAd, since the listener drops any answer that comes while it is false.
  awaiting_video_ = true;
  if (ruin_opponents_outfit_button) ruin_opponents_outfit_button->EnableButton(false);
  if (retry_level_button) retry_level_button->SetInteractable(false);
  WatchAd(AdPlacementName::Ruin_Opponents_Outfit_Win);
}

void LevelFailManager::VideoAdRewardedListener(const AdResponseData& response_data) {
  // Clearing the flag below makes the first matching answer the only one: a repeated reward finds
  // it false and cannot spoil the rival twice.
  if (!awaiting_video_ || response_data.placement_name != EnumText(AdPlacementName::Ruin_Opponents_Outfit_Win)) return;
  awaiting_video_ = false;
  if (response_data.adResponseType != AdResponseType::SUCCESS) {
    // Works only because awaiting_video_ was cleared first; RefreshAdVisuals leaves the button
    // alone while it is set.
    RefreshAdVisuals(CurrentAvailability());
    if (retry_level_button) retry_level_button->SetInteractable(true);
    return;
  }
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets) {
    // The scene registry runs the routine when there is one, so that it does not depend on this
    // screen, which closes next.
    assets->StartRoutine(SpoilRoutine());
  } else {
    StartRoutine(SpoilRoutine());
  }
  RewardableBaseClass::CloseSystem();
  my_canvas->SetActive(false);
}

// Muddies the rival, then repeats the judging in order, each step waiting for the one before. It
// uses only static members of this class, so it needs no Ref to the screen after its waits.
Routine LevelFailManager::SpoilRoutine() {
  co_await WaitSeconds(kSpoilStepSeconds);
  BotControllerWidget* bot = BotControllerWidget::instance;
  // Without a rival on stage the mud is left out, but the judges still score again.
  if (CharacterStructureWidget* rival = bot ? bot->characterStructureWidget.get() : nullptr) {
    rival->ApplyCoverUp(BodyPartID::mud_coverup);
    rival->SetSmell(BodyPartID::bad_smell);
    // The splash comes from the hips where the body has that bone, otherwise from the rival's own
    // position.
    const Transform* hip = rival->body && rival->body->hip_bone ? rival->body->hip_bone.get() : &rival->transform();
    VFXManager::Play(&VFXManager::mud_explosion, hip->Position());
    Log::Write("LevelFailManager: the rival's outfit is spoilt");
  }
  co_await WaitSeconds(kSpoilStepSeconds);
  // Looked up again after the waits, as the ending may have changed since the offer was made.
  // Being a Ref, it can be tested after every later wait.
  Ref<JudgePodiumLevelCompleteScenario> judges(
      dynamic_cast<JudgePodiumLevelCompleteScenario*>(LevelCompleteScenario::instance));
  if (!judges) {
    Log::Write("LevelFailManager: the level's end is not judged; nothing is scored again");
    co_return;
  }
  RoutineHandle stickers =
      judges->StartRoutine(judges->ShowJudgementStickersRoutine(judges->final_judge_list, kStickerSeconds, true));
  // New scores must not move before the last sticker is up.
  co_await stickers;
  if (!judges) co_return;
  // Worked out from the scores the judges noted: 100 against 115 becomes 120 against 95.
  const float player = SpoiledPlayerScore(judges->NOTED_PLAYER_SCORE);
  const float rival_score = SpoiledBotScore(judges->NOTED_BOT_SCORE);
  Log::Info("LevelFailManager: scored again {0} against {1}", player, rival_score);
  RoutineHandle adjust = judges->StartRoutine(judges->AdjustScoreRoutine(player, rival_score));
  co_await adjust;
  if (!judges) co_return;
  // Gets the same two scores the display was just moved to, so the verdict agrees with what the
  // player sees.
  RoutineHandle verdict = judges->StartRoutine(judges->ScoringCompleteRoutine(player, rival_score));
  co_await verdict;
}

}  // namespace lumi
