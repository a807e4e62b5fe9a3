/*
 * Runs the store screen: it builds one tab per showable category from a shared catalogue, and lets
 * the player pick, buy or earn items and coins. SetUp takes the host and the catalogue once,
 * applies the save's ownership to the catalogue's items and only then builds the tabs; OpenStore
 * and CloseStore show and hide the screen and start and end its advert subscription. A click on an
 * item ends in SelectButton, directly when it is owned or through PurchaseItem once paid for. The
 * save and the coins are reached through the host, which is looked up at each use because it may
 * go first.
 */
#include "store/store_ui_widget.h"

#include <fmt/format.h>

#include <algorithm>

#include "ads/ads_manager.h"
#include "flow/level_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "store/store_save_data.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(StoreUIWidget)

// ------------------------------------------------------------- one tab --

void TabContentData::SetSelectedButton(ItemID id) {
  // The loop runs on after a match, so the last button with the id wins. With no match,
  // selected_button keeps its earlier value.
  for (const Ref<StoreItemButtonWidget>& button : buttons) {
    if (button && button->meta_data && button->meta_data->itemID == id) selected_button = button;
  }
}

void TabContentData::Refresh() {
  for (const Ref<StoreItemButtonWidget>& button : buttons) {
    if (button) button->RefreshUI();
  }
}

ItemCategoryID TabContentData::category() const {
  return itemCategoryMetaData_SO ? itemCategoryMetaData_SO->itemCategoryID : ItemCategoryID::none;
}

// -------------------------------------------------------------- set-up --

void StoreUIWidget::Operations(OperationTable<StoreUIWidget>& ops) {
  ops.Add("TabSelected", &StoreUIWidget::TabSelected);
  ops.Add("GetGameCurrencyRVClicked", &StoreUIWidget::GetGameCurrencyRVClicked);
  ops.Add("CloseClicked", &StoreUIWidget::CloseClicked);
  ops.Add("ShowNotEnoughMoneyIndication", &StoreUIWidget::ShowNotEnoughMoneyIndication);
}

IStoreConnection* StoreUIWidget::connection() const {
  // connection_owned_ remembers that the host was a component. Once such a host is destroyed its
  // Ref reads empty, and null is returned instead of the stale raw pointer. A host that is not a
  // component cannot be watched this way and must outlive the screen.
  if (connection_owned_ && !connection_owner_) return nullptr;
  return connection_;
}

StoreSaveData* StoreUIWidget::store_data() const {
  IStoreConnection* host = connection();
  return host ? host->GetStoreData() : nullptr;
}

void StoreUIWidget::SetUp(IStoreConnection& store_connection,
                          std::shared_ptr<StoreItemsDataSet_SO> storeItemsDataSet_SO) {
  // catalogue_ doubles as the mark that the screen is built, so a second call changes nothing. The
  // empty catalogue made for a null one below sets that mark as well.
  if (catalogue_) {
    Log::Write("StoreUIWidget: the store screen is built already");
    return;
  }
  if (!storeItemsDataSet_SO) {
    Log::Write("StoreUIWidget: no catalogue to show; the store shows only its close button");
    storeItemsDataSet_SO = std::make_shared<StoreItemsDataSet_SO>();
  }
  catalogue_ = std::move(storeItemsDataSet_SO);
  connection_ = &store_connection;
  // A host that is a component may go before the screen does.
  if (auto* owner = dynamic_cast<Component*>(&store_connection)) connection_owner_ = owner;
  connection_owned_ = connection_owner_ != nullptr;

  StoreSaveData* save = store_data();
  // Ownership goes onto the items before any button is made, so AddTab hands each button an item
  // already marked from the save.
  ApplySavedOwnership(save);

  for (const CategorizedItems& category : catalogue_->categorizedItems) {
    if (GetsTab(category)) AddTab(category);
  }
  // Drawn over everything.
  if (close_button) close_button->transform().SetAsLastSibling();
  if (!tabs.empty()) {
    TabSelected(0);
  } else {
    Log::Write("StoreUIWidget: no category has anything to show; the store shows only its close button");
  }
  const bool available = AdAvailable();
  if (RVButtonWidget* coins = get_game_currency_rv_button.get()) {
    coins->SetUp(fmt::format("<sprite=0>{}", CURRENCY_RV_REWARD_AMOUNT), available);
  }
  RefreshAdVisuals(available);
}

