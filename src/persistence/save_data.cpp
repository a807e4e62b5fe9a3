/*
 * Keeps the counters and owned mounts of the save record consistent as they change. Counter
 * changes go through HeldInRange and then notify listeners, who therefore read the new value.
 * AddMountData builds on GetMountCollectionData to keep one collection per kind.
 */
#include "persistence/save_data.h"

#include <algorithm>

namespace lumi {

namespace {
// Takes 64 bits so callers can add two ints before clamping: 2147483647 + 1 would overflow an int.
int HeldInRange(std::int64_t count) {
  return int(std::clamp<std::int64_t>(count, -save_limits::kMaxCount, save_limits::kMaxCount));
}
}  // namespace

SaveData::SaveData() {
  storeSaveData.PurchaseItem(ItemCategoryID::dance, ItemID::normal_dance, true);
  storeSaveData.PurchaseItem(ItemCategoryID::him, ItemID::normal_boyfriend, true);
  storeSaveData.PurchaseItem(ItemCategoryID::color, ItemID::default_makeup, true);
}

void SaveData::SetCoinCount(int count) {
  coin_count = HeldInRange(count);
  // Fires even when the count did not change.
  COIN_COUNT_CHANGED.Invoke();
}

void SaveData::IncrementCoinCount(int amount) {
  coin_count = HeldInRange(std::int64_t(coin_count) + amount);
  COIN_COUNT_CHANGED.Invoke();
}

void SaveData::IncrementChestKeysCount(int amount) {
  chest_keys_count = HeldInRange(std::int64_t(chest_keys_count) + amount);
  CHEST_KEYS_COUNT_CHANGED.Invoke();
}

void SaveData::IncrementSpecialEventItemCount(int amount) {
  special_event_item_collected_count = HeldInRange(std::int64_t(special_event_item_collected_count) + amount);
  SPECIAL_EVENT_ITEM_COUNT_CHANGED.Invoke();
}

void SaveData::AddMountData(MountData mountData, bool set_active, bool add_to_requested_mounts_to_unlock) {
  MountCollectionData* collection = GetMountCollectionData(mountData.mountID);
  if (!collection) {
    // The list starts empty because the push below adds the mount; passing it here too would list
    // it twice. Growing the vector can move the collections, so earlier pointers into it must not
    // be kept.
    mountCollectionDatas.emplace_back(mountData.mountID, mountData, std::vector<MountData>{});
    collection = &mountCollectionDatas.back();
    add_to_requested_mounts_to_unlock = true;
  }
  collection->mountDatas.push_back(mountData);
  // A new kind's first mount is already active, but without set_active it does not become
  // MOST_RECENT_mountData.
  if (set_active) {
    collection->ACTIVE_MOUNT_DAT = mountData;
    MOST_RECENT_mountData = mountData;
  }
  if (add_to_requested_mounts_to_unlock) requested_mounts_to_unlock.push_back(mountData.mountID);
}

const MountData* SaveData::GetActiveMountData(MountID id) const {
  for (const auto& c : mountCollectionDatas) {
    // Points into the list: adding a new kind may invalidate it, and a later set_active overwrites
    // what it shows.
    if (c.mountID == id) return &c.ACTIVE_MOUNT_DAT;
  }
  return nullptr;
}

MountCollectionData* SaveData::GetMountCollectionData(MountID id) {
  for (auto& c : mountCollectionDatas) {
    if (c.mountID == id) return &c;
  }
  return nullptr;
}

}  // namespace lumi
