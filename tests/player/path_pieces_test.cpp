// A track authored from pieces and merged by `lumi bake`: the chain starts
// at the world's origin and each piece follows the one before a unit on
// along its end direction; a second bake writes nothing; `lumi check` names
// a merge gone stale and refuses a straight piece of fewer than 2 points.
//
// The chain below, worked out by hand:
// 1. a straight piece 10 long with 3 points, at the origin facing +z:
//    (0, 0, 0), (0, 0, 5), (0, 0, 10); it ends facing +z;
// 2. a straight piece 4 long with 2 points, turned 90° (facing +x), placed
//    a unit on from (0, 0, 10): at (0, 0, 11); its points (0, 0, 11),
//    (4, 0, 11); it ends facing +x;
// 3. a piece of hand-placed points (0, 0, 0) and (0, 0, 3), placed a unit
//    on from (4, 0, 11): at (5, 0, 11); its points (5, 0, 11), (5, 0, 14).
// Merged: those seven points in that order; each joint a one-unit step.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/bake.h"
#include "platform/fields.h"
#include "support/sim_output.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Json = nlohmann::json;

std::string ChainScene(int first_resolution) {
  return R"({"objects": [
  {"name": "track", "components": [{"type": "PathBuilderWidget"},
      {"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}],
   "children": [
    {"name": "piece_1", "position": [7, 0, 7], "components": [
       {"type": "PathBuilderDataWidget", "splineBuilderDataType": "stright_line", "distance": 10,
        "curve_extraction_resolution": )" +
         std::to_string(first_resolution) + R"(},
       {"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}]},
    {"name": "piece_2", "rotation": [0, 90, 0], "components": [
       {"type": "PathBuilderDataWidget", "splineBuilderDataType": "stright_line", "distance": 4,
        "curve_extraction_resolution": 2},
       {"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 1]}]}]},
    {"name": "piece_3", "components": [
       {"type": "PathBuilderDataWidget", "splineBuilderDataType": "custom"},
       {"type": "SplinePath", "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 3]}]}]}
   ]}
]})";
}

// The positions of the path on `object` (the track, or a piece by name).
std::vector<glm::vec3> PointsOf(const Json& scene, const std::string& piece) {
  const Json& track = scene["objects"][0];
  const Json* owner = &track;
  for (const Json& child : track["children"]) {
    if (child["name"] == piece) owner = &child;
  }
  std::vector<glm::vec3> out;
  for (const Json& c : (*owner)["components"]) {
    if (c["type"] != "SplinePath") continue;
    for (const Json& p : c["points"]) out.emplace_back(p["position"][0], p["position"][1], p["position"][2]);
  }
  return out;
}

void ExpectPoints(const std::vector<glm::vec3>& got, const std::vector<glm::vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(glm::distance(got[i], want[i]), 0.0f, 1e-4f) << "point " << i;
  }
}

// `lumi bake` of the path pieces alone, over `content` (writing, or, as
// `lumi check` does, only comparing).
BakeReport BakePieces(const test::TestContent& content, bool write) {
  test::TestWorld w(content.root());
  return RunAuthoringSteps(*w, write, "track path pieces merged");
}

std::string Texts(const std::vector<FieldError>& list) {
  std::string out;
  for (const FieldError& e : list) out += e.pointer + ": " + e.message + "\n";
  return out;
}

TEST(PathPieces, ThreePiecesMergeFromTheOriginWithUnitJointsAndASecondBakeWritesNothing) {
  test::TestContent content;
  content.Scene("chain", ChainScene(3));
  const BakeReport first = BakePieces(content, true);
  ASSERT_TRUE(first.ok()) << Texts(first.problems) << Texts(first.failures);
  EXPECT_NE(Texts(first.changed).find("the merged path of track: written"), std::string::npos) << Texts(first.changed);

  const std::string path = content.root() + "/scenes/chain.json";
  const Json baked = Json::parse(test::ReadText(path), nullptr, false);
  ASSERT_TRUE(baked.is_object());
  const std::vector<glm::vec3> merged = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 11},
                                         {4, 0, 11}, {5, 0, 11}, {5, 0, 14}};
  ExpectPoints(PointsOf(baked, "track"), merged);
  // The straight pieces' own points, in their own space.
  ExpectPoints(PointsOf(baked, "piece_1"), {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
  ExpectPoints(PointsOf(baked, "piece_2"), {{0, 0, 0}, {0, 0, 4}});
  for (std::size_t joint : {2u, 4u}) {
    EXPECT_NEAR(glm::distance(merged[joint], merged[joint + 1]), 1.0f, 1e-5f) << "a one-unit step at each joint";
  }

  const std::string after_first = test::ReadText(path);
  const BakeReport second = BakePieces(content, true);
  EXPECT_TRUE(second.ok());
  EXPECT_TRUE(second.changed.empty()) << Texts(second.changed);
  EXPECT_EQ(test::ReadText(path), after_first) << "the file is left as it was";
  EXPECT_TRUE(BakePieces(content, false).changed.empty()) << "the check finds it fresh";
}

TEST(PathPieces, CheckNamesAStaleMergeAndRefusesAPieceOfFewerThanTwoPoints) {
  test::TestContent content;
  content.Scene("chain", ChainScene(3));
  ASSERT_TRUE(BakePieces(content, true).ok());
  // A designer lengthens the first piece and forgets to bake.
  const std::string path = content.root() + "/scenes/chain.json";
  std::string text = test::ReadText(path);
  const std::string was = R"("distance": 10)";
  ASSERT_NE(text.find(was), std::string::npos);
  text.replace(text.find(was), was.size(), R"("distance": 12)");
  content.Scene("chain", text);
  const BakeReport stale = BakePieces(content, false);
  EXPECT_NE(Texts(stale.changed).find("the merged path of track is stale: run lumi bake"), std::string::npos)
      << Texts(stale.changed);
  EXPECT_EQ(test::ReadText(path), text) << "a check writes nothing";

  for (int resolution : {1, 0, -3}) {
    SCOPED_TRACE(resolution);
    test::TestContent bad;
    bad.Scene("chain", ChainScene(resolution));
    const auto refused = test::RunLumi({"check", "--content", bad.root()});
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_NE((refused.out + refused.err)
                  .find("\"curve_extraction_resolution\" " + std::to_string(resolution) +
                        " cannot make a path: 2 points or more"),
              std::string::npos)
        << refused.out << refused.err;
  }
}

}  // namespace
}  // namespace lumi
