// Store ownership: buying, un-buying and the item in use per category, the
// level-reward bookkeeping, and the catalogue look-ups the store screen uses.
#include <gtest/gtest.h>

#include <set>

#include "levelend/reward_item_so.h"
#include "persistence/save_data.h"
#include "platform/content.h"
#include "platform/log.h"
#include "store/store_items_data_set.h"
#include "store/store_save_data.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Lists the ids in the category's record in stored order, repeats included. A category without a
// record gives an empty list, so "no record" and "empty record" look the same here.
std::vector<ItemID> OwnedIds(const StoreSaveData& store, ItemCategoryID category) {
  std::vector<ItemID> ids;
  if (const auto* record = store.GetItemsInCategory(category)) {
    for (const auto& s : record->saved_items) ids.push_back(s.id);
  }
  return ids;
}

TEST(StoreSaveData, NothingIsOwnedWithoutRecords) {
  StoreSaveData store;
  EXPECT_FALSE(store.IsItemPurchased(ItemCategoryID::him, ItemID::normal_boyfriend));
  EXPECT_EQ(store.GetActiveItemID(ItemCategoryID::him), ItemID::none);
  // Neither setting the active item nor un-buying may create a category record as a side effect;
  // only the empty list afterwards shows that.
  store.SetActiveItem(ItemCategoryID::him, ItemID::ken_boyfriend);
  EXPECT_TRUE(store.categorized_saved_items.empty()) << "setting the active item of no record does nothing";
  store.UnPurchaseItem(ItemCategoryID::him, ItemID::ken_boyfriend);
  EXPECT_TRUE(store.categorized_saved_items.empty());
  // A whole SaveData is checked as well as a bare StoreSaveData, because it can start with the new
  // player's records. Mount and dance must not be among the things owned from the start.
  SaveData fresh;
  EXPECT_FALSE(fresh.storeSaveData.IsItemPurchased(ItemCategoryID::mount, ItemID::alpaca_mount))
      << "a category without a record owns nothing";
  EXPECT_FALSE(fresh.storeSaveData.IsItemPurchased(ItemCategoryID::dance, ItemID::robot_dance));
}

TEST(StoreSaveData, PurchasesMakeOneRecordPerCategoryAndKeepPurchaseOrder) {
  StoreSaveData store;
  // The last argument says whether the bought item is also put in use; with false the new record's
  // active item stays none.
  store.PurchaseItem(ItemCategoryID::dance, ItemID::chicken_dance, false);
  ASSERT_EQ(store.categorized_saved_items.size(), 1u);
  // This reference points into the vector. It is read only before a purchase in a second category,
  // which adds a record and may move the storage.
  const CategorizedItemsSaveData& record = store.categorized_saved_items[0];
  EXPECT_EQ(record.active_item, ItemID::none) << "bought, not put in use";
  EXPECT_EQ(record.saved_items[0].category, ItemCategoryID::none) << "purchases leave the item's category unset";
  EXPECT_EQ(record.saved_items[0].displayState, DisplayState::leave_as_is);
  EXPECT_TRUE(record.saved_items[0].purchased);

  store.PurchaseItem(ItemCategoryID::dance, ItemID::robot_dance, true);
  EXPECT_EQ(store.categorized_saved_items.size(), 1u) << "a second item adds no category record";
  EXPECT_EQ(store.GetActiveItemID(ItemCategoryID::dance), ItemID::robot_dance);
  EXPECT_TRUE(store.IsItemPurchased(ItemCategoryID::dance, ItemID::chicken_dance));
  EXPECT_FALSE(store.IsItemPurchased(ItemCategoryID::him, ItemID::chicken_dance)) << "ownership is per category";

  // A record whose purchased flag is off still counts: ownership is the
  // record's presence.
  store.categorized_saved_items[0].saved_items[0].purchased = false;
  // Code that needs to take an item away must therefore remove its record; clearing the flag alone
  // leaves it owned.
  EXPECT_TRUE(store.IsItemPurchased(ItemCategoryID::dance, ItemID::chicken_dance));

  // This overload takes category and id from the catalogue item. Being the first purchase in
  // meta_item, it adds a record, so the count goes from one to two.
  StoreItemMetaData_SO meta;
  meta.itemCategoryID = ItemCategoryID::meta_item;
  meta.itemID = ItemID::lava_lamp;
  store.PurchaseItem(meta, true);
  EXPECT_EQ(store.GetActiveItemID(ItemCategoryID::meta_item), ItemID::lava_lamp);
  EXPECT_EQ(store.categorized_saved_items.size(), 2u);
}

