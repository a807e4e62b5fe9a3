// A frame of the levels whose tracks fight back (saw blades, creatures,
// water, turntables, movers, windmills, jumps, the wand gallery) with the
// rival running beside the Lumi (the saw mill has none), against the same frame of "frost_bend",
// a level of gates and pick-ups only, with its rival: the logic time of a
// frame (median of the run) and the heap blocks a frame asks for. The
// bomb level is left out: a steered run there ends at its first bomb.
#include <benchmark/benchmark.h>

#include <string>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "level_run.h"
#include "level_save_folder.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

using bench::kFrame;

struct Level {
  const char* name;
  int index;  // in the level list
};
// frost_bend first: the level without them.
const Level kLevels[] = {{"frost_bend", 1},       {"saw_mill", 16},        {"spiral_springs", 18},
                         {"pieces_park", 19},     {"marsh_creatures", 20}, {"wand_fair", 21}};

// Opens the level as a player does, holds the finger down and steers from
// side to side every half second for the timed frames (most of a run of the
// level at its speed), each frame timed and its heap blocks counted.
void BM_HazardLevelFrame(benchmark::State& state) {
  const Level& level = kLevels[std::size_t(state.range(0))];
  Log::SetStream(LogStream::none);
  LevelSaveFolder save("lumi-hazard-bench", level.index);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = save.root.string();
  World world(o);
  world.input().SetScreenSize(1080, 1920);
  bool opened = world.LoadSceneNow("level_0", LoadSceneMode::replace);
  for (int i = 0; opened && i < 3; ++i) world.StepFrame(kFrame);
  const LevelInstanceManager* instance = LevelInstanceManager::instance;
  if (!opened || !instance || instance->gameObject().name() != level.name ||
      (instance->multiplayer && !BotControllerWidget::instance)) {
    state.SkipWithError((std::string(level.name) + " does not open (with its rival, if it has one)").c_str());
    return;
  }
  std::string error;
  if (!bench::StartRunAsPlayer(world, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.input().FingerDown(0, {540, 600});
  for (int i = 0; i < 30; ++i) world.StepFrame(kFrame);
  bench::FrameTimes times(std::size_t(state.max_iterations));
  std::int64_t frame = 0;
  float finger_x = 540;
  long long blocks = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      finger_x += (frame / 30) % 2 ? 160.0f : -160.0f;
      world.input().FingerMove(0, {finger_x, 600});
    }
    const long long before = bench::HeapBlocksAllocated();
    times.Step(world);
    blocks += bench::HeapBlocksAllocated() - before;
  }
  times.Report(state);
  state.counters["heap_blocks_per_frame"] = double(blocks) / double(frame);
  state.counters["objects"] = double(world.object_count());
  state.SetLabel(level.name);
}
// 30 s of play: the Lumi is still on the track at the end of each.
BENCHMARK(BM_HazardLevelFrame)->DenseRange(0, 5)->Iterations(1800)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
