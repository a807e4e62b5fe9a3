// The styles of the coin multiplier bar on the rewards screen; a level data
// set may pick one for all its levels.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(DynamicCoinMultiplierID, normal = 0, bonus = 1, dress_up = 2, boxes = 3, heads = 4, boxes_open_close = 5)

}  // namespace lumi
