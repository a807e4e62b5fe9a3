// What a gate on the track changes and how: the body area or choice it
// carries, the process applied to its amount, and its good/bad tint.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// Upper-case values are choices rather than body areas; the numbers are
// stored in content and never follow the declaration order.
LUMI_ENUM(GateType, none = 0, head = 1, neck = 2, hands = 3, arms = 4, torso_select = 5, skin = 6, legs = 7,
          BODY_PART_SELECT = 8, key_item = 9, mount = 10, MOUNT_PART_SELECT = 11, MOUNT_SKIN_COLOR_SELECT = 12,
          WATER = 13, MONEY = 14, SHAVER = 15, ears = 16, COMPLETE_OUTFIT = 17)

// How a gate's amount is applied. The same process means different rules for
// a body multiplier, a key item's score and a coin count.
LUMI_ENUM(GateProcess, none = -1, add = 0, multiply = 1, subtract = 2, divide = 3, set = 4)

// A gate is a good choice exactly when it is blue or green.
LUMI_ENUM(GateColor, blue = 0, red = 1, green = 2, gold = 3)

LUMI_ENUM(GateDisplayMode, normal = 0, main_image_only = 1, main_image_and_title_bar_with_text = 2,
          main_image_and_main_text_only = 3, main_text_only = 4, none = 5)

}  // namespace lumi
