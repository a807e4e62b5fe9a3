// Paths the runners follow: measured along their length, through their
// points, facing the way they go, placed with their object, clamped at the
// ends, and a clear word for a path that cannot be followed.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/spline/spline_follower.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Adds a new object with a path on every call, so one world can hold several. The reference points
// at a component the world's object holds, so the world must outlive its use. SetPoints replaces
// the whole list, whereas tests that edit points in place afterwards call MarkChanged themselves.
SplinePath& MakePath(World& w, const std::vector<glm::vec3>& positions,
                     SplineSegmentType type = SplineSegmentType::curved, const std::string& name = "path") {
  GameObject& o = w.CreateObject(name);
  SplinePath& path = o.AddComponent<SplinePath>();
  path.segment_type = type;
  std::vector<SplinePoint> points;
  for (const glm::vec3& p : positions) points.push_back({.position = p});
  path.SetPoints(points);
  return path;
}

// An S-bend that climbs: uneven spacing, turns both ways, leaves the ground.
const std::vector<glm::vec3> kWindingTrack = {{0, 0, 0},   {0, 0, 12},  {4, 0, 20},  {10, 1, 23},
                                              {18, 2, 22}, {21, 2, 30}, {21, 1, 45}, {15, 0, 52}};

// Takes both points by value of their coordinates alone, so the result is in whatever space the
// two share; callers must not mix local and world points.
float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

// ------------------------------------------------------------- straight --

struct StraightCase {
  const char* name;
  double percent;
  glm::vec3 expected;
};

TEST(SplinePath, StraightStretchesGiveExactPositions) {
  test::TestWorld w;
  // An L: 10 units north, then 10 units east.
  SplinePath& path = MakePath(*w, {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, SplineSegmentType::straight);
  EXPECT_EQ(path.Length(), 20.0);
  // Percent is a share of the whole length, not of the points. For 0.6 the distance is 0.6 * 20 =
  // 12, which is 10 north to the corner and 2 east, giving (2, 0, 10).
  const StraightCase cases[] = {
      {"start", 0.0, {0, 0, 0}},
      {"a quarter", 0.25, {0, 0, 5}},
      {"the corner", 0.5, {0, 0, 10}},
      {"past the corner", 0.6, {2, 0, 10}},
      {"three quarters", 0.75, {5, 0, 10}},
      {"end", 1.0, {10, 0, 10}},
  };
  for (const auto& c : cases) {
    glm::vec3 p = path.EvaluatePosition(c.percent);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_FLOAT_EQ(p.z, c.expected.z) << c.name;
    EXPECT_EQ(path.Evaluate(c.percent).position, p) << c.name << ": both evaluations agree";
  }
}

// ------------------------------------------------------------ measuring --

TEST(SplinePath, PercentAndDistanceAreOneMonotonicMeasure) {
  test::TestWorld w;
  for (SplineSegmentType type : {SplineSegmentType::straight, SplineSegmentType::curved}) {
    SplinePath& path = MakePath(*w, kWindingTrack, type);
    // Starts below zero so that the distance 0 at percent 0 already counts as growth.
    double previous = -1;
    for (int i = 0; i <= 1000; ++i) {
      double percent = i / 1000.0;
      double distance = path.PercentToDistance(percent);
      EXPECT_GT(distance, previous) << "distance grows with percent at " << percent;
      previous = distance;
      EXPECT_NEAR(path.DistanceToPercent(distance), percent, 1e-12) << "round trip at " << percent;
    }
    EXPECT_DOUBLE_EQ(path.PercentToDistance(1.0), path.Length());
  }
}

struct TravelCase {
  const char* name;
  // A percent between 0 and 1, while the distance below is in world units and runs backwards when
  // negative.
  double from;
  double distance;
};

TEST(SplinePath, TravellingThereAndBackReturnsToTheSamePercent) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, kWindingTrack);
  const TravelCase cases[] = {
      {"a frame's step", 0.3, 0.1},
      {"across a bend", 0.1, 25.0},
      {"backwards first", 0.8, -30.0},
      {"from the start", 0.0, 7.5},
      {"to the very end", 0.5, path.Length() * 0.5},
      {"a tiny step", 0.61, 1e-4},
  };
  for (const auto& c : cases) {
    // Every case has to stay on the path, because a clamped end would lose distance and break the
    // way back. "To the very end" goes exactly as far as possible: 0.5 plus half the length over
    // the length is 1.0.
    double there = path.Travel(c.from, c.distance);
    EXPECT_NEAR(there - c.from, c.distance / path.Length(), 1e-12) << c.name << ": percent moves by distance";
    EXPECT_NEAR(path.Travel(there, -c.distance), c.from, 1e-12) << c.name;
  }
}

