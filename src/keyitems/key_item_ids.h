// The special objects the Lumi carries and grows in key-item levels: eggs,
// big ears, a long neck and so on. Builds, gates and levels name them.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(KeyItemID, none = 0, dragon_egg = 1, ears = 2, dino_egg = 3, turtle_egg = 4, strong_body = 5, neck = 6,
          legs = 7, long_hair = 8, large_hands = 9, large_heads = 10, sunflower = 11, gift = 12, feather = 13,
          snowflake = 14, cat = 15, money_roll = 16, elephant_ears = 17, giraffe_egg = 18, alpaca_egg = 19,
          eagle_egg = 20)

}  // namespace lumi
