// Two-point movers: where the body is at known times. A leg takes
// (1 / speed) × 0.5 s, so at speed 2 a quarter second; turning at the ends
// puts a quarter-second turn before each leg.
//
// Worked out for ends at x = −1 and x = +1 (2 units apart), speed 2:
// - no turn: x = −1 at 0, 0 at 0.125 s, +1 at 0.25 s, 0 at 0.375 s, −1 at
//   0.5 s, +1 again at 0.75 s;
// - with the turn: the first quarter second turns the model from facing
//   +z to facing +x (yaw 0° → 90°, 45° half way) with the body at −1; the
//   leg to +1 ends at 0.5 s; then it turns to face −x (yaw −90°) by
//   0.75 s and is back at −1 at 1.0 s.
// Samples are taken at whole frames of 1/60 s: 0.125 s is not one, so the
// mid-leg samples are at 0.1333 s (8 frames): x = −1 + 2 × 0.1333 / 0.25 =
// 0.0667, and so on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/transform.h"
#include "player/rigidbody_mover_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

std::string MoverScene(const std::string& fields) {
  return R"({"objects": [
    {"name": "mover", "components": [{"type": "RigidbodyMoverWidget", "rigidbody_to_move": "mover/body",
        "point_1": "mover/a", "point_2": "mover/b", "speed": 2, "thing_to_turn": "mover/body/model")" +
         fields + R"(}],
     "children": [{"name": "a", "position": [-1, 0, 0]}, {"name": "b", "position": [1, 0, 0]},
                  {"name": "body", "position": [5, 0, 5], "children": [{"name": "model"}]}]}]})";
}

struct MoverWorld {
  explicit MoverWorld(const std::string& fields) {
    content.Scene("s", MoverScene(fields));
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    if (!loaded) return;
    mover = (*w)->FindObject("mover")->GetComponent<RigidbodyMoverWidget>();
    body = &(*w)->FindObject("mover/body")->transform();
    model = &(*w)->FindObject("mover/body/model")->transform();
  }
  float Yaw() const { return model->EulerAngles().y; }
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
  RigidbodyMoverWidget* mover = nullptr;
  Transform* body = nullptr;
  Transform* model = nullptr;
};

// The yaw of a facing in −180..180.
float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

TEST(RigidbodyMover, IsWhereItsLegsAndTurnsPutItAtKnownTimes) {
  struct Sample {
    int frame;  // frames after SetUp, each 1/60 s
    float x;
    float yaw;  // below −999: not looked at
  };
  struct Case {
    const char* name;
    const char* fields;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"legs only",
       "",
       {{0, -1.0f, -1000}, {8, 0.0667f, -1000}, {15, 1.0f, -1000}, {23, -0.0667f, -1000}, {30, -1.0f, -1000},
        {45, 1.0f, -1000}}},
      {"a turn before each leg",
       R"(, "turn_at_extremities": true)",
       {{0, -1.0f, 0.0f},
        {8, -1.0f, 48.0f},  // 8 / 15 of the way from 0° to 90°
        {15, -1.0f, 90.0f},
        {23, 0.0667f, 90.0f},
        {30, 1.0f, 90.0f},
        {45, 1.0f, -90.0f},
        {60, -1.0f, -90.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoverWorld m(c.fields);
    ASSERT_TRUE(m.loaded);
    EXPECT_FLOAT_EQ(m.mover->LegSeconds(), 0.25f);
    m.mover->SetUp();
    int at = 0;
    for (const Sample& s : c.samples) {
      m.w->Frames(s.frame - at);
      at = s.frame;
      SCOPED_TRACE(s.frame);
      EXPECT_NEAR(m.body->Position().x, s.x, 2e-3f);
      EXPECT_NEAR(m.body->Position().z, 0.0f, 1e-5f) << "on the line between its ends";
      if (s.yaw > -999.0f) {
        EXPECT_NEAR(Wrapped(m.Yaw()), s.yaw, 0.5f);
      }
    }
  }
}

TEST(RigidbodyMover, SwappedEndsStaticMoversAndSwitchingOff) {
  {
    SCOPED_TRACE("swapped: it starts at the other end");
    MoverWorld m("");
    ASSERT_TRUE(m.loaded);
    m.mover->SwapPoints();
    m.mover->SetUp();
    EXPECT_FLOAT_EQ(m.body->Position().x, 1.0f);
    m.w->Frames(15);
    EXPECT_NEAR(m.body->Position().x, -1.0f, 2e-3f);
  }
  {
    SCOPED_TRACE("static: it stays where it was authored");
    MoverWorld m(R"(, "MAKE_STATIC_AND_DO_NOT_MOVE": true)");
    ASSERT_TRUE(m.loaded);
    m.mover->SetUp();
    m.w->Frames(20);
    EXPECT_EQ(m.body->Position(), glm::vec3(5.0f, 0.0f, 5.0f));
    EXPECT_FALSE(m.mover->moving());
  }
  {
    SCOPED_TRACE("switched off: it stops where it is");
    MoverWorld m("");
    ASSERT_TRUE(m.loaded);
    m.mover->SetUp();
    m.w->Frames(8);
    m.mover->SetEnabled(false);
    const glm::vec3 stopped = m.body->Position();
    m.w->Frames(20);
    EXPECT_EQ(m.body->Position(), stopped);
    EXPECT_FALSE(m.mover->moving());
  }
}

TEST(RigidbodyMover, EndsInOnePlaceKeepItsTurnAndNoSpeedNeverMoves) {
  {
    // Nothing to look along: the model keeps the turn it has.
    MoverWorld m(R"(, "turn_at_extremities": true)");
    ASSERT_TRUE(m.loaded);
    (*m.w)->FindObject("mover/b")->transform().SetPosition({-1.0f, 0.0f, 0.0f});
    m.model->SetRotation(EulerDegrees({0.0f, 30.0f, 0.0f}));
    m.mover->SetUp();
    m.w->Frames(70);
    EXPECT_NEAR(Wrapped(m.Yaw()), 30.0f, 0.01f);
    EXPECT_FALSE(std::isnan(m.body->Position().x));
    EXPECT_TRUE(m.mover->moving()) << "it keeps its rhythm";
  }
  for (const char* speed : {"0", "-1"}) {
    SCOPED_TRACE(speed);
    // Content that says so is refused when it loads (and by `lumi check`)...
    LogCapture log;
    MoverWorld refused(std::string(R"(, "speed": )") + speed);
    EXPECT_FALSE(refused.loaded);
    EXPECT_TRUE(log.Contains(std::string("\"speed\" ") + speed + " never gets it to the other end: above 0"));
    // ...and one given no speed in play stays where it is.
    MoverWorld m("");
    ASSERT_TRUE(m.loaded);
    m.mover->speed = std::stof(speed);
    m.mover->SetUp();
    m.w->Frames(10);
    EXPECT_FALSE(m.mover->moving());
    EXPECT_EQ(m.body->Position(), glm::vec3(5.0f, 0.0f, 5.0f));
  }
}

}  // namespace
}  // namespace lumi
