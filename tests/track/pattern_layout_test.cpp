// Rows and grids inside a section: a line along z swayed by its curve, a
// block of things, things made from a template a frame later, a row that
// follows its section's path and stays in its own lane when copied for the
// bot, and the eased offset move.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/game_object.h"
#include "platform/spline/spline_path.h"
#include "support/test_support.h"
#include "track/layout_widget.h"
#include "track/pattern_layout_widget.h"

namespace lumi {
namespace {

// Loads a scene made from a comma-separated run of JSON objects and gives it a "thing" template to
// make copies from. No frame is run here, so each test counts its frames from the very first one.
struct PatternScene {
  explicit PatternScene(const std::string& objects) {
    content.Template("thing", R"({"name": "thing"})");
    content.Scene("s", R"({"objects": [)" + objects + "]}");
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
  }
  GameObject* Object(const std::string& path) const { return (*w)->FindObject(path); }
  // The world is declared after the content it was built from, so it is destroyed first.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
};

// Index times distance gives z, and index times the time step gives the curve time whose value
// becomes x. For c, at index 2, z is 2 × 2 = 4 and x is the curve at 2 × 0.5 = 1. The pos_offset
// is added to each child.
TEST(PatternLayout, ARowGoesAlongZShiftedSidewaysByItsCurve) {
  PatternScene s(R"({"name": "row", "components": [{"type": "PatternLayoutWidget", "distance_between_things": 2,
      "time_difference_between_things": 0.5, "pos_offset": [0, 0.3, 0],
      "layout_curve": {"keys": [[0, 0], [1, 1]], "tangents": "linear"}}],
    "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
  ASSERT_TRUE(s.loaded);
  s.w->Frames(1);
  EXPECT_EQ(s.Object("row/a")->transform().local_position(), glm::vec3(0.0f, 0.3f, 0.0f));
  EXPECT_EQ(s.Object("row/b")->transform().local_position(), glm::vec3(0.5f, 0.3f, 2.0f)) << "curve at 0.5";
  EXPECT_EQ(s.Object("row/c")->transform().local_position(), glm::vec3(1.0f, 0.3f, 4.0f)) << "curve at 1";
}

// The curve returns its own time up to 10, so x shows the curve time directly. The grid fills x
// first, then z, then y: with width and depth 2, index 3 is at (1, 0, 1) and index 4 starts the
// next layer at (0, 1, 0).
TEST(PatternLayout, ASwayingRowMovesWithTheClockAndAGridFillsRowsLayersAndColumns) {
  PatternScene s(
      R"({"name": "row", "components": [{"type": "PatternLayoutWidget", "animate_continuously_on_start": true,
      "movement_speed": 2, "layout_curve": {"keys": [[0, 0], [10, 10]], "tangents": "linear"}}],
    "children": [{"name": "a"}]},
    {"name": "grid", "components": [{"type": "PatternLayoutWidget", "patternType": "cube_grid", "width": 2,
      "depth": 2, "height": 2, "distance_between_things": 1}],
     "children": [{"name": "g0"}, {"name": "g1"}, {"name": "g2"}, {"name": "g3"}, {"name": "g4"}]})");
  ASSERT_TRUE(s.loaded);
  s.w->Frames(30);  // half a second of sway, counted from its first frame
  EXPECT_NEAR(s.Object("row/a")->transform().local_position().x, 1.0f, 1e-4f) << "curve time 2 × 0.5 s";
  const glm::vec3 expected[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.Object("grid/g" + std::to_string(i))->transform().local_position(), expected[i]) << i;
  }
}

