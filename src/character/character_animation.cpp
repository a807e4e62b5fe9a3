/*
 * Passes movement states, triggers and floats to the animator on the body rig, looked up afresh on
 * each call, so with no rig or animator the command is dropped silently. The movement state and
 * the move blend are stored before that lookup, so they can be read back even when no animator
 * heard them.
 */
#include "character/character_animation.h"

#include "character/character_structure_widget.h"
#include "platform/animation/animator.h"

namespace lumi {

Animator* CharacterAnimation::BodyAnimator() const {
  BodyStructureWidget* rig = owner_.body.get();
  return rig ? rig->my_animator.get() : nullptr;
}

void CharacterAnimation::SetAnimatorState(CharacterMovementState state) {
  movement_state_ = state;
  if (Animator* animator = BodyAnimator()) {
    animator->SetTrigger(EnumName(state));
    animator->SetInteger("state", int(state));
  }
}

void CharacterAnimation::SetAnimation(const std::string& trigger) {
  if (Animator* animator = BodyAnimator()) animator->SetTrigger(trigger);
}

void CharacterAnimation::SetAnimationFloat(const std::string& parameter, float value) {
  if (Animator* animator = BodyAnimator()) animator->SetFloat(parameter, value);
}

void CharacterAnimation::SetMoveBlendSpeed(float blend_speed) {
  ACTIVE_MOVE_BLEND_SPEED = blend_speed;
  if (Animator* animator = BodyAnimator()) animator->SetFloat("move_blend", blend_speed);
  if (MountWidget* mount = owner_.active_mount()) mount->SetSpeedBlend(blend_speed);
}

void CharacterAnimation::SetDance(int dance_anim) {
  if (Animator* animator = BodyAnimator()) {
    // The number goes in before the trigger, so the dance is already chosen when the trigger is
    // taken.
    animator->SetInteger("selected_dance", dance_anim);
    animator->SetTrigger("dance");
  }
}

}  // namespace lumi