void StoreUIWidget::ApplySavedOwnership(StoreSaveData* save) {
  // The flags on the shared catalogue are whatever the last store screen
  // left there, maybe for a save since reset: they start clean, and only
  // this save's records set them.
  for (const CategorizedItems& category : catalogue_->categorizedItems) {
    for (const auto& item : category.items) {
      if (!item) continue;
      item->purchased = false;
      item->selected = false;
    }
  }
  active_items.clear();
  if (!save) return;
  for (const CategorizedItemsSaveData& record : save->categorized_saved_items) {
    active_items.push_back(record.active_item);
    for (const StoreItemSaveData& saved : record.saved_items) {
      // Saved items for which ModifyItem returns null are passed over. With A and B saved and B
      // active, A gets selected false and B true.
      if (StoreItemMetaData_SO* item = catalogue_->ModifyItem(saved, record.category)) {
        item->selected = saved.id == record.active_item;
      }
    }
  }
}

// Null entries do not count as items, so a category holding only those gets no tab. That check
// precedes show_in_the_store, so an empty category is logged even when it is hidden. The
// boyfriend's category also needs LevelManager's consent; with no LevelManager it is shown.
bool StoreUIWidget::GetsTab(const CategorizedItems& category) const {
  if (!category.itemCategoryMetaData_SO) return false;
  // A tab of nothing would leave the screen without an item to select.
  if (std::none_of(category.items.begin(), category.items.end(), [](const auto& item) { return bool(item); })) {
    Log::Write(fmt::format("StoreUIWidget: the category {} has no items; it gets no tab",
                           EnumText(category.itemCategoryID())));
    return false;
  }
  if (!category.show_in_the_store) return false;
  if (category.itemCategoryID() == ItemCategoryID::him) {
    const LevelManager* levels = LevelManager::instance;
    return !levels || levels->CanShowBoyfriendStuff();
  }
  return true;
}

void StoreUIWidget::AddTab(const CategorizedItems& category) {
  const ItemCategoryID id = category.itemCategoryID();
  TabContentData tab;
  // The index is the position among the tabs made, not the place in the catalogue: if the second
  // of three categories gets no tab, the third gets index 1. TabClicked relies on it to find the
  // tab, so the push_back below must stay in step.
  tab.tab_index = int(tabs.size());
  tab.itemCategoryMetaData_SO = category.itemCategoryMetaData_SO.shared();

  GameObject* tab_object = world().Instantiate(tabButtonWidget_template->gameObject(), tabs_holder.get());
  tab_object->SetName(fmt::format("tab_{}", EnumText(id)));
  tab.tabButtonWidget = tab_object->GetComponent<TabButtonWidget>();

  GameObject* scroll_object =
      world().Instantiate(tab_content_scrollview_template->gameObject(), scrollview_holder.get());
  scroll_object->SetName(fmt::format("scroll_{}", EnumText(id)));
  tab.scroll_view = scroll_object->GetComponent<ScrollView>();
  Transform* content = tab.scroll_view && tab.scroll_view->content ? &tab.scroll_view->content->transform()
                                                                   : &scroll_object->transform();
  // The click callbacks capture this Ref and not the tab, which is a local moved into tabs at the
  // end and may move again as tabs grows.
  const Ref<StoreUIWidget> self(this);
  for (const auto& item : category.items) {
    if (!item) continue;
    GameObject* copy = world().Instantiate(item_button_template->gameObject(), content);
    copy->SetName(fmt::format("item_{}", EnumText(item->itemID)));
    StoreItemButtonWidget* button = copy->GetComponent<StoreItemButtonWidget>();
    item->selected = false;
    button->SetUp(item.shared(), [self](StoreItemButtonWidget& clicked) {
      if (self) self->ItemButtonClicked(clicked);
    });
    tab.buttons.emplace_back(button);
  }
  if (TabButtonWidget* tab_button = tab.tabButtonWidget.get()) {
    tab_button->SetUp(tab.tab_index, tab.itemCategoryMetaData_SO, [self](TabButtonWidget& clicked) {
      if (self) self->TabClicked(clicked);
    });
    tab_button->UnSelect();
  }
  scroll_object->SetActive(false);
  tab_object->SetActive(true);
  tabs.push_back(std::move(tab));
}

