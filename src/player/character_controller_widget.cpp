/*
 * Runs at most one movement routine for a character and passes its animation triggers on to the
 * body's animator. Replacing a routine goes through one path: StartMovement calls
 * SetMovementRoutine, which stops the old routine and clears the kind before starting the new one.
 * Only StartMovement sets a kind again, so a routine given straight to SetMovementRoutine counts
 * as none of her own.
 */
#include "player/character_controller_widget.h"

#include <fmt/format.h>

#include "platform/animation/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

void LogProcessorOperationMissing(const Component& processor, std::string_view operation) {
  // The key holds type and operation but not the object, so a second object of the same type stays
  // quiet and the path logged is the first caller's.
  const std::string& type = processor.Type().name;
  Log::Once(
      LogSeverity::error, fmt::format("processor-missing {} {}", type, operation),
      fmt::format("Error: {}.{} is not implemented (called on {})", type, operation, processor.gameObject().Path()));
}

void TouchInteractionProcessorWidget::NotImplemented(std::string_view operation) const {
  LogProcessorOperationMissing(*this, operation);
}

void CharacterControllerWidget::SetAnimation(int animation) {
  CharacterStructureWidget* structure = characterStructureWidget.get();
  BodyStructureWidget* body = structure ? structure->body.get() : nullptr;
  Animator* animator = body ? body->my_animator.get() : nullptr;
  if (!animator) {
    Log::Once(fmt::format("controller-no-animator {}", gameObject().Path()),
              fmt::format("{}: no character body animator to play animations on", gameObject().Path()));
    return;
  }
  animator->SetTrigger(animation);
}

void CharacterControllerWidget::StopActiveMovementRoutine() {
  // Works from a copy so the field is already empty while the routine is being stopped.
  RoutineHandle running = ACTIVE_MOVEMENT_ROUTINE;
  ACTIVE_MOVEMENT_ROUTINE.Reset();
  if (running.IsRunning()) running.Stop();
}

void CharacterControllerWidget::SetMovementRoutine(Routine routine) {
  StopActiveMovementRoutine();
  movement_kind_ = MovementKind::none;
  ACTIVE_MOVEMENT_ROUTINE = StartRoutine(std::move(routine));
}

void CharacterControllerWidget::StartMovement(Routine routine, MovementKind kind) {
  SetMovementRoutine(std::move(routine));
  // Has to follow SetMovementRoutine, which resets the kind to none.
  movement_kind_ = kind;
}

void CharacterControllerWidget::RestartMovement(MovementKind kind) {
  if (kind == MovementKind::none) return;
  Log::Once(fmt::format("controller-no-kind {} {}", gameObject().Path(), EnumText(kind)),
            fmt::format("{}: has no {} movement to hand back to", gameObject().Path(), EnumText(kind)));
}

}  // namespace lumi
