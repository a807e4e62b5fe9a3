// What a store screen needs of whoever opened it: the coins, the ownership
// record, saving, and what to do when an item is chosen or the screen is
// closed. The level's store manager is one host; the makeup game's colour
// picker will be another.
#pragma once

namespace lumi {

class StoreItemButtonWidget;
class StoreSaveData;

class IStoreConnection {
 public:
  virtual ~IStoreConnection() = default;
  // An item became the active one on the screen.
  virtual void ItemSelected(StoreItemButtonWidget& buttonWidget) = 0;
  // Reserved: no screen asks for it.
  virtual void TabSelected() = 0;
  // The close button was pressed.
  virtual void StoreCloseRequested() = 0;
  virtual float GetAvailableGameCurrencyCount() = 0;
  // Adds `amt` coins (negative takes them).
  virtual void IncrementGameCurrencyCount(float amt) = 0;
  // The host's own record, not a copy: the screen buys and selects on it.
  // Null when the host has no save to offer (the screen then sells nothing).
  virtual StoreSaveData* GetStoreData() = 0;
  virtual void SaveStoreData() = 0;
  // The coin counter's "not enough" feedback.
  virtual void IndicateNotEnoughMoney() = 0;
};

}  // namespace lumi
