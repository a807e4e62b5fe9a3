/*
 * Runs the reward screen from set-up to closing. SetUp stores the reward and its callbacks and
 * starts RevealRoutine, which fills the picture, shows the buttons for the reward's type and, at a
 * full bar, brings in the model and the shine. A tap either ends in Complete or asks for a video;
 * the answer arrives in VideoAdRewardedListener, which runs the reveal on from the old fill or
 * claims the reward. The flags completed_, awaiting_video_ and claim_reported_ are shared by these
 * paths and keep them from overlapping. Models are filmed into picture_, which OnCreate makes and
 * model_view displays.
 */
#include "levelend/object_reveal_progression_ui_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "character/character_structure_widget.h"
#include "flow/level_instance_manager.h"
#include "home/home_ids.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ObjectRevealProgressionUIWidget)

void ObjectRevealProgressionUIWidget::Operations(OperationTable<ObjectRevealProgressionUIWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("OkClicked", &ObjectRevealProgressionUIWidget::OkClicked);
  ops.Add("GetClicked", &ObjectRevealProgressionUIWidget::GetClicked);
  ops.Add("ProgressBoostRVClicked", &ObjectRevealProgressionUIWidget::ProgressBoostRVClicked);
  ops.Add("ClaimRewardRVClicked", &ObjectRevealProgressionUIWidget::ClaimRewardRVClicked);
  ops.Add("NoThanksButtonClicked", &ObjectRevealProgressionUIWidget::NoThanksButtonClicked);
  ops.Add("OKForRVProgressClicked", &ObjectRevealProgressionUIWidget::OKForRVProgressClicked);
}

std::string ObjectRevealProgressionUIWidget::ProgressTitle(float progress) {
  // Cut, not rounded, so the title cannot read 100% before the bar is full: 0.999 gives 99.
  return fmt::format("REWARD<br>{}%", int(std::trunc(progress * 100.0f)));
}

std::string ObjectRevealProgressionUIWidget::RevealedTitle(const StoreItemMetaData_SO& item) {
  std::string name;
  if (item.itemCategoryID == ItemCategoryID::meta_item) {
    name = item.item_display_name;
  } else if (item.itemCategoryID == ItemCategoryID::mount) {
    name = "Pet";
  } else {
    name = std::string(EnumText(item.itemCategoryID));
  }
  return "REWARD<br><uppercase><color=#FFD600>NEW " + name + "</color></uppercase>";
}

void ObjectRevealProgressionUIWidget::Show(const Ref<Button>& button, bool show) {
  if (button) button->gameObject().SetActive(show);
}

void ObjectRevealProgressionUIWidget::SetUp(const RewardItem_SO& reward, float fill, RevealCallback callback,
                                            std::function<void()> completion) {
  reward_item_ = &reward;
  reveal_callback = std::move(callback);
  action_complete_callback = std::move(completion);
  // Resets what the last set-up left. completed_ is true until the first SetUp, so button taps
  // before it do nothing.
  completed_ = false;
  awaiting_video_ = false;
  claim_reported_ = false;
  REVEALED_UNLOCKABLE_OBJECT.clear();
  target_percentage_fill = fill;
  percentage_fill = 0.0f;
  const StoreItemMetaData_SO* item = reward.storeItemMetaData_SO.get();
  const std::string sprite = item ? item->item_sprite : std::string();
  if (object_hidden_image) {
    object_hidden_image->SetSprite(sprite);
    object_hidden_image->gameObject().SetActive(true);
  }
  if (object_reveal_image) {
    object_reveal_image->SetSprite(sprite);
    object_reveal_image->SetFillAmount(0.0f);
    object_reveal_image->gameObject().SetActive(true);
  }
  if (shine_effect) shine_effect->gameObject().SetActive(false);
  HideModels();
  gameObject().SetActive(true);
  // This has to follow the clearing of awaiting_video_ above, because RefreshAdVisuals returns
  // early while that flag is set and the video buttons would stay as they were.
  SetButtonsInteractable(true);
  // A reveal left running from an earlier set-up would write the same fill and title as the new
  // one, so it is stopped first.
  StopRoutine(reveal_routine_);
  reveal_routine_ = StartRoutine(RevealRoutine(0.0f, target_percentage_fill));
  RewardableBaseClass::SetUp();
}

