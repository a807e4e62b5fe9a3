// Coins and rings turn only while they are near the camera and in front of
// it: those behind her (already run past) or far ahead keep still.
#include "track/pick_up_spinners.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

TEST(PickUpSpinners, OnlyThoseNearAndInFrontOfTheCameraTurn) {
  test::TestContent content;
  // The camera at the origin looking along +z; a pick-up's turning visual
  // is the child of its holder, as on the track.
  std::string objects = R"({"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
  struct Case {
    const char* name;
    float z;
    float x;
    bool turns;
  };
  const Case cases[] = {
      {"ahead", 10, 0, true},
      {"beside, level with the camera", 0.5f, 3, true},
      {"just run past", -3, 0, false},
      {"beyond the spinning distance", PickUpSpinners::kSpinDistance + 5, 0, false},
  };
  for (const Case& c : cases) {
    objects += R"(, {"name": ")" + std::string(c.name) + R"(", "position": [)" + std::to_string(c.x) + ", 0, " +
               std::to_string(c.z) + R"(], "children": [{"name": "visual"}]})";
  }
  content.Scene("s", R"({"objects": [)" + objects + "]}");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  PickUpSpinners& spinners = w->Service<PickUpSpinners>();
  for (const Case& c : cases) spinners.Start(w->FindObject(std::string(c.name) + "/visual")->transform(), {0, 180, 0});
  w.Frames(2);
  for (const Case& c : cases) {
    const float yaw = w->FindObject(std::string(c.name) + "/visual")->transform().LocalEulerAngles().y;
    EXPECT_EQ(yaw > 1.0f, c.turns) << c.name << " at " << yaw << " degrees";
  }
  EXPECT_EQ(spinners.turned_last_frame(), 2u);
}

}  // namespace
}  // namespace lumi
