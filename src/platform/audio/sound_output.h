// Where the game's sounds become audible. The window's player implements this
// over its sound device; headless there is no output and plays are only
// recorded (see `Audio`).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/enum_table.h"

namespace lumi {

// The clock a sound plays on. A game-time sound holds while an advert stops
// the game clock; a real-time one (interface clicks over a paused screen)
// plays on.
LUMI_ENUM(SoundUpdateMode, game_time = 0, real_time = 1)

// One playing sound, as the output is told about it.
struct SoundVoice {
  int id = 0;
  std::shared_ptr<const SoundClip_SO> clip;
  std::string clip_name;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed: 2 plays twice as fast and ends in half the time
  bool loop = false;
  SoundUpdateMode update_mode = SoundUpdateMode::game_time;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // A sound starts now. A voice that is not looping ends by itself after
  // its clip's length divided by its pitch; Stop comes only when the game
  // cuts it short.
  virtual void Start(const SoundVoice& voice) = 0;
  virtual void Stop(int voice_id) = 0;
  // Game-time voices are held while the game clock is stopped for an advert
  // and resumed after it.
  virtual void SetPaused(int voice_id, bool paused) = 0;
};

}  // namespace lumi
