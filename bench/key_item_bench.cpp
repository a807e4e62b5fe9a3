// What a key item adds to a frame of the runner. Each shipped key-item
// level is opened and its run started with the finger held; then one
// frame's work of the item she carries (its physics step, update and late
// update: the bone placement the legs and neck ask for, the torso's
// scaling, the braid's chain, the ride's mount and seat, the camera's
// pull-back) is timed on its own, and a whole frame of the same level
// beside it for the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "character/character_structure_widget.h"
#include "flow/game_play_manager.h"
#include "flow/level_instance_manager.h"
#include "keyitems/key_item_widget.h"
#include "level_run.h"
#include "level_save_folder.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

struct KeyItemLevel {
  int due_level;
  const char* label;
};

// The save's level counter of each shipped key-item level and its item.
const KeyItemLevel kLevels[] = {
    {5, "bunny_meadow: ears"},        {6, "stilt_parade: long legs"},  {7, "sunflower_field: sunflower"},
    {8, "turtle_beach: rolling egg"}, {9, "power_gym: strong body"},   {11, "giraffe_heights: neck"},
    {12, "money_mile: money roll"},   {13, "braid_breeze: long braid"}, {14, "big_hands_lane: large hands"},
    {15, "snowball_slope: snowball"},
};

// The level opened from the boot's container and its run started, the
// finger down and a second run; null with the reason otherwise.
std::unique_ptr<World> StartedLevel(const LevelSaveFolder& data, std::string& error) {
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = data.root.string();
  auto world = std::make_unique<World>(o);
  if (!world->LoadSceneNow("level_0", LoadSceneMode::replace)) {
    error = "level_0 does not load";
    return nullptr;
  }
  // The due level attaches itself to the container a few frames in.
  for (int i = 0; i < 60 && !LevelInstanceManager::instance; ++i) world->StepFrame(bench::kFrame);
  if (!LevelInstanceManager::instance) {
    error = "the due level does not open";
    return nullptr;
  }
  if (!bench::StartRunAsPlayer(*world, error)) return nullptr;
  world->input().FingerDown(0, {540, 600});
  for (int i = 0; i < 60; ++i) world->StepFrame(bench::kFrame);
  return world;
}

KeyItemWidget* CarriedItem() {
  const LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  const CharacterStructureWidget* lumi = runner ? runner->characterStructureWidget.get() : nullptr;
  return lumi ? lumi->active_key_item() : nullptr;
}

// One frame of the item's own work, as the frame loop calls it.
void BM_KeyItemFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  const KeyItemLevel& level = kLevels[state.range(0)];
  LevelSaveFolder data("lumi-key-item-bench", level.due_level);
  std::string error;
  std::unique_ptr<World> world = StartedLevel(data, error);
  KeyItemWidget* item = world ? CarriedItem() : nullptr;
  if (!item) {
    state.SkipWithError(world ? "she carries no key item" : error.c_str());
    return;
  }
  item->SetCurrentProgress(0.5f);  // half grown: every variant has work to do
  for (auto _ : state) {
    item->PhysicsStep();
    item->Tick();
    item->LateTick();
    benchmark::ClobberMemory();
  }
  state.SetLabel(level.label);
}
BENCHMARK(BM_KeyItemFrame)->DenseRange(0, int(std::size(kLevels)) - 1)->Unit(benchmark::kNanosecond);

// A whole frame of the same level (her run, the rival where there is one,
// the track, the camera, the item), no renderer: what the item's share is
// measured against.
void BM_KeyItemLevelFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  const KeyItemLevel& level = kLevels[state.range(0)];
  LevelSaveFolder data("lumi-key-item-level-bench", level.due_level);
  std::string error;
  std::unique_ptr<World> world = StartedLevel(data, error);
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  if (!world || !runner || !CarriedItem()) {
    state.SkipWithError(world ? "she carries no key item" : error.c_str());
    return;
  }
  SplinePath* track = runner->current_path.get();
  double covered = 0.0;
  for (auto _ : state) {
    // Back to the start before the finish, so every frame is a running one.
    if (runner->pos_percentage > 0.9) runner->MoveCharacterAlongSpline(track, 0.0, 0.0f);
    const double before = runner->pos_percentage;
    world->StepFrame(bench::kFrame);
    covered += std::max(0.0, runner->pos_percentage - before);
  }
  // The share of the track she runs a frame (she is running, not standing).
  state.counters["track_per_frame"] = benchmark::Counter(covered, benchmark::Counter::kAvgIterations);
  state.SetLabel(level.label);
}
BENCHMARK(BM_KeyItemLevelFrame)->DenseRange(0, int(std::size(kLevels)) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
