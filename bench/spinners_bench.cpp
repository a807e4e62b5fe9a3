// What turning the pick-ups costs a frame as tracks get longer: each
// shipped level's pick-ups counted and its track measured, then a straight
// track of that length with as many coins, the camera riding along at the
// levels' run speed, and one twice as long as the longest. The frame's cost
// should follow what is near the camera, not the track's length.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "flow/level_instance_manager.h"
#include "level_run.h"
#include "level_save_folder.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "track/pick_up_spinners.h"

namespace lumi {
namespace {

using bench::kFrame;

struct LevelSpins {
  double length = 0;
  std::size_t spins = 0;
};

// The shipped levels' track lengths and pick-up counts, read once.
const std::array<LevelSpins, 3>& ShippedLevels() {
  static const std::array<LevelSpins, 3> levels = [] {
    std::array<LevelSpins, 3> out{};
    Log::SetStream(LogStream::none);
    for (int i = 0; i < 3; ++i) {
      LevelSaveFolder save("lumi-spinners-bench", i);
      WorldOptions o;
      o.content_dir = LUMI_CONTENT_DIR;
      o.data_dir = save.root.string();
      World world(o);
      if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) continue;
      for (int f = 0; f < 3; ++f) world.StepFrame(kFrame);
      auto* lumi = LumiCharacterControllerWidget::instance;
      if (!lumi || !lumi->current_path) continue;
      out[std::size_t(i)] = {lumi->current_path->Length(), world.Service<PickUpSpinners>().count()};
    }
    return out;
  }();
  return levels;
}

// range(0): the shipped level (0..2), or 3 for a track twice the longest.
void BM_SpinnersAlongTrack(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  const auto& levels = ShippedLevels();
  LevelSpins level =
      state.range(0) < 3 ? levels[std::size_t(state.range(0))] : LevelSpins{2 * levels[2].length, 2 * levels[2].spins};
  if (level.spins == 0) {
    state.SkipWithError("the level's pick-ups could not be counted");
    return;
  }
  World world;
  GameObject& eye = world.CreateObject("camera");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  PickUpSpinners& spinners = world.Service<PickUpSpinners>();
  for (std::size_t i = 0; i < level.spins; ++i) {
    GameObject& coin = world.CreateObject("coin");
    coin.transform().SetPosition({float(i % 3) - 1.0f, 0.5f, float(level.length * double(i) / double(level.spins))});
    GameObject& visual = world.CreateObject("visual", &coin.transform());
    spinners.Start(visual.transform(), {0, 120, 0});
  }
  const float speed = 2.5f / 60.0f;  // units a frame, the levels' run speed
  float z = 0;
  double visited = 0, turned = 0;
  for (auto _ : state) {
    z += speed;
    if (z > float(level.length)) z = 0;
    eye.transform().SetPosition({0, 4, z - 6});
    world.StepFrame(kFrame);
    visited += double(spinners.visited_last_frame());
    turned += double(spinners.turned_last_frame());
  }
  state.counters["track_length"] = level.length;
  state.counters["pick_ups"] = double(level.spins);
  state.counters["visited"] = visited / double(state.iterations());
  state.counters["turned"] = turned / double(state.iterations());
}
BENCHMARK(BM_SpinnersAlongTrack)->ArgName("level")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
