/*
 * Turns a passed level into rewards and the way on to the next level. SetUp accepts one result;
 * after a delay and a publishing report, ActuallySetUp swaps the level's interface for this
 * screen, saves the pass and offers the collect controls. Whichever control is used,
 * GrantCoinRewards pays once and then starts the chain of steps that DoNext counts through
 * track_state: reward bar, relationship, conversation, chests, final buttons. A step that has
 * nothing to show passes straight on; the others go on from a callback. The flags collect_chosen_,
 * coins_granted_ and multiplier_waiting_ are shared by all the collect paths and keep a level from
 * paying twice.
 */
#include "levelend/level_complete_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "ads/ads_manager.h"
#include "ads/bonus_level_offer_ui_widget.h"
#include "character/boyfriend_character_structure_widget.h"
#include "character/character_structure_widget.h"
#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/global_systems_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "keyitems/key_item_manager.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/cheer_section_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/cameras/camera.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/test_hooks.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "store/chest_rewards_system_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelCompleteManager)

namespace {
// Points at the live save data, so a write through it changes memory only and reaches storage with
// the next SaveNow. Null when there is no save manager, which callers must test for.
SaveData* LiveSave() {
  SaveDataManager* manager = SaveDataManager::saveDataManager;
  return manager ? &manager->save_data : nullptr;
}

void SaveNow() {
  if (SaveDataManager* manager = SaveDataManager::saveDataManager) manager->saveGame();
}

void ShowObject(const Ref<GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

void ShowButton(const Ref<Button>& button, bool show) {
  if (button) button->gameObject().SetActive(show);
}

// Owns the item from now on and puts it in use; an item already owned is
// only put in use.
void GrantItem(SaveData& save, const StoreItemMetaData_SO& item) {
  // Ownership is checked first because an item can arrive here twice: a free reward is granted
  // when its bar fills, and the reveal callback may grant it again.
  StoreSaveData& store = save.storeSaveData;
  if (store.IsItemPurchased(item.itemCategoryID, item.itemID)) {
    store.SetActiveItem(item.itemCategoryID, item.itemID);
  } else {
    store.PurchaseItem(item, true);
  }
  Log::Info("Reward item {0} is the player's", EnumText(item.itemID));
}

// False as well when there is no level manager, so every boyfriend step is then skipped.
bool BoyfriendContent() {
  const LevelManager* levels = LevelManager::instance;
  return levels && levels->CanShowBoyfriendStuff();
}
}  // namespace

// ------------------------------------------------------------ hand-over --

void LogNoHandOver(const char* what) {
  // The key contains `what`, so each kind of absent hand-over is logged once on its own instead of
  // the first one silencing the rest.
  Log::Once(fmt::format("levelend:no-{}", what), fmt::format("The level has no {} to hand over to", what));
}

void RestartLevelAfterHandOver() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) {
    assets->gameManager->Restart();
  } else {
    Log::Write("The level cannot start again: its container has no game manager");
  }
}

// Looks the manager up through the level's container. Without a container an empty reference is
// passed on, so the lookup has nothing to find.
LevelCompleteManager* LevelCompleteManager::Find() {
  AssetsManager* assets = AssetsManager::MyAssets;
  return FindHandOver<LevelCompleteManager>(assets ? assets->levelCompleteManager : Ref<GameObject>{},
                                            "rewards screen");
}

// ---------------------------------------------------------------- rules --

int LevelCompleteManager::StarsFor(float percentage) {
  // The bounds are inclusive: 1.0 gives 3 stars, 0.5 gives 2 and 0.49 gives 1. A pass is worth at
  // least one star, even at 0.
  if (percentage >= 1.0f) return 3;
  if (percentage >= 0.5f) return 2;
  return 1;
}

// Number of flying coin pieces, not of coins paid. The comparisons are exact, so only whole
// multipliers from 1 to 5 have their own count; 1.5, for example, falls through to 50.
int LevelCompleteManager::CoinPiecesFor(float multiplier) {
  if (multiplier == 1.0f) return 20;
  if (multiplier == 2.0f) return 30;
  if (multiplier == 3.0f) return 40;
  if (multiplier == 4.0f) return 50;
  if (multiplier == 5.0f) return 60;
  return 50;
}

