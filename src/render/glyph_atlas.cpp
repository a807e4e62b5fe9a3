#include "render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/log.h"
#include "platform/ui/font_metrics.h"

// The implementation of stb_truetype is compiled once, with the layout's
// metrics (font_metrics.cpp); here only its declarations.
#include <stb/stb_truetype.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace lumi::render {

namespace {

// Baked at 48 pixels an em with 6 pixels of distance round each glyph: big
// enough for a title, and the distances keep edges sharp when scaled up.
constexpr float kBakePixelsPerEm = 48.0f;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
constexpr float kDistancePerPixel = 128.0f / float(kPadding);

// The built-in pixel font: characters 7 units tall to the baseline, drawn
// at 6 pixels a unit.
constexpr int kFallbackPixelsPerUnit = 6;
constexpr float kFallbackEmPerUnit = 0.73f / 7.0f;

}  // namespace

GlyphAtlas::GlyphAtlas() { Reset(); }

void GlyphAtlas::Reset() {
  pixels_.assign(std::size_t(kSize) * kSize, 0);
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
  fonts_generation_ = Fonts::generation();
  ++version_;
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + 1 > kSize || height + 1 > kSize) return false;
  if (shelf_x_ + width + 1 > kSize) {
    shelf_y_ += shelf_height_ + 1;
    shelf_x_ = 0;
    shelf_height_ = 0;
  }
  if (shelf_y_ + height + 1 > kSize) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += width + 1;
  shelf_height_ = std::max(shelf_height_, height);
  return true;
}

AtlasGlyph GlyphAtlas::Store(const std::uint8_t* bitmap, int width, int height, float px_per_em, float left,
                             float top) {
  AtlasGlyph g;
  int x = 0, y = 0;
  if (!Place(width, height, x, y)) {
    // A full atlas starts again: the glyphs still in use come back as they
    // are drawn.
    Log::Once("glyph-atlas-full", "The glyph atlas is full; it starts again");
    Reset();
    if (!Place(width, height, x, y)) return g;
  }
  // The bitmap's first row is its top; the atlas runs bottom to top.
  for (int r = 0; r < height; ++r) {
    std::memcpy(&pixels_[std::size_t(y + height - 1 - r) * kSize + std::size_t(x)],
                bitmap + std::size_t(r) * std::size_t(width), std::size_t(width));
  }
  g.x0 = left / px_per_em;
  g.x1 = (left + float(width)) / px_per_em;
  g.y1 = -top / px_per_em;
  g.y0 = g.y1 - float(height) / px_per_em;
  g.u0 = float(x) / kSize;
  g.u1 = float(x + width) / kSize;
  g.v0 = float(y) / kSize;
  g.v1 = float(y + height) / kSize;
  g.empty = false;
  ++version_;
  return g;
}

const AtlasGlyph& GlyphAtlas::Find(std::uint32_t codepoint, bool bold) {
  if (fonts_generation_ != Fonts::generation()) Reset();
  const std::uint64_t key = (std::uint64_t(bold) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g = Bake(codepoint, bold);
  return glyphs_.emplace(key, g).first->second;
}

AtlasGlyph GlyphAtlas::Bake(std::uint32_t codepoint, bool bold) {
  const FontFace& face = bold ? Fonts::Bold() : Fonts::Regular();
  if (!face.loaded()) return BakeFallback(codepoint);
  fallback_ = false;
  const auto& bytes = face.file_bytes();
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return BakeFallback(codepoint);
  const int glyph = face.GlyphFor(codepoint).index;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixelsPerEm);
  int width = 0, height = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&info, scale, glyph, kPadding, kOnEdge, kDistancePerPixel, &width, &height, &xoff, &yoff);
  if (!sdf) return {};  // no ink: a space
  AtlasGlyph g = Store(sdf, width, height, kBakePixelsPerEm, float(xoff), float(yoff));
  stbtt_FreeSDF(sdf, nullptr);
  return g;
}

AtlasGlyph GlyphAtlas::BakeFallback(std::uint32_t codepoint) {
  if (!fallback_) {
    fallback_ = true;
    Log::Once("glyph-atlas-fallback", "No font file to draw text with; labels use the built-in pixel font");
  }
  if (codepoint == ' ' || codepoint == 0xA0 || codepoint == '\t') return {};
  char text[2] = {codepoint >= 33 && codepoint < 127 ? char(codepoint) : '?', '\0'};
  // The pixel font's quads: 4 vertices each of x, y, z and a colour.
  static char buffer[16 * 1024];
  const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer, sizeof buffer);
  constexpr int kUnitsWide = 7, kUnitsHigh = 10, kPad = 2;
  constexpr int w = kUnitsWide * kFallbackPixelsPerUnit + 2 * kPad;
  constexpr int h = kUnitsHigh * kFallbackPixelsPerUnit + 2 * kPad;
  std::vector<std::uint8_t> bitmap(std::size_t(w) * h, 0);
  for (int q = 0; q < quads; ++q) {
    const float* v0 = reinterpret_cast<const float*>(buffer + q * 64);
    const float* v2 = reinterpret_cast<const float*>(buffer + q * 64 + 32);
    int x0 = kPad + int(v0[0] * kFallbackPixelsPerUnit), y0 = kPad + int(v0[1] * kFallbackPixelsPerUnit);
    int x1 = kPad + int(v2[0] * kFallbackPixelsPerUnit), y1 = kPad + int(v2[1] * kFallbackPixelsPerUnit);
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) bitmap[std::size_t(y) * w + std::size_t(x)] = 255;
    }
  }
  // Units run downwards from the top of a capital; its foot is the baseline.
  const float px_per_em = float(kFallbackPixelsPerUnit) / kFallbackEmPerUnit;
  const float top = -(7.0f * kFallbackPixelsPerUnit + kPad);
  return Store(bitmap.data(), w, h, px_per_em, 0.05f * px_per_em - kPad, top);
}

}  // namespace lumi::render
