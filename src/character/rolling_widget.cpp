/*
 * Rolls the object by comparing its world position with the previous frame's and adding the
 * matching turn to its local rotation; enabling it drops the stored position, so the next tick
 * only records a new one.
 */
#include "character/rolling_widget.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RollingWidget)

void RollingWidget::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negation so that NaN is reported too.
  if (!(radius > 0.0f)) problems.push_back("\"radius\" must be above 0: the turn is the distance over it");
}

float RollingWidget::TurnFor(float distance, float world_radius) {
  return world_radius > 1e-5f ? distance / world_radius : 0.0f;
}

void RollingWidget::OnEnable() { placed_ = false; }

void RollingWidget::LateTick() {
  Transform& t = transform();
  const glm::vec3 here = t.Position();
  if (!placed_) {
    last_position_ = here;
    placed_ = true;
    return;
  }
  const glm::vec3 moved = here - last_position_;
  last_position_ = here;
  const Transform* parent = t.parent();
  // The heading comes from the parent because the object's own forward tips over as it rolls.
  glm::vec3 forward = parent ? parent->Rotation() * glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  forward.y = 0.0f;
  const float length = glm::length(forward);
  if (length < 1e-5f) return;
  const float distance = glm::dot(moved, forward / length);
  if (std::fabs(distance) < 1e-6f) return;
  // Radius 0.4 at scale 2 is 0.8 in the world, so 1.6 covered gives 2 radians.
  const float turn = TurnFor(distance, radius * std::fabs(t.LossyScale().y));
  t.SetLocalRotation(glm::normalize(glm::angleAxis(turn, glm::vec3(1.0f, 0.0f, 0.0f)) * t.local_rotation()));
}

}  // namespace lumi
