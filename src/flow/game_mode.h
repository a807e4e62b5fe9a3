// What kind of level is played and how the Lumi sets off: the build-the-Lumi
// mode, a level about the key item she carries, or one about her pet mount.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// `quillora` is the build-the-Lumi mode most levels use.
LUMI_ENUM(GameMode, quillora = 0, key_item = 1, dress_your_pet = 2)

// The Lumi's gait when the run starts: a running level or a walking one.
LUMI_ENUM(MovementAnimation, run = 0, walk = 1)

}  // namespace lumi
