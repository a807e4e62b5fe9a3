/*
 * Builds one spline from a row of child pieces. PathBuilderWidget's Merge gathers the active
 * children, has each one Regenerate its own path, then places it where the piece before ended plus
 * a joint. A second pass reads the placed points back in world space, turns them into the chain's
 * space and hands them to the merged path. Placing must be finished before that pass, because the
 * world points depend on where the pieces stand.
 */
#include "player/path_builder_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/transform.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PathBuilderDataWidget)
LUMI_REGISTER_COMPONENT(PathBuilderWidget)

namespace {

// Gives the one kind that fits a whole piece. Custom has no such kind, so it falls to `as_path`;
// Merge keeps each custom point's own kind instead of asking here.
SplineSegmentType SegmentOf(SplineBuilderDataType type) {
  switch (type) {
    case SplineBuilderDataType::stright_line:
      return SplineSegmentType::straight;
    case SplineBuilderDataType::curve:
      return SplineSegmentType::curved;
    case SplineBuilderDataType::custom:
      break;
  }
  return SplineSegmentType::as_path;
}

}  // namespace

void PathBuilderDataWidget::CheckContent(std::vector<std::string>& problems) const {
  // Only straight pieces use the resolution, so other kinds pass with any value.
  if (splineBuilderDataType == SplineBuilderDataType::stright_line && curve_extraction_resolution < 2) {
    problems.push_back(fmt::format("\"curve_extraction_resolution\" {} cannot make a path: 2 points or more",
                                   curve_extraction_resolution));
  }
  if (!Path()) problems.push_back("a path piece needs its own SplinePath on its object");
}

SplinePath* PathBuilderDataWidget::Path() const { return gameObject().GetComponent<SplinePath>(); }

std::vector<SplinePoint> PathBuilderDataWidget::StraightPoints() const {
  std::vector<SplinePoint> points;
  const int n = curve_extraction_resolution;
  // One point would make the division by n - 1 below a division by zero. The empty result makes
  // Regenerate return false.
  if (n < 2) return points;
  points.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    // The first point gets t = 0 and the last exactly 1. With n = 5 and distance 10, point 1 has t
    // = 0.25 and stands at z = 2.5.
    const float t = float(i) / float(n - 1);
    SplinePoint p;
    p.position = glm::vec3(x_curve.Evaluate(t), y_curve.Evaluate(t), t * distance);
    p.normal = glm::vec3(0.0f, 1.0f, 0.0f);
    p.size = 1.0f;
    p.color = Color::White();
    points.push_back(p);
  }
  return points;
}

bool PathBuilderDataWidget::Regenerate() {
  SplinePath* path = Path();
  if (!path) return false;
  // Curve and custom pieces succeed with their points unchecked, which is why Merge still asks
  // IsUsable afterwards.
  if (splineBuilderDataType != SplineBuilderDataType::stright_line) return true;
  std::vector<SplinePoint> points = StraightPoints();
  if (points.size() < 2) return false;
  path->segment_type = SplineSegmentType::straight;
  path->SetPoints(std::move(points));
  return true;
}

void PathBuilderWidget::CheckContent(std::vector<std::string>& problems) const {
  if (!Path()) problems.push_back("the chain needs the merged SplinePath on its own object");
}

SplinePath* PathBuilderWidget::Path() const { return gameObject().GetComponent<SplinePath>(); }

bool PathBuilderWidget::Merge(std::string& error) {
  SplinePath* merged = Path();
  if (!merged) {
    error = "no merged SplinePath on the chain's object";
    return false;
  }
  // Emptied first so that a repeated merge does not add the same pieces twice.
  path_builder_datas_to_connect.clear();
  splines_to_connect.clear();
  for (GameObject* child : gameObject().children()) {
    if (!child->active_self()) continue;
    if (PathBuilderDataWidget* piece = child->GetComponent<PathBuilderDataWidget>()) {
      path_builder_datas_to_connect.push_back(piece);
    }
  }
  if (path_builder_datas_to_connect.empty()) {
    error = "the chain has no pieces among its children";
    return false;
  }
  // World position for the next piece. Only positions are set here; each piece keeps its own
  // rotation.
  glm::vec3 at(0.0f);
  for (const auto& entry : path_builder_datas_to_connect) {
    PathBuilderDataWidget* piece = entry.get();
    if (!piece->Regenerate()) {
      error = fmt::format("the piece \"{}\" has no path to work out", piece->gameObject().name());
      return false;
    }
    SplinePath* path = piece->Path();
    if (!path->IsUsable()) {
      error = fmt::format("the piece \"{}\" has fewer than two points", piece->gameObject().name());
      return false;
    }
    // Must come before WorldPoint below, which would otherwise give the end of the piece at its
    // old place.
    piece->transform().SetPosition(at);
    splines_to_connect.push_back(path);
    const SplineSample end = path->Evaluate(1.0);
    // A flat, unrotated straight piece of length 10 at the origin ends at z = 10, so the next one
    // starts at z = 11.
    at = path->WorldPoint(path->PointCount() - 1).position + end.forward * kPathJointLength;
  }
  std::vector<SplinePoint> points;
  // Both lists share the index k, since the loop above added exactly one path for each piece or
  // returned.
  for (std::size_t k = 0; k < splines_to_connect.size(); ++k) {
    const SplinePath* path = splines_to_connect[k].get();
    const SplineBuilderDataType type = path_builder_datas_to_connect[k]->splineBuilderDataType;
    for (int i = 0; i < path->PointCount(); ++i) {
      SplinePoint p = path->WorldPoint(i);
      // In the chain's own space, where the merged path's points live.
      p.position = transform().InverseTransformPoint(p.position);
      // Handles and normals are directions, so they must not be shifted by the chain's position as
      // the point is.
      p.handle_in = transform().InverseTransformDirection(p.handle_in);
      p.handle_out = transform().InverseTransformDirection(p.handle_out);
      p.normal = transform().InverseTransformDirection(p.normal);
      const bool last = i == path->PointCount() - 1;
      // Each stretch keeps its piece's kind; the joint to the next piece is
      // a straight step.
      const SplineSegmentType own = path->SegmentTypeAt(i);
      // A point's kind describes the stretch after it, so a curve piece of three points gives
      // curved, curved, straight.
      p.segment = last ? SplineSegmentType::straight
                       : (type == SplineBuilderDataType::custom ? own : SegmentOf(type));
      points.push_back(p);
    }
  }
  // The merged path is written only here, so a failure above leaves its old points in place,
  // though some pieces may already have moved. The move below must stay second, as it takes the
  // contents of `points`.
  merged->SetPoints(points);
  splines_points_ARRAY = std::move(points);
  return true;
}

}  // namespace lumi
