// The props a finger works: a model turned by dragging across it (half the
// screen's width turns it half round), and the hand steered like a stick
// (the further the finger slides from where it went down, up to its limit,
// the faster the hand goes; a finger that has not moved pushes nowhere; a
// lifted or cancelled finger lets go).
//
// On a 1080 × 1920 screen (the interface's own size, so a pixel is a canvas
// unit): 180° per 540 px, so a drag 270 px to the left turns the model 90°
// about its up axis; the hand at 200 units a second with a 100-unit limit
// goes 100 units a second for a 50-unit slide and 200 for any slide of 100
// or more.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "platform/ui/rect_layout.h"
#include "support/test_support.h"
#include "track/rotate_object_widget.h"
#include "track/weapon_controller_widget.h"

namespace lumi {
namespace {

// `region`: the turner's interaction region ("" for the whole screen).
std::string PropsScene(const std::string& region) {
  return R"({"objects": [
  {"name": "ui", "components": [{"type": "Canvas"}], "children": [
    {"name": "hand", "active": false, "components": [{"type": "RectLayout", "size": [120, 120]}],
     "children": [{"name": "tip", "components": [{"type": "RectLayout", "anchored_position": [0, 60]}]}]},
    {"name": "stick", "components": [{"type": "RectLayout", "size": [40, 40]}]},
    {"name": "corner", "components": [{"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [0, 0],
        "pivot": [0, 0], "size": [10, 10]}]}]},
  {"name": "weapon", "components": [{"type": "WeaponControllerWidget", "aim_indicator": "ui/hand/tip",
      "RightHandRigidbody": "ui/hand", "Hand": "ui/hand", "right_joystick_position": "ui/stick",
      "MOVEMENT_SPEED": 200}]},
  {"name": "model"},
  {"name": "turner", "components": [{"type": "RotateObjectWidget", "thing_to_rotate": "model")" +
         (region.empty() ? "" : R"(, "interaction_region": ")" + region + "\"") + R"(}]}
]})";
}

struct PropsWorld {
  explicit PropsWorld(const std::string& region = "") {
    content.Scene("s", PropsScene(region));
    w = std::make_unique<test::TestWorld>(content.root());
    (*w)->input().SetScreenSize(1080, 1920);
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    if (!loaded) return;
    w->Frames(1);
    weapon = (*w)->FindObject("weapon")->GetComponent<WeaponControllerWidget>();
    hand = (*w)->FindObject("ui/hand")->GetComponent<RectLayout>();
    model = &(*w)->FindObject("model")->transform();
  }
  Input& input() { return (*w)->input(); }
  float Yaw() const { return std::remainder(model->LocalEulerAngles().y, 360.0f); }
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
  WeaponControllerWidget* weapon = nullptr;
  RectLayout* hand = nullptr;
  Transform* model = nullptr;
};

TEST(RotateObject, ADragAcrossTurnsTheModelHalfTheScreenAHalfTurn) {
  struct Case {
    const char* name;
    const char* region;
    float to_x;   // the finger goes down at x = 600 and slides to here
    float yaw;    // degrees after
  };
  const Case cases[] = {
      {"270 px to the left: a quarter turn", "", 330.0f, 90.0f},
      {"135 px to the right: an eighth back", "", 735.0f, -45.0f},
      {"outside its region nothing turns", "ui/corner", 330.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropsWorld p(c.region);
    ASSERT_TRUE(p.loaded);
    auto* turner = (*p.w)->FindObject("turner")->GetComponent<RotateObjectWidget>();
    EXPECT_FLOAT_EQ(turner->DegreesPerPixel(), 180.0f / 540.0f);
    p.input().FingerDown(0, {600, 900});
    p.w->Frames(1);
    p.input().FingerMove(0, {(600 + c.to_x) / 2, 900});
    p.w->Frames(1);
    p.input().FingerMove(0, {c.to_x, 900});
    p.w->Frames(1);
    EXPECT_NEAR(p.Yaw(), c.yaw, 0.01f);
    p.input().FingerUp(0, {c.to_x, 900});
    p.w->Frames(1);
    EXPECT_FALSE(turner->processing);
  }
}

TEST(RotateObject, ACancelledTouchEndsTheDrag) {
  PropsWorld p;
  ASSERT_TRUE(p.loaded);
  p.input().FingerDown(0, {600, 900});
  p.w->Frames(1);
  p.input().FingerMove(0, {330, 900});
  p.w->Frames(1);
  p.input().FingerCancel(0);
  p.w->Frames(1);
  EXPECT_FALSE((*p.w)->FindObject("turner")->GetComponent<RotateObjectWidget>()->processing);
  // A new finger is a new drag: it turns from where the model stands.
  p.input().FingerDown(1, {600, 900});
  p.w->Frames(1);
  p.input().FingerMove(1, {465, 900});
  p.w->Frames(1);
  EXPECT_NEAR(p.Yaw(), 135.0f, 0.01f);
}

TEST(WeaponController, TheHandsSpeedFollowsTheSlideUpToItsLimit) {
  PropsWorld p;
  ASSERT_TRUE(p.loaded);
  struct Case {
    glm::vec2 offset;
    glm::vec2 velocity;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}},        // resting where it went down: no direction, no push
      {{50, 0}, {100, 0}},     // half the limit: half speed
      {{0, -100}, {0, -200}},  // the limit: full speed
      {{300, 400}, {120, 160}},  // beyond it: full speed along the slide (3:4:5)
  };
  for (const Case& c : cases) {
    const glm::vec2 v = p.weapon->VelocityFor(c.offset);
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.offset.x << "," << c.offset.y;
  }
}

TEST(WeaponController, AFingerDownSteersTheHandAndLiftingOrCancellingLetsGo) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "lifted");
    PropsWorld p;
    ASSERT_TRUE(p.loaded);
    EXPECT_FALSE(p.hand->gameObject().active_self()) << "hidden until a section hands it over";
    p.weapon->Activate(true);
    EXPECT_TRUE(p.hand->gameObject().active_self());
    const glm::vec2 rest = p.hand->ScreenPosition();

    p.input().FingerDown(0, {500, 500});
    p.w->Frames(10);
    EXPECT_TRUE(p.weapon->finger_down());
    EXPECT_TRUE((*p.w)->FindObject("ui/stick")->active_self()) << "the stick's centre shows where it went down";
    EXPECT_EQ(p.hand->ScreenPosition(), rest) << "a finger that has not moved pushes nowhere";

    p.input().FingerMove(0, {550, 500});
    p.w->Frames(30);  // half a second at 100 units a second
    EXPECT_NEAR(p.hand->ScreenPosition().x - rest.x, 50.0f, 2.0f);
    EXPECT_NEAR(p.hand->ScreenPosition().y, rest.y, 1e-3f);

    if (cancel) {
      p.input().FingerCancel(0);
    } else {
      p.input().FingerUp(0, {550, 500});
    }
    p.w->Frames(1);
    const glm::vec2 stopped = p.hand->ScreenPosition();
    p.w->Frames(10);
    EXPECT_FALSE(p.weapon->finger_down());
    EXPECT_EQ(p.hand->ScreenPosition(), stopped) << "let go, the hand stays";
    EXPECT_FALSE((*p.w)->FindObject("ui/stick")->active_self());
  }
}

}  // namespace
}  // namespace lumi
