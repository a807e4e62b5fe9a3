// The home meta game's progress in the save: per home branch and room, the
// objects revealed, how much of each is paid and which version is built.
#pragma once

#include <vector>

#include "home/home_ids.h"
#include "persistence/save_limits.h"

namespace lumi {

// One revealed object. `unlock_progress` is the fraction of its price paid
// so far; `unlocked_version` -1 means nothing is built yet.
struct UnlockableSaveData {
  UnlockableID unlockableID = UnlockableID::none;
  float unlock_progress = 0;
  int unlocked_version = -1;
  int allowed_to_unlock_up_to_version = 0;

  template <class V>
  void Fields(V& v) {
    v("unlockableID", unlockableID);
    v("unlock_progress", unlock_progress);
    v("unlocked_version", unlocked_version, InRange(-1, save_limits::kMaxSmallNumber));
    v("allowed_to_unlock_up_to_version", allowed_to_unlock_up_to_version, InRange(-1, save_limits::kMaxSmallNumber));
  }
  bool operator==(const UnlockableSaveData&) const = default;
};

// The objects revealed in one room. An object is shown exactly when its
// room's record holds an entry for it.
//
// Pointers returned here point into the list and stay valid until the next
// reveal.
struct MetaRoomSaveData {
  RoomID roomID = RoomID::room_0;
  std::vector<UnlockableSaveData> unlocked_objects;

  MetaRoomSaveData() = default;
  explicit MetaRoomSaveData(RoomID id) : roomID(id) {}

  template <class V>
  void Fields(V& v) {
    v("roomID", roomID);
    v("unlocked_objects", unlocked_objects, save_limits::OnePerValueOf<UnlockableID>());
  }
  bool operator==(const MetaRoomSaveData&) const = default;

  // The first entry of the object, or null.
  UnlockableSaveData* GetUnlockableSaveData(UnlockableID id);
  // Appends a new entry (nothing built yet) and returns it. It does not look
  // for an existing one: callers reveal only what has no entry.
  UnlockableSaveData& RevealObject(UnlockableID id);
};

// One home branch: its rooms.
struct MetaLevelSaveData {
  MetaLevelID metaLevelID = MetaLevelID::level_0;
  std::vector<MetaRoomSaveData> metaRoomSaveDatas;

  template <class V>
  void Fields(V& v) {
    v("metaLevelID", metaLevelID);
    v("metaRoomSaveDatas", metaRoomSaveDatas, save_limits::OnePerValueOf<RoomID>());
  }
  bool operator==(const MetaLevelSaveData&) const = default;

  // The first record of the room, or null.
  MetaRoomSaveData* GetMetaRoomSaveData(RoomID id);
};

struct IdleArcadeMetaSaveData {
  std::vector<MetaLevelSaveData> levels_save_data;
  RoomID active_room_id = RoomID::room_0;

  template <class V>
  void Fields(V& v) {
    v("levels_save_data", levels_save_data, save_limits::OnePerValueOf<MetaLevelID>());
    v("active_room_id", active_room_id);
  }
  bool operator==(const IdleArcadeMetaSaveData&) const = default;

  // The first branch with the id, or null.
  MetaLevelSaveData* GetMetaLevelSaveData(MetaLevelID id);
};

}  // namespace lumi
