// Pictures as bytes: the photo a camera takes, the makeup mask painted on
// the face, an outfit's stripes. Rows run bottom to top, as pixels are read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/data_asset.h"
#include "platform/enum_table.h"

namespace lumi {

// rgb8: 3 bytes a pixel (the saved photos); rgba8: 4 (render targets,
// painted masks); r8: 1 (single-channel masks).
LUMI_ENUM(TextureFormat, rgb8 = 0, rgba8 = 1, r8 = 2)

int BytesPerPixel(TextureFormat format);

// How a texture named in content fills itself. Colours a and b alternate
// every `period` pixels: stripes across x, bands across y (rings round a
// sphere or a limb, as on a striped jumper), a checker board, or dots of
// colour b (half a period across) on a.
LUMI_ENUM(TexturePattern, none = 0, solid = 1, stripes = 2, checker = 3, dots = 4, bands = 5)

// A texture; also a data asset so content can name one in
// content/data/textures/:
//   {"type": "Texture", "width": 64, "height": 64, "format": "rgba8",
//    "pattern": "stripes", "color_a": "#FFFFFF", "color_b": "#FF88AA",
//    "period": 8}
// Pixels made at run time (a photo, a painted mask) use the same class.
class Texture final : public DataAsset {
 public:
  static const DataAssetType& StaticType();
  const DataAssetType& Type() const override { return StaticType(); }
  void VisitFields(FieldReader& v) override;
  void VisitFields(FieldWriter& v) override { Fields(v); }
  void CopyFieldsFrom(const DataAsset& other) override;

  Texture() = default;
  Texture(int width, int height, TextureFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // Row y (0 the bottom row), x left to right, BytesPerPixel(format) each.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& mutable_bytes() { return bytes_; }
  // Resizes to width × height in `format`; every pixel becomes transparent
  // black.
  void Reset(int width, int height, TextureFormat format);

  // A pixel as a colour; outside the picture, transparent black. An r8
  // pixel reads as grey with full alpha; rgb8 has full alpha.
  Color GetPixel(int x, int y) const;
  // Writes a pixel in the texture's format; outside the picture, nothing.
  void SetPixel(int x, int y, const Color& color);
  void Fill(const Color& color);
  // Marks the pixels as changed so a renderer uploads them again.
  void Apply() { ++version_; }
  std::uint64_t version() const { return version_; }

  template <class V>
  void Fields(V& v) {
    v("width", width_, kFieldRequired);
    v("height", height_, kFieldRequired);
    v("format", format_);
    v("pattern", pattern_);
    v("color_a", color_a_);
    v("color_b", color_b_);
    v("period", period_);
  }

 private:
  // Fills the pixels from the authored pattern.
  void Generate();

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::rgba8;
  TexturePattern pattern_ = TexturePattern::solid;
  Color color_a_ = Color::White();
  Color color_b_ = Color::Black();
  int period_ = 8;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t version_ = 1;
};

// Where a camera draws instead of the screen: a colour picture and a depth
// buffer of a size. The renderer keeps the storage on the graphics card,
// keyed by `id()`, and frees it when the last holder lets go.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depth_bits = 32, TextureFormat color_format = TextureFormat::rgba8);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth_bits() const { return depth_bits_; }
  TextureFormat color_format() const { return color_format_; }
  // Unique for the run.
  std::uint64_t id() const { return id_; }
  // The frame a camera was last drawn into it; -1 before the first.
  std::int64_t drawn_frame() const { return drawn_frame_; }
  // Render services call this when they have drawn into it.
  void MarkDrawn(std::int64_t frame) { drawn_frame_ = frame; }

 private:
  int width_;
  int height_;
  int depth_bits_;
  TextureFormat color_format_;
  std::uint64_t id_;
  std::int64_t drawn_frame_ = -1;
};

}  // namespace lumi
