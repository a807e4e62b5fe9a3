// Trigger volumes that apply a gate without being one (the cannon's target
// wheel): the Lumi touching one gets that gate's change, feedback and coins
// exactly as if she had run through it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/physics.h"
#include "track/gate_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// On a trigger volume:
//   {"type": "CollisionSelectionWidget", "gateWidget": "wheel/gates/gate_3"}
// The Lumi's touch hands the gate to her runner and switches the volume's
// object off; the bot and anything else are ignored and it stays.
class CollisionSelectionWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(CollisionSelectionWidget)
 public:
  Ref<GateWidget> gateWidget;

  template <class V>
  void Fields(V& v) {
    v("gateWidget", gateWidget, kFieldRequired);
  }

 protected:
  // The Lumi only; once; no burst of its own.
  TriggerRules Rules() const override { return {.lumi = true, .rival = false, .once = true, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;
};

// The collision selections of one choice, together.
//   {"type": "CollisionSelectionCollectionWidget", "collisionSelectionWidgets": ["a", "b"]}
class CollisionSelectionCollectionWidget : public Component {
  LUMI_COMPONENT(CollisionSelectionCollectionWidget)
 public:
  std::vector<Ref<CollisionSelectionWidget>> collisionSelectionWidgets;

  template <class V>
  void Fields(V& v) {
    v("collisionSelectionWidgets", collisionSelectionWidgets);
  }
};

}  // namespace lumi
