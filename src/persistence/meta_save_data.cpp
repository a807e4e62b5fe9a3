/*
 * Finds saved home progress by id, one level at a time: branch, then room, then object. Each
 * lookup scans its vector and returns a pointer into it or null, so callers check each result
 * before going deeper.
 */
#include "persistence/meta_save_data.h"

namespace lumi {

UnlockableSaveData* MetaRoomSaveData::GetUnlockableSaveData(UnlockableID id) {
  for (auto& u : unlocked_objects) {
    if (u.unlockableID == id) return &u;
  }
  return nullptr;
}

UnlockableSaveData& MetaRoomSaveData::RevealObject(UnlockableID id) {
  UnlockableSaveData& u = unlocked_objects.emplace_back();
  // The other fields keep their defaults, so unlocked_version starts at -1.
  u.unlockableID = id;
  return u;
}

MetaRoomSaveData* MetaLevelSaveData::GetMetaRoomSaveData(RoomID id) {
  for (auto& r : metaRoomSaveDatas) {
    if (r.roomID == id) return &r;
  }
  return nullptr;
}

MetaLevelSaveData* IdleArcadeMetaSaveData::GetMetaLevelSaveData(MetaLevelID id) {
  for (auto& l : levels_save_data) {
    if (l.metaLevelID == id) return &l;
  }
  return nullptr;
}

}  // namespace lumi
