// Pictures as PNG files: screenshots, `lumi sim --snapshot`, the README's
// images. Pixels come as GL reads them, RGBA rows bottom to top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumi::render {

// Encodes `rgba` (width × height, rows bottom to top) as the bytes of an RGB
// PNG the right way up; false when there is no picture. Callers write the
// bytes through the game's storage, so a file is whole or not there.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::string& png);

}  // namespace lumi::render