TEST(SplinePath, CurvesPassThroughTheirPointsAndAreNoShorterThanThem) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, kWindingTrack);
  double through_points = 0;
  for (std::size_t i = 1; i < kWindingTrack.size(); ++i)
    through_points += Distance(kWindingTrack[i - 1], kWindingTrack[i]);
  EXPECT_GE(path.Length(), Distance(kWindingTrack.front(), kWindingTrack.back()));
  // The polyline through the eight points is about 68.7 units long. The curve must be at least
  // that and, by the next check, under about 75.6.
  EXPECT_GE(path.Length(), through_points) << "a curve through the points is at least the polyline";
  EXPECT_LT(path.Length(), through_points * 1.1) << "and bends without loops";
  // Every control point lies on the curve.
  for (const glm::vec3& point : kWindingTrack) {
    float nearest = 1e9f;
    // Searches by brute force, since no percent is known for a given point. A path under about
    // 75.6 units cut into 20000 steps has samples less than 0.004 apart, well inside the 0.01
    // tolerance.
    for (int i = 0; i <= 20000; ++i) nearest = std::min(nearest, Distance(path.EvaluatePosition(i / 20000.0), point));
    EXPECT_LT(nearest, 0.01f) << "point " << point.x << "," << point.y << "," << point.z;
  }
}

TEST(SplinePath, EqualDistancesAlongABendAreEqualStepsInTheWorld) {
  test::TestWorld w;
  // A quarter circle of radius 10 drawn through nine points on it.
  std::vector<glm::vec3> arc;
  for (int i = 0; i <= 8; ++i) {
    // The circle's centre is (10, 0, 0). The angle 0 gives the origin, heading north, and a
    // quarter turn gives (10, 0, 10), heading east.
    float a = glm::half_pi<float>() * float(i) / 8.0f;
    arc.push_back({10.0f - 10.0f * std::cos(a), 0, 10.0f * std::sin(a)});
  }
  SplinePath& path = MakePath(*w, arc);
  EXPECT_NEAR(path.Length(), 5.0 * glm::pi<double>(), 0.01) << "the length of the arc";
  // The runner's speed: a frame's travel of 0.1 units moves her 0.1 units.
  const double step = 0.1;
  // The condition keeps d + step on the path. A last sample clamped to the end would make the
  // final step too short and fail the check.
  for (double d = 0; d + step <= path.Length(); d += step) {
    glm::vec3 a = path.EvaluatePosition(path.DistanceToPercent(d));
    glm::vec3 b = path.EvaluatePosition(path.DistanceToPercent(d + step));
    // The straight line between two samples is shorter than the arc, but at radius 10 and step 0.1
    // by less than a millionth of a unit. The tolerance of 0.0005 is thus left for errors in the
    // measuring.
    EXPECT_NEAR(Distance(a, b), step, step * 0.005) << "at distance " << d;
  }
}

// ----------------------------------------------------------- directions --