// Un-buying, from owned items in purchase order, and what is in use after.
struct UnPurchaseCase {
  const char* name;
  // Bought in this order; an id listed twice is bought twice and leaves two records.
  std::vector<ItemID> owned;
  // The item put in use while buying.
  ItemID active;
  ItemID removed;
  std::vector<ItemID> owned_after;
  // None when nothing is left; otherwise the item in use after the removal.
  ItemID active_after;
};

// Each row buys a list, removes one id and checks what remains. Removing winter from gold, winter,
// purple while winter is in use leaves gold, purple, and gold takes over as the first remaining.
// With gold bought twice, one removal leaves one gold record, so it is still owned and still in
// use.
TEST(StoreSaveData, UnPurchaseRemovesOneRecordAndPassesTheActiveItemOn) {
  const UnPurchaseCase cases[] = {
      {"the active item passes to the first remaining",
       {ItemID::gold_makeup, ItemID::winter_makeup, ItemID::purple_makeup}, ItemID::winter_makeup,
       ItemID::winter_makeup, {ItemID::gold_makeup, ItemID::purple_makeup}, ItemID::gold_makeup},
      {"another item keeps the active one", {ItemID::gold_makeup, ItemID::winter_makeup}, ItemID::winter_makeup,
       ItemID::gold_makeup, {ItemID::winter_makeup}, ItemID::winter_makeup},
      {"the last owned item leaves none active", {ItemID::gold_makeup}, ItemID::gold_makeup, ItemID::gold_makeup,
       {}, ItemID::none},
      {"a twice-bought item stays owned", {ItemID::gold_makeup, ItemID::gold_makeup}, ItemID::gold_makeup,
       ItemID::gold_makeup, {ItemID::gold_makeup}, ItemID::gold_makeup},
      {"an item not owned changes nothing", {ItemID::gold_makeup}, ItemID::gold_makeup, ItemID::vampire_makeup,
       {ItemID::gold_makeup}, ItemID::gold_makeup},
  };
  for (const auto& c : cases) {
    StoreSaveData store;
    for (ItemID id : c.owned) store.PurchaseItem(ItemCategoryID::color, id, id == c.active);
    // Made anew for each case and only after the purchases, just ahead of the call whose log lines
    // are checked.
    LogCapture log;
    store.UnPurchaseItem(ItemCategoryID::color, c.removed);
    EXPECT_EQ(OwnedIds(store, ItemCategoryID::color), c.owned_after) << c.name;
    EXPECT_EQ(store.GetActiveItemID(ItemCategoryID::color), c.active_after) << c.name;
    // The expected ownership is worked out from the remaining list: one gold left of two still
    // counts as owned, while vampire, never bought, counts zero.
    EXPECT_EQ(store.IsItemPurchased(ItemCategoryID::color, c.removed),
              std::count(c.owned_after.begin(), c.owned_after.end(), c.removed) > 0)
        << c.name;
    EXPECT_TRUE(log.Contains(fmt::format("UnPurchaseItem color , {}", EnumText(c.removed)))) << c.name;
    // The line naming the call is expected in every case, the removal line only when the list
    // changed. For vampire the first is present and the second absent.
    EXPECT_EQ(log.Contains(fmt::format("ITEM REMOVED {}", EnumText(c.removed))), c.owned != c.owned_after)
        << c.name;
  }
}

TEST(StoreSaveData, TheFirstRecordOfACategoryCounts) {
  StoreSaveData store;
  // Two records for one category are pushed by hand, since purchases reuse the existing record.
  // Look-ups stop at the first, so the elf in the second is not seen as owned.
  store.categorized_saved_items.push_back({ItemCategoryID::him, {{ItemID::ken_boyfriend}}, ItemID::ken_boyfriend});
  store.categorized_saved_items.push_back({ItemCategoryID::him, {{ItemID::elf_boyfriend}}, ItemID::elf_boyfriend});
  EXPECT_EQ(store.GetActiveItemID(ItemCategoryID::him), ItemID::ken_boyfriend);
  EXPECT_FALSE(store.IsItemPurchased(ItemCategoryID::him, ItemID::elf_boyfriend));
  // Purchases follow the same rule: woody goes into the first record, and the second keeps its
  // single item.
  store.PurchaseItem(ItemCategoryID::him, ItemID::woody_boyfriend, true);
  EXPECT_EQ(store.categorized_saved_items[0].active_item, ItemID::woody_boyfriend);
  EXPECT_EQ(store.categorized_saved_items[1].saved_items.size(), 1u);
  // This overload is handed the record itself, so it can change the second one, which a look-up by
  // category would not reach.
  StoreSaveData::SetActiveItem(store.categorized_saved_items[1], ItemID::none);
  EXPECT_EQ(store.categorized_saved_items[1].active_item, ItemID::none);
}

