/*
 * Turns one seed into a separate generator per name: the name's hash is XORed with the seed, and
 * the result is expanded into four words of state. The narrower draws are all built on NextU64, so
 * each advances its stream by one step, except an integer draw from an empty range.
 */
#include "platform/random.h"

#include <random>

namespace lumi {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Needs k in 1..63, since shifting by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t HashName(std::string_view name) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // Each call also advances x, so the four words differ and the state is never all zero, where
  // xoshiro would stick.
  for (auto& s : state_) s = SplitMix(x);
}

std::uint64_t RandomStream::NextU64() {
  // xoshiro256**
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

std::uint32_t RandomStream::NextU32() { return std::uint32_t(NextU64() >> 32); }

// Keeps 24 bits, which a float holds exactly; the largest result is 16777215/16777216, still below
// 1.
float RandomStream::Value() { return float(NextU32() >> 8) * (1.0f / 16777216.0f); }

int RandomStream::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Widened before subtracting, since the full int span overflows int.
  std::uint64_t span = std::uint64_t(std::int64_t(max_exclusive) - min);
  return int(std::int64_t(min) + std::int64_t(NextU64() % span));
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

void RandomStreams::Reseed(std::uint64_t seed) {
  seed_ = seed;
  // Reseeds in place, so references handed out by Get stay valid and restart their sequences.
  for (auto& [name, stream] : streams_) stream.Seed(seed_ ^ HashName(name));
}

RandomStream& RandomStreams::Get(std::string_view name) {
  auto it = streams_.find(name);
  if (it == streams_.end()) {
    it = streams_.emplace(std::string(name), RandomStream(seed_ ^ HashName(name))).first;
  }
  return it->second;
}

std::uint64_t SeedFromDeviceEntropy() {
  std::random_device device;
  const std::uint64_t high = device();
  return (high << 32) ^ std::uint64_t(device());
}

}  // namespace lumi
