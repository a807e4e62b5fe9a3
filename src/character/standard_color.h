// The named colours of skin and mount tints. Gates, the character editor and
// the save name them; the colour table data asset gives each its RGBA.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// `light_brown` is the untinted skin; `custom` is the level's own colour,
// which the level set-up takes from the player's saved skin colour.
LUMI_ENUM(StandardColor, none = 0, light_brown = 1, green = 2, yellow = 3, blue = 4, red = 5, red_black = 6,
          black = 7, pink = 8, orange = 9, grey = 10, purple = 11, brown = 12, custom = 13, skin_color_0 = 14,
          skin_color_1 = 15, skin_color_2 = 16, skin_color_3 = 17, skin_color_4 = 18)

}  // namespace lumi