// ---------------------------------------------------------------- tabs --

TabContentData* StoreUIWidget::active_tab() {
  return active_tab_ >= 0 && active_tab_ < int(tabs.size()) ? &tabs[std::size_t(active_tab_)] : nullptr;
}

// Closes the old tab, then opens the new one. An unknown index leaves the current tab open.
// Choosing the open tab again closes and reopens it, which also reads the active item from the
// save afresh.
void StoreUIWidget::TabSelected(int tab_index) {
  if (tab_index < 0 || tab_index >= int(tabs.size())) {
    Log::Write(fmt::format("StoreUIWidget: there is no tab {} (the store has {})", tab_index, tabs.size()));
    return;
  }
  if (TabContentData* old = active_tab()) {
    if (old->tabButtonWidget) old->tabButtonWidget->UnSelect();
    if (old->scroll_view) old->scroll_view->gameObject().SetActive(false);
  }
  active_tab_ = tab_index;
  TabContentData& tab = tabs[std::size_t(tab_index)];
  // The save decides which button is selected, so this comes before the refresh and SelectButton.
  // An active item with no button here leaves selected_button as it was.
  if (const StoreSaveData* save = store_data()) tab.SetSelectedButton(save->GetActiveItemID(tab.category()));
  if (tab.tabButtonWidget) tab.tabButtonWidget->Select();
  tab.Refresh();
  // Going through SelectButton also tells the host, so opening a tab reports its item just as a
  // click does.
  if (StoreItemButtonWidget* selected = tab.selected_button.get()) SelectButton(*selected);
  if (tab.scroll_view) tab.scroll_view->gameObject().SetActive(true);
}

void StoreUIWidget::TabClicked(TabButtonWidget& tab) { TabSelected(tab.tab_index); }

// --------------------------------------------------------------- items --

void StoreUIWidget::SelectButton(StoreItemButtonWidget& button) {
  // The button's own tab: a video that pays after the player moved to
  // another tab still marks its item in the tab it belongs to.
  TabContentData* tab = nullptr;
  for (TabContentData& t : tabs) {
    for (const Ref<StoreItemButtonWidget>& b : t.buttons) {
      if (b.get() == &button) tab = &t;
    }
  }
  if (!tab) tab = active_tab();
  if (tab) {
    if (StoreItemButtonWidget* previous = tab->selected_button.get(); previous && previous != &button) {
      previous->UnSelect();
    }
    tab->selected_button = &button;
  }
  button.Select();
  // The category comes from the item and not from the open tab. SetActiveItem does nothing when
  // the save has no record for that category.
  if (StoreSaveData* save = store_data(); save && button.meta_data) {
    save->SetActiveItem(button.meta_data->itemCategoryID, button.meta_data->itemID);
  }
  Log::Write("Do something with already purchased item");
  // The host is told last, so when it reads the save it finds the new active item.
  if (connection()) connection()->ItemSelected(button);
}