void ObjectRevealProgressionUIWidget::HideButtons() {
  for (const Ref<Button>* b : {&ok_button, &get_button, &ok_for_progress_boost, &no_thanks_button}) Show(*b, false);
  if (progress_boost_rv_button) progress_boost_rv_button->gameObject().SetActive(false);
  if (claim_unlocked_rv_button) claim_unlocked_rv_button->gameObject().SetActive(false);
}

// Starts from all buttons hidden, so a boost that turns a partial bar into a full one leaves none
// of the earlier set behind. A free reward at 0.68 gets ok_button, at 1.0 get_button.
void ObjectRevealProgressionUIWidget::ShowButtons(float progress) {
  HideButtons();
  if (!reward_item_) return;
  const bool full = progress >= 1.0f;
  const bool video = CurrentAvailability();
  switch (reward_item_->rewardType) {
    case RewardType::free:
      Show(full ? get_button : ok_button, true);
      break;
    case RewardType::rewarded_video_claim:
      if (full) {
        if (claim_unlocked_rv_button) claim_unlocked_rv_button->SetUp(video);
        Show(no_thanks_button, true);
      } else {
        Show(ok_for_progress_boost, true);
        if (progress_boost_rv_button) progress_boost_rv_button->SetUp(video);
      }
      break;
    case RewardType::make_available_in_store:
      // The item waits in the store; the player needs a way on.
      Show(ok_button, true);
      break;
  }
}

