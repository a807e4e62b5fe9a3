// A point that rides a path: it sits at a percent of the path's length,
// shifted sideways by an offset, and moves its own object there. Runners and
// the bot advance theirs every frame; track pieces use one to sit in place.
#pragma once

#include "platform/component.h"
#include "platform/spline/spline_path.h"

namespace lumi {

// Content:
//   {"type": "SplineFollower",
//    "path": "track/path",   the object holding the SplinePath
//    "percent": 0,           where on it, 0 (start) .. 1 (end) of its length
//    "offset": 0}            world units to the path's right (negative: left)
// The object is placed when it becomes active and whenever one of these
// changes through the calls below; it faces along the path.
class SplineFollower : public Component {
  LUMI_COMPONENT(SplineFollower)
 public:
  Ref<SplinePath> path;
  double percent = 0.0;
  float offset = 0.0f;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("percent", percent);
    v("offset", offset);
  }
  void OnEnable() override { Place(); }

  // Moves onto another path (a jump's landing track, a ride's road).
  void SetPath(SplinePath* new_path, double at_percent);
  void SetPercent(double new_percent);
  void SetOffset(float new_offset);
  // Goes `distance` world units along the path (backwards when negative),
  // stopping at either end; returns the new percent.
  double Travel(double distance);
  bool AtEnd() const { return percent >= 1.0; }

  // The place on the path, without the offset: position, rotation, right.
  const SplineSample& sample() const { return sample_; }
  // Puts the object where `path`, `percent` and `offset` say.
  void Place();

 private:
  SplineSample sample_;
};

}  // namespace lumi