// Wraps to level 0 at the end of the list: with 10 levels, level 4 leads to 5, while level 9 gives
// 10, which is out of range, and so leads to 0. The caller's -1 for "no level" also gives 0.
int LevelCompleteManager::NextLevelIndex(int level_ID, int max_level_index) {
  const int next = level_ID + 1;
  return next < max_level_index ? std::max(next, 0) : 0;
}

// The fraction is dropped, not rounded: 0.75 of 50 is 37.5 and pays 37. An infinite or NaN result
// becomes 0, so it cannot reach the integer conversion of the coins.
float LevelCompleteManager::CalculatedReward(float percentage, float base) {
  const float value = std::trunc(percentage * base);
  return std::isfinite(value) ? value : 0.0f;
}

// ---------------------------------------------------------------- setup --

void LevelCompleteManager::Operations(OperationTable<LevelCompleteManager>& ops) {
  ops.Add("SetUp", &LevelCompleteManager::SetUp);
  ops.Add("NormalRewardClicked", &LevelCompleteManager::NormalRewardClicked);
  ops.Add("BonusRewardClicked", &LevelCompleteManager::BonusRewardClicked);
  ops.Add("NoAdsAvailableNormalRewardClicked", &LevelCompleteManager::NoAdsAvailableNormalRewardClicked);
  ops.Add("NextLevelClicked", &LevelCompleteManager::NextLevelClicked);
  ops.Add("GoToLevelSelectClicked", &LevelCompleteManager::GoToLevelSelectClicked);
  ops.Add("DoNext", &LevelCompleteManager::DoNext);
}

namespace {
constexpr const char* kChestKeysHook = "add_chest_keys";
}  // namespace

void LevelCompleteManager::OnCreate() {
  // The coins the save holds as the level opens: what the track adds on top
  // is kept with the pass.
  if (const SaveData* save = LiveSave()) coins_at_level_start_ = save->coin_count;
  // The argument must hold an int; get_if returns null for any other type, and that is refused
  // with the same error as a count below 1 or a level without a save. The keys are added in memory
  // only, with no save here.
  world().Service<TestHooks>().Register(kChestKeysHook, [](const EventArg& argument, std::string& error) {
    const int* keys = std::get_if<int>(&argument.value);
    SaveData* save = LiveSave();
    if (!keys || *keys < 1 || !save) {
      error = "add_chest_keys takes a number of keys, 1 or more, in a level";
      return false;
    }
    save->IncrementChestKeysCount(*keys);
    Log::Info("Test hook: {0} chest keys, {1} in all", *keys, save->chest_keys_count);
    return true;
  });
}

void LevelCompleteManager::OnDestroy() {
  // Pairs with the registration in OnCreate. The service is looked up with a null test, so
  // teardown does not depend on its being there.
  if (TestHooks* hooks = world().FindService<TestHooks>()) hooks->Unregister(kChestKeysHook);
}

// Asks for activity in the whole hierarchy, so an inactive parent also counts as not shown.
bool LevelCompleteManager::is_shown() const { return my_main_transform && my_main_transform->active_in_hierarchy(); }

DynamicCoinMultiplierWidget* LevelCompleteManager::active_multiplier() const { return multiplier_.get(); }

const LevelIndexDataSet_SO* LevelCompleteManager::DataSet() const {
  const LevelManager* levels = LevelManager::instance;
  return levels ? levels->levelIndexDataSet_SO.get() : nullptr;
}

void LevelCompleteManager::SetUp(float percentage) {
  // Only the first result counts. The flag is set before the routine starts, so a second call
  // during the delay is turned away too and cannot save the pass or add stars again.
  if (set_up_started_) {
    Log::Info("LevelCompleteManager: the level was already won ({0}); {1} changes nothing", received_, percentage);
    return;
  }
  set_up_started_ = true;
  received_ = percentage;
  StartRoutine(SetUpRoutine(percentage));
}

Routine LevelCompleteManager::SetUpRoutine(float percentage) {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  // Bonus levels skip the delay; a level without an instance manager waits like a normal one.
  if (!(level && level->is_bonus_level)) co_await WaitSeconds(kSetUpDelaySeconds);
  Log::Info("LevelCompleteManager SetUp {0}", percentage);
  // The screen is set up from the report's callback, so nothing appears until that is called. The
  // manager is held through a Ref and tested, because the level may be gone by then.
  world().Service<Sdks>().publishing().LevelCompleted(LevelInstanceManager::GetLevelNumber(), "",
                                                      [self = Ref<LevelCompleteManager>(this), percentage] {
                                                        if (self) self->ActuallySetUp(percentage);
                                                      });
}