// Moves the fill from start to target, then offers the buttons; only a target of 1 or more goes on
// to the model, the free claim and the shine. A boost from 0.68 to 0.88 stands at 0.78 after half
// of kRevealSeconds.
Routine ObjectRevealProgressionUIWidget::RevealRoutine(float start, float target) {
  HideButtons();
  const double began = world().time().GameClock();
  for (;;) {
    // Taken from the clock, not from a count of frames, so the length does not depend on the frame
    // rate; the cap makes the last pass draw the end of the range even after a long frame.
    const float t = float(std::min((world().time().GameClock() - began) / double(kRevealSeconds), 1.0));
    percentage_fill = start + (target - start) * t;
    if (percentage_reveal_text) percentage_reveal_text->SetText(ProgressTitle(percentage_fill));
    if (object_reveal_image) object_reveal_image->SetFillAmount(percentage_fill);
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  // The target decides here, not the drawn value, so rounding in the interpolation cannot give a
  // full bar the buttons of a partial one.
  ShowButtons(target);
  if (target < 1.0f || !reward_item_) co_return;

  const StoreItemMetaData_SO* item = reward_item_->storeItemMetaData_SO.get();
  if (item && percentage_reveal_text) percentage_reveal_text->SetText(RevealedTitle(*item));
  if (object_hidden_image) object_hidden_image->gameObject().SetActive(false);
  if (item) ShowModel(*item);
  // A free reward is reported as soon as the bar is full, without waiting for the GET tap. The
  // flag limits this to one report per set-up.
  if (reward_item_->rewardType == RewardType::free && !claim_reported_) {
    claim_reported_ = true;
    // A copy is called because the callback might set this screen up again; that would replace
    // reveal_callback while it is still running.
    RevealCallback callback = reveal_callback;
    if (callback) callback(*reward_item_, RevealStatus::reward_claimed, 1.0f);
  }
  if (Transform* shine = shine_effect.get()) {
    shine->SetLocalScale(glm::vec3(0.0f));
    shine->gameObject().SetActive(true);
    const double grown = world().time().GameClock();
    for (;;) {
      const float t = float(std::min((world().time().GameClock() - grown) / double(kShineSeconds), 1.0));
      // Looked up again after every wait, since the object may be gone by then; the raw pointer
      // above is used only before the first wait.
      if (shine_effect) shine_effect->SetLocalScale(glm::vec3(t));
      if (t >= 1.0f) break;
      co_await NextFrame();
    }
  }
}

void ObjectRevealProgressionUIWidget::CheckContent(std::vector<std::string>& problems) const {
  if (picture_size < 16 || picture_size > 2048) {
    problems.push_back(fmt::format("picture_size is between 16 and 2048 pixels, not {}", picture_size));
  }
}

void ObjectRevealProgressionUIWidget::OnCreate() {
  // Clamped to the range CheckContent reports on, so a picture_size of 4096 is listed as a problem
  // and still yields a 2048 pixel texture.
  picture_ = std::make_shared<RenderTexture>(std::clamp(picture_size, 16, 2048), std::clamp(picture_size, 16, 2048));
  if (Camera* camera = model_camera.get()) {
    camera->target_texture = picture_;
    // Drawn only when the screen is: headless runs draw nothing.
    camera->draw_with_screen = true;
    // Off until ShowModel has something to film; HideModels turns it off again.
    camera->SetEnabled(false);
  }
  if (model_view) model_view->SetPicture(picture_);
}

// Returns null silently when no template or holder is authored, and with a single log line per
// kind of model when the template cannot be made. Callers then leave the picture in place.
GameObject* ObjectRevealProgressionUIWidget::MakeModel(const TemplateRef& name, const char* what) {
  if (name.empty() || !model_holder) return nullptr;
  GameObject* model = world().InstantiateTemplate(name.name, model_holder.get());
  if (!model) {
    Log::Once(fmt::format("reveal.no_model.{}", what), fmt::format("The reward reveal has no {} model to show", what));
    return nullptr;
  }
  // Drops whatever pose the template came with, so the model stands at the holder's origin and
  // turns on the spot.
  model->transform().SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  // A display model: nothing on it may take part in the level's physics.
  std::vector<Collider*> colliders;
  model->GetComponentsInChildren<Collider>(colliders, true);
  for (Collider* c : colliders) c->SetEnabled(false);
  if (CharacterStructureWidget* character = model->GetComponent<CharacterStructureWidget>()) {
    character->IS_ACTIVE_PLAYABLE_CHARACTER = false;
  }
  return model;
}

// Models are deactivated, not destroyed, so ShowModel can use them again for a later reward
// instead of making new ones.
void ObjectRevealProgressionUIWidget::HideModels() {
  if (alpaca_mount) alpaca_mount->SetActive(false);
  if (character_animator) {
    // The animator may sit on a child, so the figure's root is found through its
    // CharacterStructureWidget and the whole figure is switched off, not just the animated part.
    if (CharacterStructureWidget* dancer = character_animator->GetComponentInParent<CharacterStructureWidget>(true)) {
      dancer->gameObject().SetActive(false);
    }
  }
  if (boyfriendCharacterStructureWidget) boyfriendCharacterStructureWidget->gameObject().SetActive(false);
  if (model_view) model_view->gameObject().SetActive(false);
  if (model_camera) model_camera->SetEnabled(false);
}

// Shows at most one model, making it on first use. When none fits the item or it cannot be made,
// shown stays false, the camera stays off and the flat picture remains.
void ObjectRevealProgressionUIWidget::ShowModel(const StoreItemMetaData_SO& item) {
  HideModels();
  // Undoes what an earlier model left behind: a dance stops the turning, and both the dancer and
  // the boyfriend leave the holder rotated by half a turn.
  continue_rotation = true;
  if (model_holder) model_holder->SetLocalRotation(glm::quat(1, 0, 0, 0));
  bool shown = false;
  switch (item.itemCategoryID) {
    case ItemCategoryID::mount:
      if (item.itemID == ItemID::alpaca_mount && !alpaca_mount) alpaca_mount = MakeModel(alpaca_template, "alpaca");
      if (item.itemID == ItemID::alpaca_mount && alpaca_mount) {
        alpaca_mount->SetActive(true);
        shown = true;
      }
      break;
    case ItemCategoryID::him:
      if (!boyfriendCharacterStructureWidget) {
        if (GameObject* boy = MakeModel(boyfriend_template, "boyfriend")) {
          boyfriendCharacterStructureWidget = boy->GetComponent<BoyfriendCharacterStructureWidget>();
        }
      }
      if (BoyfriendCharacterStructureWidget* boy = boyfriendCharacterStructureWidget.get()) {
        boy->gameObject().SetActive(true);
        boy->Refresh(item.itemID);
        if (model_holder) model_holder->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
        shown = true;
      }
      break;
    case ItemCategoryID::dance:
      if (!character_animator) {
        if (GameObject* dancer = MakeModel(dancer_template, "dancer")) {
          CharacterStructureWidget* character = dancer->GetComponent<CharacterStructureWidget>();
          const LevelInstanceManager* level = LevelInstanceManager::instance;
          if (character && dancer_build) {
            // The figure gets its own copy of the build object, not the loaded asset itself.
            character->SetUp(std::make_shared<CharacterStructureBuildData_SO>(*dancer_build),
                             level ? level->BODY_PARTS_DATABASE : nullptr);
          }
          character_animator = dancer->GetComponentInChildren<Animator>(true);
        }
      }
      if (character_animator) {
        if (CharacterStructureWidget* dancer =
                character_animator->GetComponentInParent<CharacterStructureWidget>(true)) {
          dancer->gameObject().SetActive(true);
        }
        StartRoutine(ShowDanceRoutine(LumiCharacterControllerWidget::GetDanceAnimInt(item.itemID)));
        shown = true;
      }
      break;
    // Only the item's name is kept, as text: when a claim video pays, VideoAdRewardedListener
    // turns it into an UnlockableID and queues it in the save data.
    case ItemCategoryID::meta_item:
      // The home object's own model comes with the home; until then its
      // store picture is what the player sees.
      REVEALED_UNLOCKABLE_OBJECT = std::string(EnumText(item.itemID));
      Log::Once("seam.home_object_model",
                "The home is not in the game yet: a home object reward shows its store picture");
      break;
    default:
      break;
  }
  // View and camera go on together, so the camera films only while its picture is on display.
  if (shown && model_view) {
    model_view->gameObject().SetActive(true);
    if (model_camera) model_camera->SetEnabled(true);
    // The model takes the picture's place.
    if (object_reveal_image) object_reveal_image->gameObject().SetActive(false);
  }
}

Routine ObjectRevealProgressionUIWidget::ShowDanceRoutine(int dance) {
  co_await NextFrame();
  // The animator is fetched after the wait because it may have gone in the meantime. The dance
  // number is set before the trigger, so it is already in place when the trigger is acted on.
  if (Animator* figure = character_animator.get()) {
    figure->SetInteger("selected_dance", dance);
    figure->SetTrigger("dance");
  }
  if (model_holder) model_holder->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 180.0f, 0.0f))));
  // Keeps Tick from turning the holder away from the half turn just set: a dancer holds still on
  // the turntable while the other models spin.
  continue_rotation = false;
}

