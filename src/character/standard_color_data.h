// The colour table: the RGBA of every named skin and mount colour, and the
// player's own skin colour that the level sets from the save.
#pragma once

#include <vector>

#include "character/standard_color.h"
#include "platform/color.h"
#include "platform/data_asset.h"

namespace lumi {

// One row: {"standardColor": "pink", "color": "#F7A8C8"}
struct ColorData {
  StandardColor standardColor = StandardColor::none;
  Color color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("standardColor", standardColor, kFieldRequired);
    v("color", color, kFieldRequired);
  }
};

// content/data/standard_colors.json:
//   {"type": "StandardColorData_SO",
//    "null_color": "#FFFFFF",        what a colour without a row shows
//    "colors": [{"standardColor": "skin_color_2", "color": "#C68A5E"}, ...],
//    "CUSTOM_COLOR": "#F5D5C0"}      the answer for `custom` until a level
//                                    sets the player's saved skin colour
// Rows are the colours as the player sees them (editor buttons, gate
// icons, mount tints). `light_brown` is the untinted skin: the character
// draws it with a white tint, which leaves the skin material's own light
// brown, so its row is that tone for the buttons. Of two rows for one
// colour the first counts; a row for `custom` is never read.
class StandardColorData_SO final : public DataAsset {
  LUMI_DATA_ASSET(StandardColorData_SO)
 public:
  Color null_color = Color::White();
  std::vector<ColorData> colors;
  Color CUSTOM_COLOR = Color::White();

  template <class V>
  void Fields(V& v) {
    v("null_color", null_color);
    v("colors", colors);
    v("CUSTOM_COLOR", CUSTOM_COLOR);
  }

  Color GetColor(StandardColor standardColor) const;
  // The level's own colour for `custom`, written onto the shared table when
  // a level container opens: the player's saved skin colour. Setting it
  // from `custom` itself keeps what it was.
  void SetCustomColor(const Color& color) { CUSTOM_COLOR = color; }
  void SetCustomColor(StandardColor saved_skin_color) { CUSTOM_COLOR = GetColor(saved_skin_color); }
};

}  // namespace lumi
