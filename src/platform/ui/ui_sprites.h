// The icons the game's texts set inline with "<sprite=N>": the coin in every
// price and reward, the chest key, the heart of a purchase, the video badge
// of a free item. The renderer draws each by its name; layout sizes them here.
#pragma once

#include <span>
#include <string_view>

namespace lumi {

struct InlineSprite {
  int index;
  std::string_view name;  // what an image's "sprite" field also accepts
  // In ems of the text around it: the pen moves `advance`; the picture
  // spans `width` × `height`, its bottom `below_baseline` under the line.
  float advance;
  float width;
  float height;
  float below_baseline;
};

class InlineSprites {
 public:
  // The icon of "<sprite=index>", or null when the game has none there.
  static const InlineSprite* Find(int index);
  static std::span<const InlineSprite> All();
};

}  // namespace lumi
