// The letters of every label, baked once into one picture: signed-distance
// glyphs of DejaVu Sans and its bold, from the same font files and metrics
// the layout measures with, so text stays crisp at any size the interface
// scales it to. A glyph is baked the first time it is drawn. With a font
// file missing, letters come from a small built-in pixel font instead, so
// the text is still there to read.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lumi::render {

struct AtlasGlyph {
  // The picture's box about the pen on the baseline, in ems (y up).
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Where it is in the atlas, 0..1 (v up, as GL reads the picture).
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool empty = true;  // a space: nothing to draw
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;  // the picture is kSize × kSize, one byte a pixel

  GlyphAtlas();

  // The glyph of `codepoint` in the regular or bold face, baked if new.
  const AtlasGlyph& Find(std::uint32_t codepoint, bool bold);

  // One distance value a pixel, rows bottom to top; 0.5 (128) is the outline.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Counts changes, so the renderer uploads only when glyphs were added.
  std::uint64_t version() const { return version_; }
  std::size_t glyph_count() const { return glyphs_.size(); }
  // True when the letters come from the built-in pixel font.
  bool using_fallback() const { return fallback_; }

 private:
  void Reset();
  bool Place(int width, int height, int& x, int& y);
  AtlasGlyph Bake(std::uint32_t codepoint, bool bold);
  AtlasGlyph BakeFallback(std::uint32_t codepoint);
  AtlasGlyph Store(const std::uint8_t* bitmap, int width, int height, float px_per_em, float left, float top);

  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
  std::uint32_t fonts_generation_ = 0;
  std::uint64_t version_ = 1;
  bool fallback_ = false;
};

}  // namespace lumi::render
