// A critically damped approach: a point that follows a moving goal and
// settles on it in about `smooth_time` without overshooting, keeping its
// speed from frame to frame. The camera backing away from a growing key
// item and a long braid trailing the head both move this way.
#pragma once

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace lumi {

inline glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                            float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // A close fit of e^-x that stays stable for long frames.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const glm::vec3 change = current - target;
  const glm::vec3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 output = target + (change + temp) * decay;
  // Never past the goal: a point that would cross it stops on it.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = glm::vec3(0.0f);
  }
  return output;
}

}  // namespace lumi
