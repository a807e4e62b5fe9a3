// The conversations the boyfriend may have with the Lumi after a won level
// (the home's introduction, a gift, a word about a pet).
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(ConvoScenario, none = 0, intro_house = 1, grant_key_item_gift = 2, comment_on_dressed_up_pet = 3,
          comment_on_new_pet = 4, intro_relationship = 5)

}  // namespace lumi
