#include "sound/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumi::sound {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A note's frequency by semitones from A4 (440 Hz).
double Note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }
constexpr int kG4 = -2, kC5 = 3, kE5 = 7, kG5 = 10, kC6 = 15, kB5 = 14, kE6 = 19;

// A quick rise and an exponential fall from `start`; nothing before it.
double Pluck(double t, double start, double attack, double decay) {
  if (t < start) return 0.0;
  double u = t - start;
  return std::min(1.0, u / attack) * std::exp(-u / decay);
}

// A one-pole low-pass filter.
struct LowPass {
  double y = 0;
  double Step(double x, double cutoff, int rate) {
    double a = 1.0 - std::exp(-kTau * cutoff / rate);
    y += a * (x - y);
    return y;
  }
};

// Repeatable noise: the same sound every run.
struct Noise {
  std::uint32_t state = 0x2545F491u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

double Saw(double phase) { return 2.0 * (phase - std::floor(phase + 0.5)); }

// Coin: two bright notes a fourth apart, the second ringing away.
void Coin(std::vector<float>& out, int rate, double length) {
  double phase = 0;
  const double split = 0.28 * length;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double f = t < split ? Note(kB5) : Note(kE6);
    phase += f / rate;
    double env = t < split ? std::min(1.0, t / 0.002) : std::exp(-(t - split) / (0.35 * length));
    double s = std::sin(kTau * phase);
    out[i] = float(env * (0.65 * s + 0.25 * std::tanh(3.0 * s) + 0.1 * std::sin(2.0 * kTau * phase)));
  }
}

// Good gate: a rising major arpeggio, C E G C, each note ringing on.
void GoodGate(std::vector<float>& out, int rate, double length) {
  const int notes[] = {kC5, kE5, kG5, kC6};
  const double step = length / 4.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double s = 0;
    for (int k = 0; k < 4; ++k) {
      double env = Pluck(t, k * step, 0.004, 0.9 * step);
      if (env <= 0) continue;
      double x = kTau * Note(notes[k]) * (t - k * step);
      s += env * (std::sin(x) + 0.3 * std::sin(2.0 * x) + 0.08 * std::sin(3.0 * x));
    }
    out[i] = float(0.5 * s);
  }
}

// Bad gate: a low buzz sliding down, two saws a little apart, wobbling.
void BadGate(std::vector<float>& out, int rate, double length) {
  double a = 0, b = 0;
  LowPass filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double share = t / length;
    double f = 240.0 * std::pow(110.0 / 240.0, share) * (1.0 + 0.03 * std::sin(kTau * 9.0 * t));
    a += f / rate;
    b += 1.012 * f / rate;
    double s = filter.Step(0.5 * (Saw(a) + Saw(b)), 1400.0, rate);
    double env = std::min(1.0, t / 0.006) * std::pow(std::max(0.0, 1.0 - share), 1.2);
    out[i] = float(env * s);
  }
}

// Whoosh: noise through a band that opens and closes as the air goes by.
void Whoosh(std::vector<float>& out, int rate, double length) {
  Noise noise;
  LowPass low1, low2, floor;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double share = double(i) / rate / length;
    double swell = std::sin(std::numbers::pi * share);
    double cutoff = 300.0 + 2600.0 * swell * swell;
    double n = noise.Next();
    double band = low2.Step(low1.Step(n, cutoff, rate), cutoff, rate) - floor.Step(n, 180.0, rate);
    out[i] = float(swell * swell * band * 2.5);
  }
}

// Fanfare: four quick brass notes climbing to a held major chord.
void Fanfare(std::vector<float>& out, int rate, double length) {
  struct Voice {
    int note;
    double from, to;  // shares of the length
  };
  const Voice voices[] = {{kG4, 0.00, 0.11}, {kC5, 0.11, 0.22}, {kE5, 0.22, 0.33}, {kG5, 0.33, 0.44},
                          {kC5, 0.44, 1.00}, {kE5, 0.44, 1.00}, {kG5, 0.44, 1.00}, {kC6, 0.44, 1.00}};
  LowPass filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double share = t / length;
    double s = 0, brightness = 0;
    for (const Voice& v : voices) {
      if (share < v.from || share >= v.to) continue;
      double u = t - v.from * length, span = (v.to - v.from) * length;
      double env = std::min(1.0, u / 0.02) * std::min(1.0, (span - u) / 0.03);
      bool chord = v.to >= 1.0;
      if (chord) env *= 0.55 * std::exp(-u / (0.8 * length));
      double vibrato = chord ? 1.0 + 0.006 * std::sin(kTau * 5.5 * u) : 1.0;
      s += env * Saw(Note(v.note) * vibrato * u);
      brightness = std::max(brightness, env);
    }
    out[i] = float(0.45 * filter.Step(s, 700.0 + 2800.0 * brightness, rate));
  }
}

// Button tick: a short high click.
void ButtonTick(std::vector<float>& out, int rate, double length) {
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double click = t < 0.003 ? noise.Next() * (1.0 - t / 0.003) : 0.0;
    out[i] = float(std::exp(-t / (0.22 * length)) * (0.8 * std::sin(kTau * 1800.0 * t) + 0.4 * click));
  }
}

// Level up: a harp-like run up two octaves of a major chord, the last
// note ringing under a shimmer a fifth above it.
void LevelUp(std::vector<float>& out, int rate, double length) {
  const int notes[] = {kC5, kE5, kG5, kC6, kE6};
  const double step = 0.09 * length;
  const double last = 4 * step;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = double(i) / rate;
    double s = 0;
    for (int k = 0; k < 5; ++k) {
      double env = Pluck(t, k * step, 0.003, k == 4 ? 0.45 * length : 1.2 * step);
      if (env <= 0) continue;
      double x = kTau * Note(notes[k]) * (t - k * step);
      s += env * (std::sin(x) + 0.35 * std::sin(2.0 * x) + 0.12 * std::sin(4.0 * x));
    }
    double shimmer = Pluck(t, last, 0.05, 0.3 * length) * (0.5 + 0.5 * std::sin(kTau * 7.0 * t));
    s += 0.25 * shimmer * std::sin(kTau * Note(kE6 + 7) * t);
    out[i] = float(0.4 * s);
  }
}

}  // namespace

std::vector<float> Synthesize(SoundSynth recipe, double seconds, int sample_rate) {
  const int rate = std::max(1000, sample_rate);
  const double length = std::max(seconds, 0.001);
  std::vector<float> out(std::max<std::size_t>(1, std::size_t(std::llround(length * rate))), 0.0f);
  switch (recipe) {
    case SoundSynth::coin:
      Coin(out, rate, length);
      break;
    case SoundSynth::good_gate:
      GoodGate(out, rate, length);
      break;
    case SoundSynth::bad_gate:
      BadGate(out, rate, length);
      break;
    case SoundSynth::whoosh:
      Whoosh(out, rate, length);
      break;
    case SoundSynth::fanfare:
      Fanfare(out, rate, length);
      break;
    case SoundSynth::button_tick:
      ButtonTick(out, rate, length);
      break;
    case SoundSynth::level_up:
      LevelUp(out, rate, length);
      break;
  }
  // Every effect peaks at the same loudness and ends without a click.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  const float gain = peak > 1e-6f ? 0.8f / peak : 0.0f;
  const std::size_t fade = std::min<std::size_t>(out.size(), std::size_t(0.004 * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    float tail = i + fade >= out.size() ? float(out.size() - i) / float(std::max<std::size_t>(1, fade)) : 1.0f;
    out[i] *= gain * tail;
  }
  return out;
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    out[i] = std::int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

}  // namespace lumi::sound
