// How a level judges the Lumi's clothes: against a required build, freely
// (anything she wears is right), or against a theme.
#pragma once

#include "platform/enum_table.h"

namespace lumi {

LUMI_ENUM(DressUpMode, normal = 0, freely_choose = 1, theme_based = 2)

}  // namespace lumi
