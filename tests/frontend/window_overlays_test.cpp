// The window's layers over the game, as a player meets them: the advert
// with its countdown and a close button that forfeits the reward, the
// privacy page, the cross-promotion banner that leaves the game playable,
// and the question before quitting. Clicks land where the buttons are drawn.
#include "frontend/window_overlays.h"

#include <gtest/gtest.h>

#include "platform/sdk/sdks.h"
#include "render/glyph_atlas.h"
#include "render/ui_draw_list.h"
#include "render/ui_icons.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Action = WindowOverlays::Action;

// Puts the local SDKs into a state, lets the overlays draw that state into a list, and then asks
// what a click at a given point would do. Build takes the picture from the world as it is at that
// moment, so a test calls it again after each change before it trusts Click, Find or covers_game.
// Apply then carries an action back to the world and tells whether there was anything to do.
// Positions run from the bottom left corner with y growing upwards, so a large y is near the top.
class Overlays : public ::testing::Test {
 protected:
  Overlays() {
    sdk().Initialize();
    w.Frames(1);
  }
  LocalSdks& sdk() { return w->Service<Sdks>().local(); }
  void Build(bool asking_quit = false) {
    list.Clear();
    overlays.Build(*w, size, asking_quit, list, glyphs, icons);
  }
  // The middle of the first place a click does `action`, found by scanning
  // the picture on a coarse grid.
  bool Find(Action action, glm::vec2& at) const {
    // Rows are scanned from the bottom up and each from left to right, so the answer is the lowest
    // grid point that hits, and the leftmost one in its row. A target narrower than the 4-unit
    // step could be missed. On false, at keeps its old value, which is why callers assert the
    // result.
    for (float y = 0; y < size.y; y += 4) {
      for (float x = 0; x < size.x; x += 4) {
        if (overlays.Click({x, y}) == action) {
          at = {x, y};
          return true;
        }
      }
    }
    return false;
  }
  test::TestWorld w;
  glm::vec2 size{450, 800};
  WindowOverlays overlays;
  render::UiDrawList list;
  render::GlyphAtlas glyphs;
  // Made once for the whole process and never deleted, so the tests share one set of icons and no
  // destructor runs at exit.
  static inline const render::UiIcons& icons = *new render::UiIcons();
};

TEST_F(Overlays, TheAdvertCoversTheGameAndClosingItEarlyPaysNothing) {
  bool rewarded = false, closed = false;
  sdk().on_rewarded_video_rewarded.Add([&](const std::string&) { rewarded = true; });
  sdk().on_ad_closed.Add([&](AdUnitKind, const std::string&) { closed = true; });
  Build();
  EXPECT_FALSE(overlays.covers_game());
  EXPECT_EQ(overlays.Click({225, 400}), Action::none) << "no advert: touches are the game's";

  sdk().ShowRewardedVideo("Extra_Keys");
  w.Frames(2);
  ASSERT_TRUE(sdk().advert_on_screen());
  Build();
  EXPECT_TRUE(overlays.covers_game());
  EXPECT_FALSE(list.indices.empty());
  EXPECT_EQ(overlays.Click({225, 400}), Action::blocked) << "the advert takes the touch";
  glm::vec2 close;
  ASSERT_TRUE(Find(Action::close_advert, close));
  EXPECT_GT(close.x, size.x * 0.6f) << "top right";
  EXPECT_GT(close.y, size.y * 0.6f);
  // The found point goes through Click again, so the whole path from a position to its effect is
  // tested, not just the action.
  EXPECT_TRUE(WindowOverlays::Apply(*w, overlays.Click(close)));
  w.Frames(2);
  EXPECT_FALSE(sdk().advert_on_screen());
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded) << "closed early: no reward";
  Build();
  EXPECT_FALSE(overlays.covers_game());
}

TEST_F(Overlays, ThePrivacyPageClosesWithItsButton) {
  sdk().OpenPrivacyPolicy();
  ASSERT_TRUE(sdk().privacy_policy_open());
  Build();
  EXPECT_TRUE(overlays.covers_game());
  glm::vec2 button;
  ASSERT_TRUE(Find(Action::close_privacy, button));
  EXPECT_LT(button.y, size.y * 0.4f) << "at the foot of the page";
  EXPECT_TRUE(WindowOverlays::Apply(*w, Action::close_privacy));
  EXPECT_FALSE(sdk().privacy_policy_open());
  EXPECT_FALSE(WindowOverlays::Apply(*w, Action::close_privacy)) << "nothing left to close";
}

TEST_F(Overlays, TheCrossPromotionBannerLeavesTheGamePlayable) {
  sdk().ShowCrossPromotion();
  Build();
  EXPECT_FALSE(overlays.covers_game());
  EXPECT_EQ(overlays.Click({225, 20}), Action::blocked) << "a tap on the banner is the banner's";
  EXPECT_EQ(overlays.Click({225, 500}), Action::none) << "the rest of the screen is the game's";
}

TEST_F(Overlays, QuittingIsAskedFirst) {
  Build(true);
  EXPECT_TRUE(overlays.covers_game());
  glm::vec2 keep, quit;
  ASSERT_TRUE(Find(Action::keep_playing, keep));
  ASSERT_TRUE(Find(Action::quit, quit));
  EXPECT_LT(keep.x, quit.x) << "keep playing on the left, quit on the right";
  EXPECT_EQ(overlays.Click({5, 5}), Action::blocked);
}

TEST_F(Overlays, TheStatsFiguresNeedNoTouches) {
  WindowFrameFigures f;
  f.fps = 60;
  f.frame_ms = 12.5;
  f.logic_ms = 0.5;
  f.draw_ms = 9.5;
  f.visible_primitives = 240;
  render::UiDrawList stats;
  // Set before BuildStats, because the text is read back from the recorded quads, one codepoint
  // each.
  stats.record_quads = true;
  WindowOverlays::BuildStats(f, size, stats, glyphs, icons);
  std::string text;
  for (const auto& q : stats.quads) text += char(q.codepoint);
  EXPECT_NE(text.find("60fps"), std::string::npos) << text;
  EXPECT_NE(text.find("240shown"), std::string::npos) << text;
  // The 5% is what 0.5 makes of logic and drawing together, 0.5 / (0.5 + 9.5); against frame_ms it
  // would be 0.5 / 12.5, or 4%.
  EXPECT_NE(text.find("(5%)"), std::string::npos) << "logic's share of the frame: " << text;
}

}  // namespace
}  // namespace lumi
