/*
 * Opens and closes the store and connects its screen to the live save. Activating the store's
 * object for the first time runs `OnCreate`, which builds the screen once; later openings reuse it
 * and only select the current tab again. The screen calls back through the connection methods for
 * coins, ownership data and saving. These look up the save manager on each call, and without one
 * they do nothing or answer zero or null.
 */
#include "store/store_manager.h"

#include <cmath>

#include "character/boyfriend_character_structure_widget.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "store/store_save_data.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(StoreManager)

namespace {
SaveData* LiveSave() {
  return SaveDataManager::saveDataManager ? &SaveDataManager::saveDataManager->save_data : nullptr;
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void StoreManager::Operations(OperationTable<StoreManager>& ops) {
  ops.Add("OpenStoreClicked", &StoreManager::OpenStoreClicked);
  ops.Add("StoreCloseRequested", &StoreManager::StoreCloseRequested);
  ops.Add("UpdateMoneyCountVisual", &StoreManager::UpdateMoneyCountVisual);
}

void StoreManager::OnCreate() {
  // The store's object wakes the first time it opens: the screen is built
  // then, once for the scene.
  SetUpOnce();
}

void StoreManager::SetUpOnce() {
  if (is_setup_) return;
  // Set before the screen is built, so a call that comes back here during the build or from the
  // callback does not build it twice.
  is_setup_ = true;
  if (StoreUIWidget* screen = storeUIWidget.get()) {
    screen->SetUp(*this, storeItemsDataSet_SO.shared());
  } else {
    Log::Write("StoreManager: no store screen to build");
  }
  // The callback is moved out and the member cleared before the call, since a moved-from function
  // has no guaranteed state. It runs even when there was no screen to build.
  if (std::function<void()> callback = std::move(set_up_complete_callback_)) {
    set_up_complete_callback_ = nullptr;
    callback();
  }
}

// Coins may have changed while the store was closed, so the counter is brought up to date at each
// activation.
void StoreManager::OnEnable() { UpdateMoneyCountVisual(); }

void StoreManager::OpenStore(std::function<void()> callback) {
  if (is_setup_) {
    // Built on an earlier opening: the store is ready now.
    OpenStoreClicked();
    if (callback) callback();
    return;
  }
  // Stored before opening, because the activation inside `OpenStoreClicked` runs the set-up that
  // calls it.
  set_up_complete_callback_ = std::move(callback);
  OpenStoreClicked();
}

void StoreManager::OpenStoreClicked() {
  SetActive(open_store_button, false);
  SetActive(darkness_background, false);
  for (const Ref<GameObject>& thing : things_to_hide_when_store_opens) SetActive(thing, false);
  // The first opening wakes the store, which builds the screen with its
  // first tab selected (and saved) just now.
  const bool built_now = !is_setup_;
  // This can run `OnCreate` and so set `is_setup_`, which is why `built_now` is read before it.
  // Read afterwards, it would always be false and the first tab would be selected twice on the
  // first opening.
  gameObject().SetActive(true);
  StoreUIWidget* screen = storeUIWidget.get();
  if (!screen) return;
  screen->OpenStore();
  // Selecting the tab again redraws its buttons and shows its item.
  if (!built_now && screen->active_tab()) screen->TabSelected(screen->active_tab_index());
}

void StoreManager::StoreCloseRequested() {
  SetActive(darkness_background, true);
  SetActive(open_store_button, true);
  // Everything listed is switched on, including things that were already off before the store
  // opened.
  for (const Ref<GameObject>& thing : things_to_hide_when_store_opens) SetActive(thing, true);
  // The boyfriend waiting at the finish is the one just chosen.
  BoyfriendCharacterStructureWidget::REFRESH_BOYFRIEND.Invoke();
  if (StoreUIWidget* screen = storeUIWidget.get()) screen->CloseStore();
  // Deactivating comes last, once the screen has been closed. The built screen is kept, and
  // `is_open` turns false here.
  gameObject().SetActive(false);
}

MoneyCountDisplayWidget* StoreManager::Counter() const {
  if (MoneyCountDisplayWidget* own = my_moneyCountDisplayWidget.get()) return own;
  return MoneyCountDisplayWidget::instance;
}

void StoreManager::UpdateMoneyCountVisual() {
  const SaveData* save = LiveSave();
  MoneyCountDisplayWidget* counter = Counter();
  if (save && counter) counter->UpdateMoneyCount(save->coin_count);
}

void StoreManager::ItemSelected(StoreItemButtonWidget& buttonWidget) {
  // The choice is saved whether or not there is a preview to show it.
  SaveStoreData();
  StoreSelectionDisplayWidget* preview = item3DDisplayWidget.get();
  if (preview && buttonWidget.meta_data) preview->SetUp(*buttonWidget.meta_data);
}

void StoreManager::TabSelected() { Log::Write("StoreManager.TabSelected is not implemented: no store screen asks it"); }

float StoreManager::GetAvailableGameCurrencyCount() {
  const SaveData* save = LiveSave();
  return save ? float(save->coin_count) : 0.0f;
}

void StoreManager::IncrementGameCurrencyCount(float amt) {
  SaveData* save = LiveSave();
  if (!save) return;
  // The fraction is dropped on both sides of zero: 12.9 adds 12 and -12.9 takes 12. This changes
  // the save in memory only; writing it out is left to `SaveStoreData`.
  save->IncrementCoinCount(int(std::trunc(amt)));
  UpdateMoneyCountVisual();
}

StoreSaveData* StoreManager::GetStoreData() {
  SaveData* save = LiveSave();
  // Points into the live save itself, so what the screen changes through it is part of the next
  // save.
  return save ? &save->storeSaveData : nullptr;
}

void StoreManager::SaveStoreData() {
  if (SaveDataManager* manager = SaveDataManager::saveDataManager) manager->saveGame();
}

void StoreManager::IndicateNotEnoughMoney() {
  if (MoneyCountDisplayWidget* counter = Counter()) counter->IndicateNotEnoughMoney();
}

}  // namespace lumi
