/*
 * Walks a body about from joystick input and turns its model to face the way it goes. The input
 * side stores a unit direction and a push strength, and the fixed physics step later reads both,
 * turns them into the camera's axes, and sets velocity, position and facing. Separate flags for
 * permission, controls, own motion and kinematic state decide whether a step moves the body. The
 * walk animation's blend runs beside this in its own routine and does not depend on the actual
 * speed.
 */
#include "player/character_movement_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CharacterMovementWidget)

namespace {
// Below this push the joystick is at rest.
constexpr float kMinimumPush = 0.1f;
constexpr float kDirectionEpsilon = 0.00001f;
constexpr float kBlendSeconds = 0.25f;

// Drops the vertical part and scales back to length 1, so a camera tilted downwards does not slow
// the walk. A vector that is nearly vertical gives zero instead of a division by almost nothing.
glm::vec3 Flattened(const glm::vec3& v) {
  const glm::vec3 flat(v.x, 0.0f, v.z);
  const float length = glm::length(flat);
  return length < kDirectionEpsilon ? glm::vec3(0.0f) : flat / length;
}
}  // namespace

void CharacterMovementWidget::Operations(OperationTable<CharacterMovementWidget>& ops) {
  ops.Add("AllowCharacterToMove", &CharacterMovementWidget::AllowCharacterToMove);
  ops.Add("AnimateBlendMove", &CharacterMovementWidget::AnimateBlendMove);
  ops.Add("DisableControls", &CharacterMovementWidget::DisableControls);
  ops.Add("DisableTriggerInteractions", &CharacterMovementWidget::DisableTriggerInteractions);
  ops.Add("DisableInternalPhysicsControl", &CharacterMovementWidget::DisableInternalPhysicsControl);
  ops.Add("ActivateFullExternalKinematicControl", &CharacterMovementWidget::ActivateFullExternalKinematicControl);
  ops.Add("PlayerHasDied", &CharacterMovementWidget::PlayerHasDied);
}

void CharacterMovementWidget::CheckContent(std::vector<std::string>& problems) const {
  if (speed < 0.0f) problems.push_back(fmt::format("speed {} is negative", speed));
  if (turnSmoothTime < 0.0f) problems.push_back(fmt::format("turnSmoothTime {} is negative", turnSmoothTime));
}

Transform& CharacterMovementWidget::BodyTransform() const {
  return my_rigidbody ? my_rigidbody->transform() : transform();
}

void CharacterMovementWidget::SetUp(Camera* camera) {
  my_camera_ = camera;
  controls_enabled_ = true;
}