void StoreUIWidget::ItemButtonClicked(StoreItemButtonWidget& button) {
  Log::Write("ItemButtonClicked " + button.gameObject().name());
  StoreItemMetaData_SO* item = button.meta_data.get();
  if (!item || !connection()) return;
  if (item->purchased) {
    SelectButton(button);
    return;
  }
  switch (item->purchaseMethod) {
    case PurchaseMethod::rewarded_video: {
      // Kept as a member because the advert's answer arrives through a callback, where
      // VideoAdRewardedListener looks for the button.
      ITEM_TO_PURCHASE_BUTTON = &button;
      Log::Write(EnumText(AdPlacementName::Skin_Store));
      const AdPlacementName placement =
          item->itemCategoryID == ItemCategoryID::color ? AdPlacementName::MakeUp_Tool : AdPlacementName::Skin_Store;
      if (AdsManager* ads = AdsManager::instance) {
        ads->ShowRewardedVideo(
            placement,
            [self = Ref<StoreUIWidget>(this)](const AdResponseData& response) {
              if (self) self->VideoAdRewardedListener(response);
            },
            this);
      } else {
        Log::Once("store.no_ads", "StoreUIWidget: no advert front in this scene; a free item waits for a video");
      }
      break;
    }
    case PurchaseMethod::game_currency: {
      last_coin_amount_read = connection()->GetAvailableGameCurrencyCount();
      // An exact match is enough: 500 coins against a price of 500 leaves 0 and buys, 499 leaves
      // -1 and does not.
      if (last_coin_amount_read - item->price >= 0) {
        Log::Write("Can Afford it");
        connection()->IncrementGameCurrencyCount(-item->price);
        PurchaseItem(button);
      } else {
        connection()->IndicateNotEnoughMoney();
        ShowNotEnoughMoneyIndication();
        Log::Write("Can NOTT Afford it");
      }
      break;
    }
  }
}

void StoreUIWidget::PurchaseItem(StoreItemButtonWidget& button) {
  StoreItemMetaData_SO* item = button.meta_data.get();
  StoreSaveData* save = store_data();
  if (!item || !save) return;
  // Passing true makes the item active in the record as well, so one SaveStoreData call covers the
  // purchase and the choice. SelectButton below sets the same active item again and updates the
  // buttons.
  save->PurchaseItem(*item, true);
  if (connection()) connection()->SaveStoreData();
  item->purchased = true;
  SelectButton(button);
  if (SoundSource* source = main_audio_source.get(); source && purchase_made_sound) {
    source->PlayOneShot(purchase_made_sound, kPurchaseSoundVolume);
  }
  ShowIndication("Purchased! <sprite=3>", true);
}

// ------------------------------------------------------------- videos --

bool StoreUIWidget::AdAvailable() const {
  AdsManager* ads = AdsManager::instance;
  return ads && ads->IsRewardedVideoAvailable();
}

void StoreUIWidget::Subscribe() {
  AdsManager* ads = AdsManager::instance;
  // A non-zero availability_id_ means already subscribed, so opening an open store adds no second
  // callback.
  if (!ads || availability_id_) return;
  availability_id_ = ads->SubscribeToAdAvailability([self = Ref<StoreUIWidget>(this)](bool available) {
    if (self) self->AdAvailabilitycChanged(available);
  });
}

void StoreUIWidget::Unsubscribe() {
  // CloseStore and OnDestroy both come here; the id cleared by the first call makes a second do
  // nothing.
  if (!availability_id_) return;
  if (AdsManager* ads = AdsManager::instance) ads->UnSubscribeToAdAvailability(availability_id_);
  availability_id_ = 0;
}

void StoreUIWidget::GetGameCurrencyRVClicked() {
  AdsManager* ads = AdsManager::instance;
  if (!ads) {
    Log::Once("store.no_ads_coins", "StoreUIWidget: no advert front in this scene; the coin video cannot play");
    return;
  }
  ads->ShowRewardedVideo(
      AdPlacementName::Store_Gems,
      [self = Ref<StoreUIWidget>(this)](const AdResponseData& response) {
        if (self) self->VideoAdRewardedListener(response);
      },
      this);
}

