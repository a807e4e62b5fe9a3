// The bases of whatever moves a character through a level: the one movement
// routine it runs at a time, the character structure it drives, and the
// touch operations a touch layer forwards to it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "character/character_structure_widget.h"
#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/spline/spline_path.h"

namespace lumi {

// The kinds of movement a runner runs on her own: following a path, or
// free movement. A section that takes her over (a jump, a mini-game) stops
// her movement routine and hands her back by starting the kind that was
// running again: a stopped routine cannot be resumed, but path following
// keeps its place in fields (the percent, the sideways offset), so it carries
// on from where she stood. `none`: nothing of hers was running.
LUMI_ENUM(MovementKind, none = 0, path = 1, free = 2)

// A character under the game's control. One movement routine runs at a
// time: path following, free movement, or a section's own; giving it a new
// one stops the old. Authored fields:
//   "characterStructureWidget": "lumi"   the character structure it drives
//   "allowed_to_move": false             whether it may move now
// The base's teleport, path switch and full blend do nothing: only a runner
// that knows paths has them.
class CharacterControllerWidget : public Component {
 public:
  Ref<CharacterStructureWidget> characterStructureWidget;
  bool allowed_to_move = false;
  // The running movement routine (empty when none runs). It is both the
  // routine and the handle that stops it.
  RoutineHandle ACTIVE_MOVEMENT_ROUTINE;

  template <class V>
  void Fields(V& v) {
    v("characterStructureWidget", characterStructureWidget);
    v("allowed_to_move", allowed_to_move);
  }

  // Fires the animation trigger with this id (`AnimatorParameterId` of its
  // name, see the runner's trigger table) on the character's body.
  virtual void SetAnimation(int animation);
  // Forgets and stops the running movement routine, if any.
  virtual void StopActiveMovementRoutine();
  // Stops the running movement routine and starts `routine` in its place.
  virtual void SetMovementRoutine(Routine routine);
  // Puts the character at `pos` facing `rotation` at once.
  virtual void SetPositionManually(const glm::vec3& /*pos*/, const glm::quat& /*rotation*/) {}
  virtual void SetMaxMoveBlend() {}
  // Moves the character onto `path` at `starting_percentage`, `x_distance`
  // to its right, and follows it from there.
  virtual void MoveCharacterAlongSpline(SplinePath* /*path*/, double /*starting_percentage*/, float /*x_distance*/) {}

  bool has_movement_routine() const { return ACTIVE_MOVEMENT_ROUTINE.IsRunning(); }
  // The kind of her own movement running now (`none` when nothing runs or
  // a section's routine does).
  MovementKind RunningMovementKind() const { return has_movement_routine() ? movement_kind_ : MovementKind::none; }
  // Starts that kind of movement again, from the place its fields keep
  // (the hand-back after a section took her over). `none` does nothing; a
  // controller without that kind logs it and does nothing.
  virtual void RestartMovement(MovementKind kind);

 protected:
  // Starts `routine` as her own movement of `kind`.
  void StartMovement(Routine routine, MovementKind kind);

 private:
  MovementKind movement_kind_ = MovementKind::none;
};

// What the runner's touch layer talks to: a finger's touch-down, moves and
// release, and a call every frame after the touches. Authored field:
//   "INTERACTABLE": true
// A processor overrides the operations its layer calls; the base ones log
// that they are missing (once per type and operation) and do nothing.
class TouchInteractionProcessorWidget : public CharacterControllerWidget {
 public:
  bool INTERACTABLE = true;

  template <class V>
  void Fields(V& v) {
    CharacterControllerWidget::Fields(v);
    v("INTERACTABLE", INTERACTABLE);
  }

  virtual void DoUpdateStuff() { NotImplemented("DoUpdateStuff"); }
  virtual void ProcessTouch(const glm::vec3& /*touch_pos*/) { NotImplemented("ProcessTouch"); }
  virtual void ProcessTouchReleased(const glm::vec3& /*touch_pos*/) { NotImplemented("ProcessTouchReleased"); }
  virtual void SetActiveFingerPos(const glm::vec2& /*finger_pos*/) { NotImplemented("SetActiveFingerPos"); }
  virtual void EnableSystem() { NotImplemented("EnableSystem"); }
  virtual void DisableSystem() { NotImplemented("DisableSystem"); }

 protected:
  void NotImplemented(std::string_view operation) const;
};

// The "not implemented" line of a processor operation a type lacks, once per
// type and operation.
void LogProcessorOperationMissing(const Component& processor, std::string_view operation);

}  // namespace lumi
