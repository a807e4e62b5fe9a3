/*
 * Turns a colour name into RGBA: `custom` comes from its own field, other names from the first
 * matching row, else null_color.
 */
#include "character/standard_color_data.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(StandardColorData_SO)

Color StandardColorData_SO::GetColor(StandardColor standardColor) const {
  if (standardColor == StandardColor::custom) return CUSTOM_COLOR;
  for (const ColorData& row : colors) {
    if (row.standardColor == standardColor) return row.color;
  }
  return null_color;
}

}  // namespace lumi
