// The shots of the game: behind the running Lumi, pulled back as she grows,
// framing the two characters before the judge, circling the winner. Each
// shot is a virtual camera; the real camera's brain shows the one of
// highest priority and blends between shots.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/cameras/target_group.h"
#include "platform/component.h"
#include "platform/enum_table.h"

namespace lumi {

// Where a camera is and what it sees.
struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float field_of_view = 60.0f;
  // The view `t` of the way from `a` to `b` (0 a, 1 b).
  static CameraState Blend(const CameraState& a, const CameraState& b, float t);
};

// How `follow_offset` is read: in world axes, or turned with the target.
LUMI_ENUM(FollowSpace, world = 0, target = 1)

// Fields:
//   "priority": 10          the brain shows the highest-priority enabled
//                           camera; of equals, the one enabled last
//   "blend_time": -1        seconds to blend in when it goes live; negative:
//                           the brain's default, 0: a cut
//   "field_of_view": 60     vertical, degrees; the real camera takes it
//   "follow": "rig/target", "follow_offset": [0, 4, -7], "follow_space": "world"
//                           place it at the target plus the offset (without
//                           a target it stays where its object is)
//   "look_at": "lumi/head", "look_at_offset": [0, 0, 0]
//                           turn it to that point (else its object's turn)
//   "target_group": "judge_group", "group_framing_size": 0.8,
//   "minimum_distance": 1, "maximum_distance": 5000
//                           slide it along its view direction until the
//                           group's sphere fills that share of the picture's
//                           narrower side, centred
// Switching it on or off is enabling the component or activating its
// object. Clips may drive "field_of_view".
class VirtualCamera : public Component {
  LUMI_COMPONENT(VirtualCamera)
 public:
  int priority = 10;
  float blend_time = -1.0f;
  float field_of_view = 60.0f;
  Ref<Transform> follow;
  glm::vec3 follow_offset{0.0f};
  FollowSpace follow_space = FollowSpace::world;
  Ref<Transform> look_at;
  glm::vec3 look_at_offset{0.0f};
  Ref<TargetGroup> target_group;
  float group_framing_size = 0.8f;
  float minimum_distance = 1.0f;
  float maximum_distance = 5000.0f;

  template <class V>
  void Fields(V& v) {
    v("priority", priority);
    v("blend_time", blend_time);
    v("field_of_view", field_of_view);
    v("follow", follow);
    v("follow_offset", follow_offset);
    v("follow_space", follow_space);
    v("look_at", look_at);
    v("look_at_offset", look_at_offset);
    v("target_group", target_group);
    v("group_framing_size", group_framing_size);
    v("minimum_distance", minimum_distance);
    v("maximum_distance", maximum_distance);
  }
  static void Operations(OperationTable<VirtualCamera>& ops);
  static void Properties(PropertyTable<VirtualCamera>& props);

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  void SetPriority(int value) { priority = value; }
  // Its view for a picture of `aspect` (width / height).
  CameraState ComputeState(float aspect) const;
  // When it was last switched on, counting up through the run; 0 never.
  std::uint64_t activation() const { return activation_; }

 private:
  friend class VirtualCameras;
  std::uint64_t activation_ = 0;
  int slot_ = -1;
};

}  // namespace lumi
