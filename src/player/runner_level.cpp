#include "player/runner_level.h"

#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"

namespace lumi {

RunnerLevelSetUp RunnerLevel::ReadSetUp() {
  RunnerLevelSetUp set_up;
  const LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level) return set_up;
  set_up.from_level = true;
  set_up.game_start_speed = level->game_start_speed;
  set_up.start_running = level->player_start_movement_anim == MovementAnimation::run;
  // In a pet level the mount is the level's subject and is dressed by it.
  set_up.set_up_mount_visuals = level->gameMode != GameMode::dress_your_pet;
  set_up.starting_build = level->STARTING_characterStructureBuildData_SO.shared();
  set_up.body_parts_database = level->BODY_PARTS_DATABASE;
  set_up.track_path = level->TrackSplinePath();
  return set_up;
}

int RunnerLevel::LevelListPosition() { return LevelManager::instance ? LevelManager::instance->CALC_LEVEL_INDEX : -1; }

}  // namespace lumi
