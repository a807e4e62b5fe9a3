// The store's authored catalogue: what each category sells, in which order,
// for how much and how. The main catalogue gives every category its default
// item at start; store screens show their own catalogue as tabs of buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/data_asset.h"
#include "store/store_ids.h"

namespace lumi {

struct StoreItemSaveData;

// One category's tab:
//   {"type": "ItemCategoryMetaData_SO",
//    "itemCategoryID": "dance",        the category (name or number)
//    "sprite": "store/tab_dance",      the tab's icon, a sprite name
//    "display_text": "Dances"}         the tab's label
class ItemCategoryMetaData_SO final : public DataAsset {
  LUMI_DATA_ASSET(ItemCategoryMetaData_SO)
 public:
  ItemCategoryID itemCategoryID = ItemCategoryID::none;
  std::string sprite;
  std::string display_text;

  template <class V>
  void Fields(V& v) {
    v("itemCategoryID", itemCategoryID, kFieldRequired);
    v("sprite", sprite);
    v("display_text", display_text);
  }
};

// One item for sale:
//   {"type": "StoreItemMetaData_SO",
//    "itemCategoryID": "him", "itemID": "aladdin_boyfriend",   both required
//    "item_display_name": "Aladdin",   shown when a home object is won
//    "item_sprite": "store/aladdin_boyfriend",   the button's picture
//    "purchaseMethod": "game_currency" | "rewarded_video",
//    "price": 1500,                    whole coins, 0 or more; read only for
//                                      game_currency
//    "default_display_state": "visible" | "hidden" | "blacked_out"}
// `purchased` and `selected` are not authored: the store screen copies the
// saved ownership into them while it is built. The save is the truth.
class StoreItemMetaData_SO final : public DataAsset {
  LUMI_DATA_ASSET(StoreItemMetaData_SO)
 public:
  ItemCategoryID itemCategoryID = ItemCategoryID::none;
  ItemID itemID = ItemID::none;
  std::string item_display_name;
  std::string item_sprite;
  PurchaseMethod purchaseMethod = PurchaseMethod::game_currency;
  float price = 0;
  DisplayState default_display_state = DisplayState::visible;
  bool purchased = false;
  bool selected = false;

  template <class V>
  void Fields(V& v) {
    v("itemCategoryID", itemCategoryID, kFieldRequired);
    v("itemID", itemID, kFieldRequired);
    v("item_display_name", item_display_name);
    v("item_sprite", item_sprite);
    v("purchaseMethod", purchaseMethod);
    v("price", price);
    v("default_display_state", default_display_state);
    v("purchased", purchased);
    v("selected", selected);
  }
  // A price is a whole number of coins, so what the button shows, what the
  // affordability test compares and what is taken agree.
  void CheckContent(std::vector<std::string>& problems) const override;
};

// One category of a catalogue:
//   {"itemCategoryMetaData_SO": "store/categories/dance",
//    "items": ["store/items/normal_dance", ...],   button order; the first
//                                                  is the category's default
//    "show_in_the_store": true}
struct CategorizedItems {
  Asset<ItemCategoryMetaData_SO> itemCategoryMetaData_SO;
  std::vector<Asset<StoreItemMetaData_SO>> items;
  bool show_in_the_store = true;

  template <class V>
  void Fields(V& v) {
    v("itemCategoryMetaData_SO", itemCategoryMetaData_SO, kFieldRequired);
    v("items", items);
    v("show_in_the_store", show_in_the_store);
  }

  // The category of its category asset; `none` when that is missing.
  ItemCategoryID itemCategoryID() const;
  // The first item with the id, or null.
  StoreItemMetaData_SO* GetItemMetaData(ItemID item) const;
  // Copies a saved record onto its catalogue item: `purchased`, and the
  // display state unless the record says `leave_as_is`. Returns the item, or
  // null when the catalogue does not sell it.
  StoreItemMetaData_SO* ModifyItem(const StoreItemSaveData& record) const;
};

// A catalogue, categories in tab order:
//   {"type": "StoreItemsDataSet_SO", "categorizedItems": [{...}, ...]}
class StoreItemsDataSet_SO final : public DataAsset {
  LUMI_DATA_ASSET(StoreItemsDataSet_SO)
 public:
  std::vector<CategorizedItems> categorizedItems;

  template <class V>
  void Fields(V& v) {
    v("categorizedItems", categorizedItems);
  }

  // Look-ups take the first match and answer null when nothing matches.
  CategorizedItems* GetCategorizedItems(ItemCategoryID category);
  StoreItemMetaData_SO* GetItemMetaData(ItemID item, ItemCategoryID category);
  StoreItemMetaData_SO* ModifyItem(const StoreItemSaveData& record, ItemCategoryID category);
  // A catalogue shown in a store needs a tab: a category shown there with
  // an item (else the store would show nothing but its close button).
  void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace lumi
