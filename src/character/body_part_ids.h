// The slots and ids of everything the Lumi and her rivals wear: gates,
// pick-ups, builds, the catalogue and the save all name parts by these.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// A part slot. The numbers are stored and compared, so they never follow the
// declaration order: `hair` is -1 and `hip` (-3) stands between `torso` and
// `shin_right`. `none`, the arms, `hip` and the shins are named for content but
// have no slot of their own on the character.
LUMI_ENUM(BodyPartType, none = -2, hair = -1, head = 0, arm_right = 1, arm_left = 2, torso = 3, hip = -3,
          shin_right = 4, shin_left = 5, lower_body = 6, wings = 7, outfit = 8, skirt = 9, hat = 10, glasses = 11,
          cape = 12, shoes = 13, helmet = 14, gloves = 15, tail = 16, smell = 17, coverup = 18, body_hair = 19)

// Every part, one block of a hundred per category (the block number is not the
// part type's value). Cover-ups (16xx) are worn as outfits, so their models sit
// in the catalogue's outfit collection.
LUMI_ENUM(BodyPartID,
          none = 0,
          // Hair
          bun_hair = 101, bella_hair = 102, elsa_hair = 103, marge_hair = 104, medusa_hair = 105,
          mermaid_hair = 106, blossom_hair = 107, bubbles_hair = 108, buttercup_hair = 109, anna_hair = 110,
          wilma_hair = 111, betty_hair = 112, dragon_lady_hair = 113, squid_game_girl_hair = 114,
          batgirl_hair = 115, supergirl_hair = 116, tangled_hair = 117, mrs_incredible_hair = 118,
          mommy_long_legs_hair = 119, sailor_moon_hair = 120, sailor_venus_hair = 121,
          harley_quinn_movies_hair = 122, wednesday_hair = 123, squid_games_robot_girl_hair = 124,
          bopeep_hair = 125, jessie_hair = 126, peach_hair = 127, daisy_hair = 128, ballerina_hair = 129,
          hawaiian_hair = 130, egyptian_hair = 131, vampire_hair = 132, nurse_hair = 133,
          dragon_lady_v_1_hair = 134,
          // Head
          normal_head = 201,
          // Torso
          normal_female_torso = 301, strong_male_torso = 302,
          // Lower body
          normal_female_legs = 401, strong_male_legs = 402, mermaid_tail_legs = 403, medusa_tail_legs = 404,
          // Wings
          angel_wings = 501, devil_wings = 502,
          // Outfits
          bella_normal_outfit = 601, blossom_outfit = 602, wilma_outfit = 603, dragon_lady_outfit = 604,
          trinity_matrix_outfit = 605, skipped_outfit = 606, marge_outfit = 607, elsa_outfit = 608,
          mermaid_outfit = 609, bubbles_outfit = 610, buttercup_outfit = 611, angel_girl_outfit = 612,
          devil_girl_outfit = 613, cat_outfit = 614, she_hulk_outfit = 615, giraffe_outfit = 616,
          ladybug_outfit = 617, batgirl_outfit = 618, supergirl_outfit = 619, tangled_outfit = 620,
          anna_outfit = 621, mrs_incredible_outfit = 622, maleficent_outfit = 623, mommy_long_legs_outfit = 624,
          wednesday_outfit = 625, santa_outfit = 626, elf_outfit = 627, flowergirl_outfit = 628,
          monkey_outfit = 629, pink_ranger_outfit = 630, yellow_ranger_outfit = 631,
          squid_games_good_girl_outfit = 632, squid_games_bad_outfit = 633, squid_games_robot_girl_outfit = 634,
          sailor_moon_outfit = 635, sailor_venus_outfit = 636, minnie_mouse_outfit = 637, daisy_duck_outfit = 638,
          harley_quinn_movies_outfit = 639, elephant_outfit = 640, bopeed_outfit = 641, jessie_outfit = 642,
          peach_outfit = 643, daisy_outfit = 644, golden_outfit = 645, sunflower_outfit = 646,
          winter_outfit = 647, ballerina_outfit = 648, hawaiian_outfit = 649, egyptian_outfit = 650,
          vampire_outfit = 651, nurse_outfit = 652, supergirl_v_1_outfit = 653, dragon_lady_v_1_outfit = 654,
          // Skirts
          mini_skirt = 701, long_center_slit_skirt = 702, wilma_skirt = 703, marge_skirt = 704, elsa_skirt = 705,
          blossom_skirt = 706, bubbles_skirt = 707, buttercup_skirt = 708, angel_skirt = 709,
          supergirl_skirt = 710, tangled_skirt = 711, anna_skirt = 712, maleficent_skirt = 713,
          mommy_long_legs_skirt = 714, wednesday_skirt = 715, santa_skirt = 716, elf_skirt = 717,
          flowergirl_skirt = 718, pink_ranger_skirt = 719, yellow_ranger_skirt = 720,
          squid_games_robot_girl_skirt = 721, sailor_moon_skirt = 722, sailor_venus_skirt = 723,
          minnie_mouse_skirt = 724, daisy_duck_skirt = 725, bopeed_skirt = 726, peach_skirt = 727,
          daisy_skirt = 728, golden_skirt = 729, pink_skirt = 730, yellow_skirt = 731, sunflower_skirt = 732,
          winter_skirt = 733, ballerina_skirt = 734, hawaiian_skirt = 735, egyptian_skirt = 736,
          vampire_skirt = 737, nurse_skirt = 738, supergirl_v_1_skirt = 739, dragon_lady_v_1_skirt = 740,
          // Hats
          halo_hat = 801, devil_horns_hat = 802, santa_hat = 803, elf_hat = 804, minnie_mouse_bow_hat = 805,
          daisy_duck_bow_hat = 806, bopeep_hat = 807, jessie_hat = 808, peach_hat = 809, daisy_hat = 810,
          golden_hat = 811, sunflower_hat = 812, hawaiian_hat = 813, egyptian_hat = 814, vampire_hat = 815,
          nurse_hat = 816,
          // Gloves
          cat_gloves = 901, monkey_gloves = 902, mommy_long_legs_gloves = 903, flower_plant_gloves = 904,
          hawaiian_gloves = 905,
          // Tails
          cat_tail = 1001, monkey_tail = 1002, giraffe_tail = 1003,
          // Helmets
          cat_helmet = 1101, monkey_helmet = 1102, giraffe_helmet = 1103, ladybug_helmet = 1104,
          batgirl_helmet = 1105, pig_helmet = 1106, minnie_mouse_helmet = 1107, pink_ranger_helmet = 1108,
          yellow_ranger_helmet = 1109, elephant_helmet = 1110, harley_quinn_clown_helmet = 1111,
          squid_game_bad_helmet = 1112, daisy_duck_helmet = 1113,
          // Capes
          elsa_cape = 1201, red_cape = 1202, batgirl_cape = 1203, supergirl_cape = 1204, anna_cape = 1205,
          dragon_lady_cape = 1206, maleficent_cape = 1207, pink_ranger_cape = 1208, yellow_ranger_cape = 1209,
          supergirl_v_1_cape = 1210, dragon_lady_v_1_cape = 1211,
          // Shoes
          mommy_long_legs_shoe = 1301, minnie_mouse_shoe = 1302, daisy_duck_shoe = 1303, safari_shoe = 1304,
          bopeep_shoe = 1305, jessie_shoe = 1306, peach_shoe = 1307, daisy_shoe = 1308,
          squid_games_robot_girl_shoe = 1309, winter_shoe = 1310, hawaiian_shoes = 1311, egyptian_shoes = 1312,
          vampire_shoes = 1313, nurse_shoes = 1314,
          // Glasses
          mommy_long_legs_glasses = 1401,
          // Smells
          sweet_smell = 1501, bad_smell = 1502,
          // Cover-ups
          mud_coverup = 1601, goo_coverup = 1602,
          // Body hair
          full_bodyhair = 1701)

}  // namespace lumi