// This is the level's own canvas, separate from my_canvas, which carries the rewards screen. The
// steps switch the two independently.
void LevelCompleteManager::ShowMainCanvas(bool show) {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->main_canvas) assets->main_canvas->SetEnabled(show);
}

void LevelCompleteManager::ActuallySetUp(float percentage) {
  AssetsManager* assets = AssetsManager::MyAssets;
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  SaveData* save = LiveSave();

  // 1-3: everything the level showed goes, and every collect control
  // waits for its turn.
  if (assets) {
    if (assets->retry_button) assets->retry_button->gameObject().SetActive(false);
    if (assets->retry_button_TOP) assets->retry_button_TOP->gameObject().SetActive(false);
  }
  BuildRequirementsUI* panel = BuildRequirementsUI::instance;
  if (panel && panel->theme_requirements_panel) panel->theme_requirements_panel->gameObject().SetActive(false);
  // The judges' panel and the level number have said their piece; the
  // screen has its own title.
  if (panel) panel->gameObject().SetActive(false);
  if (assets && assets->level_number_text) assets->level_number_text->gameObject().SetActive(false);
  // The default look is the starting choice. All looks are hidden first, then an alternative whose
  // ID matches the data set replaces it, if the data set allows that. With several matches the
  // last one wins; with none the default stays.
  multiplier_ = dynamicCoinMultiplierWidget;
  for (const Ref<DynamicCoinMultiplierWidget>& look : alternative_dynamicCoinMultiplierWidgets) {
    if (look) look->gameObject().SetActive(false);
  }
  if (multiplier_) multiplier_->gameObject().SetActive(false);
  const LevelIndexDataSet_SO* data_set = DataSet();
  if (data_set && data_set->allow_custom_dynamic_coin_multiplier) {
    for (const Ref<DynamicCoinMultiplierWidget>& look : alternative_dynamicCoinMultiplierWidgets) {
      if (look && look->dynamicCoinMultiplierID == data_set->dynamicCoinMultiplierID) multiplier_ = look;
    }
  }
  if (BONUS_dynamicCoinMultiplierWidget) BONUS_dynamicCoinMultiplierWidget->gameObject().SetActive(false);
  for (const Ref<Button>* b :
       {&normal_reward_button, &bonus_collect_reward_button, &next_level_button, &NOAdsAvailableNormalCollectButton}) {
    ShowButton(*b, false);
  }
  ShowObject(NOAdsAvailableNormal_bonus_sticker, false);
  Log::Info("LevelCompleteManager ActuallySetUp {0}", percentage);

  // 4: the screen.
  ShowMainCanvas(true);
  if (my_canvas) my_canvas->SetEnabled(true);
  my_main_transform->SetActive(true);
  ShowObject(coin_rewards_panel, true);
  if (level_text) level_text->SetText(fmt::format("LEVEL {0}", LevelInstanceManager::GetLevelNumber()));
  if (panel && panel->judge_performance_panel && panel->judge_performance_panel->IsActiveAndEnabled()) {
    panel->judge_performance_panel->SetTrigger("close");
  }
  if (you_win_animator) {
    const bool rival = level && level->multiplayer;
    you_win_animator->gameObject().SetActive(rival);
    if (rival) you_win_animator->Play();
  }

  // 5-7: the reward and the stars.
  calculated_reward = CalculatedReward(percentage, normal_reward);
  stars_ = StarsFor(percentage);
  for (std::size_t i = 0; i < star_images.size(); ++i) {
    // Lights the first stars_ images and dims the rest: with 2 stars, images 0 and 1 are white and
    // image 2 is dark.
    if (star_images[i]) star_images[i]->color = int(i) < stars_ ? Color::White() : Color(0.3f, 0.2f, 0.35f, 0.6f);
  }
  // The larger bonus reward applies only to a key-item level whose item is the money roll; it then
  // decides which texts, multiplier and collect button are used.
  bonus_system_ =
      level && level->gameMode == GameMode::key_item && KeyItemManager::LevelKeyItemID() == KeyItemID::money_roll;
  ShowObject(bonus_text, bonus_system_);
  ShowObject(bonus_sticker, bonus_system_);
  if (bonus_system_) {
    // The base becomes 1000 in place of normal_reward, so a result of 0.75 pays 750.
    calculated_reward = CalculatedReward(percentage, 1000.0f);
    if (bonus_amount_text) bonus_amount_text->SetText(fmt::format(kRewardText, calculated_reward));
  }
  if (normal_reward_text) {
    normal_reward_text->gameObject().SetActive(!bonus_system_);
    normal_reward_text->SetText(fmt::format(kRewardText, calculated_reward));
  }

  // 8-9: the pass is saved before anything else can happen.
  if (save) {
    // A pet level asks for its room at the next start. This is set before SaveNow so that it is
    // stored together with the pass.
    if (level && level->gameMode == GameMode::dress_your_pet) {
      save->request_open_idle_arcade_room_on_start = true;
      save->requested_room_id = RoomID::room_1;
    }
    const int level_ID = level ? level->level_ID : -1;
    // Two counters move here: current_level_index wraps within the level list, while
    // fake_current_level_index keeps growing. NextLevelClicked relies on the second one having
    // advanced already.
    save->current_level_index = NextLevelIndex(level_ID, GlobalSystemsManager::max_level_index);
    save->fake_current_level_index += 1;
    save->star_count += stars_;
    SaveNow();
    Log::Info("Coins granted: {0} (picked up on the track)", save->coin_count - coins_at_level_start_);
    Log::Info("Level passed with {0} stars: level {1} opens next", stars_, save->fake_current_level_index + 1);
  }

  // 10: the boyfriend's words after the level.
  REQUIRED_CONVO_SCENARIO = ConvoScenario::none;
  if (BoyfriendContent()) PreProcessConversationScenario();

  // 11-12: the collect controls.
  collect_chosen_ = false;
  // Read once for this screen: it decides between the multiplier offer and a plain collect button,
  // and a video that becomes available later does not change the choice.
  const bool video = AdsManager::instance && AdsManager::instance->IsRewardedVideoAvailable();
  if (video) {
    if (bonus_system_ && BONUS_dynamicCoinMultiplierWidget) {
      DynamicCoinMultiplierWidget& bonus = *BONUS_dynamicCoinMultiplierWidget;
      bonus.SetPressListener([this](bool waiting) { MultiplierWaiting(waiting); });
      // The multiplier widget reports (multiplier, base), while GrantCoinRewards takes (base,
      // multiplier); the lambda swaps them. The product would be the same either way round, but
      // the piece count and the log depend on the order.
      bonus.SetUp(calculated_reward, [this](float multiplier, float base) { GrantCoinRewards(base, multiplier); });
    } else if (multiplier_) {
      // Copied into a local so that the callback can capture it by value; it outlives this call.
      const bool backgrounds = multiplier_->use_multiplier_rv_backgrounds;
      Log::Info("use_multiplier_rv_backgrounds {0}", backgrounds);
      for (const Ref<GameObject>& background : multiplier_rv_backgrounds) ShowObject(background, backgrounds);
      multiplier_->SetPressListener([this](bool waiting) { MultiplierWaiting(waiting); });
      multiplier_->SetUp(normal_reward, [this, backgrounds](float multiplier, float base) {
        Log::Info("use_multiplier_rv_backgrounds {0}", backgrounds);
        HideMultiplierBackgrounds();
        GrantCoinRewards(base, multiplier);
      });
    }
    StartRoutine(ShowNormalButtonLaterRoutine());
  } else {
    HideMultiplierBackgrounds();
    // Without a video the plain button appears only after the report's callback. The choice is
    // tested again there, since a collect may have been made in the meantime.
    ReportMissedOpportunity([this] {
      if (collect_chosen_) return;
      const std::string amount = fmt::format(kRewardText, calculated_reward);
      if (bonus_system_) {
        ShowButton(bonus_collect_reward_button, true);
        if (bonus_collect_reward_button_text) bonus_collect_reward_button_text->SetText(amount);
      } else {
        ShowButton(NOAdsAvailableNormalCollectButton, true);
        if (NOAdsAvailableNormalCollectButton_text) NOAdsAvailableNormalCollectButton_text->SetText(amount);
      }
    });
  }
}

