#include "player/runner_level.h"

namespace lumi {

RunnerLevelSetUp RunnerLevel::ReadSetUp() { return {}; }

int RunnerLevel::LevelListPosition() { return -1; }

}  // namespace lumi
