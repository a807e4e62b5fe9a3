// The level's store: what opens and closes the store screen from the start
// screen, builds it the first time, and answers it with the live save's
// coins and ownership record.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/data_asset.h"
#include "store/i_store_connection.h"
#include "store/money_count_display_widget.h"
#include "store/store_items_data_set.h"
#include "store/store_selection_display_widget.h"
#include "store/store_ui_widget.h"

namespace lumi {

// On the store's root object, inactive until the store first opens (its
// first activation builds the screen):
//   "storeUIWidget": "canvas/screen",
//   "item3DDisplayWidget": "stage",         the preview (replaceable)
//   "storeItemsDataSet_SO": "store/main_store_catalogue",
//   "open_store_button": path of the start screen's store button,
//   "darkness_background": optional, shown while the store is closed,
//   "my_moneyCountDisplayWidget": the store's own coin counter (the global
//       one when unset),
//   "things_to_hide_when_store_opens": [paths]
// Coins are whole: an amount added is truncated toward zero. Nothing here
// saves except where the screen asks (`SaveStoreData`) and when an item is
// chosen.
class StoreManager : public Component, public IStoreConnection {
  LUMI_COMPONENT(StoreManager)
 public:
  Ref<StoreUIWidget> storeUIWidget;
  Ref<StoreSelectionDisplayWidget> item3DDisplayWidget;
  Asset<StoreItemsDataSet_SO> storeItemsDataSet_SO;
  Ref<GameObject> open_store_button;
  Ref<GameObject> darkness_background;
  Ref<MoneyCountDisplayWidget> my_moneyCountDisplayWidget;
  std::vector<Ref<GameObject>> things_to_hide_when_store_opens;

  template <class V>
  void Fields(V& v) {
    v("storeUIWidget", storeUIWidget, kFieldRequired);
    v("item3DDisplayWidget", item3DDisplayWidget);
    v("storeItemsDataSet_SO", storeItemsDataSet_SO, kFieldRequired);
    v("open_store_button", open_store_button);
    v("darkness_background", darkness_background);
    v("my_moneyCountDisplayWidget", my_moneyCountDisplayWidget);
    v("things_to_hide_when_store_opens", things_to_hide_when_store_opens);
  }
  static void Operations(OperationTable<StoreManager>& ops);

  // Opens the store; `callback` runs once, when the store has been built
  // (not on later openings).
  void OpenStore(std::function<void()> callback);
  // The start screen's store button.
  void OpenStoreClicked();
  // The coin counter shows the save's coins.
  void UpdateMoneyCountVisual();
  bool is_setup() const { return is_setup_; }
  bool is_open() const { return gameObject().active_self(); }

  // ---- what the store screen asks of its host.
  void ItemSelected(StoreItemButtonWidget& buttonWidget) override;
  void TabSelected() override;
  void StoreCloseRequested() override;
  float GetAvailableGameCurrencyCount() override;
  void IncrementGameCurrencyCount(float amt) override;
  StoreSaveData* GetStoreData() override;
  void SaveStoreData() override;
  void IndicateNotEnoughMoney() override;

  void OnCreate() override;
  void OnEnable() override;

 private:
  MoneyCountDisplayWidget* Counter() const;
  void SetUpOnce();

  bool is_setup_ = false;
  std::function<void()> set_up_complete_callback_;
};

}  // namespace lumi
