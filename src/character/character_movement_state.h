// How the Lumi gets along: on foot, astride a mount, swimming, balancing on
// a ball, surfing, hugging an elephant, flying. Her body's animator plays
// the pose of the state it is told.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// The values are the animator's integer "state"; the names are its triggers.
LUMI_ENUM(CharacterMovementState, walk = 0, ride = 1, swim = 2, run_on_ball = 3, crawl = 4, surf = 5,
          hug_pose_mount = 6, flying = 7)

}  // namespace lumi
