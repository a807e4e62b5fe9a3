// The interface's little pictures, painted when the game starts: the coin in
// every price and reward, the chest key, the star, the heart, the video
// badge of a free item, the money gate's divide sign, the blush of a shy
// smile, and the store's tab icons. They are drawn from simple shapes, so
// the game ships no picture files; one atlas holds them all.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumi::render {

struct IconArea {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // in the atlas, v up
};

class UiIcons {
 public:
  static constexpr int kCell = 64;  // pixels a side of each icon
  static constexpr int kColumns = 8;

  UiIcons();

  // The icon an image's "sprite" names ("icon_coin", "store/tab_dance");
  // false when the game has no such picture.
  bool Find(std::string_view name, IconArea& out) const;
  // The icon of "<sprite=N>"; false when the game has none.
  bool FindInline(int index, IconArea& out) const;

  int width() const { return kColumns * kCell; }
  int height() const { return rows_ * kCell; }
  // RGBA, rows bottom to top, straight alpha.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::size_t icon_count() const { return names_.size(); }

 private:
  std::vector<std::string_view> names_;
  std::vector<std::uint8_t> pixels_;
  int rows_ = 0;
};

}  // namespace lumi::render
