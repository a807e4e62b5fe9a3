// What the character's body animator is told: the movement state (walking,
// riding, surfing...), the move blend that turns a walk into a run, the
// dances and the one-off triggers other systems fire on her.
#pragma once

#include <string>

#include "character/character_movement_state.h"

namespace lumi {

class Animator;
class CharacterStructureWidget;

// Owned by the character structure; the animator is the body rig's.
class CharacterAnimation {
 public:
  explicit CharacterAnimation(CharacterStructureWidget& owner) : owner_(owner) {}
  CharacterAnimation(const CharacterAnimation&) = delete;
  CharacterAnimation& operator=(const CharacterAnimation&) = delete;

  // Fires the trigger named after the state and sets the integer "state".
  void SetAnimatorState(CharacterMovementState state);
  void SetAnimation(const std::string& trigger);
  void SetAnimationFloat(const std::string& parameter, float value);
  // "move_blend", remembered so that a mount seated later gets it too, and
  // the ridden mount's own speed blend.
  void SetMoveBlendSpeed(float blend_speed);
  // "selected_dance", then the trigger "dance".
  void SetDance(int dance_anim);

  CharacterMovementState movement_state() const { return movement_state_; }
  float ACTIVE_MOVE_BLEND_SPEED = 0.0f;

 private:
  Animator* BodyAnimator() const;

  CharacterStructureWidget& owner_;
  CharacterMovementState movement_state_ = CharacterMovementState::walk;
};

}  // namespace lumi
