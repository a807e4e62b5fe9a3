// The rival's choice on a turntable of her lane: pick-ups turn past her too
// quickly to steer for, so when she enters the turntable's choice volume
// she is handed one of its pick-ups by her plan's rule for turntables.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/physics.h"
#include "track/track_trigger_widget.h"

namespace lumi {

class PartsItemWidget;

// On the trigger volume of a turntable's copy on the bot's lane:
//   {"type": "BotChoiceWidget", "partsItemWidgets": ["points/p0/pick_up", ...]}
// The pick-ups she can be handed, in the turntable's point order (their own
// colliders are switched off on her lane, so she never takes one by
// running into it). Only a body tagged "Bot" counts: the volume tells the
// rival and switches its object off.
class BotChoiceWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(BotChoiceWidget)
 public:
  std::vector<Ref<PartsItemWidget>> partsItemWidgets;

  template <class V>
  void Fields(V& v) {
    v("partsItemWidgets", partsItemWidgets);
  }

 protected:
  // The rival only; once; no burst (the pick-up she is handed plays its own).
  TriggerRules Rules() const override { return {.lumi = false, .rival = true, .once = true, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;
};

}  // namespace lumi
