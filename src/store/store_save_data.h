// What the player owns from the store, kept in the save: per category the
// items bought and the one in use, and the level-reward bookkeeping.
#pragma once

#include <vector>

#include "persistence/save_limits.h"
#include "store/store_ids.h"

namespace lumi {

class RewardItem_SO;
class StoreItemMetaData_SO;

// One bought item. Purchases leave `category` at `none`; `displayState`
// `leave_as_is` keeps the catalogue's own display state.
struct StoreItemSaveData {
  ItemID id = ItemID::none;
  ItemCategoryID category = ItemCategoryID::none;
  bool purchased = false;
  DisplayState displayState = DisplayState::leave_as_is;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("category", category);
    v("purchased", purchased);
    v("displayState", displayState);
  }
  bool operator==(const StoreItemSaveData&) const = default;
};

// The items of one category, in purchase order, and the one in use.
struct CategorizedItemsSaveData {
  ItemCategoryID category = ItemCategoryID::none;
  std::vector<StoreItemSaveData> saved_items;
  ItemID active_item = ItemID::none;

  template <class V>
  void Fields(V& v) {
    v("category", category);
    v("saved_items", saved_items, save_limits::OnePerValueOf<ItemID>());
    v("active_item", active_item);
  }
  bool operator==(const CategorizedItemsSaveData&) const = default;
};

// A level reward already handed over.
struct RewardItemSaveData {
  ItemID item = ItemID::none;
  ItemCategoryID category = ItemCategoryID::none;

  template <class V>
  void Fields(V& v) {
    v("item", item);
    v("category", category);
  }
  bool operator==(const RewardItemSaveData&) const = default;
};

// Ownership. An item is owned when its category's record holds a saved item
// with its id; every look-up takes the first record of a category, so a file
// with two records for one category still works. None of the operations
// saves: the caller saves through the save manager.
//
// Pointers returned here point into the lists: they stay valid until the
// next purchase or un-purchase.
class StoreSaveData {
 public:
  ItemID active_reward_id = ItemID::none;
  ItemCategoryID active_reward_category_id = ItemCategoryID::none;
  float active_reward_progress = 0;
  std::vector<RewardItemSaveData> handled_rewards;
  std::vector<CategorizedItemsSaveData> categorized_saved_items;

  template <class V>
  void Fields(V& v) {
    v("active_reward_id", active_reward_id);
    v("active_reward_category_id", active_reward_category_id);
    v("active_reward_progress", active_reward_progress);
    v("handled_rewards", handled_rewards, save_limits::OnePerValueOf<ItemID>());
    v("categorized_saved_items", categorized_saved_items, save_limits::OnePerValueOf<ItemCategoryID>());
  }
  bool operator==(const StoreSaveData&) const = default;

  // The first record of the category, or null.
  CategorizedItemsSaveData* GetItemsInCategory(ItemCategoryID category);
  const CategorizedItemsSaveData* GetItemsInCategory(ItemCategoryID category) const;

  // Records the item as owned (creating the category's record when there is
  // none) and, with `set_as_active`, puts it in use. Buying an owned item
  // again adds a second record of it.
  void PurchaseItem(ItemCategoryID category, ItemID item, bool set_as_active);
  void PurchaseItem(const StoreItemMetaData_SO& meta_data, bool set_as_active);
  bool IsItemPurchased(ItemCategoryID category, ItemID item) const;
  // Removes one record of the item. When it was in use, the first item still
  // owned takes its place, or `none`.
  void UnPurchaseItem(ItemCategoryID category, ItemID item);

  // `none` when the category has no record.
  ItemID GetActiveItemID(ItemCategoryID category) const;
  // Does nothing when the category has no record.
  void SetActiveItem(ItemCategoryID category, ItemID item);
  static void SetActiveItem(CategorizedItemsSaveData& record, ItemID item);

  // The reward now filling the progress bar; null clears it. Progress starts
  // again from 0 either way.
  void SetActiveReward(const RewardItem_SO* reward);
  void AddHandledreward(const RewardItem_SO& reward);
  // The first handled reward of the item, or null.
  const RewardItemSaveData* GetRewardSaveData(ItemID item) const;
};

}  // namespace lumi