void ObjectRevealProgressionUIWidget::Tick() {
  if (!continue_rotation || !model_holder || !model_view || !model_view->gameObject().active_self()) return;
  // Degrees for this frame: at 180 a second and a frame of 0.02 seconds the holder turns 3.6
  // degrees. The turn is multiplied on the right, so it goes about the holder's own axes.
  const glm::vec3 turn = rotation_vectorm * world().time().FrameTime();
  model_holder->SetLocalRotation(model_holder->local_rotation() * glm::quat(glm::radians(turn)));
}

// ------------------------------------------------------------ buttons --

void ObjectRevealProgressionUIWidget::SetButtonsInteractable(bool interactable) {
  for (const Ref<Button>* b : {&ok_button, &get_button, &ok_for_progress_boost, &no_thanks_button}) {
    if (*b) (*b)->SetInteractable(interactable);
  }
  if (!interactable) {
    if (progress_boost_rv_button) progress_boost_rv_button->EnableButton(false);
    if (claim_unlocked_rv_button) claim_unlocked_rv_button->EnableButton(false);
  } else {
    // The video buttons come back only as far as a video is available, unlike the plain buttons.
    // Callers must clear awaiting_video_ before passing true, or this call has no effect.
    RefreshAdVisuals(CurrentAvailability());
  }
}

// Closes the screen and hands on, once per set-up. The flag is raised before anything else, so a
// call that comes back in during closing returns at once.
void ObjectRevealProgressionUIWidget::Complete(bool stop_routines) {
  if (completed_) return;
  completed_ = true;
  if (stop_routines) StopRoutine(reveal_routine_);
  // Taken out before closing and run last, because the completion may set this same screen up
  // again; closing or clearing the member after that would undo the new set-up.
  std::function<void()> completion = std::move(action_complete_callback);
  action_complete_callback = nullptr;
  CloseSystem();
  if (completion) completion();
}

