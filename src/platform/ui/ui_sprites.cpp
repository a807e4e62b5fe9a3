#include "platform/ui/ui_sprites.h"

namespace lumi {
namespace {

// Icons sit on the baseline and reach a little below it, as a capital letter
// with a shadow would; a little room either side keeps "+10 <coin>" airy.
constexpr InlineSprite kSprites[] = {
    {0, "icon_coin", 1.1f, 1.0f, 1.0f, 0.15f},       // coins: rewards, prices, the counter
    {1, "icon_divide", 1.1f, 1.0f, 1.0f, 0.15f},     // the divide sign of a money gate
    {2, "icon_star", 1.1f, 1.0f, 1.0f, 0.15f},       // a level's stars
    {3, "icon_heart", 1.1f, 1.0f, 1.0f, 0.15f},      // love answers, "Purchased!"
    {4, "icon_video", 1.3f, 1.2f, 0.9f, 0.1f},       // a rewarded video: "FREE" items
    {5, "icon_chest_key", 1.1f, 1.0f, 1.0f, 0.15f},  // chest keys
    {6, "icon_blush", 1.1f, 1.0f, 1.0f, 0.15f},      // the boy's shy smile in conversations
};

}  // namespace

const InlineSprite* InlineSprites::Find(int index) {
  for (const InlineSprite& s : kSprites) {
    if (s.index == index) return &s;
  }
  return nullptr;
}

std::span<const InlineSprite> InlineSprites::All() { return kSprites; }

}  // namespace lumi
