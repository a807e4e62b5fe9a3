// Store colours: the colour items the player can buy, each an RGBA, and the
// per-scene manager that answers which colour an item paints.
#pragma once

#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "store/store_ids.h"

namespace lumi {

// One colour item: {"type": "CustomColorMetaData_S0", "itemID": "...", "color": "#FF7AB6"}
class CustomColorMetaData_S0 final : public DataAsset {
  LUMI_DATA_ASSET(CustomColorMetaData_S0)
 public:
  ItemID itemID = ItemID::none;
  Color color = Color::White();

  template <class V>
  void Fields(V& v) {
    v("itemID", itemID, kFieldRequired);
    v("color", color, kFieldRequired);
  }
};

// {"type": "CustomColorsDataSet_SO", "custom_colors": ["colors/pink_paint", ...]}
class CustomColorsDataSet_SO final : public DataAsset {
  LUMI_DATA_ASSET(CustomColorsDataSet_SO)
 public:
  std::vector<Asset<CustomColorMetaData_S0>> custom_colors;

  template <class V>
  void Fields(V& v) {
    v("custom_colors", custom_colors);
  }
};

// One per scene: {"type": "ColorManager", "customColorsDataSet_SO": "colors/custom_colors"}
// The newest one created is `instance` until it is destroyed.
class ColorManager final : public Component {
  LUMI_COMPONENT(ColorManager)
 public:
  static ColorManager* instance;
  Asset<CustomColorsDataSet_SO> customColorsDataSet_SO;

  template <class V>
  void Fields(V& v) {
    v("customColorsDataSet_SO", customColorsDataSet_SO);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // The colour of the first entry for `item`; opaque black when none has it.
  Color GetColor(ItemID item) const;
};

}  // namespace lumi
