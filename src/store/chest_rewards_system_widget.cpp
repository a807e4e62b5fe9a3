/*
 * Spends chest keys on closed chests and pays a random coin prize for each. A tap runs from
 * ChestClicked through the callback that SetUp stored into ChestWasClicked, which takes the key,
 * credits the coins and starts OpeningRoutine; that routine only shows what has already been paid.
 * RefreshUI works out the buttons and the key text from the key count, the closed chests and
 * awaiting_video_, so it runs after a change to any of them. The screen's SetUp has to come first,
 * because clicks, video requests and closing do nothing while open_ is false.
 */
#include "store/chest_rewards_system_widget.h"

#include <fmt/format.h>

#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ChestButtonWidget)
LUMI_REGISTER_COMPONENT(ChestRewardsSystemWidget)

// ---------------------------------------------------------------- chest --

void ChestButtonWidget::Operations(OperationTable<ChestButtonWidget>& ops) {
  ops.Add("ChestClicked", &ChestButtonWidget::ChestClicked);
}

void ChestButtonWidget::SetUp(int index, ChestClickedCallback callback) {
  index_id = index;
  click_callback_ = std::move(callback);
}

void ChestButtonWidget::ChestClicked() {
  if (opened_) return;
  // Calls a copy, so the running function stays alive even if its handler gives this chest a new
  // callback through SetUp.
  ChestClickedCallback callback = click_callback_;
  if (callback) callback(*this);
}

// is_open() turns true here, at the start of the opening, so AnyChestClosed stops counting this
// chest before its prize is visible.
void ChestButtonWidget::OpenChest() {
  opened_ = true;
  if (my_button) my_button->SetInteractable(false);
  if (my_animation) my_animation->Play();
}

void ChestButtonWidget::IndicatePrize(const std::string& words, const std::string& sprite) {
  if (chest_holder) chest_holder->SetActive(false);
  if (chest_open_effect) {
    chest_open_effect->gameObject().SetActive(true);
    chest_open_effect->Play();
  }
  if (main_image) {
    main_image->SetSprite(sprite);
    main_image->gameObject().SetActive(true);
  }
  if (main_text) {
    main_text->SetText(words);
    main_text->gameObject().SetActive(true);
  }
}

// --------------------------------------------------------------- screen --

void ChestRewardsSystemWidget::Operations(OperationTable<ChestRewardsSystemWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("MoreKeysButtonClicked", &ChestRewardsSystemWidget::MoreKeysButtonClicked);
  ops.Add("NoThanksButtonClicked", &ChestRewardsSystemWidget::NoThanksButtonClicked);
  ops.Add("CloseButtonClicked", &ChestRewardsSystemWidget::CloseButtonClicked);
  ops.Add("RefreshUI", &ChestRewardsSystemWidget::RefreshUI);
}

// Only reports; the screen still runs with such content, and an empty money_values makes each
// chest pay 0.
void ChestRewardsSystemWidget::CheckContent(std::vector<std::string>& problems) const {
  if (money_values.empty()) problems.push_back("money_values is empty: every chest would hold nothing");
  for (std::size_t i = 0; i < money_values.size(); ++i) {
    if (money_values[i] < 0) problems.push_back(fmt::format("money_values/{} is negative", i));
  }
  if (chest_buttons.empty()) problems.push_back("chest_buttons is empty: there is no chest to open");
  if (amount_of_keys_to_give < 1) problems.push_back("amount_of_keys_to_give must be at least 1");
}

std::string ChestRewardsSystemWidget::KeysText(int keys) {
  if (keys > 5) return fmt::format("<sprite=5> x {}", keys);
  std::string text;
  for (int i = 0; i < keys; ++i) text += "<sprite=5>";
  return text;
}

// An index outside the table takes the nearest end: with ten entries, 12 reads entry 9 and -1
// reads entry 0. The empty case has to leave first, since clamping between 0 and -1 is undefined.
int ChestRewardsSystemWidget::PrizeAt(const std::vector<int>& table, int index) {
  if (table.empty()) return 0;
  return table[std::size_t(std::clamp(index, 0, int(table.size()) - 1))];
}

