// The mounts' gaits, pose routines over the mount's own bones.
#include "character/pose_offsets.h"

namespace lumi {

namespace {

using namespace poses;

// A mount's gait by "speed_blend": its body rocks like a rocking horse
// (its legs ride along, so boots stay on its feet), the neck bobs against
// it, the tail swishes, a dragon's wings beat; at 0 it stands and breathes.
enum MountBone : std::size_t { kMountBody, kMountNeck, kMountTail, kWingL, kWingR };

void Gait(PoseContext& pose, bool wings) {
  float t = pose.time();
  float blend = std::clamp(pose.GetFloat("speed_blend"), 0.0f, 1.0f);
  float rock = std::sin(t * (0.6f + 1.6f * blend) * kTau);
  auto turn = [&](std::size_t bone, const glm::vec3& degrees) {
    if (pose.HasBone(bone)) pose.SetBoneRotation(bone, pose.RestRotation(bone) * EulerDegrees(degrees));
  };
  turn(kMountBody, {(1.5f + 7.0f * blend) * rock, 0, 1.5f * std::sin(t * 0.7f * kTau)});
  turn(kMountNeck, {-(2.0f + 6.0f * blend) * rock, 4.0f * std::sin(t * 0.3f * kTau), 0});
  turn(kMountTail, {0, 20.0f * Wave(t, 0.8f), 0});
  if (wings) {
    float flap = (12.0f + 28.0f * blend) * Wave(t, 0.9f + 0.8f * blend);
    turn(kWingL, {0, 0, -flap});
    turn(kWingR, {0, 0, flap});
  }
}

bool RegisterGaits() {
  std::vector<std::string> mount_bones = {"mount_body", "mount_neck", "mount_tail"};
  bool ok = PoseRoutines::Register("alpaca_gait", {mount_bones, [](PoseContext& p) { Gait(p, false); }});
  mount_bones.push_back("wing_L");
  mount_bones.push_back("wing_R");
  ok &= PoseRoutines::Register("dragon_gait", {mount_bones, [](PoseContext& p) { Gait(p, true); }});
  return ok;
}

[[maybe_unused]] const bool kMountGaitsRegistered = RegisterGaits();

}  // namespace

}  // namespace lumi
