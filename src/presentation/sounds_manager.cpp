/*
 * Plays shared effect clips through one sound source; the static Play finds the current registry
 * through `instance` and hands the chosen slot to PlaySound.
 */
#include "presentation/sounds_manager.h"

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(SoundsManager)

SoundsManager* SoundsManager::instance = nullptr;

void SoundsManager::OnCreate() { instance = this; }

void SoundsManager::OnDestroy() {
  // A newer registry may already have taken over, and destroying the older one must not clear it.
  if (instance == this) instance = nullptr;
}

void SoundsManager::PlaySound(const Asset<SoundClip_SO>& clip, float volume) {
  SoundSource* source = main_effects_audio_source.get();
  if (!source) {
    Log::Once(fmt::format("sounds-no-source {}", gameObject().Path()),
              fmt::format("{}: no effects sound source; the registry's sounds are silent", gameObject().Path()));
    return;
  }
  if (!clip) {
    // The key holds only the object's path, so several empty slots on one object give one log
    // line.
    Log::Once(fmt::format("sounds-empty-slot {}", gameObject().Path()),
              fmt::format("{}: a sound slot is empty; it plays nothing", gameObject().Path()));
    return;
  }
  source->PlayOneShot(clip, volume);
}

void SoundsManager::Play(Slot slot, float volume) {
  if (!instance) {
    Log::Once("sounds-no-registry", "No SoundsManager in this scene: its sounds are skipped");
    return;
  }
  // The slot is a member pointer, resolved against whichever registry is current at the call.
  instance->PlaySound(instance->*slot, volume);
}

}  // namespace lumi