Routine LevelCompleteManager::ShowNormalButtonLaterRoutine() {
  co_await WaitSeconds(kNormalButtonDelaySeconds);
  // Tested after the wait, because the multiplier may have paid during it; showing the button then
  // would offer a second collect.
  if (!collect_chosen_ && !coins_granted_) {
    ShowButton(normal_reward_button, true);
    // If a video is being asked for at this moment, the button appears disabled, and
    // MultiplierWaiting(false) enables it later.
    if (normal_reward_button) normal_reward_button->SetInteractable(!multiplier_waiting_);
  }
}

// Runs `then` from the report's callback, and only if this manager still exists. Callers depend on
// that test, as their lambdas capture a bare `this`.
void LevelCompleteManager::ReportMissedOpportunity(std::function<void()> then) {
  world().Service<Sdks>().publishing().RewardedOpportunityMissed(
      [self = Ref<LevelCompleteManager>(this), then = std::move(then)] {
        if (self && then) then();
      });
}

void LevelCompleteManager::HideMultiplierBackgrounds() {
  for (const Ref<GameObject>& background : multiplier_rv_backgrounds) ShowObject(background, false);
}

// ------------------------------------------------------------- collect --

void LevelCompleteManager::ShowCollectControls(bool interactable) {
  for (const Ref<Button>* b :
       {&normal_reward_button, &bonus_collect_reward_button, &NOAdsAvailableNormalCollectButton}) {
    if (*b) (*b)->SetInteractable(interactable);
  }
}

