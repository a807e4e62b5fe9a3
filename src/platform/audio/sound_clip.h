// The game's sound clips: short effects made from a synthesis recipe, so the
// game ships no sound files. A clip is a data asset named by its path
// ("sounds/coin"); sound sources and the shared effects play clips by name.
//
// content/data/sounds/<name>.json:
//   {"type": "SoundClip_SO",
//    "length": 0.25,     // seconds the clip lasts at pitch 1 (required, above 0)
//    "synth": "coin"}    // the recipe the window's player synthesises (required)
// Several clips may share a recipe ("sounds/level_win" and "sounds/fanfare"
// both "fanfare"); the player stretches the recipe to the clip's length.
#pragma once

#include "platform/data_asset.h"
#include "platform/enum_table.h"

namespace lumi {

// How the window's player makes a clip's samples. Headless, only the length
// matters: it says how long a source counts as playing.
LUMI_ENUM(SoundSynth, coin = 0, good_gate = 1, bad_gate = 2, whoosh = 3, fanfare = 4, button_tick = 5,
          level_up = 6)

class SoundClip_SO : public DataAsset {
  LUMI_DATA_ASSET(SoundClip_SO)
 public:
  float length = 0.0f;
  SoundSynth synth = SoundSynth::coin;

  template <class V>
  void Fields(V& v) {
    v("length", length, kFieldRequired);
    v("synth", synth, kFieldRequired);
  }
  // The clip's length in seconds, never below a millisecond, so a clip
  // authored with 0 still starts and ends.
  double Seconds() const { return length > 0.001f ? double(length) : 0.001; }
};

}  // namespace lumi
