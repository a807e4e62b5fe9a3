/*
 * Turns a finger's touch-down, moves and release into a direction and strength for the character,
 * and places the ring and knob to match. ProcessTouch has to come first, since it sets the ring
 * centre that SetActiveFingerPos measures from and then drags. ProcessTouchReleased stops the
 * character but leaves the last numbers in place.
 */
#include "player/touch_controller_joystick_widget.h"

#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TouchControllerJoystickWidget)

void TouchControllerJoystickWidget::Operations(OperationTable<TouchControllerJoystickWidget>& ops) {
  ops.Add("SetControlsSensitivityViaPercentage", &TouchControllerJoystickWidget::SetControlsSensitivityViaPercentage);
}

void TouchControllerJoystickWidget::CheckContent(std::vector<std::string>& problems) const {
  // SetActiveFingerPos divides by this reach, so zero is reported; the negated test catches NaN as
  // well.
  if (!(max_joystick_knob_range_radius > 0.0f)) {
    problems.push_back(
        fmt::format("max_joystick_knob_range_radius {} must be above 0", max_joystick_knob_range_radius));
  }
}

void TouchControllerJoystickWidget::ProcessTouch(const glm::vec3& pos) {
  first_touch_pos = resulting_knob_pos = glm::vec3(pos.x, pos.y, 0.0f);
  movement_dir = glm::vec3(0.0f);
  dir_mag = calc_progress = 0.0f;
  // Placed before being shown, so the joystick does not appear at the previous touch's spot.
  PlaceVisuals();
  if (CharacterMovementWidget* character = characterWidget.get()) character->AllowCharacterToMove(true);
  ShowVisuals(true);
}

void TouchControllerJoystickWidget::SetActiveFingerPos(const glm::vec2& finger) {
  const glm::vec3 at(finger.x, finger.y, 0.0f);
  movement_dir = at - first_touch_pos;
  dir_mag = glm::length(movement_dir);
  calc_progress = dir_mag / max_joystick_knob_range_radius;
  if (CharacterMovementWidget* character = characterWidget.get()) {
    // The direction is in pixels, not normalised. With a reach of 50, a push of 80 gives progress
    // 1.6, sent as 1, and the ring then moves 30.
    character->SetMovementDirection(glm::vec2(movement_dir), std::clamp(calc_progress, 0.0f, 1.0f));
  }
  // Inside its reach the ring stays put; beyond it, the ring is pulled
  // along so the knob never leaves it.
  if (dir_mag > 0.0f) {
    first_touch_pos = at - std::min(dir_mag, max_joystick_knob_range_radius) * (movement_dir / dir_mag);
  }
  resulting_knob_pos = at;
  PlaceVisuals();
}

void TouchControllerJoystickWidget::ProcessTouchReleased(const glm::vec3& /*pos*/) {
  if (CharacterMovementWidget* character = characterWidget.get()) character->AllowCharacterToMove(false);
  ShowVisuals(false);
}

void TouchControllerJoystickWidget::SetControlsSensitivityViaPercentage(float percent) {
  // The percentage is a fraction: 0.25 gives a reach of 75, and 1 gives 0, which the clamp raises
  // to 5.
  max_joystick_knob_range_radius = std::clamp(100.0f - percent * 100.0f, 5.0f, 100.0f);
}

void TouchControllerJoystickWidget::ShowVisuals(bool show) {
  if (GameObject* holder = joystick_visual_holder.get()) holder->SetActive(show);
}

void TouchControllerJoystickWidget::PlaceVisuals() {
  if (RectLayout* ring = joystick.get()) ring->SetScreenPosition(glm::vec2(first_touch_pos));
  if (RectLayout* knob = joystick_knob.get()) knob->SetScreenPosition(glm::vec2(resulting_knob_pos));
}

}  // namespace lumi