// Locks the choice at the tap, before coins are granted. The grant may wait for a report, and
// without this flag a second tap in that gap would start another one.
void LevelCompleteManager::ChooseCollect() {
  collect_chosen_ = true;
  ShowCollectControls(false);
  if (multiplier_) multiplier_->DisableOffer();
  if (BONUS_dynamicCoinMultiplierWidget) BONUS_dynamicCoinMultiplierWidget->DisableOffer();
}

void LevelCompleteManager::MultiplierWaiting(bool waiting) {
  multiplier_waiting_ = waiting;
  // Once the coins are paid, a late answer from the video must not enable the collect buttons
  // again.
  if (coins_granted_) return;
  // While the video is asked for, the plain collects wait; a failed video
  // gives them back.
  ShowCollectControls(!waiting);
}

void LevelCompleteManager::NormalRewardClicked() {
  // Each flag covers its own period: multiplier_waiting_ while a video is being asked for,
  // collect_chosen_ from the tap to the grant, and coins_granted_ afterwards.
  if (collect_chosen_ || coins_granted_ || multiplier_waiting_) return;
  ChooseCollect();
  HideMultiplierBackgrounds();
  ReportMissedOpportunity([this] { GrantCoinRewards(normal_reward, 1.0f); });
}

void LevelCompleteManager::BonusRewardClicked() {
  if (collect_chosen_ || coins_granted_ || multiplier_waiting_) return;
  ChooseCollect();
  ReportMissedOpportunity([this] { GrantCoinRewards(calculated_reward, 1.0f); });
}

void LevelCompleteManager::NoAdsAvailableNormalRewardClicked() {
  // Pays at once with no missed-opportunity report of its own: this button is shown from the
  // callback of that very report.
  if (collect_chosen_ || coins_granted_ || multiplier_waiting_) return;
  ChooseCollect();
  // The button shows the level's reward, and that is what it pays.
  GrantCoinRewards(calculated_reward, 1.0f);
}

