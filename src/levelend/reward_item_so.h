// A level reward: the store item a full progress bar hands over, how it is
// handed over, and how much each won level fills the bar.
#pragma once

#include "platform/data_asset.h"
#include "store/store_ids.h"
#include "store/store_items_data_set.h"

namespace lumi {

//   {"type": "RewardItem_SO",
//    "rewardType": "free" | "rewarded_video_claim" | "make_available_in_store",
//    "storeItemMetaData_SO": "store/items/chicken_dance",   required
//    "unlock_percentage_increment_per_level": 0.34}   a fraction of the bar
class RewardItem_SO final : public DataAsset {
  LUMI_DATA_ASSET(RewardItem_SO)
 public:
  RewardType rewardType = RewardType::make_available_in_store;
  Asset<StoreItemMetaData_SO> storeItemMetaData_SO;
  float unlock_percentage_increment_per_level = 0.34f;

  template <class V>
  void Fields(V& v) {
    v("rewardType", rewardType);
    v("storeItemMetaData_SO", storeItemMetaData_SO, kFieldRequired);
    v("unlock_percentage_increment_per_level", unlock_percentage_increment_per_level);
  }
};

}  // namespace lumi