TEST(SplinePath, RotationFacesAlongThePathWithRightAtRightAngles) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, kWindingTrack);
  // Both ends are left out so that the look ahead and behind by 0.01 units is never clamped. The
  // first sample, at 0.005 of the path, is already over 0.3 units in.
  for (int i = 1; i < 200; ++i) {
    double percent = i / 200.0;
    SplineSample s = path.Evaluate(percent);
    glm::vec3 ahead = path.EvaluatePosition(path.Travel(percent, 0.01));
    glm::vec3 behind = path.EvaluatePosition(path.Travel(percent, -0.01));
    // The direction is taken from positions alone, which checks the forward vector of Evaluate
    // against a separate source.
    glm::vec3 along = glm::normalize(ahead - behind);
    EXPECT_GT(glm::dot(s.forward, along), 0.999f) << "faces the way the path goes at " << percent;
    EXPECT_NEAR(glm::length(s.rotation * glm::vec3(0, 0, 1) - s.forward), 0.0f, 1e-4f) << "rotation looks forward";
    EXPECT_NEAR(glm::dot(s.right, s.forward), 0.0f, 1e-5f) << "right is across the path";
    EXPECT_NEAR(glm::dot(s.right, s.up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.right), 1.0f, 1e-5f);
    EXPECT_NEAR(s.right.y, 0.0f, 1e-5f) << "with an upright normal the track does not bank";
    EXPECT_GT(s.up.y, 0.0f) << "up stays up";
  }
  // Heading north (+z), her right hand points east (+x).
  SplinePath& north = MakePath(*w, {{0, 0, 0}, {0, 0, 10}}, SplineSegmentType::straight);
  SplineSample s = north.Evaluate(0.5);
  EXPECT_NEAR(glm::length(s.right - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
}

TEST(SplinePath, ABendLeavesAndJoinsStraightsAlongTheirLine) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, {{0, 0, 0}, {0, 0, 20}, {10, 0, 30}, {30, 0, 30}});
  // A point's segment type governs the stretch that starts at it. Points 0 and 2 make the first
  // and last stretches straight, and the middle one keeps the path's curved type.
  path.points[0].segment = SplineSegmentType::straight;
  path.points[2].segment = SplineSegmentType::straight;
  // The points were edited in place, without SetPoints, so the path has to be told before it is
  // measured again.
  path.MarkChanged();
  // The first straight is 20 units long, so the bend starts at distance 20. The forward vectors
  // are then taken a hair to either side of that joint.
  double into_bend = path.DistanceToPercent(20.0);
  glm::vec3 before = path.Evaluate(into_bend - 1e-6).forward, after = path.Evaluate(into_bend + 1e-6).forward;
  EXPECT_GT(glm::dot(before, after), 0.9999f) << "no kink where the straight meets the bend";
  // The last straight, from (10, 0, 30) to (30, 0, 30), is also 20 long, so the bend ends 20
  // before the end of the path. The small step back makes sure the sample lies on the bend and not
  // on the straight.
  glm::vec3 end_of_bend = path.Evaluate(path.DistanceToPercent(path.Length() - 20.0) - 1e-6).forward;
  EXPECT_GT(glm::dot(end_of_bend, glm::vec3(1, 0, 0)), 0.9999f) << "the bend joins the next straight along it";
  EXPECT_FLOAT_EQ(path.EvaluatePosition(path.DistanceToPercent(10.0)).x, 0.0f) << "the straight stays straight";
}

TEST(SplinePath, CustomStretchesFollowTheirHandles) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, {{0, 0, 0}, {10, 0, 10}}, SplineSegmentType::custom);
  // Without handles a custom stretch is the straight line between its points.
  for (int i = 0; i <= 10; ++i) {
    glm::vec3 p = path.EvaluatePosition(i / 10.0);
    EXPECT_NEAR(p.x, p.z, 1e-5f);
    // The stretch runs 10 units east, so a tenth of the path is one unit of x. This fails if the
    // percent follows the curve's own parameter instead of the distance.
    EXPECT_NEAR(p.x, float(i), 2e-3f) << "evenly along it";
  }
  EXPECT_NEAR(path.Length(), std::sqrt(200.0), 1e-4);
  // Handles pulling north out of the start and arriving from the west.
  path.points[0].handle_out = {0, 0, 5};
  // Handles are offsets from their point. This one sits at (5, 0, 10), west of the end point (10,
  // 0, 10), so the path arrives heading east.
  path.points[1].handle_in = {-5, 0, 0};
  path.MarkChanged();
  EXPECT_GT(glm::dot(path.Evaluate(0.0).forward, glm::vec3(0, 0, 1)), 0.9999f);
  EXPECT_GT(glm::dot(path.Evaluate(1.0).forward, glm::vec3(1, 0, 0)), 0.9999f);
  EXPECT_NEAR(Distance(path.EvaluatePosition(1.0), {10, 0, 10}), 0.0f, 1e-5f);
  // The handles bow the path away from the diagonal, so it must now be longer than the 14.14 units
  // of the straight line.
  EXPECT_GT(path.Length(), std::sqrt(200.0));
}

