// Authoring a level's track from pieces: straight runs (worked out from a
// length and two offset curves), bends and free shapes (points placed by
// hand), chained end to start with a one-unit step at each joint and merged
// into the one path the level runs. `lumi bake` does it; in play the level
// simply runs the merged path.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/spline/spline_path.h"

namespace lumi {

// `custom`: points placed by hand; `stright_line`: worked out by the bake;
// `curve`: a bend placed by hand.
LUMI_ENUM(SplineBuilderDataType, custom = 0, stright_line = 1, curve = 2)

// A piece, on an object of its own beside its own SplinePath. Fields:
//   "splineBuilderDataType": "stright_line"
//   "distance": 1                  a straight piece's length, along its
//                                  object's forward (its z)
//   "x_curve", "y_curve"           sideways and upward offsets over the
//                                  piece's share of length [0, 1]
//   "curve_extraction_resolution": 10   points worked out (2 or more)
// A straight piece's path is worked out by the bake: point i of n at
// t = i / (n − 1) stands at t × distance along z, moved by the curves.
class PathBuilderDataWidget : public Component {
  LUMI_COMPONENT(PathBuilderDataWidget)
 public:
  SplineBuilderDataType splineBuilderDataType = SplineBuilderDataType::custom;
  float distance = 1.0f;
  Curve x_curve;
  Curve y_curve;
  int curve_extraction_resolution = 10;

  template <class V>
  void Fields(V& v) {
    v("splineBuilderDataType", splineBuilderDataType);
    v("distance", distance);
    v("x_curve", x_curve);
    v("y_curve", y_curve);
    v("curve_extraction_resolution", curve_extraction_resolution);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The piece's own path (the SplinePath on its object), or null.
  SplinePath* Path() const;
  // A straight piece's points, in the piece's own space.
  std::vector<SplinePoint> StraightPoints() const;
  // Works a straight piece's points out into its path; other kinds keep
  // theirs. False when the piece has no path.
  bool Regenerate();
};

// The chain, on the object of the level's track path (the merged path, its
// own SplinePath) with the pieces as its children in running order:
//   {"type": "PathBuilderWidget"}
// Merging (`Merge`, run by `lumi bake`): every piece worked out, the first
// placed at the world's origin and each next one a unit on from the end of
// the one before along its end direction, then all their points, in world
// space, become the merged path's (each stretch of the kind of its piece,
// the joints straight). `lumi check` fails when a stored merge is stale.
class PathBuilderWidget : public Component {
  LUMI_COMPONENT(PathBuilderWidget)
 public:
  std::vector<Ref<PathBuilderDataWidget>> path_builder_datas_to_connect;
  std::vector<Ref<SplinePath>> splines_to_connect;
  std::vector<SplinePoint> splines_points_ARRAY;

  template <class V>
  void Fields(V& v) {
    v("path_builder_datas_to_connect", path_builder_datas_to_connect, kFieldWriteOnly);
    v("splines_to_connect", splines_to_connect, kFieldWriteOnly);
    v("splines_points_ARRAY", splines_points_ARRAY, kFieldWriteOnly);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // The merged path (the SplinePath on this object), or null.
  SplinePath* Path() const;
  // Places and works out every piece and writes the merged points into the
  // merged path. False (with the reason) when it cannot.
  bool Merge(std::string& error);
};

// A piece's end is followed by a step this long before the next piece.
inline constexpr float kPathJointLength = 1.0f;

}  // namespace lumi
