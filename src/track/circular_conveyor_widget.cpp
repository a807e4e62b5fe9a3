/*
 * Turns a ring of pick-ups a little each frame and can work out where one of them will be later.
 * Tick passes the frame time to Turn, which rotates the holder and so carries the placement points
 * under it. PositionAfter builds its prediction from the same rotation formula without moving
 * anything, so a change to one must be made in the other. MakeBotLaneCopy prepares the rival's
 * copy.
 */
#include "track/circular_conveyor_widget.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bot/bot_controller_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "track/parts_item_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CircularConveyorWidget)

void CircularConveyorWidget::CheckContent(std::vector<std::string>& problems) const {
  if (speed == 0.0f) problems.push_back("\"speed\" 0 never turns the turntable: give it a speed (negative turns back)");
  if (!(speed == speed)) problems.push_back("\"speed\" is not a number");
}

void CircularConveyorWidget::Tick() { Turn(world().time().FrameTime()); }

void CircularConveyorWidget::Turn(float dt) {
  Transform* holder = rotated_content_holder.get();
  if (!holder) return;
  // Multiplying on the right turns the holder about its own axes: at speed 1 and [0, 360, 0], a dt
  // of 0.5 adds 180 degrees about y.
  holder->SetLocalRotation(holder->local_rotation() * EulerDegrees(rotation_amount * speed * dt));
  if (!keep_points_facing_forward) return;
  const glm::quat facing = EulerDegrees(face_forward_vector);
  for (const auto& point : placement_points) {
    // This has to follow the holder's turn, which would otherwise swing the points' world rotation
    // away again.
    if (Transform* p = point.get()) p->SetRotation(facing);
  }
}

glm::vec3 CircularConveyorWidget::PositionAfter(const Transform& thing, float seconds) const {
  const Transform* holder = rotated_content_holder.get();
  if (!holder) return thing.Position();
  // Where it sits on the holder stays put as the holder turns.
  const glm::vec3 on_holder = holder->InverseTransformPoint(thing.Position());
  // With the defaults, 0.25 seconds ahead is a further 90 degrees about y. The parent's transform
  // is taken as it is now, so its own movement is not predicted.
  const glm::quat turned = holder->local_rotation() * EulerDegrees(rotation_amount * speed * seconds);
  glm::mat4 local = glm::translate(glm::mat4(1.0f), holder->local_position()) * glm::mat4_cast(turned) *
                    glm::scale(glm::mat4(1.0f), holder->local_scale());
  if (const Transform* parent = holder->parent()) local = parent->LocalToWorld() * local;
  return glm::vec3(local * glm::vec4(on_holder, 1.0f));
}

std::vector<PartsItemWidget*> CircularConveyorWidget::PickUpsOnPoints() const {
  std::vector<PartsItemWidget*> items;
  for (const auto& point : placement_points) {
    const Transform* p = point.get();
    if (!p) continue;
    for (GameObject* child : p->gameObject().children()) {
      // This checks the child's own switch only, and pick-ups nested deeper are not found.
      if (!child->active_self()) continue;
      if (PartsItemWidget* item = child->GetComponent<PartsItemWidget>()) items.push_back(item);
    }
  }
  return items;
}

void CircularConveyorWidget::MakeBotLaneCopy() {
  BotChoiceWidget* choice = botChoiceWidget.get();
  if (!choice) {
    Log::Info("{}: a turntable on the rival's lane with no choice volume; she takes nothing from it",
              gameObject().Path());
    return;
  }
  for (const auto& entry : choice->partsItemWidgets) {
    PartsItemWidget* item = entry.get();
    if (!item) continue;
    std::vector<Collider*> colliders;
    item->gameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) c->SetEnabled(false);
  }
  choice->gameObject().SetActive(true);
  if (BotControllerWidget* bot = BotControllerWidget::instance) {
    bot->RegisterBotChoiceWidget(choice);
  } else {
    Log::Info("{}: no rival to register the turntable's choice with", gameObject().Path());
  }
}

}  // namespace lumi
