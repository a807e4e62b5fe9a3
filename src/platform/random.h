// Named random streams derived from one seed ("save", "bot", "layout",
// "presentation", ...), so drawing from one never moves another.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lumi {

class RandomStream {
 public:
  explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  std::uint64_t NextU64();
  // Uniform in [0, 1).
  float Value();
  // Uniform integer in [min, max_exclusive); min when the range is empty.
  int Range(int min, int max_exclusive);
  // Uniform float in [min, max].
  float Range(float min, float max);

 private:
  std::uint64_t state_[4] = {};
};

// A seed from the device's entropy, for a game in a window: every launch
// and every install draws differently. Headless runs take theirs from the
// command line, so they repeat.
std::uint64_t SeedFromDeviceEntropy();

class RandomStreams {
 public:
  explicit RandomStreams(std::uint64_t seed = 1) : seed_(seed) {}
  void Reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  RandomStream& Get(std::string_view name);

 private:
  std::uint64_t seed_;
  std::map<std::string, RandomStream, std::less<>> streams_;
};

}  // namespace lumi
