// A route through a level: the runner's track, the bot's lane, a ride's
// rainbow road. Points are authored in the path object's own space; the path
// is measured along its length, so a percent is a share of distance.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/enum_table.h"

namespace lumi {

// How the stretch from one control point to the next is drawn:
//   straight  a straight line;
//   curved    a smooth curve through the points (it takes its bends from
//             the neighbouring points, and leaves a straight neighbour along
//             its line, so a track flows from straights into bends);
//   custom    a curve shaped by hand: the start point's `handle_out` and the
//             end point's `handle_in` pull it like a drawing program's
//             handles;
//   as_path   on a point only: the path's own `segment_type`.
LUMI_ENUM(SplineSegmentType, straight = 0, curved = 1, custom = 2, as_path = 3)

// One control point, in the path object's space. Content:
//   {"position": [x, y, z],             required
//    "normal": [0, 1, 0],               the up direction here (a banked bend
//                                       tilts it); the runner stands on it
//    "size": 1, "color": "#FFFFFF",     carried along for what draws the path
//    "segment": "as_path",              the stretch from here to the next point
//    "handle_in": [x, y, z],            custom stretches: handle offsets from
//    "handle_out": [x, y, z]}           `position`, into and out of the point
struct SplinePoint {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float size = 1.0f;
  Color color = Color::White();
  SplineSegmentType segment = SplineSegmentType::as_path;
  glm::vec3 handle_in{0.0f};
  glm::vec3 handle_out{0.0f};

  template <class V>
  void Fields(V& v) {
    v("position", position, kFieldRequired);
    v("normal", normal);
    v("size", size);
    v("color", color);
    v("segment", segment);
    v("handle_in", handle_in);
    v("handle_out", handle_out);
  }
};

// Everything about one place on a path, in world space. `rotation` looks
// along the path (`forward`) with the path's normal above (`up`); `right`
// points to the runner's right as she runs forward.
struct SplineSample {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  float size = 1.0f;
  Color color = Color::White();
  double percent = 0.0;
};

// The path component. Content:
//   {"type": "SplinePath",
//    "points": [{"position": [0, 0, 0]}, {"position": [0, 0, 40]}, ...],
//    "segment_type": "curved"}   straight | curved | custom, for every point
//                                whose "segment" is "as_path"
// A path needs at least two points. The object may be moved and turned
// freely; a scaled object scales distances along it by its x scale.
class SplinePath : public Component {
  LUMI_COMPONENT(SplinePath)
 public:
  std::vector<SplinePoint> points;
  SplineSegmentType segment_type = SplineSegmentType::curved;

  template <class V>
  void Fields(V& v) {
    v("points", points, kFieldRequired);
    v("segment_type", segment_type);
  }
  void CheckContent(std::vector<std::string>& problems) const override;
  void OnCreate() override;

  // ---- building and editing (tools and the track builder).
  // Replaces the points; the path is measured again on its next use.
  void SetPoints(std::vector<SplinePoint> new_points);
  // Call after changing `points` or `segment_type` in place.
  void MarkChanged() { built_ = false; }
  int PointCount() const { return int(points.size()); }
  // A control point carried into world space (position, normal and
  // handles), to merge pieces into one path.
  SplinePoint WorldPoint(int index) const;
  // The kind of the stretch that starts at point `index`.
  SplineSegmentType SegmentTypeAt(int index) const;

  // ---- evaluation, in world space. Percents are clamped to 0..1.
  // Length in world units.
  double Length() const;
  double PercentToDistance(double percent) const;
  double DistanceToPercent(double distance) const;
  // The percent reached by going `distance` world units along the path from
  // `from_percent`: forward when positive, backward when negative, stopping
  // at either end.
  double Travel(double from_percent, double distance) const;
  glm::vec3 EvaluatePosition(double percent) const;
  SplineSample Evaluate(double percent) const;
  // Whether the path has the two points it needs to be followed.
  bool IsUsable() const { return points.size() >= 2; }

 private:
  // One stretch between two control points as a cubic in its own parameter
  // t (0..1): position = a + t (b + t (c + t d)), in the object's space.
  struct Cubic {
    glm::vec3 a, b, c, d;
  };
  // A piece of the arc-length table: stretch `segment` from t0 to t1.
  struct Step {
    std::uint32_t segment;
    float t0, t1;
  };
  void Build() const;
  void AddStep(std::uint32_t segment, float t0, float t1, double length) const;
  void AddCurveSteps(std::uint32_t segment, float t0, float t1, int depth) const;
  void EnsureBuilt() const {
    if (!built_) Build();
  }
  // Where a distance (object space) lies: the stretch and its parameter.
  void Locate(double local_distance, std::uint32_t& segment, float& t) const;
  double Scale() const;

  mutable bool built_ = false;
  mutable std::vector<Cubic> cubics_;
  // Cumulative object-space distance at the start of each step, and one
  // more entry for the end: the table searched for every evaluation.
  mutable std::vector<double> step_start_;
  mutable std::vector<Step> steps_;
  mutable std::size_t last_step_ = 0;  // the last step with any length
  mutable double local_length_ = 0;
};

}  // namespace lumi
