// The store screen: a tab per category of a catalogue, a scrolling grid of
// item buttons in each, buying with coins or a rewarded video, choosing the
// item in use, and a video that pays 400 coins. It talks to the save only
// through the ownership record and the host that opened it.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_types.h"
#include "ads/rv_button_widget.h"
#include "levelend/coin_particle_system.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/scroll_view.h"
#include "presentation/generic_indication_widget.h"
#include "store/i_store_connection.h"
#include "store/money_count_display_widget.h"
#include "store/store_item_button_widget.h"
#include "store/store_items_data_set.h"
#include "store/tab_button_widget.h"

namespace lumi {

class StoreSaveData;

// One tab: its button, its category, its own scroll view of item buttons
// (catalogue order) and the button of the item in use.
struct TabContentData {
  int tab_index = -1;
  Ref<ScrollView> scroll_view;
  std::vector<Ref<StoreItemButtonWidget>> buttons;
  Ref<StoreItemButtonWidget> selected_button;
  std::shared_ptr<ItemCategoryMetaData_SO> itemCategoryMetaData_SO;
  Ref<TabButtonWidget> tabButtonWidget;

  // The button of the item with this id becomes the selected one (the last
  // such button); with none, the selected button stays.
  void SetSelectedButton(ItemID id);
  // Every button redraws.
  void Refresh();
  ItemCategoryID category() const;
};

// On the store screen's root (paths below it, or in the scene):
//   "item_button_template": "templates/item_button"   an inactive item button
//   "tab_content_scrollview_template": "templates/scroll"   an inactive
//       scroll view, copied under "scrollview_holder" once per tab
//   "tabButtonWidget_template": "templates/tab", copied under "tabs_holder"
//   "close_button": "close_button",
//   "indications_panel": "indications", "not_enough_money_indicator":
//       "templates/not_enough_money"  (copied once, when first needed)
//   "main_audio_source": "", "purchase_made_sound": "sounds/coin",
//   "get_game_currency_rv_button": "coins_video"   optional: the 400 coins
//   "coinParticleSystem": "coin_flight", the 400 coins' flight
//   "moneyCountDisplayWidget": "coins", the counter they fly into (the
//       global one when unset)
//   "genericIndicationWidget": "indication", the floating message
//   "upper_section_indication_spot": where messages appear
// The screen is built once (`SetUp`) and then opened and closed by its host.
class StoreUIWidget : public Component {
  LUMI_COMPONENT(StoreUIWidget)
 public:
  Ref<StoreItemButtonWidget> item_button_template;
  Ref<Transform> scrollview_holder;
  Ref<ScrollView> tab_content_scrollview_template;
  Ref<Transform> tabs_holder;
  Ref<TabButtonWidget> tabButtonWidget_template;
  Ref<Button> close_button;
  Ref<RectLayout> indications_panel;
  Ref<RectLayout> not_enough_money_indicator;
  Ref<SoundSource> main_audio_source;
  Asset<SoundClip_SO> purchase_made_sound;
  Ref<RVButtonWidget> get_game_currency_rv_button;
  Ref<RectLayout> upper_section_indication_spot;
  Ref<CoinParticleSystem> coinParticleSystem;
  Ref<MoneyCountDisplayWidget> moneyCountDisplayWidget;
  Ref<GenericIndicationWidget> genericIndicationWidget;

  template <class V>
  void Fields(V& v) {
    v("item_button_template", item_button_template, kFieldRequired);
    v("scrollview_holder", scrollview_holder, kFieldRequired);
    v("tab_content_scrollview_template", tab_content_scrollview_template, kFieldRequired);
    v("tabs_holder", tabs_holder, kFieldRequired);
    v("tabButtonWidget_template", tabButtonWidget_template, kFieldRequired);
    v("close_button", close_button);
    v("indications_panel", indications_panel);
    v("not_enough_money_indicator", not_enough_money_indicator);
    v("main_audio_source", main_audio_source);
    v("purchase_made_sound", purchase_made_sound);
    v("get_game_currency_rv_button", get_game_currency_rv_button);
    v("upper_section_indication_spot", upper_section_indication_spot);
    v("coinParticleSystem", coinParticleSystem);
    v("moneyCountDisplayWidget", moneyCountDisplayWidget);
    v("genericIndicationWidget", genericIndicationWidget);
  }
  static void Operations(OperationTable<StoreUIWidget>& ops);

