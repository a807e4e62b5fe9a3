// A level reward: the store item a full progress bar hands over, how it is
// handed over, and how much each won level fills the bar.
#pragma once

#include <vector>

#include "platform/data_asset.h"
#include "store/store_ids.h"
#include "store/store_items_data_set.h"

namespace lumi {

class StoreSaveData;

//   {"type": "RewardItem_SO",
//    "rewardType": "free" | "rewarded_video_claim" | "make_available_in_store",
//                                      required: how a full bar hands it over
//    "storeItemMetaData_SO": "store/items/chicken_dance",   required
//    "unlock_percentage_increment_per_level": 0.34}   a fraction of the bar,
//                                      above 0 (0.34: three wins fill it)
class RewardItem_SO final : public DataAsset {
  LUMI_DATA_ASSET(RewardItem_SO)
 public:
  RewardType rewardType = RewardType::make_available_in_store;
  Asset<StoreItemMetaData_SO> storeItemMetaData_SO;
  float unlock_percentage_increment_per_level = 0.34f;

  template <class V>
  void Fields(V& v) {
    v("rewardType", rewardType, kFieldRequired);
    v("storeItemMetaData_SO", storeItemMetaData_SO, kFieldRequired);
    v("unlock_percentage_increment_per_level", unlock_percentage_increment_per_level);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The item's category and id; `none` when the store item is missing.
  ItemCategoryID category() const;
  ItemID item() const;
};

// The rewards won levels hand out, one after the other:
//   {"type": "RewardItemsDataSet_SO",
//    "rewards": ["rewards/chicken_dance", ...]}   in the order they come
class RewardItemsDataSet_SO final : public DataAsset {
  LUMI_DATA_ASSET(RewardItemsDataSet_SO)
 public:
  std::vector<Asset<RewardItem_SO>> rewards;

  template <class V>
  void Fields(V& v) {
    v("rewards", rewards);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The first reward in list order outside `category_to_ignore` (none
  // ignores nothing) that the record has not handled yet; null when every
  // one is handled.
  const RewardItem_SO* GetAvailableReward(const StoreSaveData& record, ItemCategoryID category_to_ignore) const;
  // The first reward granting `item`, or null.
  const RewardItem_SO* GetReward(ItemID item) const;
};

}  // namespace lumi
