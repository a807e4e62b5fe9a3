/*
 * Maps layer names to numbers and back through one fixed table, where a name's position is its
 * layer number: "Water" is 4 and "Player" is 8.
 */
#include "platform/layers.h"

#include <array>

namespace lumi {
namespace {

constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Player", "Bot", "Track", "Obstacle", "Ground", "Pickup", "Choice", "Character",
    "Paintable", "Interactable", "", "", "", "", "", "",
    "", "", "", "", "", "", "", ""};

}  // namespace

int LayerFromName(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < kLayerNames.size(); ++i) {
    if (kLayerNames[i] == name) return int(i);
  }
  return -1;
}

std::string_view LayerName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return kLayerNames[std::size_t(layer)];
}

}  // namespace lumi
