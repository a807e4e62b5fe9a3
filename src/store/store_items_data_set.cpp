/*
 * Checks the authored catalogue and finds items in it, by category first and then by item id. A
 * saved record takes the same path and is written onto the item asset it finds. The pointers
 * handed out are borrowed: the catalogue keeps the ownership.
 */
#include "store/store_items_data_set.h"

#include <fmt/format.h>

#include <cmath>

#include "store/store_save_data.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(ItemCategoryMetaData_SO)
LUMI_REGISTER_DATA_ASSET(StoreItemMetaData_SO)
LUMI_REGISTER_DATA_ASSET(StoreItemsDataSet_SO)

void StoreItemMetaData_SO::CheckContent(std::vector<std::string>& problems) const {
  // The finite test is needed for infinity, which is not below 0 and equals its own truncation.
  // 1500 passes; 12.5 and -1 are reported.
  if (!std::isfinite(price) || price < 0 || std::trunc(price) != price) {
    problems.push_back(fmt::format("\"price\" {} is not a whole number of coins (0 or more)", price));
  }
}

ItemCategoryID CategorizedItems::itemCategoryID() const {
  return itemCategoryMetaData_SO ? itemCategoryMetaData_SO->itemCategoryID : ItemCategoryID::none;
}

StoreItemMetaData_SO* CategorizedItems::GetItemMetaData(ItemID item) const {
  for (const auto& asset : items) {
    if (asset && asset->itemID == item) return asset.get();
  }
  return nullptr;
}

StoreItemMetaData_SO* CategorizedItems::ModifyItem(const StoreItemSaveData& record) const {
  StoreItemMetaData_SO* item = GetItemMetaData(record.id);
  if (!item) return nullptr;
  // The method is const, yet it writes to the asset the list points at, so everyone holding that
  // asset sees the change.
  item->purchased = record.purchased;
  if (record.displayState != DisplayState::leave_as_is) item->default_display_state = record.displayState;
  return item;
}

void StoreItemsDataSet_SO::CheckContent(std::vector<std::string>& problems) const {
  for (const CategorizedItems& category : categorizedItems) {
    if (!category.show_in_the_store || !category.itemCategoryMetaData_SO) continue;
    for (const auto& item : category.items) {
      // One item in one shown category is enough, so the check ends without a problem.
      if (item) return;
    }
  }
  problems.push_back(
      "no category is shown in the store with an item in it: the store would show only its close button");
}

// The result points into the vector, so adding or removing categories can invalidate it. A
// category without its asset counts as `none` and is found under that id.
CategorizedItems* StoreItemsDataSet_SO::GetCategorizedItems(ItemCategoryID category) {
  for (auto& c : categorizedItems) {
    if (c.itemCategoryID() == category) return &c;
  }
  return nullptr;
}

StoreItemMetaData_SO* StoreItemsDataSet_SO::GetItemMetaData(ItemID item, ItemCategoryID category) {
  CategorizedItems* c = GetCategorizedItems(category);
  // Only the first category with this id is searched; an item listed under a later duplicate is
  // not found.
  return c ? c->GetItemMetaData(item) : nullptr;
}

StoreItemMetaData_SO* StoreItemsDataSet_SO::ModifyItem(const StoreItemSaveData& record, ItemCategoryID category) {
  CategorizedItems* c = GetCategorizedItems(category);
  return c ? c->ModifyItem(record) : nullptr;
}

}  // namespace lumi
