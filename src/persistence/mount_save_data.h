// The pets the player owns, as the save keeps them: each owned mount's look
// (its worn parts and tint), grouped by kind with the one in use.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "character/mount_ids.h"
#include "character/standard_color.h"
#include "persistence/save_limits.h"

namespace lumi {

// One owned mount: its kind, the parts it wears and its tint.
struct MountData {
  MountID mountID = MountID::none;
  std::vector<MountPartID> mountPartIDs;
  StandardColor standardColor = StandardColor::none;

  MountData() = default;
  MountData(MountID id, std::vector<MountPartID> part_ids, StandardColor color)
      : mountID(id), mountPartIDs(std::move(part_ids)), standardColor(color) {}

  template <class V>
  void Fields(V& v) {
    v("mountID", mountID);
    v("mountPartIDs", mountPartIDs, save_limits::OnePerValueOf<MountPartID>());
    v("standardColor", standardColor);
  }
  bool operator==(const MountData&) const = default;
};

// Every owned mount of one kind and the one in use.
struct MountCollectionData {
  // Looks of one kind a player may own: the store and rewards give a few.
  static constexpr std::size_t kMaxLooks = 100;

  MountID mountID = MountID::none;
  MountData ACTIVE_MOUNT_DAT;
  std::vector<MountData> mountDatas;

  MountCollectionData() = default;
  MountCollectionData(MountID id, MountData active, std::vector<MountData> datas)
      : mountID(id), ACTIVE_MOUNT_DAT(std::move(active)), mountDatas(std::move(datas)) {}

  template <class V>
  void Fields(V& v) {
    v("mountID", mountID);
    v("ACTIVE_MOUNT_DAT", ACTIVE_MOUNT_DAT);
    v("mountDatas", mountDatas, AtMost(kMaxLooks));
  }
  bool operator==(const MountCollectionData&) const = default;
};

}  // namespace lumi
