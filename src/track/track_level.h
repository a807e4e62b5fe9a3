// What the track's objects read of the open level: the build the level asks
// for (gates colour themselves by it, pick-ups judge themselves by it), its
// dress-up mode and game mode, and the save record pick-ups pay into.
#pragma once

#include "character/character_structure_build_data.h"
#include "flow/dress_up_mode.h"
#include "flow/game_mode.h"

namespace lumi {
class SaveData;
}

namespace lumi {

struct TrackLevel {
  // True while a level instance is open.
  static bool Open();
  // The level's required build; null with no level or none authored.
  static const CharacterStructureBuildData_SO* RequiredBuild();
  // The level's dress-up mode for part checks (`normal` with no level).
  static DressUpMode DressUpModeForChecks();
  // The level's game mode (`quillora` with no level).
  static GameMode Mode();
  // The live save record that coins and keys are paid into; null (logged
  // once) when no save manager is open.
  static SaveData* LiveSave();
};

}  // namespace lumi
