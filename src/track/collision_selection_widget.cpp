/*
 * Turns the Lumi's touch on a trigger volume into a collected gate, then switches the volume off
 * so that it applies once.
 */
#include "track/collision_selection_widget.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CollisionSelectionWidget)
LUMI_REGISTER_COMPONENT(CollisionSelectionCollectionWidget)

void CollisionSelectionWidget::OnTriggerEnter(Collider& other) {
  if (PasserOf(other) != Passer::lumi) return;
  GateWidget* gate = gateWidget.get();
  LumiCharacterControllerWidget* runner = other.body_object().GetComponentInParent<LumiCharacterControllerWidget>();
  // When no runner sits on the touching body or its parents, the current runner instance takes the
  // gate.
  if (!runner) runner = LumiCharacterControllerWidget::instance;
  if (gate && runner) {
    runner->GateCollected(*gate);
  } else {
    Log::Info("{}: touched, but it has no gate or the Lumi has no runner", gameObject().Path());
  }
  gameObject().SetActive(false);
}

}  // namespace lumi
