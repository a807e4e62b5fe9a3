// One frame of a level with the Lumi running: her controller following a
// curved track with the finger held and steering now and then, the level
// camera rig after her, her dressed character's own work. On the shipped
// first level (its container scene, interface and all), and on a long test
// level built from the same templates, with and without her character.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flow/level_instance_manager.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

// Holds the finger down and steers left and right in turn every half
// second, as a player does, bringing her back to the start near the end.
template <class State>
void RunFrames(State& state, World& world, LumiCharacterControllerWidget* lumi) {
  SplinePath* track = lumi->current_path.get();
  world.input().FingerDown(0, {540, 600});
  for (int i = 0; i < 30; ++i) world.StepFrame(kFrame);  // at full speed
  const FrameStats before = world.stats();
  std::int64_t frame = 0;
  float finger_x = 540;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      finger_x += (frame / 30) % 2 ? 60.0f : -60.0f;
      world.input().FingerMove(0, {finger_x, 600});
    }
    if (lumi->pos_percentage > 0.98) lumi->MoveCharacterAlongSpline(track, 0.0, 0.0f);
    world.StepFrame(kFrame);
  }
  const FrameStats& after = world.stats();
  const double frames = double(after.frames - before.frames);
  for (FramePhase phase : {FramePhase::input, FramePhase::tick, FramePhase::routines, FramePhase::late_tick}) {
    const auto i = std::size_t(phase);
    state.counters[std::string(FramePhaseName(phase)) + "_us"] = (after.total[i] - before.total[i]) / frames;
  }
  state.counters["x_real_time"] = benchmark::Counter((1.0 / 60.0), benchmark::Counter::kIsIterationInvariantRate);
}

// The shipped "level_0" with its due level, the run started as the start
// control does once the SDK has answered.
void BM_ShippedLevelFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  std::filesystem::remove_all("/tmp/lumi-bench-level");
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench-level";
  World world(o);
  if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) {
    state.SkipWithError("level_0 does not load");
    return;
  }
  for (int i = 0; i < 3; ++i) world.StepFrame(kFrame);
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  if (!LevelInstanceManager::instance || !lumi || !lumi->current_path) {
    state.SkipWithError("the level's Lumi is not on a track");
    return;
  }
  const SplineSample start = lumi->current_path->Evaluate(0.0);
  lumi->SetPositionManually(start.position, start.rotation);
  lumi->StartSplineMovement();
  RunFrames(state, world, lumi);
  state.counters["objects"] = double(world.object_count());
}
BENCHMARK(BM_ShippedLevelFrame)->Unit(benchmark::kMicrosecond);

// A level like the shipped ones: a 1,200-unit curved track swinging from
// side to side, the level camera at its start, the Lumi dressed in the
// default build from the catalogue, running at the levels' speed.
std::string LevelScene() {
  std::string points;
  for (int i = 0; i <= 60; ++i) {
    const float x = (i % 4 == 1) ? 6.0f : (i % 4 == 3) ? -6.0f : 0.0f;
    points +=
        (i ? ", " : "") + std::string("{\"position\": [") + std::to_string(x) + ", 0, " + std::to_string(20 * i) + "]}";
  }
  return R"({"settings": {"sky": "materials/sky_day"}, "objects": [
  {"name": "track", "components": [{"type": "SplinePath", "segment_type": "curved", "points": [)" +
         points + R"(]}]},
  {"template": "player/level_camera"},
  {"template": "player/lumi_runner", "set": {
     "LumiCharacterControllerWidget": {"current_path": "track", "movement_speed": 2.5,
        "animation_speed_blend_target": 1, "characterStructureBuildData_SO": "builds/lumi_default"},
     "character/CharacterStructureWidget": {"my_bodyPartsDatabase_SO": "body_parts_database"}}}
]})";
}

// The shipped content with the level beside it.
struct BenchContent {
  BenchContent() {
    root = (std::filesystem::temp_directory_path() / "lumi-runner-bench-content").string();
    std::filesystem::remove_all(root);
    std::filesystem::copy(LUMI_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
    std::ofstream(root + "/scenes/runner_bench_level.json") << LevelScene();
  }
  ~BenchContent() { std::filesystem::remove_all(root); }
  std::string root;
};

void BM_RunnerLevelFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  BenchContent content;
  WorldOptions o;
  o.content_dir = content.root;
  o.data_dir = "/tmp/lumi-bench";
  World world(o);
  if (!world.LoadSceneNow("runner_bench_level", LoadSceneMode::replace)) {
    state.SkipWithError("the runner's level does not load");
    return;
  }
  world.StepFrame(kFrame);
  LumiCharacterControllerWidget* lumi = LumiCharacterControllerWidget::instance;
  if (!lumi || !lumi->characterStructureWidget || !lumi->characterStructureWidget->is_set_up()) {
    state.SkipWithError("the Lumi is not set up");
    return;
  }
  // Without her character: the runner, the touch layer and the camera rig
  // alone.
  if (state.range(0) == 0) lumi->characterStructureWidget->gameObject().SetActive(false);
  lumi->StartSplineMovement();
  RunFrames(state, world, lumi);
}
BENCHMARK(BM_RunnerLevelFrame)->ArgName("dressed_lumi")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
