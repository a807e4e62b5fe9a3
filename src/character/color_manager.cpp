/*
 * Looks up an item's colour by linear search of the data set; creation sets and destruction clears
 * the pointer callers use.
 */
#include "character/color_manager.h"

namespace lumi {

LUMI_REGISTER_DATA_ASSET(CustomColorMetaData_S0)
LUMI_REGISTER_DATA_ASSET(CustomColorsDataSet_SO)
LUMI_REGISTER_COMPONENT(ColorManager)

ColorManager* ColorManager::instance = nullptr;

void ColorManager::OnCreate() { instance = this; }

void ColorManager::OnDestroy() {
  // A newer manager may already hold the pointer; an older one leaves it.
  if (instance == this) instance = nullptr;
}

Color ColorManager::GetColor(ItemID item) const {
  if (customColorsDataSet_SO) {
    for (const auto& entry : customColorsDataSet_SO->custom_colors) {
      if (entry && entry->itemID == item) return entry->color;
    }
  }
  return Color::Black();
}

}  // namespace lumi
