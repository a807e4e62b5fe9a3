// The demo runner on either kind of path: straight waypoints (the fixed
// benchmark track) or a spline it rides through a follower.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "demo/demo_widgets.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Runs the same route through the demo runner twice, once as plain waypoints and once as a spline
// with a follower, each from a small scene written by the test. Every case loads its scene, steps
// fixed frames and compares distance, position and log lines with values worked out from a speed
// of 6. The expected position is the only check that depends on the kind of path.
struct RunnerCase {
  const char* name;
  const char* scene;
};

TEST(DemoRunner, RunsItsPathAtItsSpeedAndStopsAtTheEnd) {
  const RunnerCase cases[] = {
      {"waypoints", R"({"objects": [{"name": "runner", "components": [
          {"type": "DemoRunnerWidget", "autorun": true, "speed": 6,
           "waypoints": [[0, 0, 0], [0, 0, 4], [3, 0, 8]]}]}]})"},
      {"spline", R"({"objects": [
          {"name": "track", "components": [{"type": "SplinePath", "points": [
              {"position": [0, 0, 0]}, {"position": [0, 0, 4]}, {"position": [3, 0, 8]}]}]},
          {"name": "runner", "components": [{"type": "SplineFollower", "path": "track"},
              {"type": "DemoRunnerWidget", "autorun": true, "speed": 6}]}]})"},
  };
  for (const auto& c : cases) {
    test::TestContent content;
    content.Scene("s", c.scene);
    test::TestWorld w(content.root());
    LogCapture log;
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace)) << c.name;
    auto* runner = w->FindObject("runner")->GetComponent<demo::DemoRunnerWidget>();
    w.Frames(30);  // half a second
    EXPECT_NEAR(runner->distance(), 3.0f, 1e-3f) << c.name << ": 6 units a second";
    glm::vec3 at = runner->transform().Position();
    if (auto* track = w->FindObject("track")) {
      SplinePath* path = track->GetComponent<SplinePath>();
      // A spline's parameter does not grow evenly with length, so 3 units are first turned into a
      // percent and then evaluated.
      EXPECT_NEAR(glm::length(at - path->EvaluatePosition(path->DistanceToPercent(3.0))), 0.0f, 1e-4f) << c.name;
    } else {
      // The first waypoint leg is 4 long, so 3 units along it is still on the z axis.
      EXPECT_NEAR(glm::length(at - glm::vec3(0, 0, 3)), 0.0f, 1e-4f) << c.name;
    }
    // The waypoints measure 4 + 5 = 9 units, while 150 frames at this speed would cover 15, so a
    // runner that did not stop would overshoot.
    w.Frames(120);
    EXPECT_TRUE(runner->finished()) << c.name;
    EXPECT_NEAR(runner->distance(), runner->path_length(), 1e-3f) << c.name << ": never past the end";
    EXPECT_EQ(log.Count("Runner runner reached the end of the path"), 1) << c.name;
  }
}

}  // namespace
}  // namespace lumi
