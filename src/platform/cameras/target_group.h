// What a framing camera keeps in view: the Lumi and the bot on their judge
// spots, the pets in their enclosure. Members count by weight, and each
// stands for a sphere of its radius, so a big pet gets more room.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/component.h"

namespace lumi {

struct TargetGroupMember {
  Ref<Transform> target;
  float weight = 1.0f;
  float radius = 1.0f;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("weight", weight);
    v("radius", radius);
  }
};

// The sphere the group's members fill.
struct GroupSphere {
  glm::vec3 center{0.0f};
  float radius = 0.0f;
  bool empty = true;
};

// Fields: "members": [{"target": "judge_spot_0", "weight": 1, "radius": 1}]
// A member with weight 0 or an empty target does not count.
class TargetGroup : public Component {
  LUMI_COMPONENT(TargetGroup)
 public:
  std::vector<TargetGroupMember> members;

  template <class V>
  void Fields(V& v) {
    v("members", members);
  }

  void CheckContent(std::vector<std::string>& problems) const override;

  // Adds `target` unless it is already a member (then nothing changes).
  void AddMember(Transform& target, float weight, float radius);
  void RemoveMember(const Transform& target);
  int FindMember(const Transform& target) const;
  void ClearMembers() { members.clear(); }

  // The weighted centre of the counting members, and the radius around it
  // that holds every counting member's sphere.
  GroupSphere Sphere() const;
};

}  // namespace lumi