// -------------------------------------------------------------- the ends --

struct ClampCase {
  const char* name;
  // May lie outside 0 to 1, since the last two cases start from beyond the path.
  double from;
  double distance;
  double expected;
};

TEST(SplinePath, TravelStopsAtEitherEnd) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, {{0, 0, 0}, {0, 0, 40}}, SplineSegmentType::straight);
  const ClampCase cases[] = {
      {"past the end", 0.9, 10.0, 1.0},        {"at the end", 1.0, 0.1, 1.0},
      {"before the start", 0.1, -10.0, 0.0},   {"at the start", 0.0, -0.1, 0.0},
      {"from beyond the end", 1.5, -4.0, 0.9}, {"from before the start", -2.0, 4.0, 0.1},
  };
  // The start is clamped before the distance is added. From 1.5 with -4 on a path of 40, the start
  // becomes 1.0 and the result 1.0 - 0.1 = 0.9. Adding first would give 1.4 and end at 1.0.
  for (const auto& c : cases) EXPECT_NEAR(path.Travel(c.from, c.distance), c.expected, 1e-12) << c.name;
  EXPECT_EQ(path.EvaluatePosition(1.7), path.EvaluatePosition(1.0)) << "percents are clamped";
  EXPECT_EQ(path.EvaluatePosition(-0.2), path.EvaluatePosition(0.0));
  EXPECT_EQ(path.DistanceToPercent(55.0), 1.0);
  EXPECT_EQ(path.DistanceToPercent(-5.0), 0.0);
}

// ------------------------------------------------------- placed objects --

TEST(SplinePath, APlacedObjectCarriesItsPathIntoTheWorld) {
  test::TestWorld w;
  SplinePath& path = MakePath(*w, kWindingTrack);
  // Length, positions and the right vector are recorded before the object gets a parent. Taken
  // after that, they would already hold the placement they are compared with.
  double local_length = path.Length();
  std::vector<glm::vec3> local;
  for (int i = 0; i <= 10; ++i) local.push_back(path.EvaluatePosition(i / 10.0));
  glm::vec3 local_right = path.Evaluate(0.4).right;

  // Moved, turned a quarter about up (north becomes east) and doubled.
  GameObject& parent = w->CreateObject("level");
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  // Passing false keeps the path's local transform, so it takes on the parent's scale of 2.
  // Keeping its world placement instead would cancel the scale, and the doubled length below would
  // not come out.
  path.transform().SetParent(&parent.transform(), false);
  parent.transform().SetPosition({100, 5, -50});
  parent.transform().SetRotation(EulerDegrees({0, 90, 0}));
  const Transform& t = path.transform();
  for (int i = 0; i <= 10; ++i) {
    EXPECT_NEAR(Distance(path.EvaluatePosition(i / 10.0), t.TransformPoint(local[std::size_t(i)])), 0.0f, 1e-3f);
  }
  EXPECT_NEAR(path.Length(), 2.0 * local_length, 1e-6 * local_length) << "distances are world units";
  // A direction is turned by the placement but not stretched by its scale, so right still has
  // length 1 here.
  EXPECT_NEAR(glm::length(path.Evaluate(0.4).right - t.TransformDirection(local_right)), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(path.WorldPoint(3).position, t.TransformPoint(kWindingTrack[3])), 0.0f, 1e-4f);

  // A follower on it goes world distances and stands to its right.
  GameObject& rider = w->CreateObject("rider");
  SplineFollower& f = rider.AddComponent<SplineFollower>();
  f.SetPath(&path, 0.0);
  f.SetOffset(1.5f);
  f.Travel(10.0);
  // Travel counts world units against the doubled length, so 10 units are only 5 of the path's
  // own.
  EXPECT_NEAR(f.percent, 10.0 / path.Length(), 1e-12);
  SplineSample on_path = path.Evaluate(f.percent);
  // The offset is in world units as well: the rider stands 1.5 to the right, not 3, although the
  // path is scaled by 2.
  EXPECT_NEAR(Distance(rider.transform().Position(), on_path.position + on_path.right * 1.5f), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(rider.transform().Forward(), on_path.forward), 1.0f, 1e-5f) << "she faces along it";
  // Far more than the path holds, so the follower is clamped to exactly 1.0 and the plain equality
  // below is enough.
  f.Travel(1e6);
  EXPECT_TRUE(f.AtEnd());
  EXPECT_EQ(f.percent, 1.0);
}

