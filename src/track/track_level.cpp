/*
 * Answers what the track's objects ask of the open level and save, looking up the level and save
 * singletons afresh on each call and keeping no state of its own. With no level open, each level
 * query returns a fixed fallback; the save query returns null, which callers must check before
 * paying into it.
 */
#include "track/track_level.h"

#include "flow/level_instance_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"

namespace lumi {

bool TrackLevel::Open() { return LevelInstanceManager::instance != nullptr; }

const CharacterStructureBuildData_SO* TrackLevel::RequiredBuild() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  return level ? level->REQUIREMENTS_characterStructureBuildData_SO.get() : nullptr;
}

DressUpMode TrackLevel::DressUpModeForChecks() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  return level ? level->dress_up_mode : DressUpMode::normal;
}

GameMode TrackLevel::Mode() {
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  return level ? level->gameMode : GameMode::quillora;
}

SaveData* TrackLevel::LiveSave() {
  if (SaveDataManager* manager = SaveDataManager::saveDataManager) return &manager->save_data;
  Log::Once("track-no-save", "No save manager is open: coins and keys from the track are not counted");
  return nullptr;
}

}  // namespace lumi
