// Scales the character code puts on its bones and parts. Gates may drive a
// multiplier to zero, below it or to NaN, and a part grows in from nothing;
// a transform never gets a zero or NaN scale, which would collapse the
// matrices the bone placement inverts. A negative scale is kept: a head
// gate that drives the multiplier below zero mirrors the head, as the body
// rig's rules say (the renderer turns a mirrored shape's faces round).
#pragma once

#include <cmath>
#include <glm/vec3.hpp>

#include "platform/transform.h"

namespace lumi {

// The smallest magnitude of a scale put on a transform, per axis: a part
// "at zero" (a torso that is not there, a hat about to grow in) is a
// ten-thousandth of its size, too small to see and still invertible. Only
// magnitudes below it are floored, keeping their sign (zero and NaN take the
// positive floor); multipliers themselves keep whatever value the gates give
// them.
inline constexpr float kSmallestScale = 1e-4f;

inline float FlooredScale(float s) {
  if (std::isnan(s)) return kSmallestScale;
  if (std::fabs(s) < kSmallestScale) return s < 0.0f ? -kSmallestScale : kSmallestScale;
  return s;
}

inline glm::vec3 FlooredScale(const glm::vec3& s) { return {FlooredScale(s.x), FlooredScale(s.y), FlooredScale(s.z)}; }

inline void SetFlooredLocalScale(Transform& t, const glm::vec3& s) {
  glm::vec3 floored = FlooredScale(s);
  if (floored != t.local_scale()) t.SetLocalScale(floored);
}

// Whether a scale stands for "nothing there" (authored or floored zero, or
// NaN); a mirrored part is there.
inline bool IsCollapsedScale(float s) { return !(std::fabs(s) > kSmallestScale); }

}  // namespace lumi
