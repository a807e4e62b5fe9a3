// The Lumi's proportions: how gates change her head, neck, hands, arms,
// legs, ears and torso, the 0.25 s eased animation that shows each change,
// and the bone placement after every frame's poses that stretches the neck
// and legs and lifts her so that longer legs still stand on the ground.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/routine.h"
#include "track/gate_ids.h"

namespace lumi {

class CharacterStructureWidget;
class HeadWidget;
class Transform;

// Owned by the character structure, which lists these fields among its own
// (their persisted names are the structure's). Multipliers start at 1 and
// are never reset by dressing; gates change them.
class CharacterProportions {
 public:
  explicit CharacterProportions(CharacterStructureWidget& owner) : owner_(owner) {}
  CharacterProportions(const CharacterProportions&) = delete;
  CharacterProportions& operator=(const CharacterProportions&) = delete;

  float head_multiplier = 1.0f;
  float neck_multiplier = 1.0f;
  float hand_multiplier = 1.0f;
  float arm_multiplier = 1.0f;
  float torso_multiplier = 1.0f;
  float legs_multiplier = 1.0f;
  float ears_multiplier = 1.0f;
  glm::vec3 character_position_offset{0.0f};
  glm::vec3 body_position_offset{0.0f};
  glm::vec3 upright_rotation{0.0f};
  // The clamp of SetGlobalScale's divisor.
  float global_scale_lower_bound = 1000.0f;
  float global_scale_upper_bound = 1000.0f;
  // Rest and current lengths of neck, upper leg and shin, measured once.
  float default_neck_distance = 1.0f;
  float neck_distance = 1.0f;
  float default_leg_distance = 1.0f;
  float leg_distance = 1.0f;
  float default_shin_distance = 1.0f;
  float shin_distance = 1.0f;

  // One body area by a gate's process and amount, within its limits (head
  // and arms unbounded, neck and ears 0..20, hands 0..7, legs 0.3..10),
  // eased in over 0.25 s. The rival keeps her rest proportions.
  void ApplyBodyModification(GateType gate_type, GateProcess gateProcess, float amount);
  static float PerformGateProcess(float before, GateProcess gateProcess, float amount);
  // The torso's three spine sections from the normal (0) to the strong (1)
  // shape, eased or at once.
  void ScaleTorsoByProgress(float progress, float min, float scale_multiplier, bool animate);
  // Eases `thing`'s local scale to `scale_to` over `duration` (smoothstep),
  // run by the character. A thing switched off takes its size at once and
  // the handle is empty.
  RoutineHandle ScaleTo(Transform& thing, const glm::vec3& scale_to, float duration);
  void SetGlobalScale(Transform& transform, const glm::vec3& globalScale);
  float CalculateBodyPositionOffsetY() const;
  // The rest lengths, from the rig's rest pose.
  void MeasureRestLengths();
  // The bone placement: after every frame's poses, and at once for key
  // items that change the neck or leg lengths.
  void PlaceBones();
  // Every physics step: the collider stands where the body stands, upright.
  void PlaceCollider();

 private:
  Routine ScaleToRoutine(Ref<Transform> thing, glm::vec3 scale_to, float duration);
  Routine ScaleNeckDistanceRoutine(float scale_to, float duration);
  void PlaceNeck(HeadWidget& head);
  void PlaceLegChain(const std::vector<Ref<Transform>>& chain, std::size_t from, std::size_t to, float length);

  CharacterStructureWidget& owner_;
  RoutineHandle torso_routines_[3];
  glm::vec3 last_neck_direction_{0.0f, 1.0f, 0.0f};
};

}  // namespace lumi