TEST(StoreSaveData, RewardBookkeepingFollowsTheRewardsStoreItem) {
  auto dance = std::make_shared<StoreItemMetaData_SO>();
  dance->itemCategoryID = ItemCategoryID::dance;
  dance->itemID = ItemID::zombie_dance;
  RewardItem_SO reward;
  // The reward carries no id of its own in this test; the id and category recorded below come from
  // the store item it refers to.
  reward.storeItemMetaData_SO.Reset(dance);

  StoreSaveData store;
  // Progress belongs to the current reward, so a leftover value such as 0.68 must drop to zero
  // when another is set. Setting null also clears the id and category to none.
  store.active_reward_progress = 0.68f;
  store.SetActiveReward(&reward);
  EXPECT_EQ(store.active_reward_id, ItemID::zombie_dance);
  EXPECT_EQ(store.active_reward_category_id, ItemCategoryID::dance);
  EXPECT_EQ(store.active_reward_progress, 0.0f);
  store.active_reward_progress = 0.34f;
  store.SetActiveReward(nullptr);
  EXPECT_EQ(store.active_reward_id, ItemID::none);
  EXPECT_EQ(store.active_reward_category_id, ItemCategoryID::none);
  EXPECT_EQ(store.active_reward_progress, 0.0f);

  // With nothing handled yet the look-up gives null, so callers have to check before reading the
  // result.
  EXPECT_EQ(store.GetRewardSaveData(ItemID::zombie_dance), nullptr);
  // Adding the same reward twice leaves two entries, so the list's size is not a count of distinct
  // rewards.
  store.AddHandledreward(reward);
  store.AddHandledreward(reward);
  EXPECT_EQ(store.handled_rewards.size(), 2u) << "no duplicate check";
  const RewardItemSaveData* handled = store.GetRewardSaveData(ItemID::zombie_dance);
  ASSERT_NE(handled, nullptr);
  EXPECT_EQ(handled->category, ItemCategoryID::dance);
}

TEST(StoreCatalogue, LookUpsTakeTheFirstMatchAndModifyCopiesSavedState) {
  // A small catalogue with one tab and two items that share category and id but differ in price,
  // so 250 or 999 tells which one a look-up took. Items and tab are referred to by the names of
  // their data files.
  test::TestContent content;
  content.Data("tab_him", R"({"type": "ItemCategoryMetaData_SO", "itemCategoryID": "him", "display_text": "Him"})");
  content.Data("ken", R"({"type": "StoreItemMetaData_SO", "itemCategoryID": "him", "itemID": "ken_boyfriend",
                          "price": 250, "default_display_state": "hidden"})");
  content.Data("ken_again", R"({"type": "StoreItemMetaData_SO", "itemCategoryID": "him",
                                "itemID": "ken_boyfriend", "price": 999})");
  content.Data("catalogue", R"({"type": "StoreItemsDataSet_SO", "categorizedItems": [
      {"itemCategoryMetaData_SO": "tab_him", "items": ["ken", "ken_again"]}]})");
  test::TestWorld world(content.root());
  auto catalogue = world->content().GetAsset<StoreItemsDataSet_SO>("catalogue");
  ASSERT_NE(catalogue, nullptr);
  CategorizedItems* him = catalogue->GetCategorizedItems(ItemCategoryID::him);
  ASSERT_NE(him, nullptr);
  EXPECT_EQ(him->itemCategoryID(), ItemCategoryID::him);
  // The data above does not mention this setting, so the check covers its default.
  EXPECT_TRUE(him->show_in_the_store);
  EXPECT_EQ(catalogue->GetCategorizedItems(ItemCategoryID::dance), nullptr);
  StoreItemMetaData_SO* ken = catalogue->GetItemMetaData(ItemID::ken_boyfriend, ItemCategoryID::him);
  ASSERT_NE(ken, nullptr);
  EXPECT_EQ(ken->price, 250) << "the first item with the id";
  // Id and category must both match: the same id asked for under dance finds nothing.
  EXPECT_EQ(catalogue->GetItemMetaData(ItemID::ken_boyfriend, ItemCategoryID::dance), nullptr);

  // The saved item's own category is none, as purchases leave it, which is why ModifyItem is given
  // the category separately.
  StoreItemSaveData saved{ItemID::ken_boyfriend, ItemCategoryID::none, true, DisplayState::leave_as_is};
  // The result is the catalogue's own item, changed in place, so the pointer fetched earlier shows
  // the new state and no copy has to be written back.
  EXPECT_EQ(catalogue->ModifyItem(saved, ItemCategoryID::him), ken);
  EXPECT_TRUE(ken->purchased);
  EXPECT_EQ(ken->default_display_state, DisplayState::hidden) << "leave_as_is keeps the catalogue's state";
  saved.purchased = false;
  // Any state other than leave_as_is replaces the catalogue's: hidden becomes blacked_out here,
  // and the purchased flag is copied back to false as well.
  saved.displayState = DisplayState::blacked_out;
  catalogue->ModifyItem(saved, ItemCategoryID::him);
  EXPECT_FALSE(ken->purchased);
  EXPECT_EQ(ken->default_display_state, DisplayState::blacked_out);
  // A saved id that the tab does not hold gives null, so old saves can name items the catalogue
  // lacks.
  saved.id = ItemID::elf_boyfriend;
  EXPECT_EQ(catalogue->ModifyItem(saved, ItemCategoryID::him), nullptr);
}

