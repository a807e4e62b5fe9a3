// The game's sound effects, made from numbers when it starts: a bright
// two-note coin, a rising chime for a good gate, a low falling buzz for a
// bad one, a whoosh of air, a fanfare for a won level and the tick of a
// button. Each recipe is stretched to the clip's length, so a designer can
// make a longer fanfare without a new sound file.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace lumi::sound {

// Mono samples in −1..1 at `sample_rate`, `seconds` long (at least one
// sample). The same recipe and length always give the same samples.
std::vector<float> Synthesize(SoundSynth recipe, double seconds, int sample_rate);

// The samples as 16-bit integers, as the sound device takes them.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace lumi::sound