// Without a save the count is 0, so the screen behaves as if the player had run out of keys.
int ChestRewardsSystemWidget::keys() const {
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  return save ? save->save_data.chest_keys_count : 0;
}

// A reference that leads to no chest is skipped and does not count as closed.
bool ChestRewardsSystemWidget::AnyChestClosed() const {
  for (const Ref<ChestButtonWidget>& chest : chest_buttons) {
    if (chest && !chest->is_open()) return true;
  }
  return false;
}

void ChestRewardsSystemWidget::SetUp(std::function<void()> return_to_caller_callback) {
  return_to_caller_callback_ = std::move(return_to_caller_callback);
  open_ = true;
  awaiting_video_ = false;
  for (std::size_t i = 0; i < chest_buttons.size(); ++i) {
    if (ChestButtonWidget* chest = chest_buttons[i].get()) {
      // The position in chest_buttons replaces any index_id set in the content.
      chest->SetUp(int(i), [this](ChestButtonWidget& clicked) { ChestWasClicked(clicked); });
    }
  }
  gameObject().SetActive(true);
  if (moneyCountDisplayWidget && SaveDataManager::saveDataManager) {
    moneyCountDisplayWidget->UpdateMoneyCount(SaveDataManager::saveDataManager->save_data.coin_count);
  }
  RefreshUI();
  RewardableBaseClass::SetUp();
}

void ChestRewardsSystemWidget::RefreshUI() {
  const int count = keys();
  const bool closed_left = AnyChestClosed();
  // With 0 keys and two closed chests the video is offered; with 0 keys and none closed it is not,
  // as a new key would open nothing.
  const bool video_offer = count <= 0 && closed_left;
  if (get_more_keys_rv_button) {
    if (video_offer) {
      get_more_keys_rv_button->SetUp(fmt::format("<sprite=5> x {}", amount_of_keys_to_give),
                                     !awaiting_video_ && CurrentAvailability());
    } else {
      get_more_keys_rv_button->gameObject().SetActive(false);
    }
  }
  // Out of keys, or with keys but nothing left to open: the way out.
  if (no_thanks_button) no_thanks_button->gameObject().SetActive(count <= 0 || !closed_left);
  if (chest_key_count_text) chest_key_count_text->SetText(KeysText(std::max(count, 0)));
}

void ChestRewardsSystemWidget::ChestWasClicked(ChestButtonWidget& chest) {
  SaveDataManager* save = SaveDataManager::saveDataManager;
  // A refused click changes nothing, but the refresh below still runs.
  if (open_ && save && save->save_data.chest_keys_count >= 1 && !chest.is_open()) {
    save->save_data.IncrementChestKeysCount(-1);
    // For ten prizes the bounds passed are 0 and 10; PrizeAt clamps the draw, so the table is
    // never read past its end.
    const int draw = money_values.empty() ? 0 : world().random().Get("chests").Range(0, int(money_values.size()));
    const int prize = PrizeAt(money_values, draw);
    Log::Info("Chest {0} opened: {1} coins", chest.index_id, prize);
    // The key and the prize are one change: saved together, before any
    // animation can be cut short.
    CoinParticleSystem::CreditCoins(prize, moneyCountDisplayWidget.get());
    // Holds each prize until its routine releases it. Chests of 350 and 450 opened in quick
    // succession make 800, and 450 remain once the first lid is up; closing at that point hands
    // those 450 to the counter.
    coins_waiting_ += prize;
    Log::Info("Coins granted: {0} (chest prize)", prize);
    chest.OpenChest();
    opening_ += 1;
    // The routine gets a Ref, not a plain reference, so that after the wait it can test whether
    // the chest still exists.
    StartRoutine(OpeningRoutine(Ref<ChestButtonWidget>(&chest), prize));
  }
  RefreshUI();
}

