// Procedural poses: named C++ functions that turn bones every frame, for
// animator states with no clip (the Lumi's walk and run cycle follows the
// "move_blend" parameter instead of a recorded motion).
//
// Registering one, in any .cpp of the game:
//   [[maybe_unused]] static const bool registered = PoseRoutines::Register("run", {
//       {"hip_bone", "legs_bone_chain_Left_1", "legs_bone_chain_Right_1"},
//       [](PoseContext& pose) { ... pose.SetBoneRotation(1, ...); }});
// Bones are paths below the animator's object, or a bare name found anywhere
// below it. A pose only turns bones: their placement and scale stay with the
// game code that owns them.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"
#include "platform/transform.h"

namespace lumi {

class Animator;
class Component;
class GameObject;
class PoseContext;

struct PoseRoutine {
  std::vector<std::string> bones;
  std::function<void(PoseContext&)> pose;
};

class PoseRoutines {
 public:
  // False (and the first one kept) when the name is taken.
  static bool Register(std::string name, PoseRoutine routine);
  static const PoseRoutine* Find(std::string_view name);
  static std::vector<std::string> Names();
};

namespace detail {
// A pose routine bound to one animator's bones.
struct PoseBone {
  Ref<Transform> transform;
  glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};  // its rotation when the animator first bound it
  glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};  // at the start of the transition into the state
  // The last turn from the rest pose a pose asked for (degrees) and the
  // rotation it gave: most bones hold a turn for many frames, and working it
  // out again gives the same bits.
  bool turned = false;
  glm::vec3 turn_degrees{0.0f};
  glm::quat turn_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat turn_normalized{1.0f, 0.0f, 0.0f, 0.0f};  // as the bone keeps it
};
struct PoseBinding {
  const PoseRoutine* routine = nullptr;
  std::vector<PoseBone> bones;
  // Resolves the routine's bones under `root`; a missing bone is logged once
  // naming `owner` and left empty.
  void Bind(const PoseRoutine& routine, std::string_view routine_name, GameObject& root, const Component& owner);
  void CaptureBlendStart();
  bool Stale() const;
};
// A bone by path below `root`, or by bare name anywhere below it.
GameObject* FindBone(GameObject& root, std::string_view path);
}  // namespace detail

// What a pose routine sees each frame.
class PoseContext {
 public:
  PoseContext(Animator& animator, detail::PoseBinding& binding, float time, float normalized_time, float weight)
      : animator_(animator), binding_(binding), time_(time), normalized_time_(normalized_time), weight_(weight) {}

  Animator& animator() const { return animator_; }
  // Seconds since the state was entered (scaled by the state's speed), and
  // the same as a fraction of the state's length.
  float time() const { return time_; }
  float normalized_time() const { return normalized_time_; }

  std::size_t bone_count() const { return binding_.bones.size(); }
  bool HasBone(std::size_t i) const { return i < binding_.bones.size() && binding_.bones[i].transform; }
  // The bone's local rotation before any pose moved it.
  glm::quat RestRotation(std::size_t i) const {
    return i < binding_.bones.size() ? binding_.bones[i].rest : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  // Turns bone `i` to `local_rotation`; during a transition it is mixed with
  // the bone's rotation at the transition's start. (Both inline: a pose calls
  // them for every bone every frame.)
  void SetBoneRotation(std::size_t i, const glm::quat& local_rotation) {
    if (i >= binding_.bones.size()) return;
    detail::PoseBone& b = binding_.bones[i];
    Transform* t = b.transform.get();
    if (!t) return;
    t->SetLocalRotation(weight_ < 1.0f ? glm::slerp(b.from, local_rotation, weight_) : local_rotation);
  }

  // Turns bone `i` from its rest rotation by `degrees` about its own axes
  // (`RestRotation(i) * EulerDegrees(degrees)`), mixed as SetBoneRotation
  // mixes.
  void SetBoneTurn(std::size_t i, const glm::vec3& degrees) {
    if (i >= binding_.bones.size()) return;
    detail::PoseBone& b = binding_.bones[i];
    if (!b.transform) return;
    if (!b.turned || std::memcmp(&b.turn_degrees, &degrees, sizeof degrees) != 0) {
      b.turn_rotation = b.rest * EulerDegrees(degrees);
      b.turn_normalized = glm::normalize(b.turn_rotation);
      b.turn_degrees = degrees;
      b.turned = true;
    } else if (weight_ >= 1.0f &&
               std::memcmp(&b.transform.get()->local_rotation(), &b.turn_normalized, sizeof(glm::quat)) == 0) {
      return;  // the bone holds that turn already
    }
    SetBoneRotation(i, b.turn_rotation);
  }

  // The animator's parameters (an unknown name is logged once, answers 0).
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;

 private:
  Animator& animator_;
  detail::PoseBinding& binding_;
  float time_;
  float normalized_time_;
  float weight_;
};

}  // namespace lumi
