/*
 * Keeps the named pose routines and ties them to the bones of an object. A routine is registered
 * under a name with its list of bones, and Bind looks those bones up and stores their rest
 * rotations in the same order. The routine then addresses a bone by its index in that list,
 * through PoseContext. CaptureBlendStart stores the rotations that a transition mixes from. Two
 * demo routines at the end show the pattern.
 */
#include "platform/animation/pose_routines.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

namespace {
std::map<std::string, PoseRoutine, std::less<>>& Registry() {
  // Built on first use, because routines register from static initialisers, whose order across
  // source files is not fixed.
  static std::map<std::string, PoseRoutine, std::less<>> routines;
  return routines;
}
}  // namespace

bool PoseRoutines::Register(std::string name, PoseRoutine routine) {
  return Registry().emplace(std::move(name), std::move(routine)).second;
}

// The pointer stays good as more routines register, since map entries do not move.
const PoseRoutine* PoseRoutines::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> PoseRoutines::Names() {
  std::vector<std::string> names;
  for (const auto& [name, routine] : Registry()) names.push_back(name);
  return names;
}

namespace detail {

namespace {
// Goes depth first: a child's whole subtree is searched before its next sibling, so the first
// match in that order wins when names repeat. A destroyed child is skipped with everything below
// it.
GameObject* FindByName(GameObject& under, std::string_view name) {
  for (GameObject* child : under.children()) {
    if (child->IsDestroyed()) continue;
    if (child->name() == name) return child;
    if (GameObject* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* FindBone(GameObject& root, std::string_view path) {
  if (GameObject* exact = root.FindChild(path)) return exact;
  // A path with a slash names one place, so it gets no search by bare name.
  if (path.find('/') != std::string_view::npos) return nullptr;
  return FindByName(root, path);
}

void PoseBinding::Bind(const PoseRoutine& pose_routine, std::string_view routine_name, GameObject& root,
                       const Component& owner) {
  routine = &pose_routine;
  // Every slot is reset, so binding again takes the bones' rotations at that moment as their new
  // rest.
  bones.assign(pose_routine.bones.size(), PoseBone{});
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const std::string& path = pose_routine.bones[i];
    GameObject* bone = FindBone(root, path);
    if (!bone) {
      Log::Once(fmt::format("pose-bone:{}:{}:{}", owner.InstanceId(), routine_name, path),
                fmt::format("{} on {}: pose \"{}\" finds no bone \"{}\"", owner.Type().name, owner.gameObject().Path(),
                            routine_name, path));
      // The slot stays empty but keeps its place; dropping it would shift the indices the routine
      // uses for later bones.
      continue;
    }
    bones[i].transform = &bone->transform();
    bones[i].rest = bones[i].from = bone->transform().local_rotation();
  }
}

void PoseBinding::CaptureBlendStart() {
  for (PoseBone& b : bones) {
    if (Transform* t = b.transform.get()) b.from = t->local_rotation();
  }
}

// A bone that was never found counts as well as one lost later, so a binding with a missing bone
// is stale straight after Bind. One with no bones never is.
bool PoseBinding::Stale() const {
  return std::any_of(bones.begin(), bones.end(), [](const PoseBone& b) { return !b.transform; });
}

}  // namespace detail

float PoseContext::GetFloat(std::string_view name) const { return animator_.GetFloat(name); }
int PoseContext::GetInteger(std::string_view name) const { return animator_.GetInteger(name); }
bool PoseContext::GetBool(std::string_view name) const { return animator_.GetBool(name); }

// ------------------------------------------------------- demo poses --
// Two small poses for props and test rigs; the character brings its own.

namespace {

constexpr float kTau = 6.28318530718f;

glm::quat Turn(const glm::quat& rest, float degrees, const glm::vec3& axis) {
  // Multiplying on the right turns the bone about its own axes as they stand at rest; the other
  // order would use the parent's axes.
  return rest * glm::angleAxis(glm::radians(degrees), axis);
}

// A walk that becomes a run as "move_blend" goes from 0 to 1: legs and arms
// swing in opposition, wider and quicker with the blend.
void DemoWalk(PoseContext& pose) {
  float blend = std::clamp(pose.GetFloat("move_blend"), 0.0f, 1.0f);
  // At a blend of 0.5 this gives 1.75 swings a second of up to 17.5 degrees; at 0 the limbs rest.
  float steps_per_second = 1.0f + 1.5f * blend;
  float swing = 35.0f * blend * std::sin(pose.time() * steps_per_second * kTau);
  const glm::vec3 x(1, 0, 0);
  // Indices follow the bone list at registration: left leg, right leg, left arm, right arm. Each
  // arm swings against the leg on its side, at 0.8 of its angle.
  pose.SetBoneRotation(0, Turn(pose.RestRotation(0), swing, x));
  pose.SetBoneRotation(1, Turn(pose.RestRotation(1), -swing, x));
  pose.SetBoneRotation(2, Turn(pose.RestRotation(2), -0.8f * swing, x));
  pose.SetBoneRotation(3, Turn(pose.RestRotation(3), 0.8f * swing, x));
}

// A slow side-to-side sway of the animated object itself: an idle prop.
void DemoSway(PoseContext& pose) {
  // Half a cycle per second: one full sway takes two seconds and reaches 6 degrees each way.
  float angle = 6.0f * std::sin(pose.time() * 0.5f * kTau);
  pose.SetBoneRotation(0, Turn(pose.RestRotation(0), angle, glm::vec3(0, 0, 1)));
}

[[maybe_unused]] const bool kDemoWalkRegistered =
    PoseRoutines::Register("demo_walk", {{"leg_L", "leg_R", "arm_L", "arm_R"}, DemoWalk});
[[maybe_unused]] const bool kDemoSwayRegistered = PoseRoutines::Register("demo_sway", {{""}, DemoSway});

}  // namespace

}  // namespace lumi
