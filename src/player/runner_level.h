// What the runner and the level camera take from the open level: the
// level instance's speed, gait, mode, starting build and catalogue copy and
// track path, and the level's place in the level list.
#pragma once

#include "player/lumi_character_controller_widget.h"

namespace lumi {

struct RunnerLevel {
  // The open level instance's settings for the runner; `from_level` false
  // when no level instance is open (a workbench scene, a test).
  static RunnerLevelSetUp ReadSetUp();
  // The level's position in the active level list; -1 when unknown.
  static int LevelListPosition();
};

}  // namespace lumi
