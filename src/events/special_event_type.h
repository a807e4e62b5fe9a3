// The seasonal special events: which one is running is kept in the save and
// picks the event's texts, prizes and items.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(SpecialEventType, halloween = 0, thanksgiving = 1, christmas = 2)

}  // namespace lumi
