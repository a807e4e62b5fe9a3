/*
 * Plays a shared effect at a place: the static call finds the latest registry through one shared
 * pointer, and the instance method moves the emitter before starting it.
 */
#include "presentation/vfx_manager.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(VFXManager)

VFXManager* VFXManager::instace = nullptr;

void VFXManager::OnCreate() { instace = this; }

void VFXManager::OnDestroy() {
  // A newer registry may have taken the pointer already, and its claim must survive this one's
  // end.
  if (instace == this) instace = nullptr;
}

void VFXManager::Play(ParticleEmitter* effect, const glm::vec3& pos) {
  if (!effect) {
    Log::Once(fmt::format("vfx-empty-slot {}", gameObject().Path()),
              fmt::format("{}: an effect slot is empty; it plays nothing", gameObject().Path()));
    return;
  }
  effect->transform().SetPosition(pos);
  // An effect parked switched off still plays where it is asked to.
  if (!effect->gameObject().active_self()) effect->gameObject().SetActive(true);
  effect->Play();
}

void VFXManager::Play(Slot slot, const glm::vec3& pos) {
  if (!instace) {
    Log::Once("vfx-no-registry", "No VFXManager in this scene: its effects are skipped");
    return;
  }
  // The slot is a pointer to member, so callers name an effect without holding a registry.
  instace->Play((instace->*slot).get(), pos);
}

}  // namespace lumi
