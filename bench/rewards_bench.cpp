// The rewards screen of a won level with its coin flight, as `lumi sim`
// steps it (no renderer), on the shipped first level: a frame's logic with
// the screen up (the dial swinging and 60 coin pieces in the air, flight
// after flight) against the same level's frame with the screen down; and
// the heap blocks a frame asks for, counted by this binary's allocator.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "flow/assets_manager.h"
#include "level_save_folder.h"
#include "levelend/coin_particle_system.h"
#include "levelend/level_complete_manager.h"
#include "platform/log.h"
#include "platform/world.h"

// ---- a counting allocator for the whole benchmark binary: every `new`
// adds one (relaxed, so the count costs next to nothing).
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

namespace lumi::bench {
long long HeapBlocksAllocated() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace lumi::bench

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace lumi {
namespace {

constexpr std::int64_t kFrameTicks = Time::kTicksPerSecond / 60;

struct RewardsLevel {
  LevelSaveFolder data{"lumi-rewards-bench", 0};
  std::unique_ptr<World> world;
  LevelCompleteManager* screen = nullptr;

  bool Open() {
    world = data.MakeWorld();
    if (!world->LoadSceneNow("level_0", LoadSceneMode::replace)) return false;
    for (int i = 0; i < 30; ++i) world->StepFrame(kFrameTicks);
    screen = LevelCompleteManager::Find();
    if (!screen) return false;
    screen->SetUp(1.0f);
    for (int i = 0; i < 200 && !screen->is_shown(); ++i) world->StepFrame(kFrameTicks);
    if (!screen->is_shown()) return false;
    screen->dynamicCoinMultiplierWidget->SetUp(100, {});
    return true;
  }
  // A flight of 500 coins in 60 pieces (the X5 grant) to the coin counter.
  void Fly() {
    Transform* counter = &AssetsManager::MyAssets->main_money_count_display->money_text_display->transform();
    screen->coinParticleSystem->SetUp(500, 60, {}, {}, nullptr, counter, true);
  }
};

// Frames with the screen up and a 60-piece flight always in the air (a new
// one starts, untimed, as the last lands), against the level's frame with
// the screen hidden.
void BM_RewardsScreenFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  RewardsLevel level;
  if (!level.Open()) {
    state.SkipWithError("the rewards screen does not open");
    return;
  }
  const bool shown = state.range(0) == 1;
  if (shown) {
    level.Fly();
  } else {
    level.screen->my_main_transform->SetActive(false);
  }
  CoinParticleSystem* flight = level.screen->coinParticleSystem.get();
  long long frames = 0;
  long long allocations = 0;
  long long flight_frames = 0;
  for (auto _ : state) {
    if (shown && flight->flights_in_progress() == 0) {
      state.PauseTiming();
      level.Fly();  // a flight's start may allocate (its pool, the save)
      state.ResumeTiming();
      continue;
    }
    const long long before = g_allocations.load(std::memory_order_relaxed);
    level.world->StepFrame(kFrameTicks);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
    flight_frames += flight->flights_in_progress() > 0 ? 1 : 0;
  }
  state.counters["heap_blocks_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
  state.counters["frames_in_flight"] = double(flight_frames);
  state.SetLabel(shown ? "meadow_run, the rewards screen with 60 coins flying" : "meadow_run, the screen hidden");
}
BENCHMARK(BM_RewardsScreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The flight alone: frames from its start to its last landing, the first
// flight of a fresh pool (which makes its pieces) and every later one, and
// the heap blocks they ask for. The frame after a fresh pool's start is the
// engine waking its new pieces; from then on a flight asks for none.
void BM_CoinFlightOfSixtyPieces(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  RewardsLevel level;
  if (!level.Open()) {
    state.SkipWithError("the rewards screen does not open");
    return;
  }
  CoinParticleSystem* flight = level.screen->coinParticleSystem.get();
  long long later_blocks = 0, later_frames = 0, first_blocks = -1, wake_blocks = -1;
  for (auto _ : state) {
    state.PauseTiming();
    long long before = g_allocations.load(std::memory_order_relaxed);
    level.Fly();
    level.world->StepFrame(kFrameTicks);  // the start's own frame
    const long long start_blocks = g_allocations.load(std::memory_order_relaxed) - before;
    if (first_blocks < 0) first_blocks = start_blocks;
    state.ResumeTiming();
    bool first_frame = true;
    while (flight->flights_in_progress() > 0) {
      before = g_allocations.load(std::memory_order_relaxed);
      level.world->StepFrame(kFrameTicks);
      const long long blocks = g_allocations.load(std::memory_order_relaxed) - before;
      if (wake_blocks < 0 && first_frame) {
        wake_blocks = blocks;  // the fresh pool's wake-up
      } else {
        later_blocks += blocks;
        ++later_frames;
      }
      first_frame = false;
    }
  }
  state.counters["fresh_pool_start_blocks"] = double(first_blocks);
  state.counters["fresh_pool_wake_blocks"] = double(wake_blocks);
  state.counters["blocks_per_frame_after"] = later_frames ? double(later_blocks) / double(later_frames) : 0.0;
  state.counters["frames_after"] = double(later_frames);
}
BENCHMARK(BM_CoinFlightOfSixtyPieces)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
