// A level opening as the game opens it: the container scene "level_0" (the
// level flow, the scene registry, the interface), the save read again, the
// due level instance added (track, scenery, the Lumi, the level camera),
// and the frame in which the instance attaches and the Lumi is dressed.
// Warm: the content's templates and data are already built, as for every
// level after the first; cold: a fresh world, as for the first level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "flow/level_instance_manager.h"
#include "level_save_folder.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrameTicks = Time::kTicksPerSecond / 60;

// Opens "level_0" and runs until its level instance has attached.
bool OpenLevel(World& world) {
  if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) return false;
  world.StepFrame(kFrameTicks);  // the instance is added at this frame's end
  world.StepFrame(kFrameTicks);  // it attaches; the Lumi is dressed
  return LevelInstanceManager::instance != nullptr;
}

void BM_OpenContainerAndLevel(benchmark::State& state) {
  const bool cold = state.range(1) != 0;
  Log::SetStream(LogStream::none);
  LevelSaveFolder data("lumi-level-bench", int(state.range(0)));
  std::unique_ptr<World> world = data.MakeWorld();
  if (!cold && !OpenLevel(*world)) {
    state.SkipWithError("the level does not open");
    return;
  }
  std::size_t objects = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      world.reset();
      world = data.MakeWorld();
      state.ResumeTiming();
    }
    if (!OpenLevel(*world)) {
      state.SkipWithError("the level does not open");
      return;
    }
    objects = world->object_count();
  }
  state.counters["objects"] = double(objects);
  static const char* kLevels[] = {"meadow_run", "frost_bend", "candy_lane"};
  state.SetLabel(std::string(kLevels[state.range(0) % 3]) + (cold ? ", cold" : ", warm"));
}
BENCHMARK(BM_OpenContainerAndLevel)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
