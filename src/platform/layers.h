// Physics layers by name, and layer masks (which layers a query sees).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumi {

// The layers the game knows. Content names them; the numbers are stable.
int LayerFromName(std::string_view name);  // -1 when unknown
std::string_view LayerName(int layer);      // empty when unnamed

struct LayerMask {
  std::uint32_t bits = 0xFFFFFFFFu;
  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  static LayerMask Nothing() { return {0}; }
  static LayerMask Of(int layer) { return {1u << layer}; }
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

}  // namespace lumi
