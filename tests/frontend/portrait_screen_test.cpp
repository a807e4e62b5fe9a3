// The portrait picture on screens of every shape, and pointers as fingers
// (the web page's touches and mouse).
#include <gtest/gtest.h>

#include "frontend/portrait_screen.h"
#include "platform/input.h"

namespace lumi {
namespace {

TEST(PortraitScreen, KeepsNineBySixteenCentredAndMapsPoints) {
  struct Case {
    int width, height;
    int x, y, w, h;
  };
  // 450 × 800 is exactly 9:16; a wide desktop window gets bars beside the
  // picture (1920 × 1080: 1080 × 9/16 = 607.5, rounded to 608); a tall phone
  // (1080 × 2340 at three device pixels a point) bars above and below
  // (1080 × 16/9 = 1920); a 1 × 1 screen a 1 × 1 game.
  const Case cases[] = {
      {450, 800, 0, 0, 450, 800},
      {1920, 1080, 656, 0, 608, 1080},
      {1080, 2340, 0, 210, 1080, 1920},
      {1, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    PortraitScreen s;
    s.Fit(c.width, c.height);
    EXPECT_EQ(s.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(s.y, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(s.w, c.w) << c.width << "x" << c.height;
    EXPECT_EQ(s.h, c.h) << c.width << "x" << c.height;
  }
  PortraitScreen phone;
  phone.Fit(1080, 2340);
  // The screen's top-left corner of the picture is the game's top-left:
  // (0, 210) from the top is (0, 1920) from the picture's bottom.
  EXPECT_EQ(phone.ToGame({0, 210}), glm::vec2(0, 1920));
  EXPECT_EQ(phone.ToGame({540, 2130}), glm::vec2(540, 0));
  EXPECT_FALSE(phone.Inside(phone.ToGame({540, 100}))) << "on the bar above";
  EXPECT_EQ(phone.Clamp(phone.ToGame({540, 100})), glm::vec2(540, 1920));
  phone.Fit(0, 0);
  EXPECT_EQ(phone.h, 1920) << "a screen of no size keeps the last layout";
}

struct Seen {
  int finger;
  TouchPhase phase;
};

std::vector<Seen> Frame(Input& input) {
  input.BeginFrame();
  std::vector<Seen> out;
  for (const Touch& t : input.touches()) out.push_back({t.finger_id, t.phase});
  return out;
}

TEST(PointerFingers, MouseIsFingerZeroAndTouchesTakeTheLowestFreeId) {
  Input input;
  PointerFingers fingers(input);
  EXPECT_TRUE(fingers.Down(PointerFingers::kMouse, {10, 10}));
  EXPECT_EQ(fingers.FingerOf(PointerFingers::kMouse), 0);
  // Browser touch ids are whatever the browser chose.
  EXPECT_TRUE(fingers.Down(9001, {20, 20}));
  EXPECT_TRUE(fingers.Down(17, {30, 30}));
  EXPECT_EQ(fingers.FingerOf(9001), 1);
  EXPECT_EQ(fingers.FingerOf(17), 2);
  EXPECT_FALSE(fingers.Down(17, {31, 31})) << "a pointer already down";
  auto seen = Frame(input);
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) EXPECT_EQ(s.phase, TouchPhase::began);

  // The second finger lifts, the third is cancelled, the mouse moves.
  fingers.Up(9001, {21, 21});
  fingers.Cancel(17);
  fingers.Move(PointerFingers::kMouse, {50, 10});
  seen = Frame(input);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].finger, 0);
  EXPECT_EQ(seen[0].phase, TouchPhase::moved);
  EXPECT_EQ(seen[1].finger, 1);
  EXPECT_EQ(seen[1].phase, TouchPhase::ended);
  EXPECT_EQ(seen[2].finger, 2);
  EXPECT_EQ(seen[2].phase, TouchPhase::cancelled);

  // Freed ids are taken again from the lowest; with a touch on finger 0 the
  // mouse has to wait.
  EXPECT_TRUE(fingers.Down(5, {1, 1}));
  EXPECT_EQ(fingers.FingerOf(5), 1);
  fingers.Up(PointerFingers::kMouse, {50, 10});
  EXPECT_TRUE(fingers.Down(6, {2, 2}));
  EXPECT_EQ(fingers.FingerOf(6), 0);
  EXPECT_FALSE(fingers.Down(PointerFingers::kMouse, {3, 3}));
  Frame(input);
  Frame(input);  // finger 0 lands the frame after the mouse left it

  // The page hidden: every pointer is cancelled at once and nothing is left down.
  fingers.CancelAll();
  EXPECT_FALSE(fingers.any_down());
  seen = Frame(input);
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) EXPECT_EQ(s.phase, TouchPhase::cancelled);
  fingers.Up(5, {0, 0});  // a late release of a cancelled pointer sends nothing
  EXPECT_TRUE(Frame(input).empty());
}

}  // namespace
}  // namespace lumi
