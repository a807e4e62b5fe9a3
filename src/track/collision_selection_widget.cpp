/*
 * Hands the linked gate's record to the Lumi on her touch, then switches the volume off, even when
 * no gate was found.
 */
#include "track/collision_selection_widget.h"

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CollisionSelectionWidget)
LUMI_REGISTER_COMPONENT(CollisionSelectionCollectionWidget)

void CollisionSelectionWidget::Triggered(Collider& other, Passer passer) {
  if (const GateWidget* gate = gateWidget.get()) {
    HandToPasser(other, passer, gate->Record());
  } else {
    Log::Info("{}: touched, but it has no gate", gameObject().Path());
  }
  gameObject().SetActive(false);
}

}  // namespace lumi