// The copies are missing after the first frame and present after the second, so code that needs
// them has to wait. The last of the four is at 3 × 1.5 = 4.5.
TEST(PatternLayout, ThingsMadeFromATemplateArriveAFrameLaterAndAreLaidOut) {
  PatternScene s(R"({"name": "row", "components": [{"type": "PatternLayoutWidget", "distance_between_things": 1.5,
      "INSTANTIATE_QUATITY_OF_THING_TEMPLATE": true, "QUANTITY_OF_THING": 4, "THING_TO_INSTANTIATE_TEMPLATE": "thing"}]})");
  ASSERT_TRUE(s.loaded);
  s.w->Frames(1);
  EXPECT_EQ(s.Object("row")->children().size(), 0u);
  s.w->Frames(1);
  ASSERT_EQ(s.Object("row")->children().size(), 4u);
  EXPECT_EQ(s.Object("row")->children()[3]->transform().local_position(), glm::vec3(0, 0, 4.5f));
}

// The layout has no run-up, so the rings lie at 0, 3, 6 and 9 along the path. The pattern names
// its section by full path; a copy that kept that reference would lay its rings in the first lane
// instead of the bot's.
TEST(PatternLayout, ARowOnItsSectionsPathFollowsTheBendAndItsBotCopyStaysInTheBotsLane) {
  PatternScene s(R"({"name": "lv", "components": [{"type": "LevelInstanceManager", "multiplayer": true}], "children": [
    {"name": "track", "components": [{"type": "SplinePath", "segment_type": "curved",
      "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 10]}, {"position": [10, 0, 20]}, {"position": [20, 0, 20]}]}]},
    {"name": "layout", "components": [{"type": "LayoutWidget", "spline_computer": "lv/track", "section_space": 4}],
     "children": [
      {"name": "rings", "components": [{"type": "LayoutDataWidget", "section_length": 12},
         {"type": "PatternLayoutWidget", "distance_between_things": 3, "layoutDataWidget": "lv/layout/rings"}],
       "children": [{"name": "r0"}, {"name": "r1"}, {"name": "r2"}, {"name": "r3"}]}]}]})");
  ASSERT_TRUE(s.loaded);
  s.w->Frames(2);
  const SplinePath* path = s.Object("lv/track")->GetComponent<SplinePath>();
  for (int lane = 0; lane < 2; ++lane) {
    const std::string section = lane == 0 ? "lv/layout/rings" : "lv/layout/rings_bot";
    ASSERT_NE(s.Object(section), nullptr) << section;
    for (int i = 0; i < 4; ++i) {
      // The lane offset is taken along the path's right at the ring's own distance, not at the
      // section's start, so the lane keeps its distance from the path through the bend. Both lanes
      // are raised by the same 0.12.
      const SplineSample at = path->Evaluate(path->Travel(0.0, 3.0 * i));
      const glm::vec3 expected = at.position + at.right * (lane == 0 ? 0.0f : -kBotLaneOffset) + glm::vec3(0, 0.12f, 0);
      EXPECT_LT(glm::distance(s.Object(section + "/r" + std::to_string(i))->transform().Position(), expected), 1e-3f)
          << section << " ring " << i;
    }
  }
}

// At 60 frames a second the move takes 15 frames. Smoothstep at 0.4 is 3 × 0.16 - 2 × 0.064 =
// 0.352, so after six frames y has come down from 2 to 1.296.
TEST(PatternLayout, MovingTheOffsetEasesOverAQuarterSecond) {
  PatternScene s(R"({"name": "row", "components": [{"type": "PatternLayoutWidget", "pos_offset": [0, 2, 0]}],
    "children": [{"name": "a"}]})");
  ASSERT_TRUE(s.loaded);
  s.w->Frames(1);
  auto* pattern = s.Object("row")->GetComponent<PatternLayoutWidget>();
  pattern->LowerToGround();
  s.w->Frames(6);  // t = 6/15 = 0.4: smoothstep 0.352 of the way down
  EXPECT_NEAR(s.Object("row/a")->transform().local_position().y, 2.0f - 2.0f * 0.352f, 1e-4f);
  // This makes 16 frames, one past the end of the move, so the offset has reached exactly zero and
  // needs no tolerance.
  s.w->Frames(10);
  EXPECT_EQ(pattern->pos_offset, glm::vec3(0.0f));
  EXPECT_EQ(s.Object("row/a")->transform().local_position(), glm::vec3(0.0f)) << "a still row shows the move";
}

}  // namespace
}  // namespace lumi
