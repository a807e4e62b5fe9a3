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

// A coin. On its root, beside a trigger collider:
//   "visual_holder": "visual"         what spins and hides when taken
//   "collected_effect": "sparkle"     its own burst
//   "my_audiosource": "sound"         plays its clip when taken
//   "my_collider": ""                 (the trigger; optional)
//   "coin_increment_amount": 5
// Spins (0, 180, 0) degrees a second. Only the Lumi ("Player") takes it;
// once taken it stays hidden where it was.
class MoneyItemWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(MoneyItemWidget)
 public:
  Ref<Transform> visual_holder;
  Ref<ParticleEmitter> collected_effect;
  Ref<SoundSource> my_audiosource;
  Ref<Collider> my_collider;
  int coin_increment_amount = 5;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};
  bool spin = true;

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
  // Taken: stops, hides, plays its own sparkle and clip and pays
  // `coin_increment_amount`.
  void Triggered(Collider& other, Passer passer) override;

 private:
  void Take();
  int spin_id_ = 0;
};

// A chest key. The same fields as a coin but the sound: the registry's
// chest-key sound at volume 0.3. Pays one chest key.
class ChestKeyItemWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(ChestKeyItemWidget)
 public:
  Ref<Transform> visual_holder;
  Ref<ParticleEmitter> collected_effect;
  glm::vec3 spin_rate{0.0f, 180.0f, 0.0f};
  bool spin = true;

  template <class V>
  void Fields(V& v) {
    v("visual_holder", visual_holder);
    v("collected_effect", collected_effect);
    v("spin_rate", spin_rate);
    v("spin", spin);
    v("triggered", triggered, kFieldWriteOnly);
  }

  void OnEnable() override;
  void OnDisable() override;
  void Collect();

 protected:
  TriggerRules Rules() const override {
    return {.lumi = true, .rival = false, .once = true, .burst = &VFXManager::gate_collected_good};
  }
  void Triggered(Collider& other, Passer passer) override;

 private:
  void Take();
  int spin_id_ = 0;
};

}  // namespace lumi
