/*
 * Chooses the next item a full bar hands over and reports authoring mistakes in the reward assets.
 * Lookups walk the list in its authored order and compare rewards by item(), which reads the
 * linked store item. Progress is not kept here: GetAvailableReward asks the save record about an
 * item's id, so it repeats its answer until that record changes.
 */
#include "levelend/reward_item_so.h"

#include <fmt/format.h>

#include "store/store_save_data.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(RewardItem_SO)
LUMI_REGISTER_DATA_ASSET(RewardItemsDataSet_SO)

void RewardItem_SO::CheckContent(std::vector<std::string>& problems) const {
  // The negated test also catches NaN, which a plain `<= 0` would let through.
  if (!(unlock_percentage_increment_per_level > 0.0f)) {
    problems.push_back("unlock_percentage_increment_per_level must be above 0: the bar would never fill");
  }
  const StoreItemMetaData_SO* meta = storeItemMetaData_SO.get();
  if (meta && (meta->itemID == ItemID::none || meta->itemCategoryID == ItemCategoryID::none)) {
    problems.push_back(fmt::format("{} names no item to hand over", meta->asset_name()));
  }
}

ItemCategoryID RewardItem_SO::category() const {
  const StoreItemMetaData_SO* meta = storeItemMetaData_SO.get();
  return meta ? meta->itemCategoryID : ItemCategoryID::none;
}

ItemID RewardItem_SO::item() const {
  const StoreItemMetaData_SO* meta = storeItemMetaData_SO.get();
  return meta ? meta->itemID : ItemID::none;
}

void RewardItemsDataSet_SO::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    // Comparing only with earlier entries reports a pair once. The later twin never comes because
    // handling is recorded by item id: once the first is recorded, both are skipped.
    for (std::size_t j = 0; j < i; ++j) {
      if (rewards[i] && rewards[j] && rewards[i]->item() == rewards[j]->item()) {
        problems.push_back(fmt::format("rewards/{} grants {} again (as rewards/{} does): it would never come", i,
                                       EnumText(rewards[i]->item()), j));
      }
    }
  }
}

const RewardItem_SO* RewardItemsDataSet_SO::GetAvailableReward(const StoreSaveData& record,
                                                               ItemCategoryID category_to_ignore) const {
  for (const Asset<RewardItem_SO>& reward : rewards) {
    const RewardItem_SO* r = reward.get();
    if (!r || r->item() == ItemID::none) continue;
    if (category_to_ignore != ItemCategoryID::none && r->category() == category_to_ignore) continue;
    // An entry in the record is enough to pass the reward over; its contents are not looked at.
    if (record.GetRewardSaveData(r->item())) continue;
    return r;
  }
  return nullptr;
}

const RewardItem_SO* RewardItemsDataSet_SO::GetReward(ItemID item) const {
  for (const Asset<RewardItem_SO>& reward : rewards) {
    if (reward && reward->item() == item) return reward.get();
  }
  return nullptr;
}

}  // namespace lumi
