/*
 * Keeps ownership as a list of category records that grows with the first purchase in a category.
 * Purchases append to a record, un-purchases erase from it and choose a new item in use when
 * needed, and both find the record through GetItemsInCategory. Level rewards are tracked apart
 * from this: AddHandledreward notes that one was handed over but does not make its item owned,
 * which takes a PurchaseItem call.
 */
#include "store/store_save_data.h"

#include <algorithm>

#include "levelend/reward_item_so.h"
#include "platform/log.h"
#include "store/store_items_data_set.h"

namespace lumi {

CategorizedItemsSaveData* StoreSaveData::GetItemsInCategory(ItemCategoryID category) {
  for (auto& record : categorized_saved_items) {
    if (record.category == category) return &record;
  }
  return nullptr;
}

const CategorizedItemsSaveData* StoreSaveData::GetItemsInCategory(ItemCategoryID category) const {
  // The cast lets both overloads share one search. The non-const one changes nothing itself, and
  // the result becomes const again on return.
  return const_cast<StoreSaveData*>(this)->GetItemsInCategory(category);
}

void StoreSaveData::PurchaseItem(ItemCategoryID category, ItemID item, bool set_as_active) {
  CategorizedItemsSaveData* record = GetItemsInCategory(category);
  if (!record) {
    categorized_saved_items.push_back({category, {}, ItemID::none});
    // Taken after push_back, which may move the records and leave earlier pointers into the list
    // dangling.
    record = &categorized_saved_items.back();
  }
  StoreItemSaveData saved;
  saved.id = item;
  saved.purchased = true;
  saved.displayState = DisplayState::leave_as_is;
  record->saved_items.push_back(saved);
  if (set_as_active) record->active_item = item;
}

void StoreSaveData::PurchaseItem(const StoreItemMetaData_SO& meta_data, bool set_as_active) {
  PurchaseItem(meta_data.itemCategoryID, meta_data.itemID, set_as_active);
}

bool StoreSaveData::IsItemPurchased(ItemCategoryID category, ItemID item) const {
  const CategorizedItemsSaveData* record = GetItemsInCategory(category);
  if (!record) return false;
  // The presence of a record decides; its `purchased` flag is not read.
  return std::any_of(record->saved_items.begin(), record->saved_items.end(),
                     [item](const StoreItemSaveData& s) { return s.id == item; });
}

void StoreSaveData::UnPurchaseItem(ItemCategoryID category, ItemID item) {
  Log::Info("UnPurchaseItem {} , {}", EnumText(category), EnumText(item));
  CategorizedItemsSaveData* record = GetItemsInCategory(category);
  if (!record) return;
  auto& items = record->saved_items;
  auto it = std::find_if(items.begin(), items.end(), [item](const StoreItemSaveData& s) { return s.id == item; });
  if (it == items.end()) return;
  items.erase(it);
  Log::Info("ITEM REMOVED {}", EnumText(item));
  // Runs after the erase, so front() is an item that remains. With normal_dance and robot_dance
  // bought in that order and robot_dance in use, removing robot_dance puts normal_dance in use.
  if (record->active_item == item) record->active_item = items.empty() ? ItemID::none : items.front().id;
}

ItemID StoreSaveData::GetActiveItemID(ItemCategoryID category) const {
  const CategorizedItemsSaveData* record = GetItemsInCategory(category);
  return record ? record->active_item : ItemID::none;
}

void StoreSaveData::SetActiveItem(ItemCategoryID category, ItemID item) {
  if (CategorizedItemsSaveData* record = GetItemsInCategory(category)) SetActiveItem(*record, item);
}

void StoreSaveData::SetActiveItem(CategorizedItemsSaveData& record, ItemID item) { record.active_item = item; }

void StoreSaveData::SetActiveReward(const RewardItem_SO* reward) {
  // A reward that names no store item clears the active reward just as null does.
  const StoreItemMetaData_SO* item = reward ? reward->storeItemMetaData_SO.get() : nullptr;
  active_reward_id = item ? item->itemID : ItemID::none;
  active_reward_category_id = item ? item->itemCategoryID : ItemCategoryID::none;
  active_reward_progress = 0;
}

void StoreSaveData::AddHandledreward(const RewardItem_SO& reward) {
  const StoreItemMetaData_SO* item = reward.storeItemMetaData_SO.get();
  if (!item) {
    Log::Info("AddHandledreward: reward {} names no store item", reward.asset_name());
    return;
  }
  handled_rewards.push_back({item->itemID, item->itemCategoryID});
}

const RewardItemSaveData* StoreSaveData::GetRewardSaveData(ItemID item) const {
  for (const auto& r : handled_rewards) {
    if (r.item == item) return &r;
  }
  return nullptr;
}

}  // namespace lumi