// Checks the game's real catalogue against the id enums and the new player's save, so adding an
// enum value, moving an item or reordering a tab can make it fail.
TEST(StoreCatalogue, TheMainCatalogueSellsEveryItemOnceUnderItsOwnCategory) {
  test::TestWorld world;
  auto catalogue = world->content().GetAsset<StoreItemsDataSet_SO>("store/main_store_catalogue");
  ASSERT_NE(catalogue, nullptr);
  // Both sets serve twice: a failed insert reveals a repeat, and the filled sets later show which
  // ids were left out. The item set spans all tabs, so an item may not appear in two categories
  // either.
  std::set<ItemCategoryID> categories;
  std::set<ItemID> items;
  for (CategorizedItems& c : catalogue->categorizedItems) {
    EXPECT_TRUE(categories.insert(c.itemCategoryID()).second) << "one tab per category";
    // Stops the test on an empty tab, because front() on an empty vector is undefined.
    ASSERT_FALSE(c.items.empty()) << EnumText(c.itemCategoryID());
    // The first item is the category's default: every player gets it.
    EXPECT_EQ(c.items.front()->purchaseMethod, PurchaseMethod::game_currency);
    EXPECT_EQ(c.items.front()->default_display_state, DisplayState::visible);
    for (const auto& item : c.items) {
      // Look-ups take a category as well as an id, so an item filed under another category's tab
      // would carry two conflicting categories.
      EXPECT_EQ(item->itemCategoryID, c.itemCategoryID()) << EnumText(item->itemID);
      EXPECT_TRUE(items.insert(item->itemID).second) << EnumText(item->itemID) << " is sold twice";
      EXPECT_FALSE(item->item_display_name.empty()) << EnumText(item->itemID);
    }
  }
  // Walks the enum's own table, so a newly added category fails here until it has a tab. The entry
  // with value 0 is skipped.
  for (const auto& e : EnumTableOf<ItemCategoryID>().entries()) {
    if (e.value != 0) {
      EXPECT_TRUE(categories.count(ItemCategoryID(e.value))) << e.name << " has no tab";
    }
  }
  for (const auto& e : EnumTableOf<ItemID>().entries()) {
    if (e.value != 0) {
      EXPECT_TRUE(items.count(ItemID(e.value))) << e.name << " is not sold";
    }
  }
  // The new player's items are each their category's default.
  SaveData fresh;
  // Covers the categories that have a record in a new save; there the item in use must be the
  // first in its tab, so reordering a tab means changing the starting save too.
  for (const auto& record : fresh.storeSaveData.categorized_saved_items) {
    EXPECT_EQ(catalogue->GetCategorizedItems(record.category)->items.front()->itemID, record.active_item);
  }
}

}  // namespace
}  // namespace lumi
