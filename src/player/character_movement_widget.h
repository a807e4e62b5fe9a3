// Free movement over a floor: the Lumi walking about her home rooms,
// steered by the floating joystick relative to the camera's view, turning
// smoothly to face where she walks.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/animation/animator.h"
#include "platform/cameras/camera.h"
#include "platform/component.h"
#include "platform/physics.h"

namespace lumi {

// The engine's bodies are kinematic, so this component is the body's
// motion: every physics step it sets the body's velocity from the joystick
// (keeping its vertical part) and moves the body by it, unless something
// else has taken the body over (`ActivateFullExternalKinematicControl`).
// There is no gravity: home floors are flat and the body keeps its height.
// Authored fields:
//   "my_rigidbody": "body"        the object moved (empty: this one)
//   "speed": 6                    top speed, world units a second
//   "turnSmoothTime": 0.1         seconds the turn takes to settle
//   "rotation_axis": "model"      turned to face the walking direction
//   "character_animator": "model" its float "move_blend" follows the walk
//   "Run_anim": "Run", "Idle_anim": "Idle A"   animation names for others
// Run-time state shown in dumps: "direction", "speed_control_multiplier",
// "ALLOWED_TO_MOVE", "controls_enabled", "velocity", "active_blend_move",
// "PLAYER_HAS_DIED".
class CharacterMovementWidget : public Component {
  LUMI_COMPONENT(CharacterMovementWidget)
 public:
  Ref<PhysicsBody> my_rigidbody;
  float speed = 6.0f;
  float turnSmoothTime = 0.1f;
  Ref<Transform> rotation_axis;
  Ref<Animator> character_animator;
  std::string Run_anim = "Run";
  std::string Idle_anim = "Idle A";
  bool PLAYER_HAS_DIED = false;

  template <class V>
  void Fields(V& v) {
    v("my_rigidbody", my_rigidbody);
    v("speed", speed, kSpeedRange);
    v("turnSmoothTime", turnSmoothTime);
    v("rotation_axis", rotation_axis);
    v("character_animator", character_animator);
    v("Run_anim", Run_anim);
    v("Idle_anim", Idle_anim);
    v("PLAYER_HAS_DIED", PLAYER_HAS_DIED, kFieldWriteOnly);
    v("direction", direction_, kFieldWriteOnly);
    v("speed_control_multiplier", speed_control_multiplier_, kFieldWriteOnly);
    v("ALLOWED_TO_MOVE", ALLOWED_TO_MOVE_, kFieldWriteOnly);
    v("controls_enabled", controls_enabled_, kFieldWriteOnly);
    v("velocity", velocity_, kFieldWriteOnly);
    v("active_blend_move", active_blend_move_, kFieldWriteOnly);
  }
  static void Operations(OperationTable<CharacterMovementWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void PhysicsStep() override;

  // Takes the camera whose view says "forward" and "right", controls on.
  void SetUp(Camera* camera);
  // The joystick's direction (x right, y up) and how far it is pushed, 0..1.
  void SetMovementDirection(const glm::vec2& joystick_direction, float joystick_progress);
  // While allowed she may walk; either way the push starts again from 0
  // and the walk animation eases to 0.5 (allowed) or 0.
  void AllowCharacterToMove(bool allow);
  // Eases "move_blend" linearly to `target_blend_move` over 0.25 s.
  void AnimateBlendMove(float target_blend_move);
  void DisableControls(bool disable) { controls_enabled_ = !disable; }
  void DisableTriggerInteractions(bool disable) { trigger_interactions_enabled_ = !disable; }
  void DisableInternalPhysicsControl(bool disable) { process_internal_physics_ = !disable; }
  // A scenario or section moves her itself: controls, trigger interactions
  // and her own motion all off, the body kinematic (on again when ended).
  void ActivateFullExternalKinematicControl(bool activate);
  // Only remembers the animation asked for.
  void SetAnimation(int animation_id, bool trigger_again_if_already_active);
  void PlayerHasDied(const std::string& reason);

  const glm::vec3& direction() const { return direction_; }
  float speed_control_multiplier() const { return speed_control_multiplier_; }
  bool allowed_to_move() const { return ALLOWED_TO_MOVE_; }
  bool controls_enabled() const { return controls_enabled_; }
  bool trigger_interactions_enabled() const { return trigger_interactions_enabled_; }
  bool process_internal_physics() const { return process_internal_physics_; }
  bool is_kinematic() const { return is_kinematic_; }
  const glm::vec3& velocity() const { return velocity_; }
  float active_blend_move() const { return active_blend_move_; }
  int current_animation() const { return current_animation_; }
  // The facing of `rotation_axis` about the vertical, degrees (as turned
  // since she first walked, so it may leave 0..360).
  float facing_degrees() const;

  // One critically damped step of an angle towards `target` (degrees), the
  // shorter way round; `velocity` carries the smoothing between steps.
  static float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float dt);
  // `target` − `current` wrapped into (-180, 180].
  static float DeltaAngle(float current, float target);

 private:
  Routine BlendMoveRoutine(float target);
  Transform& BodyTransform() const;

  Ref<Camera> my_camera_;
  glm::vec3 direction_{0.0f};
  float speed_control_multiplier_ = 0.0f;
  bool ALLOWED_TO_MOVE_ = false;
  bool controls_enabled_ = true;
  bool trigger_interactions_enabled_ = true;
  bool process_internal_physics_ = true;
  bool is_kinematic_ = false;
  float turnSmoothVelocity_ = 0.0f;
  float facing_degrees_ = 0.0f;
  bool facing_known_ = false;
  float active_blend_move_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  int current_animation_ = 0;
  RoutineHandle blend_routine_;
};

}  // namespace lumi
