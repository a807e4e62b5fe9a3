/*
 * Converts colours between float components and hex or log text, and blends two of them. Parsing
 * alone can fail, and then the caller's colour keeps its old value.
 */
#include "platform/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lumi {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Color::FromHex(std::string_view hex, Color& out) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Alpha starts at 1, so six digits give an opaque colour.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]);
    int lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = float(hi * 16 + lo) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string Color::ToString() const { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a); }

std::string Color::ToHex() const {
  // Clamping first keeps an out-of-range component to two digits. 0.5 scales to 127.5, rounds to
  // 128 and prints as 80.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace lumi