float CharacterMovementWidget::DeltaAngle(float current, float target) {
  // Going from 350 to 10, fmod leaves -340, and adding 360 gives 20, the short way across zero.
  // Exactly -180 becomes 180.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float CharacterMovementWidget::SmoothDampAngle(float current, float target, float& velocity, float smooth_time,
                                               float dt) {
  // A critically damped spring: it settles in about `smooth_time` without
  // overshooting, and carries its speed from step to step.
  target = current + DeltaAngle(current, target);
  // The floor keeps omega finite when the smooth time is 0.
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Approximates exp(-x) with a polynomial. With a smooth time of 0.1 and a step of 0.02, omega is
  // 20, x is 0.4 and decay about 0.67; from rest at 0 towards 90, the first step reaches about 5.5
  // degrees.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Both tests agreeing means the step went past the target, so it lands on it and the carried
  // speed becomes zero.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

void CharacterMovementWidget::PhysicsStep() {
  if (!process_internal_physics_ || is_kinematic_) return;
  const float dt = Time::FixedStep();
  glm::vec3 horizontal(0.0f);
  if (ALLOWED_TO_MOVE_ && controls_enabled_ && glm::length(direction_) >= kMinimumPush) {
    glm::vec3 forward(0.0f, 0.0f, 1.0f), right(1.0f, 0.0f, 0.0f);
    if (Camera* camera = my_camera_.get()) {
      forward = Flattened(camera->transform().Forward());
      right = Flattened(camera->transform().Right());
    } else {
      Log::Once(fmt::format("free-movement-no-camera {}", gameObject().Path()),
                fmt::format("{}: no camera set up; walking along the world's axes", gameObject().Path()));
    }
    const glm::vec3 move = forward * direction_.z + right * direction_.x;
    // The yaw is measured from +z towards +x, hence x comes first: a move along +x gives 90
    // degrees.
    const float target = glm::degrees(std::atan2(move.x, move.z));
    if (Transform* axis = rotation_axis.get()) {
      // The axis is read once, on the first walking step. From then on the stored angle is the
      // master, so a rotation given to the axis elsewhere is overwritten at the next walking step.
      if (!facing_known_) {
        facing_degrees_ = axis->EulerAngles().y;
        facing_known_ = true;
      }
      facing_degrees_ = SmoothDampAngle(facing_degrees_, target, turnSmoothVelocity_, turnSmoothTime, dt);
      axis->SetRotation(EulerDegrees({0.0f, facing_degrees_, 0.0f}));
    }
    horizontal = move * speed * speed_control_multiplier_;
  }
  // Without input the horizontal part is zero, so she stops within one step instead of gliding.
  velocity_ = glm::vec3(horizontal.x, velocity_.y, horizontal.z);
  Transform& body = BodyTransform();
  body.SetPosition(body.Position() + velocity_ * dt);
}

float CharacterMovementWidget::facing_degrees() const {
  if (facing_known_) return facing_degrees_;
  const Transform* axis = rotation_axis.get();
  return axis ? axis->EulerAngles().y : 0.0f;
}

void CharacterMovementWidget::SetMovementDirection(const glm::vec2& joystick_direction, float joystick_progress) {
  // Strength and direction are kept apart: a half push at speed 6 walks at 3 units a second in the
  // same direction as a full one.
  speed_control_multiplier_ = joystick_progress;
  const glm::vec3 d(joystick_direction.x, 0.0f, joystick_direction.y);
  const float length = glm::length(d);
  direction_ = length <= kDirectionEpsilon ? glm::vec3(0.0f) : d / length;
}

void CharacterMovementWidget::AllowCharacterToMove(bool allow) {
  ALLOWED_TO_MOVE_ = allow;
  speed_control_multiplier_ = 0.0f;
  AnimateBlendMove(allow ? 0.5f : 0.0f);
}

void CharacterMovementWidget::AnimateBlendMove(float target_blend_move) {
  // Two blends running together would both write the same value, so the older one ends first.
  blend_routine_.Stop();
  blend_routine_ = StartRoutine(BlendMoveRoutine(target_blend_move));
}

Routine CharacterMovementWidget::BlendMoveRoutine(float target) {
  // Starts from the blend reached so far, so a change of mind halfway does not make the animation
  // jump. From 0 to 0.5, the value after 0.125 s is 0.25.
  const float from = active_blend_move_;
  const double start = world().time().GameClock();
  for (;;) {
    const float t = std::clamp(float((world().time().GameClock() - start) / kBlendSeconds), 0.0f, 1.0f);
    active_blend_move_ = from + (target - from) * t;
    if (Animator* animator = character_animator.get()) animator->SetFloat("move_blend", active_blend_move_);
    if (t >= 1.0f) co_return;
    co_await NextFrame();
  }
}

void CharacterMovementWidget::ActivateFullExternalKinematicControl(bool activate) {
  // Ending external control switches all three on again, whatever the separate Disable operations
  // had set before.
  controls_enabled_ = !activate;
  trigger_interactions_enabled_ = !activate;
  process_internal_physics_ = !activate;
  is_kinematic_ = activate;
  // Physics steps return early from here on, so the last walking speed would otherwise stay in the
  // velocity.
  if (activate) velocity_ = glm::vec3(0.0f);
}

void CharacterMovementWidget::SetAnimation(int animation_id, bool /*trigger_again_if_already_active*/) {
  current_animation_ = animation_id;
}

void CharacterMovementWidget::PlayerHasDied(const std::string& reason) {
  // Later calls are ignored, so the log keeps the first reason.
  if (PLAYER_HAS_DIED) return;
  PLAYER_HAS_DIED = true;
  Log::Info("{}: PlayerHasDied {}", gameObject().Path(), reason);
}

}  // namespace lumi