void LevelCompleteManager::GrantCoinRewards(float base_reward, float multiplier) {
  // The last gate for all collect paths, including the multiplier's callback, which does not go
  // through ChooseCollect. The flag is set before any other work, so a nested or late call finds
  // it set.
  if (coins_granted_) {
    Log::Info("LevelCompleteManager: the coins of this level were granted already");
    return;
  }
  coins_granted_ = true;
  collect_chosen_ = true;
  ShowCollectControls(false);
  const float amount = base_reward * multiplier;
  // Coins are whole: a base of 50 at x3 pays 150 with 40 flying pieces, and an amount of 37.5 pays
  // 37.
  const int coins = int(std::trunc(amount));
  if (genericIndicationWidget) {
    const RectLayout* screen = my_main_transform ? my_main_transform->GetComponent<RectLayout>() : nullptr;
    const glm::vec2 at = screen ? screen->ScreenPosition() : glm::vec2(0.0f);
    genericIndicationWidget->SetUp(fmt::format("+{0}", coins), glm::vec3(at, 0.0f), 2.0f, IndicationTheme::good);
  }
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets) {
    if (assets->retry_button) assets->retry_button->gameObject().SetActive(false);
    if (assets->buildRequirementsUI) assets->buildRequirementsUI->SetActive(false);
  }
  if (coins_sound) coins_sound->Play();
  // Stays null when the level has no money counter; the coin show is then started without a target
  // to fly to.
  Transform* destination = nullptr;
  if (assets && assets->main_money_count_display && assets->main_money_count_display->money_text_display) {
    destination = &assets->main_money_count_display->money_text_display->transform();
  }
  if (coinParticleSystem) {
    // The step chain resumes from the show's completion callback, so the reward bar does not
    // appear while coins are still flying.
    coinParticleSystem->SetUp(
        coins, CoinPiecesFor(multiplier), {}, [this] { DoNext(); }, Camera::Main(world()), destination, true);
  } else {
    // No show to wait for: the coins are in, and the steps go on.
    CoinParticleSystem::CreditCoins(coins, nullptr);
    if (MoneyCountDisplayWidget* counter = MoneyCountDisplayWidget::instance) counter->CoinsLanded(coins);
    DoNext();
  }
  // Logged once the coins are in the save.
  Log::Info("Coins granted: {0} (level reward {1} x{2})", coins, base_reward, multiplier);
  ShowObject(coin_rewards_panel, false);
}

// --------------------------------------------------------------- steps --

void LevelCompleteManager::DoNext() {
  track_state += 1;
  Log::Info("DoNext() => {0}", track_state);
  RunStep(track_state);
}

void LevelCompleteManager::RunStep(int step) {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  switch (step) {
    case -1:
      ShowMainCanvas(false);
      CheckRewards();
      return;
    case 0: {
      const LevelIndexDataSet_SO* data_set = DataSet();
      // Asked only on the first play-through of level 0, and only if the data set allows it.
      // Returning without DoNext leaves the chain waiting until the scenario moves it on.
      if (FirstPlayThrough() && level && level->level_ID == 0 && data_set &&
          data_set->allow_player_select_game_goal_censored) {
        HandleRelationshipRequestScenario();
        return;
      }
      DoNext();
      return;
    }
    case 1:
      if (BoyfriendContent() && level && level->gameMode == GameMode::quillora) {
        StartRoutine(RelationshipProgressRountine(0.0f));
        return;
      }
      DoNext();
      return;
    case 2:
      // Both conditions matter: the content can be on while no conversation was chosen for this
      // level.
      if (BoyfriendContent() && REQUIRED_CONVO_SCENARIO != ConvoScenario::none) {
        StartRoutine(ConversationRoutine());
        return;
      }
      DoNext();
      return;
    case 3:
      OpenChests();
      return;
    case 4:
      ShowFinalButtons();
      return;
    // Past the final buttons, a further DoNext acts like a press on the next-level button.
    default:
      NextLevelClicked();
      return;
  }
}

void LevelCompleteManager::OpenChests() {
  const SaveData* save = LiveSave();
  const int keys = save ? save->chest_keys_count : 0;
  Log::Info("chest_keys_count : {0}", keys);
  AssetsManager* assets = AssetsManager::MyAssets;
  ChestRewardsSystemWidget* chests = assets && assets->chestRewardsSystemWidget
                                         ? assets->chestRewardsSystemWidget->GetComponent<ChestRewardsSystemWidget>()
                                         : nullptr;
  // Chests need 3 keys: with 2 the step passes silently. Only when there are enough keys but no
  // chest screen is the gap logged.
  if (keys < 3 || !chests) {
    if (keys >= 3) LogNoHandOver("chest screen");
    DoNext();
    return;
  }
  ShowMainCanvas(false);
  // This screen's canvas is off while the chests are open and comes back in their callback, before
  // the next step. The main canvas stays off until ShowFinalButtons.
  if (my_canvas) my_canvas->SetEnabled(false);
  chests->SetUp([self = Ref<LevelCompleteManager>(this)] {
    if (!self) return;
    if (self->my_canvas) self->my_canvas->SetEnabled(true);
    self->DoNext();
  });
}

