// The store's vocabulary: item categories, items, how an item is obtained and
// shown. Catalogue files and the save both name items by these ids.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

// `him` are the boyfriends, `color` the makeup colour sets, `meta_item` the
// objects of the home.
LUMI_ENUM(ItemCategoryID, none = 0, him = 1, dance = 2, character = 3, color = 4, mount = 5, meta_item = 6)

// Numbered by hundreds per kind. The home objects' names equal their
// `UnlockableID` names: a reward finds the home object by the item's name.
LUMI_ENUM(ItemID, none = 0,
          normal_boyfriend = 1, spongebob_boyfriend = 2, waldo_boyfriend = 3, mario_boyfriend = 4,
          prince_charming_boyfriend = 5, jacksparrow_boyfriend = 6, beast_prince_boyfriend = 7, ken_boyfriend = 8,
          prince_justin_boyfriend = 9, aladdin_boyfriend = 10, flyn_boyfriend = 11, jack_nightmare_boyfriend = 12,
          woody_boyfriend = 13, buzzlightyear_boyfriend = 14, pilgrim_boyfriend = 15, santa_boyfriend = 16,
          elf_boyfriend = 17,
          normal_dance = 100, chicken_dance = 101, gangnam_dance = 102, snake_dance = 103, zombie_dance = 104,
          robot_dance = 105, twist_dance = 106, eagle = 107, bear_cup_balloon = 108,
          default_makeup = 200, gold_makeup = 201, rainbow_makeup = 202, winter_makeup = 203,
          sunflower_makeup = 204, purple_makeup = 205, black_and_while_polka_makeup = 206, hawaiian_makeup = 207,
          vampire_makeup = 208,
          alpaca_mount = 300,
          magic_mirror = 400, lava_lamp = 401)

// A rewarded-video item is shown as free and obtained by watching an advert.
LUMI_ENUM(PurchaseMethod, game_currency = 0, rewarded_video = 1)

// How a level-reward item is handed over when its progress is full: only made
// available in the store, given at once, or claimed by watching an advert.
LUMI_ENUM(RewardType, make_available_in_store = 0, free = 1, rewarded_video_claim = 2)

// An unowned item that is not `visible` is not shown in the store at all.
// `leave_as_is` only appears in saved item records: keep the catalogue's own
// state.
LUMI_ENUM(DisplayState, visible = 0, hidden = 1, blacked_out = 2, leave_as_is = 3)

// Which of two stored poses a placeable model takes: in the world or in the
// store's preview.
LUMI_ENUM(PlacementType, world = 0, store = 1)

}  // namespace lumi
