// The mounts the Lumi rides and the accessories they wear: the ids gates,
// pick-ups, the home's pet enclosure and the save use for them.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(MountID, none = 0, alpaca = 1, dragon = 2, horse = 3, velociraptor = 4, snowman = 5, mini_dragon = 6,
          turtle = 7, deer = 8, tiger = 9, flying_horse = 10, snowball = 11, elephant = 12, money_roll = 13,
          giraffe = 14, unicorn = 15, sea_horse = 16, wings = 17, pumpkin = 18, turkey = 19, eagle = 20,
          santa_sleigh = 21)

LUMI_ENUM(MountPartType, none = 0, hat = 1, glasses = 2, necklace = 3, shoes = 4)

// Where on a mount a part is attached.
LUMI_ENUM(MountPartPlacementID, none = 0, hat_point = 1, glasses_point = 2, necklace_point = 3, shoes_point_1 = 4,
          shoes_point_2 = 5, shoes_point_3 = 6, shoes_point_4 = 7, spine_1 = 8)

// The hundreds digit is the part's type (1 hat, 2 glasses, 3 necklace,
// 4 shoes; 8 extras and 9 outfits have no type name). Two pairs share a
// value: the raptor's monocle and 3D glasses are the turtle's 203 and 204,
// so a look-up by id answers with whichever model comes first; a value's
// name is the first one listed.
LUMI_ENUM(MountPartID, none = 0,
          alpaca_cowboi_hat = 101, alpaca_irish_hat = 102, dragon_girly_hat = 103, dragon_witch_hat = 104,
          raptor_top_hat = 105, raptor_santahat = 106, horse_flat_hat = 107, horse_sombrero_hat = 108,
          turtle_cowboi_hat = 109, turtle_top_hat = 110, snowman_top_hat = 111, snowman_santahat = 112,
          tiger_cowboy_hat = 113, tiger_top_hat = 114, deer_santa_hat = 115, deer_elf_hat = 116,
          flyinghorse_cowboi_hat = 117, flyinghorse_cowboi_2_hat = 118, elephant_top_hat = 119,
          elephant_cowboi_hat = 120, giraffe_cowboy_hat = 121, giraffe_cowboy_hat_2 = 122,
          alpaca_shades_glasses = 201, alpaca_1_glasses = 202, turtle_monocles_glasses = 203,
          turtle_shades_glasses = 204, raptor_monocle = 203, raptor_3d_glasses = 204, horse_normal_glasses = 205,
          horse_heart_glasses = 206, dragon_star_glasses = 207, dragon_1_glasses = 208, tiger_shades_glasses = 209,
          tiger_circle_glasses = 210, deer_santa_glasses = 211, deer_elf_glasses = 212,
          flyinghorse_1_glasses = 213, flyinghorse_shades_glasses = 214, elephant_shades_glasses = 215,
          elephant_circle_glasses = 216, giraffe_glasses = 217, giraffe_glasses_2 = 218,
          alpaca_scarf_necklace = 301, alpaca_1_necklace = 302, raptor_long_tie = 303, raptor_bowtie = 304,
          horse_tie = 305, horse_gold_chain = 306, dragon_heart_necklace = 307, dragon_spike_necklace = 308,
          turtle_bowtie_necklace = 309, turtle_scarf_necklace = 310, snowman_scarf = 311, snowman_2_scarf = 312,
          tiger_bowtie = 313, tiger_scarf = 314, deer_santa_scarf = 315, deer_elf_scarf = 316,
          flyinghorse_1_scarf = 317, flyinghorse_2_scarf = 318, elephant_bowtie = 319, elephant_longtie = 320,
          giraffe_scarf = 321, giraffe_scarf_2 = 322,
          alpaca_cowboi_shoes = 401, alpaca_irish_shoes = 402, snowman_santa_gloves = 403, snowman_2_gloves = 404,
          giraffe_shoes = 405, giraffe_shoes_2 = 406,
          alpaca_saddle_extra = 801, outfit = 901)

}  // namespace lumi
