// The level's shared particle effects: the burst of a gate passed, the
// sparkle of a part arriving on the Lumi, a ring's good or bad puff. One
// instance per effect; playing it again moves it and starts it afresh.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/render/particle_emitter.h"

namespace lumi {

// One per level container scene. Each slot is a ParticleEmitter in the
// scene (authored with "play_on_awake": false and "looping": false):
//   "gate_collected_good", "sharp_explosion_effect", "coin_explosion_effect",
//   "barrier_debris_effect", "item_collected_good_effect",
//   "item_collected_bad_effect", "water_splash", "cover_up_smoke_explosion",
//   "mud_explosion", "alert_exclamation_indication", "revive_effect"
// An empty slot plays nothing (logged once).
class VFXManager : public Component {
  LUMI_COMPONENT(VFXManager)
 public:
  // The open level container's registry (the latest created).
  static VFXManager* instace;

  Ref<ParticleEmitter> gate_collected_good;
  Ref<ParticleEmitter> sharp_explosion_effect;
  Ref<ParticleEmitter> coin_explosion_effect;
  Ref<ParticleEmitter> barrier_debris_effect;
  Ref<ParticleEmitter> item_collected_good_effect;
  Ref<ParticleEmitter> item_collected_bad_effect;
  Ref<ParticleEmitter> water_splash;
  Ref<ParticleEmitter> cover_up_smoke_explosion;
  Ref<ParticleEmitter> mud_explosion;
  Ref<ParticleEmitter> alert_exclamation_indication;
  Ref<ParticleEmitter> revive_effect;

  template <class V>
  void Fields(V& v) {
    v("gate_collected_good", gate_collected_good);
    v("sharp_explosion_effect", sharp_explosion_effect);
    v("coin_explosion_effect", coin_explosion_effect);
    v("barrier_debris_effect", barrier_debris_effect);
    v("item_collected_good_effect", item_collected_good_effect);
    v("item_collected_bad_effect", item_collected_bad_effect);
    v("water_splash", water_splash);
    v("cover_up_smoke_explosion", cover_up_smoke_explosion);
    v("mud_explosion", mud_explosion);
    v("alert_exclamation_indication", alert_exclamation_indication);
    v("revive_effect", revive_effect);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // Moves `effect` to `pos` (world space) and plays it from its start.
  void Play(ParticleEmitter* effect, const glm::vec3& pos);

  // A slot of the open level's registry, from anywhere: with no registry
  // (a workbench scene) the effect is skipped and logged once.
  using Slot = Ref<ParticleEmitter> VFXManager::*;
  static void Play(Slot slot, const glm::vec3& pos);
};

}  // namespace lumi
