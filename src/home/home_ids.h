// The home meta game's ids: its scenarios, save branches, rooms, unlockable
// objects and photos, as the save and the reward screens name them.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// Scripted scenes the home plays when it next opens.
LUMI_ENUM(MetaScenario, none = 0, intro_house = 1, intro_pet = 2)

// Which branch of the home's save data a home scene uses.
LUMI_ENUM(MetaLevelID, level_0 = 0, level_1 = 1, level_2 = 2)

// `room_0` is the house (furniture and home-object rewards), `room_1` the
// pet room.
LUMI_ENUM(RoomID, room_0 = 0, room_1 = 1, room_2 = 2)

// Photos taken at the end of some levels; the file is the name plus ".dat".
LUMI_ENUM(PictureID, photo_1 = 0)

// Objects of the home. Rewards find them by name, so `magic_mirror` and
// `lava_lamp` are spelt exactly as the store items that grant them.
LUMI_ENUM(UnlockableID, none = 0, bed = 1, computer_desk = 2, clock = 3, wardrobe = 4, floor = 5, fireplace = 6,
          desk_chair = 7, plushy_tower_1 = 8, plushy_tower_2 = 9, wallpaper = 10, piano = 11, guitar = 12, harp = 13,
          treadmill = 14, sitting_area = 15, tea_table = 16, potted_plant = 17, rubix_cube = 18,
          lamp_side_table = 19, radio = 20, clouds_decal = 21, stars_decal = 22, fountain_base = 23,
          fountain_water = 24, water_statue = 25, water_palm_tree = 26, fountain_fish = 27, gumball = 28,
          vending_machine = 29, sunflowers_bush = 30, magic_mirror = 31, rv_money = 32, lava_lamp = 33,
          picture_frame = 34)

}  // namespace lumi