void StoreUIWidget::VideoAdRewardedListener(const AdResponseData& response) {
  Log::Write(
      fmt::format("VideoAdRewardedListener {0} , {1}", response.placement_name, EnumText(response.adResponseType)));
  const bool success = response.adResponseType == AdResponseType::SUCCESS;
  if (success) {
    if (StoreItemButtonWidget* waiting = ITEM_TO_PURCHASE_BUTTON.get()) {
      ITEM_TO_PURCHASE_BUTTON = nullptr;
      PurchaseItem(*waiting);
    }
  }
  if (success && response.placement_name == EnumText(AdPlacementName::Store_Gems)) StartCoinVideoReward();
  RefreshAdVisuals(AdAvailable());
}

void StoreUIWidget::StartCoinVideoReward() {
  // The coins are the player's the moment the video has paid: credited and
  // saved now, so closing the store while they fly (or leaving the game)
  // loses none. The flight only shows them arriving: the counter holds them
  // back and counts them in as the pieces land.
  IStoreConnection* host = connection();
  if (!host) return;
  Transform* destination = moneyCountDisplayWidget && moneyCountDisplayWidget->money_text_display
                               ? &moneyCountDisplayWidget->money_text_display->transform()
                               : nullptr;
  MoneyCountDisplayWidget* counter =
      moneyCountDisplayWidget ? moneyCountDisplayWidget.get() : CoinParticleSystem::CounterOf(destination);
  // The flight needs both the particles and a counter; without either the coins are still
  // credited, only not shown flying.
  const bool flies = coinParticleSystem && counter;
  // Must come before the credit, or the counter could show the full sum before the first piece
  // lands. With 200 coins and a reward of 50 it keeps showing 200 until then.
  if (flies) counter->HoldBackArrivingCoins(CURRENCY_RV_REWARD_AMOUNT);
  host->IncrementGameCurrencyCount(float(CURRENCY_RV_REWARD_AMOUNT));
  host->SaveStoreData();
  Log::Info("Coins granted: {0} (store video)", CURRENCY_RV_REWARD_AMOUNT);
  ShowIndication(fmt::format("REWARD +<sprite=0>{0}", CURRENCY_RV_REWARD_AMOUNT), false);
  if (flies) {
    coinParticleSystem->SetUpCredited(CURRENCY_RV_REWARD_AMOUNT, kCurrencyRewardCoinPieces, {}, {}, destination);
  }
}

void StoreUIWidget::RefreshAdVisuals(bool ad_available) {
  if (RVButtonWidget* coins = get_game_currency_rv_button.get()) coins->EnableButton(ad_available);
  for (TabContentData& tab : tabs) {
    for (const Ref<StoreItemButtonWidget>& button : tab.buttons) {
      const StoreItemMetaData_SO* item = button ? button->meta_data.get() : nullptr;
      // Only buttons that would play a video depend on availability; owned or selected items and
      // those bought with coins are passed over.
      if (!item || item->purchased || item->selected || item->purchaseMethod != PurchaseMethod::rewarded_video) {
        continue;
      }
      button->EnableButton(ad_available);
    }
  }
  // Only the open tab is redrawn; the others are refreshed by TabSelected when they open.
  if (TabContentData* tab = active_tab()) tab->Refresh();
}

// ---------------------------------------------------- open and close --

void StoreUIWidget::OpenStore() {
  ITEM_TO_PURCHASE_BUTTON = nullptr;
  RefreshAdVisuals(AdAvailable());
  Subscribe();
  gameObject().SetActive(true);
}

void StoreUIWidget::CloseStore() {
  Unsubscribe();
  gameObject().SetActive(false);
}

void StoreUIWidget::CloseClicked() {
  // The host decides how to close; the screen hides itself only when it has no host.
  if (connection()) {
    connection()->StoreCloseRequested();
  } else {
    CloseStore();
  }
}

void StoreUIWidget::OnDestroy() { Unsubscribe(); }

// ------------------------------------------------------ indications --

void StoreUIWidget::ShowIndication(const std::string& text, bool good) {
  GenericIndicationWidget* message = genericIndicationWidget.get();
  if (!message) {
    Log::Once("store.no_indication", "StoreUIWidget: no floating message to show \"" + text + "\" with");
    return;
  }
  const glm::vec2 at = upper_section_indication_spot ? upper_section_indication_spot->ScreenPosition() : glm::vec2(0);
  message->SetUp(text, glm::vec3(at, 0.0f), kIndicationSeconds, good ? IndicationTheme::good : IndicationTheme::normal);
}

