/*
 * Keeps an object on its path: the setters and Travel change the stored state, then Place samples
 * the path and moves the object.
 */
#include "platform/spline/spline_follower.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SplineFollower)

void SplineFollower::SetPath(SplinePath* new_path, double at_percent) {
  path = new_path;
  percent = std::clamp(at_percent, 0.0, 1.0);
  Place();
}

void SplineFollower::SetPercent(double new_percent) {
  percent = std::clamp(new_percent, 0.0, 1.0);
  Place();
}

void SplineFollower::SetOffset(float new_offset) {
  offset = new_offset;
  Place();
}

double SplineFollower::Travel(double distance) {
  if (path) percent = path->Travel(percent, distance);
  Place();
  return percent;
}

void SplineFollower::Place() {
  // The field is public and also filled from content, so it can arrive here out of range; 1.2
  // becomes 1.
  percent = std::clamp(percent, 0.0, 1.0);
  if (!path) {
    // Stays where it is: a follower whose path was never set or is gone.
    Log::Once(fmt::format("follower-path:{}", InstanceId()),
              fmt::format("SplineFollower {} has no path to follow", gameObject().Path()));
    return;
  }
  sample_ = path->Evaluate(percent);
  // The shift uses the path's right at this point, so it turns with bends; sample_ keeps the
  // unshifted position.
  transform().SetPositionAndRotation(sample_.position + sample_.right * offset, sample_.rotation);
}

}  // namespace lumi
