// A sound source on a scene object: the runner's pick-up sounds, the shared
// effects source, a jump pad's whoosh. It plays its own clip (with volume,
// pitch, loop) and one-shots of other clips over it.
//
//   {"type": "SoundSource",
//    "clip": "sounds/whoosh",      // its own clip, a SoundClip_SO by name (optional)
//    "volume": 1.0,                // 0..1
//    "pitch": 1.0,                 // playback speed; 1.1 is a little higher and shorter
//    "loop": false,
//    "play_on_enable": false,      // plays its clip each time it becomes active and enabled
//    "update_mode": "game_time"}   // or "real_time": the clock its clip's length is counted on
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_output.h"
#include "platform/component.h"
#include "platform/data_asset.h"

namespace lumi {

class SoundSource : public Component {
  LUMI_COMPONENT(SoundSource)
 public:
  Asset<SoundClip_SO> clip;
  // Volume and pitch are taken when a clip starts.
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool play_on_enable = false;
  SoundUpdateMode update_mode = SoundUpdateMode::game_time;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("play_on_enable", play_on_enable);
    v("update_mode", update_mode);
  }
  // "Play", "Stop", "PlayOneShot" (argument: a clip name).
  static void Operations(OperationTable<SoundSource>& ops);

  // Plays `clip` from its start (again, if it was playing). Without a clip,
  // or on a source switched off (inactive object, disabled component):
  // logged once, nothing plays.
  void Play();
  // Stops its clip and any one-shots still sounding.
  void Stop();
  // Plays another clip once over whatever plays, at `volume` × `volume_scale`
  // and this source's pitch; it does not change `IsPlaying`.
  void PlayOneShot(const Asset<SoundClip_SO>& one_shot, float volume_scale = 1.0f);
  void PlayOneShot(std::string_view clip_name, float volume_scale = 1.0f);
  // Its own clip is sounding: started by Play, not stopped, and (unless
  // looping) within the clip's length over the pitch on `update_mode`'s clock.
  bool IsPlaying() const;
  // Seconds into its own clip.
  double PlaybackTime() const;

  // Volume within 0..1, pitch above 0.
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayOneShotNamed(const std::string& clip_name) { PlayOneShot(std::string_view(clip_name)); }
  bool CanPlay();
  void PlayOneShotClip(const std::shared_ptr<SoundClip_SO>& one_shot, float volume_scale);

  int voice_ = 0;
  std::vector<int> one_shots_;
};

}  // namespace lumi
