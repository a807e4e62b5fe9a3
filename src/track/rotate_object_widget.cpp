/*
 * Follows one finger from press to release and turns `thing_to_rotate` by its sideways travel.
 * `finger_` is -1 while no finger is held; other touches are ignored until the held one ends.
 */
#include "track/rotate_object_widget.h"

#include <glm/geometric.hpp>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RotateObjectWidget)

float RotateObjectWidget::DegreesPerPixel() const {
  const float width = world().input().ScreenSize().x;
  // Half the screen's width makes a half turn: at 1080 pixels, 180 / 540 is a third of a degree
  // per pixel. A width of zero gives no turn.
  return width > 0.0f ? 180.0f / (width * 0.5f) : 0.0f;
}

bool RotateObjectWidget::InRegion(glm::vec2 pixel) const {
  const RectLayout* region = interaction_region.get();
  return !region || region->ScreenRect().Contains(pixel);
}

void RotateObjectWidget::Tick() {
  const Input& input = world().input();
  if (finger_ < 0) {
    for (const Touch& t : input.touches()) {
      if (t.phase != TouchPhase::began) continue;
      finger_ = t.finger_id;
      press_ = previous_ = t.position;
      processing = true;
      let_go_ = false;
      break;
    }
    return;
  }
  const Touch* t = input.FindTouch(finger_);
  // A touch that has disappeared counts as ended, so the finger can't stay held.
  if (!t || t->phase == TouchPhase::ended || t->phase == TouchPhase::cancelled) {
    processing = false;
    finger_ = -1;
    return;
  }
  if (!processing || !InRegion(t->position)) return;
  // Moving right gives a negative angle: 300 to 330 is -30 pixels, or -10 degrees at that width.
  const float delta = previous_.x - t->position.x;
  if (delta != 0.0f) {
    if (Transform* thing = thing_to_rotate.get()) {
      thing->SetLocalRotation(thing->local_rotation() * EulerDegrees(rotation_local_axis * (DegreesPerPixel() * delta)));
    }
  }
  previous_ = t->position;
  if (!let_go_) {
    UiService* ui = world().FindService<UiService>();
    EventSystem* events = ui ? ui->current_event_system() : nullptr;
    // Measured from the press, so a slow drag adds up.
    if (events && glm::length(t->position - press_) >= events->DragThresholdPixels()) {
      events->LetGoOfButton(finger_);
      let_go_ = true;
    }
  }
}

}  // namespace lumi