void LevelCompleteManager::ShowFinalButtons() {
  // Earlier steps may have switched off either canvas, so everything the final button needs is
  // switched on again here.
  ShowMainCanvas(true);
  if (my_canvas) my_canvas->SetEnabled(true);
  my_main_transform->SetActive(true);
  // The multiplier offers are closed and the collect buttons hidden, so that the next-level button
  // is the only one of these controls left.
  if (multiplier_) multiplier_->CloseSystem();
  if (BONUS_dynamicCoinMultiplierWidget) BONUS_dynamicCoinMultiplierWidget->CloseSystem();
  for (const Ref<Button>* b :
       {&normal_reward_button, &bonus_collect_reward_button, &NOAdsAvailableNormalCollectButton}) {
    ShowButton(*b, false);
  }
  ShowObject(coin_rewards_panel, false);
  ShowButton(next_level_button, true);
  if (next_level_button) next_level_button->SetInteractable(true);
  if (CheerSectionWidget* cheering = CheerSectionWidget::instance) cheering->RotateCamera();
}

void LevelCompleteManager::NextLevelClicked() {
  // One press only. A second would show the bonus offer again or ask for the next level twice, and
  // declining twice would skip two levels.
  if (next_level_pressed_) return;
  next_level_pressed_ = true;
  if (next_level_button) next_level_button->SetInteractable(false);
  const LevelManager* levels = LevelManager::instance;
  NOTED_NEXT_LEVEL_INDEX_DATA = levels ? levels->GetLevelIndexData(levels->MY_FAKE_LEVEL_INDEX + 1) : nullptr;
  AssetsManager* assets = AssetsManager::MyAssets;
  BonusLevelOfferUIWidget* offer = assets ? assets->bonusLevelOfferUIWidget.get() : nullptr;
  if (NOTED_NEXT_LEVEL_INDEX_DATA && NOTED_NEXT_LEVEL_INDEX_DATA->is_bonus_level && offer) {
    // The offer takes this screen's place: drawn over it, it could not be
    // tapped.
    Log::Write("LevelCompleteManager: the next level is a bonus level; it is offered first");
    my_main_transform->SetActive(false);
    // The save already points at the bonus level, because the pass advanced it. If it holds 7,
    // accepting records 7 as accepted, while declining moves it to 8 and so passes the bonus level
    // over. This is stored before the next level is opened, and even if this manager is gone.
    offer->SetUp([self = Ref<LevelCompleteManager>(this)](bool accepted) {
      if (SaveData* save = LiveSave()) {
        if (accepted) {
          save->bonus_level_accepted = save->fake_current_level_index;
        } else {
          save->fake_current_level_index += 1;
        }
        SaveNow();
      }
      if (self) self->GoToNextLevel();
    });
    return;
  }
  GoToNextLevel();
}

void LevelCompleteManager::GoToNextLevel() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) {
    assets->gameManager->GoToNextLevel();
  } else {
    Log::Write("LevelCompleteManager: the level has no game manager to open the next level");
  }
}

void LevelCompleteManager::GoToLevelSelectClicked() {
  AssetsManager* assets = AssetsManager::MyAssets;
  if (assets && assets->gameManager) assets->gameManager->GoToLevelSelect();
}

// ----------------------------------------------------------- rewards --

