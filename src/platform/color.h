// An RGBA colour with components in 0..1, as materials and UI take them.
#pragma once

#include <string>

namespace lumi {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
  static bool FromHex(std::string_view hex, Color& out);
  // "RGBA(1.000, 0.500, 0.000, 1.000)", the way the game logs colours.
  std::string ToString() const;
  std::string ToHex() const;
  static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace lumi
