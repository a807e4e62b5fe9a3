#include "render/png_file.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-qual"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace lumi::render {

namespace {
void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}
}  // namespace

bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::string& png) {
  png.clear();
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return false;
  // RGB, top row first, as a PNG holds it.
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = &rgba[std::size_t(height - 1 - y) * std::size_t(width) * 4];
    std::uint8_t* dst = &rgb[std::size_t(y) * std::size_t(width) * 3];
    for (int x = 0; x < width; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  png.reserve(rgb.size() / 4);
  // Quick compression: a snapshot is written while the game waits for it.
  stbi_write_png_compression_level = 4;

  stbi_write_force_png_filter = 2;  // "up": skies and fog are smooth top to bottom
  return stbi_write_png_to_func(AppendToString, &png, width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace lumi::render