void ObjectRevealProgressionUIWidget::OkClicked() {
  // While a video is pending, closing would finish the set-up before the answer arrives, and the
  // listener would then pay nothing.
  if (!awaiting_video_) Complete(false);
}

void ObjectRevealProgressionUIWidget::GetClicked() {
  if (!awaiting_video_) Complete(true);
}

void ObjectRevealProgressionUIWidget::NoThanksButtonClicked() {
  if (!awaiting_video_) Complete(false);
}

void ObjectRevealProgressionUIWidget::OKForRVProgressClicked() {
  if (!awaiting_video_) Complete(false);
}

void ObjectRevealProgressionUIWidget::ProgressBoostRVClicked() {
  // A boost restarts the reveal, so it waits until the current one has ended.
  if (completed_ || awaiting_video_ || revealing()) return;
  // Raised before WatchAd, since the listener drops any answer that comes while the flag is down.
  awaiting_video_ = true;
  SetButtonsInteractable(false);
  WatchAd(AdPlacementName::Item_Progression_Boost);
}

void ObjectRevealProgressionUIWidget::ClaimRewardRVClicked() {
  // The shine grows in the same routine, so revealing() also holds off the claim until the shine
  // has finished.
  if (completed_ || awaiting_video_ || revealing()) return;
  awaiting_video_ = true;
  SetButtonsInteractable(false);
  WatchAd(AdPlacementName::Claim_Unlocked_Item);
}

// Matches the answer to this screen's request by placement name. An answer for another placement
// is ignored and leaves the wait standing.
void ObjectRevealProgressionUIWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  if (!awaiting_video_) return;
  const bool boost = response_data.placement_name == EnumText(AdPlacementName::Item_Progression_Boost);
  const bool claim = response_data.placement_name == EnumText(AdPlacementName::Claim_Unlocked_Item);
  if (!boost && !claim) return;
  awaiting_video_ = false;
  if (response_data.adResponseType != AdResponseType::SUCCESS || !reward_item_ || completed_) {
    // No reward was earned, so the buttons return and the player can try again or leave.
    SetButtonsInteractable(true);
    return;
  }
  const RewardItem_SO& reward = *reward_item_;
  if (boost) {
    // The old fill is kept so that the bar runs on from there instead of from zero. A sum above 1
    // still counts as full, as the later checks ask for 1 or more.
    const float from = target_percentage_fill;
    target_percentage_fill += kBoost;
    RevealCallback callback = reveal_callback;
    if (callback) callback(reward, RevealStatus::reward_progress_increased, target_percentage_fill);
    SetButtonsInteractable(true);
    StopRoutine(reveal_routine_);
    reveal_routine_ = StartRoutine(RevealRoutine(from, target_percentage_fill));
    return;
  }
  if (!REVEALED_UNLOCKABLE_OBJECT.empty()) {
    if (SaveDataManager* save = SaveDataManager::saveDataManager) {
      UnlockableID unlockable = UnlockableID::none;
      // A name that matches no UnlockableID queues nothing, but the claim below is still reported.
      if (EnumFromName(REVEALED_UNLOCKABLE_OBJECT, unlockable)) {
        save->save_data.requested_objects_to_unlock.push_back(unlockable);
      }
    }
  }
  claim_reported_ = true;
  RevealCallback callback = reveal_callback;
  if (callback) callback(reward, RevealStatus::reward_claimed, 1.0f);
  Complete(true);
}

void ObjectRevealProgressionUIWidget::RefreshAdVisuals(bool ad_available) {
  // A change in availability must not wake buttons that were shut for the pending video.
  if (awaiting_video_) return;
  if (progress_boost_rv_button) progress_boost_rv_button->EnableButton(ad_available);
  if (claim_unlocked_rv_button) claim_unlocked_rv_button->EnableButton(ad_available);
}

void ObjectRevealProgressionUIWidget::CloseSystem() {
  // The reveal is stopped first, so it cannot show a model or buttons after they are hidden.
  // Calling this directly does not run the completion; only Complete does that.
  StopRoutine(reveal_routine_);
  RewardableBaseClass::CloseSystem();
  HideModels();
  gameObject().SetActive(false);
}

}  // namespace lumi