Routine ChestRewardsSystemWidget::OpeningRoutine(Ref<ChestButtonWidget> chest, int prize) {
  co_await WaitSeconds(kOpenSeconds);
  opening_ -= 1;
  coins_waiting_ -= prize;
  if (chest) chest->IndicatePrize(fmt::format("${}", prize), test_sprite);
  if (my_audio_source) my_audio_source->Play();
  Transform* destination = moneyCountDisplayWidget && moneyCountDisplayWidget->money_text_display
                               ? &moneyCountDisplayWidget->money_text_display->transform()
                               : nullptr;
  // With a coin flight the counter is told as coins land; without one, the counter found from the
  // destination takes the whole prize at once.
  if (coinParticleSystem) {
    coinParticleSystem->SetUpCredited(
        prize, kPrizeCoinPieces, [this](float amount) { IndicateMoneyAdded(amount); }, {}, destination);
  } else if (MoneyCountDisplayWidget* counter = CoinParticleSystem::CounterOf(destination)) {
    counter->CoinsLanded(prize);
  }
}

void ChestRewardsSystemWidget::IndicateMoneyAdded(float /*amount*/) {
  // The counter counts the coins in as they land (the flight tells it).
}

void ChestRewardsSystemWidget::MoreKeysButtonClicked() {
  if (!open_ || awaiting_video_) return;
  // Set before WatchAd, because VideoAdRewardedListener drops an answer that arrives while this is
  // false.
  awaiting_video_ = true;
  if (get_more_keys_rv_button) get_more_keys_rv_button->EnableButton(false);
  WatchAd(AdPlacementName::Extra_Keys);
}

void ChestRewardsSystemWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  if (!awaiting_video_ || response_data.placement_name != EnumText(AdPlacementName::Extra_Keys)) return;
  // Cleared on success and failure alike, so one request grants keys at most once and a failed
  // video can be asked for again.
  awaiting_video_ = false;
  if (response_data.adResponseType == AdResponseType::SUCCESS && open_) {
    if (SaveDataManager* save = SaveDataManager::saveDataManager) {
      save->save_data.IncrementChestKeysCount(amount_of_keys_to_give);
      save->saveGame();
    }
    if (no_thanks_button) no_thanks_button->gameObject().SetActive(false);
    if (genericIndicationWidget) {
      // Without an indication_point the message appears at screen position 0, 0.
      const glm::vec2 at = indication_point ? indication_point->ScreenPosition() : glm::vec2(0.0f);
      genericIndicationWidget->SetUp(fmt::format("+{}<sprite=5>", amount_of_keys_to_give), glm::vec3(at, 0.0f), 2.0f,
                                     IndicationTheme::good);
    }
  }
  RefreshUI();
}

void ChestRewardsSystemWidget::RefreshAdVisuals(bool ad_available) {
  // Left alone while a video is awaited, so news of an available ad cannot enable the button in
  // the middle of a request.
  if (get_more_keys_rv_button && !awaiting_video_) get_more_keys_rv_button->EnableButton(ad_available);
}

void ChestRewardsSystemWidget::CloseSystem() {
  // A second close stops here, so the callback and the waiting coins are handled once.
  if (!open_) return;
  open_ = false;
  Log::Write("CloseSystem()");
  if (SaveDataManager* save = SaveDataManager::saveDataManager) save->saveGame();
  // Prizes whose lids had not opened yet are paid; the counter shows them.
  if (coins_waiting_ > 0) {
    MoneyCountDisplayWidget* counter = moneyCountDisplayWidget.get();
    if (!counter) counter = MoneyCountDisplayWidget::instance;
    if (counter) counter->CoinsLanded(coins_waiting_);
    coins_waiting_ = 0;
  }
  opening_ = 0;
  // The callback is moved out and called last, after the screen is hidden. If it opens this screen
  // again, its new callback and active state are not overwritten by the rest of the closing.
  std::function<void()> callback = std::move(return_to_caller_callback_);
  return_to_caller_callback_ = nullptr;
  RewardableBaseClass::CloseSystem();
  gameObject().SetActive(false);
  if (callback) {
    Log::Write("return_to_caller_callback()");
    callback();
  }
}

}  // namespace lumi
