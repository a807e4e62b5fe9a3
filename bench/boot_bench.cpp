// The boot as `lumi sim` runs it, with the SDK ready at once: from the
// boot scene's load to the first frame of the first level, 2 s of game
// clock. The first start writes a fresh save (twice, each flushed to disk);
// a returning player's start reads one and writes nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/simulation.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    root = fs::temp_directory_path() / ("lumi-boot-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    sdk = (root / "sdk.json").string();
    std::ofstream(sdk) << R"({"ready_delay_seconds": 0})";
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  std::string sdk;
};

// Boots into the first level; the frames it took, or -1.
std::int64_t BootToFirstLevelFrame(const std::string& data_dir, const std::string& sdk, double& clock) {
  SimOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = data_dir;
  o.sdk_path = sdk;
  o.log_to_stdout = false;
  Simulation sim(o);
  std::string error;
  if (!sim.Start(error)) return -1;
  World& world = sim.world();
  while (world.ActiveSceneName() != "level_0") {
    if (world.time().FrameCount() > 600) return -1;
    sim.StepFrame();
  }
  sim.StepFrame();  // the level's first frame
  clock = world.time().GameClock();
  return world.time().FrameCount();
}

void BM_BootToFirstLevelFrame(benchmark::State& state) {
  const bool returning = state.range(0) != 0;
  BenchFolder folder;
  const std::string data = (folder.root / "data").string();
  if (returning) {
    double clock = 0;
    if (BootToFirstLevelFrame(data, folder.sdk, clock) < 0) {
      state.SkipWithError("the boot does not reach level_0");
      return;
    }
  }
  std::int64_t frames = 0;
  double clock = 0;
  for (auto _ : state) {
    if (!returning) {
      state.PauseTiming();
      fs::remove_all(data);
      state.ResumeTiming();
    }
    frames = BootToFirstLevelFrame(data, folder.sdk, clock);
    if (frames < 0) {
      state.SkipWithError("the boot does not reach level_0");
      return;
    }
  }
  Log::SetStream(LogStream::none);
  state.counters["frames"] = double(frames);
  state.counters["game_clock_s"] = clock;
  state.SetLabel(returning ? "returning player" : "first start, empty data folder");
}
BENCHMARK(BM_BootToFirstLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
