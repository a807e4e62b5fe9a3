// Coins and chest keys lying on the track: the Lumi runs into them and they
// pay into the save's counters (coins now, chest keys for the reward chests
// after the level). Both spin until taken.
#pragma once

#include <glm/vec3.hpp>

#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/render/particle_emitter.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// What a coin and a chest key share: a visual that spins (0, 180, 0)
// degrees a second until taken, its own burst, and staying hidden where it
// was once taken. Only the Lumi ("Player") takes one, once.
class SpinningPickUpWidget : public TrackTriggerWidget {
 public:
  Ref<Transform> visual_holder;
  Ref<ParticleEmitter> collected_effect;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};
  bool spin = true;

  void OnEnable() override;
  void OnDisable() override;
  // Taken without being run into (the dragon helper's coins): as a touch
  // of the Lumi, once.
  void Collect();

 protected:
  // The Lumi only; once; the gate burst where it was.
  TriggerRules Rules() const override {
    return {.lumi = true, .rival = false, .once = true, .burst = &VFXManager::gate_collected_good};
  }
  // Taken: stops, hides, plays its own burst, then pays.
  void Triggered(Collider& other, Passer passer) override;
  // What the kind pays, with its sound.
  virtual void Pay() = 0;

 private:
  void Take();
  void StopSpin();
  int spin_id_ = 0;
};

// A coin. On its root, beside a trigger collider:
//   "visual_holder": "visual"         what spins and hides when taken
//   "collected_effect": "sparkle"     its own burst
//   "my_audiosource": "sound"         plays its clip when taken
//   "my_collider": ""                 (the trigger; optional)
//   "coin_increment_amount": 5
class MoneyItemWidget : public SpinningPickUpWidget {
  LUMI_COMPONENT(MoneyItemWidget)
 public:
  Ref<SoundSource> my_audiosource;
  Ref<Collider> my_collider;
  int coin_increment_amount = 5;

  template <class V>
  void Fields(V& v) {
    v("visual_holder", visual_holder);
    v("collected_effect", collected_effect);
    v("my_audiosource", my_audiosource);
    v("my_collider", my_collider);
    v("coin_increment_amount", coin_increment_amount);
    v("spin_rate", spin_rate);
    v("spin", spin);
    v("triggered", triggered, kFieldWriteOnly);
  }
  static void Operations(OperationTable<MoneyItemWidget>& ops);

 protected:
  // Its own clip, and `coin_increment_amount` coins.
  void Pay() override;
};

// A chest key. The same fields as a coin but the sound: the registry's
// chest-key sound at volume 0.3. Pays one chest key.
class ChestKeyItemWidget : public SpinningPickUpWidget {
  LUMI_COMPONENT(ChestKeyItemWidget)
 public:
  template <class V>
  void Fields(V& v) {
    v("visual_holder", visual_holder);
    v("collected_effect", collected_effect);
    v("spin_rate", spin_rate);
    v("spin", spin);
    v("triggered", triggered, kFieldWriteOnly);
  }

 protected:
  void Pay() override;
};

}  // namespace lumi
