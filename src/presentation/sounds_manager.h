// The level's shared effect sounds: gate chimes, ring pings, the chest key's
// jingle, the win fanfare. Whoever plays one names the registry's slot, so a
// designer changes a sound for the whole game in one place.
#pragma once

#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/component.h"
#include "platform/data_asset.h"

namespace lumi {

// One per level container scene, on an object with the shared sound source.
//   "main_effects_audio_source": "sounds",
//   "key_item_collect_sound_GOOD": "sounds/coin", "key_item_collect_sound_BAD": "sounds/bad_gate",
//   "level_failed_sound", "level_win_sound", "positive_gate_sound", "negative_gate_sound",
//   "water_splash_sound", "physical_button_pressed_sound", "exclamation_alert_sound",
//   "chest_key_collected_sound", "bomb_explosion_sound": clip names (sounds/<name>)
// A slot left empty plays nothing (logged once).
class SoundsManager : public Component {
  LUMI_COMPONENT(SoundsManager)
 public:
  // The open level container's registry (the latest created).
  static SoundsManager* instance;

  Ref<SoundSource> main_effects_audio_source;
  Asset<SoundClip_SO> key_item_collect_sound_GOOD;
  Asset<SoundClip_SO> key_item_collect_sound_BAD;
  Asset<SoundClip_SO> level_failed_sound;
  Asset<SoundClip_SO> level_win_sound;
  Asset<SoundClip_SO> positive_gate_sound;
  Asset<SoundClip_SO> negative_gate_sound;
  Asset<SoundClip_SO> water_splash_sound;
  Asset<SoundClip_SO> physical_button_pressed_sound;
  Asset<SoundClip_SO> exclamation_alert_sound;
  Asset<SoundClip_SO> chest_key_collected_sound;
  Asset<SoundClip_SO> bomb_explosion_sound;

  template <class V>
  void Fields(V& v) {
    v("main_effects_audio_source", main_effects_audio_source, kFieldRequired);
    v("key_item_collect_sound_GOOD", key_item_collect_sound_GOOD);
    v("key_item_collect_sound_BAD", key_item_collect_sound_BAD);
    v("level_failed_sound", level_failed_sound);
    v("level_win_sound", level_win_sound);
    v("positive_gate_sound", positive_gate_sound);
    v("negative_gate_sound", negative_gate_sound);
    v("water_splash_sound", water_splash_sound);
    v("physical_button_pressed_sound", physical_button_pressed_sound);
    v("exclamation_alert_sound", exclamation_alert_sound);
    v("chest_key_collected_sound", chest_key_collected_sound);
    v("bomb_explosion_sound", bomb_explosion_sound);
  }

  void OnCreate() override;
  void OnDestroy() override;

  // Plays `clip` once on the shared effects source at `volume`.
  void PlaySound(const Asset<SoundClip_SO>& clip, float volume);

  // A slot of the open level's registry, from anywhere: with no registry
  // (a workbench scene) the sound is skipped and logged once.
  using Slot = Asset<SoundClip_SO> SoundsManager::*;
  static void Play(Slot slot, float volume);
};

}  // namespace lumi
