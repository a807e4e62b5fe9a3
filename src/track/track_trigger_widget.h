// Everything on the track a character runs through or into (gates,
// pick-ups, and the hazards and sections to come) is set off the same way:
// by the characters it is for, once or every time, with the registry's
// burst where it was touched. Each kind states that in one small record,
// and one base reads it.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/transform.h"
#include "presentation/vfx_manager.h"
#include "track/passer.h"

namespace lumi {

// Who may set a track object off, whether only once, and the burst it plays.
struct TriggerRules {
  bool lumi = true;    // the Lumi sets it off
  bool rival = false;  // and the rival, in her own lane
  // Spent after the first touch that counts: nothing sets it off again
  // (what a spent thing looks like, switched off or hidden, is its own).
  bool once = true;
  // Played at BurstPosition() on every touch that counts; null for none.
  VFXManager::Slot burst = nullptr;

  bool Admits(Passer passer) const { return (passer == Passer::lumi && lumi) || (passer == Passer::bot && rival); }
};

// The base of such things (over Component, or over another component base
// such as an advert reward). A touch counts when its body is a character
// the rules name, the thing is not spent and it is ready; then the burst
// plays and Triggered runs.
template <class Base = Component>
class TrackTrigger : public Base {
 public:
  void OnTriggerEnter(Collider& other) final {
    const Passer passer = PasserOf(other);
    const TriggerRules rules = Rules();
    if (!rules.Admits(passer) || (rules.once && triggered) || !Ready()) return;
    if (rules.once) triggered = true;
    if (rules.burst) VFXManager::Play(rules.burst, BurstPosition());
    Triggered(other, passer);
  }
  // Set off once already (only ever true for a one-shot thing).
  bool triggered = false;

 protected:
  virtual TriggerRules Rules() const = 0;
  // Whether a touch counts now (a video pick-up waits for a video to show).
  virtual bool Ready() const { return true; }
  virtual glm::vec3 BurstPosition() const { return this->transform().Position(); }
  // A touch that counts, by `passer` (the Lumi or the rival) through `other`.
  virtual void Triggered(Collider& other, Passer passer) = 0;
};

using TrackTriggerWidget = TrackTrigger<Component>;

}  // namespace lumi
