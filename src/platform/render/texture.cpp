/*
 * Stores pictures as tightly packed bytes, filled from an authored pattern, by single pixel writes
 * or by one colour. Reading a content file checks the size and period first and then generates the
 * pixels from them. Colours pass through one conversion to bytes and back, and the pixel format
 * decides which channels survive. A version counter tells users of the texture that its pixels
 * changed. Render textures hold only a description and an id here, no pixels.
 */
#include "platform/render/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lumi {

LUMI_REGISTER_DATA_ASSET(Texture)

namespace {

// Bigger content textures are a mistake (and a lot of memory on a phone).
constexpr int kMaxAuthoredSize = 4096;

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128, which reads
// back as about 0.502.
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
float ToUnit(std::uint8_t b) { return float(b) / 255.0f; }

}  // namespace

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::rgb8:
      return 3;
    case TextureFormat::rgba8:
      return 4;
    case TextureFormat::r8:
      return 1;
  }
  return 4;
}

Texture::Texture(int width, int height, TextureFormat format) { Reset(width, height, format); }

void Texture::VisitFields(FieldReader& v) {
  Fields(v);
  if (width_ < 1 || width_ > kMaxAuthoredSize || height_ < 1 || height_ > kMaxAuthoredSize) {
    v.Error(fmt::format("a texture is 1 to {} pixels wide and high, not {} × {}", kMaxAuthoredSize, width_, height_));
    // One bad side empties both: 5000 × 64 becomes 0 × 0, so Generate below allocates no pixels.
    width_ = height_ = 0;
  }
  if (period_ < 1) {
    v.Error("\"period\" is at least 1 pixel");
    period_ = 1;
  }
  Generate();
}

void Texture::CopyFieldsFrom(const DataAsset& other) {
  const auto& o = static_cast<const Texture&>(other);
  CopyFields(*this, o);
  // Copies the pixels instead of generating them again, so painting done at run time carries over.
  // `other` must be a Texture, as the cast does not check.
  bytes_ = o.bytes_;
  ++version_;
}

void Texture::Reset(int width, int height, TextureFormat format) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  format_ = format;
  // Each factor is widened before multiplying, so a large picture does not overflow int.
  bytes_.assign(std::size_t(width_) * std::size_t(height_) * std::size_t(BytesPerPixel(format_)), 0);
  ++version_;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const int bpp = BytesPerPixel(format_);
  const std::uint8_t* p = &bytes_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * std::size_t(bpp)];
  switch (format_) {
    case TextureFormat::rgb8:
      return {ToUnit(p[0]), ToUnit(p[1]), ToUnit(p[2]), 1.0f};
    case TextureFormat::rgba8:
      return {ToUnit(p[0]), ToUnit(p[1]), ToUnit(p[2]), ToUnit(p[3])};
    case TextureFormat::r8:
      return {ToUnit(p[0]), ToUnit(p[0]), ToUnit(p[0]), 1.0f};
  }
  return Color::Clear();
}

// Leaves the version alone, so a caller painting pixel by pixel calls Apply once at the end. An r8
// texture keeps only red: pure green is stored as 0.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const int bpp = BytesPerPixel(format_);
  std::uint8_t* p = &bytes_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * std::size_t(bpp)];
  switch (format_) {
    case TextureFormat::rgba8:
      p[3] = ToByte(c.a);
      [[fallthrough]];
    case TextureFormat::rgb8:
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      break;
    case TextureFormat::r8:
      p[0] = ToByte(c.r);
      break;
  }
}

void Texture::Fill(const Color& color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) SetPixel(x, y, color);
  }
  ++version_;
}

void Texture::Generate() {
  bytes_.assign(std::size_t(width_) * std::size_t(height_) * std::size_t(BytesPerPixel(format_)), 0);
  if (pattern_ == TexturePattern::none) return;
  const int period = std::max(1, period_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      bool b = false;
      switch (pattern_) {
        case TexturePattern::none:
        case TexturePattern::solid:
          break;
        case TexturePattern::stripes:
          b = (x / period) % 2 == 1;
          break;
        case TexturePattern::bands:
          b = (y / period) % 2 == 1;
          break;
        case TexturePattern::checker:
          b = ((x / period) + (y / period)) % 2 == 1;
          break;
        case TexturePattern::dots: {
          // A dot in the middle of every period × period cell.
          float cx = float(x % period) + 0.5f - float(period) * 0.5f;
          float cy = float(y % period) + 0.5f - float(period) * 0.5f;
          // The radius is a quarter of the period, compared squared. With period 8 the limit is 4:
          // pixel (5, 4) of a cell gives 1.5² + 0.5² = 2.5 and is in the dot, while (5, 5) gives
          // 4.5 and is not.
          b = cx * cx + cy * cy <= float(period * period) / 16.0f;
          break;
        }
      }
      SetPixel(x, y, b ? color_b_ : color_a_);
    }
  }
  ++version_;
}

// -------------------------------------------------------- render texture --

namespace {
// Counts up from 1 without reusing ids, so a picture stored under an old id is not taken for a new
// target's.
std::uint64_t g_next_render_texture_id = 1;
}

RenderTexture::RenderTexture(int width, int height, int depth_bits, TextureFormat color_format)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depth_bits_(depth_bits),
      color_format_(color_format),
      id_(g_next_render_texture_id++) {}

}  // namespace lumi
