// Starting a level's run in a benchmark as the player does: the start screen
// is up, the start control is pressed, and the run begins once the SDK has
// heard of it. Also the frame-time figures a level benchmark reports.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "flow/game_play_manager.h"
#include "platform/test_hooks.h"
#include "platform/time.h"
#include "platform/world.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define LUMI_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define LUMI_CALLGRIND_TOGGLE() ((void)0)
#endif

namespace lumi::bench {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

// Heap blocks this benchmark binary has asked for so far (its allocator,
// in rewards_bench.cpp, counts every `new`).
long long HeapBlocksAllocated();

// Presses "start_button" once the start screen lets it be pressed and steps
// until the run has started; false with the reason after ten seconds.
inline bool StartRunAsPlayer(World& world, std::string& error) {
  bool pressed = false;
  for (int frame = 0; frame < 600; ++frame) {
    if (!pressed) pressed = world.Service<TestHooks>().Press("start_button", error);
    world.StepFrame(kFrame);
    if (GamePlayManager::instance && GamePlayManager::instance->run_started()) return true;
  }
  if (pressed) error = "the run did not start ten seconds after the start control was pressed";
  return false;
}

// Times each frame on its own so a benchmark can say how the frames spread
// (the median, the 99th percentile and the worst), not only their mean.
class FrameTimes {
 public:
  explicit FrameTimes(std::size_t expected = 0) { ns_.reserve(expected); }
  // Steps one frame and records how long it took.
  void Step(World& world, std::int64_t ticks = kFrame) {
    const auto start = std::chrono::steady_clock::now();
    world.StepFrame(ticks);
    ns_.push_back(
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()));
  }
  const std::vector<double>& ns() const { return ns_; }
  // The share `q` (0..1) of the recorded frames took at most this long, µs.
  double PercentileUs(double q) const {
    if (ns_.empty()) return 0;
    std::vector<double> sorted = ns_;
    const auto k = std::size_t(std::clamp(q, 0.0, 1.0) * double(sorted.size() - 1) + 0.5);
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(k), sorted.end());
    return sorted[k] / 1000.0;
  }
  void Report(benchmark::State& state) const {
    state.counters["frame_median_us"] = PercentileUs(0.5);
    state.counters["frame_p99_us"] = PercentileUs(0.99);
    state.counters["frame_worst_us"] = PercentileUs(1.0);
  }

 private:
  std::vector<double> ns_;
};

}  // namespace lumi::bench