TEST(SplineFollower, ContentPlacesItOnItsPathAndItSwitchesPaths) {
  test::TestContent content;
  content.Scene("s", R"({"objects": [
      {"name": "main", "position": [0, 0, 100],
       "components": [{"type": "SplinePath", "segment_type": "straight",
                       "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 50]}]}]},
      {"name": "road", "components": [{"type": "SplinePath",
                       "points": [{"position": [0, 0, 0]}, {"position": [20, 10, 20]}, {"position": [40, 0, 0]}]}]},
      {"name": "coin", "components": [{"type": "SplineFollower", "path": "main", "percent": 0.5, "offset": -1}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  GameObject* coin = w->FindObject("coin");
  ASSERT_NE(coin, nullptr);
  // The path object starts at z 100 and half of its 50 units adds 25, giving z 125. Heading north,
  // right is +x, so the offset of -1 gives x -1.
  EXPECT_NEAR(Distance(coin->transform().Position(), {-1, 0, 125}), 0.0f, 1e-5f) << "half way, one unit left";
  auto* f = coin->GetComponent<SplineFollower>();
  auto* road = w->FindObject("road")->GetComponent<SplinePath>();
  f->SetPath(road, 0.0);
  // No Travel or world step comes between the setters and the checks, so each setter must move the
  // object at once. The old offset of -1 would otherwise still show in the position.
  f->SetOffset(0);
  EXPECT_NEAR(Distance(coin->transform().Position(), {0, 0, 0}), 0.0f, 1e-5f) << "onto the start of the other path";
  f->SetPercent(1.0);
  EXPECT_NEAR(Distance(coin->transform().Position(), {40, 0, 0}), 0.0f, 1e-5f);
}

// ----------------------------------------------------------- bad content --

struct BadPathCase {
  const char* name;
  const char* scene;
  // Compared in full, so the error must name the exact place in the scene. The message below it is
  // only searched for as a part of the real one.
  const char* pointer;
  const char* message;
};

TEST(SplinePath, BadContentIsAStrictErrorAtItsPlace) {
  test::TestContent content;
  content.Template("one_point", R"({"components": [{"type": "SplinePath", "points": [{"position": [0, 0, 0]}]}]})");
  content.Template("good", R"({"components": [{"type": "SplinePath",
      "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}]})");
  const BadPathCase cases[] = {
      {"one point", R"({"objects": [{"components": [{"type": "SplinePath", "points": [{"position": [1, 2, 3]}]}]}]})",
       "/objects/0/components/0", "a path needs at least 2 points, this one has 1"},
      {"no points", R"({"objects": [{"components": [{"type": "SplinePath", "points": []}]}]})",
       "/objects/0/components/0", "this one has 0"},
      {"overridden down to one", R"({"objects": [{"template": "good",
          "set": {"SplinePath": {"points": [{"position": [0, 0, 0]}]}}}]})",
       "/objects/0/set/SplinePath", "a path needs at least 2 points"},
      {"as_path for a whole path", R"({"objects": [{"components": [{"type": "SplinePath", "segment_type": "as_path",
          "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}]}]})",
       "/objects/0/components/0", "\"segment_type\" is straight, curved or custom"},
      {"a point without a position", R"({"objects": [{"components": [{"type": "SplinePath",
          "points": [{"normal": [0, 1, 0]}, {"position": [0, 0, 1]}]}]}]})",
       "/objects/0/components/0/points/0/position", "missing required field"},
  };
  for (const auto& c : cases) {
    // Each round overwrites the same scene, and the world is made after that so that it starts
    // from the new content.
    content.Scene("bad", c.scene);
    test::TestWorld w(content.root());
    std::vector<FieldError> errors;
    EXPECT_FALSE(w->LoadSceneNow("bad", LoadSceneMode::replace, &errors)) << c.name;
    // Exactly one error also shows that the broken one_point template, present in every round,
    // does not disturb scenes that do not use it.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].pointer, c.pointer) << c.name;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.name << ": " << errors[0].message;
  }
  // A broken template is reported in its own file.
  test::TestWorld w(content.root());
  std::string all;
  // CheckAll goes through the content without a scene being loaded, so it reaches the unused
  // template. Its errors are joined and searched, as other faults, such as the last bad scene, may
  // be listed too.
  for (const FieldError& e : w->content().CheckAll()) all += e.ToString() + "\n";
  EXPECT_NE(all.find("one_point.json:/components/0: a path needs at least 2 points"), std::string::npos) << all;
}

