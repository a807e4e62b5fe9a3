// Scales the character code puts on its bones and parts. Gates may drive a
// multiplier to zero or below, and a part grows in from nothing; a
// transform never gets a zero, negative or NaN scale, which would collapse
// the matrices the bone placement inverts and mirror what the renderer culls.
#pragma once

#include <cmath>
#include <glm/vec3.hpp>

#include "platform/transform.h"

namespace lumi {

// The smallest scale put on a transform, per axis: a part "at zero" (a
// torso that is not there, a hat about to grow in) is a ten-thousandth of
// its size, too small to see and still invertible. Multipliers themselves
// keep whatever value the gates give them; only what reaches a transform is
// floored (a NaN becomes the floor too).
inline constexpr float kSmallestScale = 1e-4f;

inline float FlooredScale(float s) { return (std::isnan(s) || s < kSmallestScale) ? kSmallestScale : s; }

inline glm::vec3 FlooredScale(const glm::vec3& s) { return {FlooredScale(s.x), FlooredScale(s.y), FlooredScale(s.z)}; }

inline void SetFlooredLocalScale(Transform& t, const glm::vec3& s) {
  glm::vec3 floored = FlooredScale(s);
  if (floored != t.local_scale()) t.SetLocalScale(floored);
}

// Whether a scale stands for "nothing there" (authored or floored zero).
inline bool IsCollapsedScale(float s) { return !(s > kSmallestScale); }

}  // namespace lumi