  static constexpr int CURRENCY_RV_REWARD_AMOUNT = 400;
  static constexpr int kCurrencyRewardCoinPieces = 25;
  static constexpr float kPurchaseSoundVolume = 0.3f;
  static constexpr float kIndicationSeconds = 2.0f;
  static constexpr float kNotEnoughMoneyRiseSeconds = 1.0f;
  static constexpr float kNotEnoughMoneyRise = 100.0f;
  static constexpr float kNotEnoughMoneyShrinkSeconds = 0.3f;

  // ---- run time.
  std::vector<TabContentData> tabs;
  // The active item of each saved category record, as the last set-up
  // found them (for inspection).
  std::vector<ItemID> active_items;
  // The button waiting for a rewarded video to buy its item.
  Ref<StoreItemButtonWidget> ITEM_TO_PURCHASE_BUTTON;
  float last_coin_amount_read = 0;

  // Builds the screen once: the saved ownership onto the catalogue, a tab
  // per category that has something to show, the first tab selected.
  void SetUp(IStoreConnection& store_connection, std::shared_ptr<StoreItemsDataSet_SO> storeItemsDataSet_SO);
  bool is_set_up() const { return catalogue_ != nullptr; }
  // The host opens and closes the screen.
  void OpenStore();
  void CloseStore();

  void TabSelected(int tab_index);
  void TabClicked(TabButtonWidget& tab);
  void ItemButtonClicked(StoreItemButtonWidget& button);
  void SelectButton(StoreItemButtonWidget& button);
  void PurchaseItem(StoreItemButtonWidget& button);
  // The 400-coin video button.
  void GetGameCurrencyRVClicked();
  // The close button (and the makeup game closing its picker).
  void CloseClicked();

  void RefreshAdVisuals(bool ad_available);
  void AdAvailabilitycChanged(bool available) { RefreshAdVisuals(available); }
  void VideoAdRewardedListener(const AdResponseData& response);
  void ShowNotEnoughMoneyIndication();
  // Scales `thing` linearly to `end_scale` over `duration` seconds of game
  // clock, then calls `callback`.
  RoutineHandle ScaleTo(Transform& thing, const glm::vec3& end_scale, float duration,
                        std::function<void()> callback = {});

  TabContentData* active_tab();
  int active_tab_index() const { return active_tab_; }
  const std::shared_ptr<StoreItemsDataSet_SO>& catalogue() const { return catalogue_; }
  // The not-enough-money indicator's copy once made, and whether it moves.
  RectLayout* not_enough_money_copy() const { return indicator_copy_.get(); }
  bool indicating_not_enough_money() const { return indication_routine_.IsRunning(); }

  void OnDestroy() override;

 private:
  StoreSaveData* store_data() const;
  void ApplySavedOwnership(StoreSaveData* save);
  bool GetsTab(const CategorizedItems& category) const;
  void AddTab(const CategorizedItems& category);
  bool AdAvailable() const;
  void Subscribe();
  void Unsubscribe();
  void StartCoinVideoReward();
  Routine NotEnoughMoneyRoutine();
  Routine ScaleToRoutine(Ref<Transform> thing, glm::vec3 end_scale, float duration, std::function<void()> callback);
  void ShowIndication(const std::string& text, bool good);

  IStoreConnection* connection() const;
  IStoreConnection* connection_ = nullptr;
  Ref<Component> connection_owner_;
  bool connection_owned_ = false;
  std::shared_ptr<StoreItemsDataSet_SO> catalogue_;
  int active_tab_ = -1;
  int availability_id_ = 0;
  Ref<RectLayout> indicator_copy_;
  RoutineHandle indication_routine_;
  RoutineHandle shrink_routine_;
};

}  // namespace lumi
