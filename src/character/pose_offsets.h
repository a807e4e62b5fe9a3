// What the pose routines of the Lumi, of the figures built on her bone
// names (the boyfriend, the cheering crowd) and of the mounts share: the
// bones a Lumi pose turns, turns from the rest pose in degrees, waves, and
// the breathing stand. For the pose files only.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "character/lumi_poses.h"
#include "platform/animation/pose_routines.h"
#include "platform/transform.h"

namespace lumi::poses {

inline constexpr float kTau = 6.28318530718f;

// Bone order of kLumiPoseBones.
enum Bone : std::size_t {
  kHip,
  kSpine,
  kChest,
  kNeck,
  kShoulderL,
  kShoulderR,
  kElbowL,
  kElbowR,
  kThighL,
  kThighR,
  kKneeL,
  kKneeR,
  kFootL,
  kFootR,
  kBoneCount
};

// Turns from the rest pose, in degrees about the bone's own axes. With the
// rig's limbs hanging along −y and the Lumi facing +z: a negative x turn
// swings a limb forward, a positive x bends a knee or leans the spine
// forward; a negative z turn lifts a left limb outwards, a positive z a
// right one.
struct Offsets {
  std::array<glm::vec3, kBoneCount> turn{};
  glm::vec3& operator[](std::size_t bone) { return turn[bone]; }
};

inline float Wave(float time, float hertz, float phase = 0.0f) { return std::sin(time * hertz * kTau + phase); }
// 0 → 1 → 0 over a one-shot of `length` seconds.
inline float Arc(float time, float length) { return std::sin(std::clamp(time / length, 0.0f, 1.0f) * 3.14159265f); }

inline void Apply(PoseContext& pose, const Offsets& o) {
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    pose.SetBoneTurn(i, o.turn[i]);
  }
}

// Arms and legs of a Lumi breathing on the spot.
inline Offsets Standing(float t) {
  Offsets o;
  float breath = Wave(t, 0.3f);
  o[kChest].x = 2.0f * breath;
  o[kShoulderL].z = -3.0f - 2.0f * breath;
  o[kShoulderR].z = 3.0f + 2.0f * breath;
  o[kElbowL].x = o[kElbowR].x = -8.0f;
  o[kNeck].z = 3.0f * Wave(t, 0.17f);
  o[kHip].y = 2.0f * Wave(t, 0.11f);
  return o;
}

inline std::vector<std::string> LumiBones() { return {kLumiPoseBones.begin(), kLumiPoseBones.end()}; }

struct Registration {
  const char* name;
  void (*pose)(PoseContext&);
};

// Registers each routine over the Lumi's bones.
template <std::size_t N>
bool RegisterOverLumiBones(const Registration (&routines)[N]) {
  bool ok = true;
  for (const Registration& r : routines) ok &= PoseRoutines::Register(r.name, {LumiBones(), r.pose});
  return ok;
}

}  // namespace lumi::poses
