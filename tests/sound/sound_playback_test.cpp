// What the player hears: the effects rendered through OpenAL's loopback
// device, told apart by pitch and its direction, the way an ear would; game
// time sounds holding under an advert while real-time ones play on.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio.h"
#include "platform/audio/sound_clip.h"
#include "sound/openal_sound_output.h"
#include "sound/sound_synth.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using sound::OpenAlSoundOutput;

constexpr int kRate = 22050;

std::shared_ptr<SoundClip_SO> Clip(SoundSynth synth, float length) {
  auto clip = std::make_shared<SoundClip_SO>();
  clip->synth = synth;
  clip->length = length;
  return clip;
}

std::unique_ptr<OpenAlSoundOutput> Loopback() {
  std::string error;
  auto out = OpenAlSoundOutput::OpenLoopback(kRate, error);
  EXPECT_TRUE(out) << error;
  return out;
}

// The left channel of `seconds` of the mix.
std::vector<float> Listen(OpenAlSoundOutput& out, double seconds) {
  std::vector<float> stereo;
  out.RenderSamples(stereo, int(seconds * kRate));
  std::vector<float> mono(stereo.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[i * 2];
  return mono;
}

double Loudness(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The strongest pitch between 80 Hz and 2.5 kHz in [from, to), by a
// Goertzel scan every 5 Hz.
double Pitch(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double best = 0, best_power = -1;
  for (double f = 80; f <= 2500; f += 5) {
    double w = 2.0 * std::cos(2.0 * std::numbers::pi * f / kRate), a = 0, b = 0;
    for (std::size_t i = from; i < to; ++i) {
      double c = s[i] + w * a - b;
      b = a;
      a = c;
    }
    double power = a * a + b * b - w * a * b;
    if (power > best_power) {
      best_power = power;
      best = f;
    }
  }
  return best;
}

struct Heard {
  double early_pitch, late_pitch, loudness;
};

// Plays `clip` alone and listens to it from start to end.
Heard Hear(SoundSynth synth, float length) {
  auto out = Loopback();
  if (!out) return {};
  SoundVoice voice;
  voice.id = 1;
  voice.clip = Clip(synth, length);
  out->Start(voice);
  std::vector<float> s = Listen(*out, length);
  // The two ends of the sound, leaving out its first and last moments.
  const std::size_t n = s.size(), q = n / 10;
  return {Pitch(s, q, n / 2 - q / 2), Pitch(s, n / 2 + q / 2, n - q), Loudness(s, 0, n)};
}

TEST(SoundPlayback, CoinGoodGateAndBadGateSoundApart) {
  Heard coin = Hear(SoundSynth::coin, 0.25f);
  Heard good = Hear(SoundSynth::good_gate, 0.4f);
  Heard bad = Hear(SoundSynth::bad_gate, 0.45f);
  for (const Heard* h : {&coin, &good, &bad}) EXPECT_GT(h->loudness, 0.05) << "each is clearly audible";

  // The coin is a bright ping: high all the way.
  EXPECT_GT(coin.early_pitch, 900);
  EXPECT_GT(coin.late_pitch, 1200);
  // A good gate climbs through the middle of the range.
  EXPECT_GT(good.early_pitch, 450);
  EXPECT_LT(good.early_pitch, 800);
  EXPECT_GT(good.late_pitch, good.early_pitch * 1.1) << "a good gate rises";
  // A bad gate is low and sinks.
  EXPECT_LT(bad.early_pitch, 300);
  EXPECT_LT(bad.late_pitch, bad.early_pitch * 0.85) << "a bad gate falls";
  EXPECT_GT(good.early_pitch, bad.early_pitch * 2);
}

TEST(SoundPlayback, EveryRecipeIsItsOwnSoundAndRepeatable) {
  const SoundSynth all[] = {SoundSynth::coin,    SoundSynth::good_gate,   SoundSynth::bad_gate, SoundSynth::whoosh,
                            SoundSynth::fanfare, SoundSynth::button_tick, SoundSynth::level_up};
  for (SoundSynth a : all) {
    auto once = sound::Synthesize(a, 0.3, kRate), again = sound::Synthesize(a, 0.3, kRate);
    EXPECT_EQ(once, again) << EnumText(a) << " is the same every run";
    EXPECT_EQ(once.size(), std::size_t(0.3 * kRate)) << "stretched to the clip's length";
    EXPECT_NEAR(std::abs(once.back()), 0.0f, 0.01f) << EnumText(a) << " ends without a click";
    for (SoundSynth b : all) {
      if (a != b) {
        EXPECT_NE(once, sound::Synthesize(b, 0.3, kRate)) << EnumText(a) << " vs " << EnumText(b);
      }
    }
  }
}

TEST(SoundPlayback, StopAndPauseSilenceAVoice) {
  auto out = Loopback();
  ASSERT_TRUE(out);
  SoundVoice voice;
  voice.id = 7;
  voice.clip = Clip(SoundSynth::fanfare, 1.8f);
  out->Start(voice);
  EXPECT_GT(Loudness(Listen(*out, 0.3), 0, std::size_t(0.3 * kRate)), 0.02);
  out->SetPaused(7, true);
  EXPECT_LT(Loudness(Listen(*out, 0.2), 0, std::size_t(0.2 * kRate)), 1e-4) << "held";
  out->SetPaused(7, false);
  EXPECT_GT(Loudness(Listen(*out, 0.2), 0, std::size_t(0.2 * kRate)), 0.02) << "goes on where it was";
  out->Stop(7);
  EXPECT_LT(Loudness(Listen(*out, 0.2), 0, std::size_t(0.2 * kRate)), 1e-4);
  EXPECT_EQ(out->playing_count(), 0);
}

// An advert holds the game clock: sounds on game time hold with it, sounds
// on real time (a button over the paused screen) play on.
TEST(SoundPlayback, AnAdvertHoldsGameTimeSoundsOnly) {
  for (SoundUpdateMode mode : {SoundUpdateMode::game_time, SoundUpdateMode::real_time}) {
    test::TestWorld w;
    auto owned = Loopback();
    ASSERT_TRUE(owned);
    OpenAlSoundOutput* out = owned.get();
    Audio& audio = w->Service<Audio>();
    audio.SetOutput(std::move(owned));
    Audio::VoiceRequest request;
    request.clip = Clip(SoundSynth::fanfare, 1.8f);
    request.update_mode = mode;
    audio.StartVoice(request);
    w.Frames(1);
    w->time().SetPaused(true);
    w.Frames(1);
    double held = Loudness(Listen(*out, 0.2), 0, std::size_t(0.2 * kRate));
    if (mode == SoundUpdateMode::game_time) {
      EXPECT_LT(held, 1e-4) << "game-time sound holds under the advert";
    } else {
      EXPECT_GT(held, 0.02) << "real-time sound plays on";
    }
    w->time().SetPaused(false);
    w.Frames(1);
    EXPECT_GT(Loudness(Listen(*out, 0.2), 0, std::size_t(0.2 * kRate)), 0.02) << EnumText(mode);
  }
}

TEST(SoundPlayback, EveryShippedClipIsPreparedAtStart) {
  test::TestWorld w;
  auto out = Loopback();
  ASSERT_TRUE(out);
  EXPECT_GE(out->Prepare(w->content()), 6);
}

}  // namespace
}  // namespace lumi
