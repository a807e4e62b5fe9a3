// The pets the player owns, as the save keeps them: each owned mount's look
// (its worn parts and tint), grouped by kind with the one in use.
#pragma once

#include <utility>
#include <vector>

#include "character/mount_ids.h"
#include "character/standard_color.h"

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
    v("mountPartIDs", mountPartIDs);
    v("standardColor", standardColor);
  }
  bool operator==(const MountData&) const = default;
};

// Every owned mount of one kind and the one in use.
struct MountCollectionData {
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
    v("mountDatas", mountDatas);
  }
  bool operator==(const MountCollectionData&) const = default;
};

}  // namespace lumi