void StoreUIWidget::ShowNotEnoughMoneyIndication() {
  // The copy is made at the first shortage and reused, so repeated clicks do not pile up
  // indicators.
  if (!indicator_copy_) {
    if (!not_enough_money_indicator || !indications_panel) {
      Log::Once("store.no_indicator", "StoreUIWidget: no not-enough-money indicator to show");
      return;
    }
    GameObject* copy = world().Instantiate(not_enough_money_indicator->gameObject(), &indications_panel->transform());
    indicator_copy_ = copy ? copy->GetComponent<RectLayout>() : nullptr;
    if (!indicator_copy_) return;
  }
  // A second click starts it again from the panel, not a second one beside it.
  StopRoutine(indication_routine_);
  // The shrink runs as a separate routine; left running, it would go on scaling the indicator down
  // while the new rise starts.
  StopRoutine(shrink_routine_);
  indication_routine_ = StartRoutine(NotEnoughMoneyRoutine());
}

Routine StoreUIWidget::NotEnoughMoneyRoutine() {
  Ref<RectLayout> indicator = indicator_copy_;
  if (!indicator) co_return;
  Transform& xf = indicator->transform();
  // An earlier shrink leaves the copy at zero scale, or partway when it was stopped, so full size
  // is restored first.
  xf.SetLocalScale(glm::vec3(1.0f));
  indicator->gameObject().SetActive(true);
  // It rises from the middle of the panel.
  indicator->anchor_min = indicator->anchor_max = glm::vec2(0.5f);
  const glm::vec2 from(0.0f), to(0.0f, kNotEnoughMoneyRise);
  const double start = world().time().GameClock();
  for (;;) {
    // t runs from 0 to 1 over the rise: if that took 2 seconds, 0.5 seconds in t would be 0.25 and
    // the copy a quarter of the way up. The clamp makes a late frame end exactly at the top.
    const float t = std::clamp(float((world().time().GameClock() - start) / kNotEnoughMoneyRiseSeconds), 0.0f, 1.0f);
    if (!indicator) co_return;
    indicator->anchored_position = from + (to - from) * t;
    if (t >= 1.0f) break;
    co_await NextFrame();
  }
  shrink_routine_ = ScaleTo(xf, glm::vec3(0.0f), kNotEnoughMoneyShrinkSeconds);
  co_await shrink_routine_;
  if (indicator) indicator->gameObject().SetActive(false);
  indication_routine_.Reset();
}

RoutineHandle StoreUIWidget::ScaleTo(Transform& thing, const glm::vec3& end_scale, float duration,
                                     std::function<void()> callback) {
  return StartRoutine(ScaleToRoutine(Ref<Transform>(&thing), end_scale, duration, std::move(callback)));
}

// The arguments are taken by value because the routine lives on after the call that started it,
// when references to the caller's values could dangle.
Routine StoreUIWidget::ScaleToRoutine(Ref<Transform> thing, glm::vec3 end_scale, float duration,
                                      std::function<void()> callback) {
  if (thing) {
    const glm::vec3 from = thing->local_scale();
    const double start = world().time().GameClock();
    for (;;) {
      // A duration of 0 or less gives t = 1 at once, which avoids the division and jumps to the
      // end scale. From scale 1 to 0 over 0.4 seconds, 0.1 seconds in gives t = 0.25 and scale
      // 0.75.
      const float t =
          duration > 0 ? std::clamp(float((world().time().GameClock() - start) / duration), 0.0f, 1.0f) : 1.0f;
      if (!thing) break;
      thing->SetLocalScale(from + (end_scale - from) * t);
      if (t >= 1.0f) break;
      co_await NextFrame();
    }
  }
  // Reached also when the thing was missing or destroyed partway, so a caller counting on the
  // callback still gets it.
  if (callback) callback();
}

}  // namespace lumi
