/*
 * Reduces a changing set of weighted targets to one sphere that a virtual camera can frame.
 * Members are identified by their transform, and the sphere is worked out afresh on each call, so
 * it follows targets as they move.
 */
#include "platform/cameras/target_group.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TargetGroup)

void TargetGroup::CheckContent(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!members[i].target) problems.push_back(fmt::format("member {} has no target", i));
    if (members[i].weight < 0 || members[i].radius < 0) {
      problems.push_back(fmt::format("member {}: weight and radius are 0 or more", i));
    }
  }
}

int TargetGroup::FindMember(const Transform& target) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].target.get() == &target) return int(i);
  }
  return -1;
}

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
  if (FindMember(target) >= 0) return;
  TargetGroupMember m;
  m.target = &target;
  m.weight = weight;
  m.radius = radius;
  members.push_back(std::move(m));
}

void TargetGroup::RemoveMember(const Transform& target) {
  int i = FindMember(target);
  if (i >= 0) members.erase(members.begin() + i);
}

// Takes two passes, because the radius can only be measured once the centre is known. Members at x
// = 0 (weight 1) and x = 4 (weight 3), both of radius 1, give centre 3 and radius max(3 + 1, 1 +
// 1) = 4.
GroupSphere TargetGroup::Sphere() const {
  GroupSphere s;
  glm::vec3 sum(0.0f);
  float total = 0.0f;
  for (const TargetGroupMember& m : members) {
    if (!m.target || m.weight <= 0.0f) continue;
    sum += m.target->Position() * m.weight;
    total += m.weight;
  }
  // No counting member: returns with `empty` still true, before dividing by zero.
  if (total <= 0.0f) return s;
  s.center = sum / total;
  s.empty = false;
  for (const TargetGroupMember& m : members) {
    if (!m.target || m.weight <= 0.0f) continue;
    s.radius = std::max(s.radius, glm::length(m.target->Position() - s.center) + std::max(0.0f, m.radius));
  }
  return s;
}

}  // namespace lumi
