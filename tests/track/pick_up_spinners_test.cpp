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

// A pick-up filed where it stood turns where it stands now: one laid out
// along the track after it started, one carried off, one brought near, one
// switched off and on, and one whose object went without stopping it.
TEST(PickUpSpinners, MovedPickUpsTurnWhereTheyAreNow) {
  test::TestContent content;
  content.Scene("s", R"({"objects": [
    {"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "section", "children": [
      {"name": "laid_out", "children": [{"name": "visual"}]}]},
    {"name": "carried_off", "position": [0, 0, 10], "children": [{"name": "visual"}]},
    {"name": "brought_near", "position": [0, 0, 500], "children": [{"name": "visual"}]},
    {"name": "switched", "position": [0, 0, 12], "children": [{"name": "visual"}]},
    {"name": "gone", "position": [0, 0, 14], "children": [{"name": "visual"}]}
  ]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  PickUpSpinners& spinners = w->Service<PickUpSpinners>();
  for (const char* name : {"section/laid_out", "carried_off", "brought_near", "switched", "gone"}) {
    spinners.Start(w->FindObject(std::string(name) + "/visual")->transform(), {0, 180, 0});
  }
  // The section is laid out far ahead, then along the track near the
  // camera, moving the pick-up in it by its parent.
  w->FindObject("section")->transform().SetPosition({0, 0, 900});
  w.Frames(1);
  w->FindObject("section")->transform().SetPosition({2, 0, 20});
  w->FindObject("carried_off")->transform().SetPosition({0, 0, 700});
  w->FindObject("brought_near")->transform().SetPosition({-2, 0, 8});
  w->FindObject("switched")->SetActive(false);
  w->Destroy(w->FindObject("gone"));
  w.Frames(1);
  auto yaw = [&](const char* name) {
    return w->FindObject(std::string(name) + "/visual")->transform().LocalEulerAngles().y;
  };
  const float laid_out = yaw("section/laid_out"), brought_near = yaw("brought_near"), carried_off = yaw("carried_off");
  w.Frames(2);
  EXPECT_GT(yaw("section/laid_out"), laid_out + 1.0f) << "moved near by its section";
  EXPECT_GT(yaw("brought_near"), brought_near + 1.0f);
  EXPECT_EQ(yaw("carried_off"), carried_off) << "carried out of reach";
  const float off = yaw("switched");
  EXPECT_EQ(spinners.turned_last_frame(), 2u);
  w->FindObject("switched")->SetActive(true);
  w.Frames(1);
  EXPECT_GT(yaw("switched"), off + 1.0f) << "switched on again where it was";
  EXPECT_EQ(spinners.count(), 4u) << "the one whose object went is forgotten";
}

// A frame looks only at the pick-ups round the camera: ten times as many
// further along the track cost it nothing.
TEST(PickUpSpinners, AFrameLooksOnlyAtThePickUpsRoundTheCamera) {
  auto visited = [](int far_ones) {
    test::TestContent content;
    std::string objects = R"({"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    for (int i = 0; i < 10 + far_ones; ++i) {
      const int z = i < 10 ? 2 * i + 2 : 200 + 2 * i;
      objects += R"(, {"name": "coin)" + std::to_string(i) + R"(", "position": [0, 0, )" + std::to_string(z) +
                 R"(], "children": [{"name": "visual"}]})";
    }
    content.Scene("s", R"({"objects": [)" + objects + "]}");
    test::TestWorld w(content.root());
    EXPECT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
    PickUpSpinners& spinners = w->Service<PickUpSpinners>();
    for (int i = 0; i < 10 + far_ones; ++i) {
      spinners.Start(w->FindObject("coin" + std::to_string(i) + "/visual")->transform(), {0, 90, 0});
    }
    w.Frames(2);
    EXPECT_EQ(spinners.turned_last_frame(), 10u);
    return spinners.visited_last_frame();
  };
  EXPECT_EQ(visited(100), visited(1000));
  EXPECT_LE(visited(1000), 12u);
}

}  // namespace
}  // namespace lumi