void LevelCompleteManager::CheckRewards() {
  SaveData* save = LiveSave();
  const RewardItemsDataSet_SO* rewards = rewards_dataset.get();
  if (!save || !rewards) {
    DoNext();
    return;
  }
  StoreSaveData& store = save->storeSaveData;
  // With boyfriend content off, rewards of his category are left out. UpdateRewardsSystemProgress
  // uses the same rule, so both pick from the same set.
  const ItemCategoryID ignored = BoyfriendContent() ? ItemCategoryID::none : ItemCategoryID::him;
  const RewardItem_SO* reward = rewards->GetAvailableReward(store, ignored);
  // Nothing is being filled and nothing is left to earn: the empty state is stored, and the step
  // then passes on below.
  if (store.active_reward_id == ItemID::none && !reward) {
    store.SetActiveReward(nullptr);
    SaveNow();
  }
  if (!reward || !objectRevealProgressionUIWidget) {
    DoNext();
    return;
  }
  if (store.active_reward_id != reward->item()) {
    // The bar belongs to the reward it was filling: a different first
    // reward (boyfriend content switched off) starts its own from 0.
    store.SetActiveReward(reward);
  }
  active_reward_meta = reward;
  // Read after the possible change of reward above, so that progress made on another reward is not
  // carried over. At 0.25 with an increment of 0.5, the bar goes to 0.75.
  const float before = store.active_reward_progress;
  const float progress = before + reward->unlock_percentage_increment_per_level;
  Log::Info("Reward {0}: {1}% to {2}%", EnumText(reward->item()), int(std::trunc(before * 100.0f)),
            int(std::trunc(progress * 100.0f)));
  // Stored before the bar is shown, so leaving the game during the animation does not lose the
  // level's progress.
  UpdateRewardsSystemProgress(progress);
  objectRevealProgressionUIWidget->SetUp(
      *reward, progress, [this](const RewardItem_SO& r, RevealStatus status, float p) { RevealCallback(r, status, p); },
      [self = Ref<LevelCompleteManager>(this)] {
        if (self) self->DoNext();
      });
}

// Takes the new total, not an increment. At 1.0 or more the reward is marked as handled and the
// next one becomes active; active_reward_meta still names the old one, which is how a later call
// recognises that it was already handed over.
void LevelCompleteManager::UpdateRewardsSystemProgress(float new_progress) {
  SaveData* save = LiveSave();
  if (!save || !active_reward_meta) return;
  StoreSaveData& store = save->storeSaveData;
  if (store.active_reward_id != active_reward_meta->item()) {
    // Already handed over (a boost after the bar filled): nothing more.
    SaveNow();
    return;
  }
  store.active_reward_progress = new_progress;
  if (new_progress >= 1.0f) {
    // Marked before the lookup for the next reward, which reads the same store and so sees this
    // one as handled.
    store.AddHandledreward(*active_reward_meta);
    const StoreItemMetaData_SO* item = active_reward_meta->storeItemMetaData_SO.get();
    // Only free rewards are granted by the full bar itself. Items of other types reach the player
    // through RevealCallback.
    if (active_reward_meta->rewardType == RewardType::free && item) GrantItem(*save, *item);
    const ItemCategoryID ignored = BoyfriendContent() ? ItemCategoryID::none : ItemCategoryID::him;
    const RewardItemsDataSet_SO* rewards = rewards_dataset.get();
    const RewardItem_SO* next = rewards ? rewards->GetAvailableReward(store, ignored) : nullptr;
    store.SetActiveReward(next);
    Log::Info("Reward {0} handed over; next: {1}", EnumText(active_reward_meta->item()),
              next ? EnumText(next->item()) : std::string("none"));
  }
  // Saved at every change: a level that ends without another save (a
  // key-item or pet level) keeps its progress.
  SaveNow();
}

// An increase only moves the progress. Every other status grants the item and applies it at once
// where its category calls for that.
void LevelCompleteManager::RevealCallback(const RewardItem_SO& reward, RevealStatus status, float progress) {
  if (status == RevealStatus::reward_progress_increased) {
    UpdateRewardsSystemProgress(progress);
    return;
  }
  SaveData* save = LiveSave();
  const StoreItemMetaData_SO* item = reward.storeItemMetaData_SO.get();
  if (!save || !item) return;
  GrantItem(*save, *item);
  switch (item->itemCategoryID) {
    case ItemCategoryID::meta_item:
      // The room is requested for the next start, but with boyfriend content on only once the
      // house intro has been made.
      if (!BoyfriendContent() || save->house_intro_made) {
        save->request_open_idle_arcade_room_on_start = true;
        save->requested_room_id = RoomID::room_0;
      }
      break;
    case ItemCategoryID::dance: {
      const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
      // Switches the character already in the level to the new dance, so it does not have to wait
      // for a reload. Without a runner or a body the item is still granted.
      if (CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr) {
        lumi->SetDance(LumiCharacterControllerWidget::GetDanceAnimInt(item->itemID));
      }
      break;
    }
    case ItemCategoryID::him:
      // Every boyfriend on show (the one at the finish) follows the store.
      BoyfriendCharacterStructureWidget::REFRESH_BOYFRIEND.Invoke();
      break;
    default:
      break;
  }
  SaveNow();
}

}  // namespace lumi
