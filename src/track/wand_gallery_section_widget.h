// The wand gallery: gift bubbles float over the track, each holding a part
// the Lumi could wear. Running in, she stops, a hand with a magic wand comes
// up on the screen, and the player steers it with a finger like a joystick;
// the first bubble the wand points at bursts and its gift goes on her. Then
// she runs on. The player has a few seconds to choose; time up, the bubbles
// float away with nothing taken.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/physics.h"
#include "player/character_controller_widget.h"
#include "track/gate_widget.h"
#include "track/track_trigger_widget.h"
#include "track/weapon_controller_widget.h"

namespace lumi {

class LumiCharacterControllerWidget;

// On a gift bubble, beside the collider the wand's ray hits (on the layer
// the hand aims at). Fields:
//   "gate": "gift"            the hidden gate (its object switched off)
//                             whose change the bubble gives, judged by the
//                             level's required build like any gate
// It goes when the gallery closes, burst or floated off.
class WandTargetWidget : public Component {
  LUMI_COMPONENT(WandTargetWidget)
 public:
  Ref<GateWidget> gate;

  template <class V>
  void Fields(V& v) {
    v("gate", gate, kFieldRequired);
    v("burst", burst, kFieldWriteOnly);
  }
  void OnFirstFrame() override;
  // Whether its gift suits the level's goal.
  bool IsGood() const;
  bool burst = false;
};

// On the section's root, beside the trigger volume she runs into. Fields:
//   "weaponControllerWidget": "ui/hand_controls"   the hand
//   "targets": ["bubbles/left", "bubbles/right"]
//   "time_limit": 6            seconds to aim before the bubbles float off
// The section is the Lumi's alone (marked do-not-copy): the rival runs on.
class WandGallerySectionWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(WandGallerySectionWidget)
 public:
  Ref<WeaponControllerWidget> weaponControllerWidget;
  std::vector<Ref<WandTargetWidget>> targets;
  float time_limit = 6.0f;

  template <class V>
  void Fields(V& v) {
    v("weaponControllerWidget", weaponControllerWidget, kFieldRequired);
    v("targets", targets);
    v("time_limit", time_limit);
    v("running", running, kFieldWriteOnly);
    v("triggered", triggered, kFieldWriteOnly);
  }
  void CheckContent(std::vector<std::string>& problems) const override;
  void OnDestroy() override;

  // The gallery under way (the autoplay aims while it is).
  bool running = false;
  static WandGallerySectionWidget* Running();

 protected:
  TriggerRules Rules() const override { return {.lumi = true, .rival = false, .once = true, .burst = nullptr}; }
  void Triggered(Collider& other, Passer passer) override;

 private:
  Routine GalleryRoutine(Ref<LumiCharacterControllerWidget> runner, MovementKind before);
  WandTargetWidget* TargetHit() const;
};

}  // namespace lumi