TEST(SplinePath, APathTooShortToFollowAnswersNeutrallyAndSaysSoOnce) {
  test::TestWorld w;
  // The capture has to exist before the paths do, or a message logged early would be missed by the
  // counts below.
  LogCapture log;
  SplinePath& single = MakePath(*w, {{3, 0, 4}}, SplineSegmentType::curved, "stub");
  single.transform().SetPosition({10, 0, 0});
  EXPECT_EQ(single.Length(), 0.0);
  // With no length to divide by, Travel hands back the percent it was given.
  EXPECT_EQ(single.Travel(0.25, 5.0), 0.25) << "nowhere to go";
  EXPECT_NEAR(Distance(single.EvaluatePosition(0.7), {13, 0, 4}), 0.0f, 1e-6f) << "its one point";
  EXPECT_EQ(single.Evaluate(0.7).rotation, single.transform().Rotation());
  // The four queries above each meet the same lack of points, yet the message may appear once
  // only.
  EXPECT_EQ(log.Count("SplinePath stub has 1 point(s); a path needs at least 2"), 1);

  // Points on top of each other: a path of no length stays at its start.
  SplinePath& dot = MakePath(*w, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, SplineSegmentType::curved, "dot");
  EXPECT_EQ(dot.Length(), 0.0);
  // Three points are enough to count as a path, but its length is 0. The distance cannot be
  // divided by that, so the answer is the start.
  EXPECT_EQ(dot.DistanceToPercent(3.0), 0.0);
  EXPECT_NEAR(Distance(dot.EvaluatePosition(0.5), {1, 1, 1}), 0.0f, 1e-6f);

  GameObject& lost = w->CreateObject("lost");
  lost.transform().SetPosition({7, 0, 7});
  SplineFollower& f = lost.AddComponent<SplineFollower>();
  f.Travel(3.0);
  f.Travel(3.0);
  EXPECT_EQ(lost.transform().Position(), glm::vec3(7, 0, 7)) << "a follower without a path stays put";
  // Travel was called twice without a path, and the second call must stay silent.
  EXPECT_EQ(log.Count("SplineFollower lost has no path to follow"), 1);
}

}  // namespace
}  // namespace lumi
