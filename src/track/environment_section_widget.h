// A stretch of the track with an environment of its own: running into a
// water section splashes.
#pragma once

#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/physics.h"
#include "track/track_trigger_widget.h"

namespace lumi {

LUMI_ENUM(EnvironmentType, normal = 0, water = 1)

// On the section's trigger volume:
//   {"type": "EnvironmentSectionWidget", "environmentType": "water"}
// The Lumi splashes every time she runs into water (the splash at her body,
// its sound at 0.3); a normal section does nothing.
class EnvironmentSectionWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(EnvironmentSectionWidget)
 public:
  EnvironmentType environmentType = EnvironmentType::normal;

  template <class V>
  void Fields(V& v) {
    v("environmentType", environmentType);
  }

 protected:
  TriggerRules Rules() const override { return {.lumi = true, .rival = false, .once = false, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;
};

}  // namespace lumi
