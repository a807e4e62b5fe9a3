// The track of the longest shipped level, "candy_lane" (forty sections of
// gates, pick-ups, coins and rings beside the rival): laying it out along
// its path with the bot's lane copied, as the level does when it opens; and
// one frame of that level with the Lumi running it, the rival at her lane's
// start (or switched off, or running her lane) and the interface over it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "level_save_folder.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "track/layout_widget.h"
#include "track/pick_up_spinners.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;
// The longest level is the third of the catalogue.
constexpr int kLongestLevelIndex = 2;

// Opens the container and its due level; the level's layout, or null.
LayoutWidget* OpenLongestLevel(World& world) {
  if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) return nullptr;
  for (int i = 0; i < 3; ++i) world.StepFrame(kFrame);
  LevelInstanceManager* level = LevelInstanceManager::instance;
  if (!level || level->gameObject().name() != "candy_lane") return nullptr;
  GameObject* layout = level->gameObject().FindChild("layout");
  return layout ? layout->GetComponent<LayoutWidget>() : nullptr;
}

void BM_LayOutLongestTrackWithBotLane(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  LevelSaveFolder save("lumi-track-bench", kLongestLevelIndex);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = save.root.string();
  World world(o);
  LayoutWidget* layout = OpenLongestLevel(world);
  if (!layout) {
    state.SkipWithError("candy_lane does not open with its layout");
    return;
  }
  std::size_t copies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The lane made when the level opened (or by the last round) goes first.
    for (GameObject* section : layout->gameObject().children()) {
      if (section->name().size() > 4 && section->name().ends_with("_bot")) world.Destroy(section);
    }
    world.StepFrame(kFrame);
    state.ResumeTiming();
    layout->UpdateLayout();
    layout->MakeParallelPaths();
    state.PauseTiming();
    copies = layout->choiceMetaDataWidgets.size();
    state.ResumeTiming();
  }
  state.counters["sections"] = double(layout->RAW_choiceMetaDataWidgets.size());
  state.counters["bot_choices"] = double(copies);
}
BENCHMARK(BM_LayOutLongestTrackWithBotLane)->Unit(benchmark::kMillisecond);

// What the rival does in a frame of the longest level.
enum class Rival { absent, waiting, running };

// Holds the finger down and steers from side to side every half second,
// bringing her back to the start of the track near its end (and the rival
// with her when she runs).
void RunLongestLevelFrames(benchmark::State& state, Rival rival) {
  Log::SetStream(LogStream::none);
  LevelSaveFolder save("lumi-track-bench", kLongestLevelIndex);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = save.root.string();
  World world(o);
  LumiCharacterControllerWidget* lumi = OpenLongestLevel(world) ? LumiCharacterControllerWidget::instance : nullptr;
  BotControllerWidget* bot = BotControllerWidget::instance;
  if (!lumi || !lumi->current_path || !bot) {
    state.SkipWithError("candy_lane's Lumi is not on its track, or it has no rival");
    return;
  }
  SplinePath* track = lumi->current_path.get();
  const SplineSample start = track->Evaluate(0.0);
  lumi->SetPositionManually(start.position, start.rotation);
  lumi->StartSplineMovement();
  const double bot_start = bot->pos_percentage;
  if (rival == Rival::absent) bot->gameObject().SetActive(false);
  if (rival == Rival::running) bot->StartSplineMovement();
  world.input().FingerDown(0, {540, 600});
  for (int i = 0; i < 30; ++i) world.StepFrame(kFrame);
  const FrameStats before = world.stats();
  std::int64_t frame = 0;
  float finger_x = 540;
  const PickUpSpinners& spinners = world.Service<PickUpSpinners>();
  double spins_turned = 0;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      finger_x += (frame / 30) % 2 ? 200.0f : -200.0f;
      world.input().FingerMove(0, {finger_x, 600});
    }
    if (lumi->pos_percentage > 0.98) {
      lumi->MoveCharacterAlongSpline(track, 0.0, 0.0f);
      if (rival == Rival::running) bot->MoveCharacterAlongSpline(track, bot_start, 0.0f);
    }
    world.StepFrame(kFrame);
    spins_turned += double(spinners.turned_last_frame());
  }
  const FrameStats& after = world.stats();
  const double frames = double(after.frames - before.frames);
  for (FramePhase phase : {FramePhase::input, FramePhase::tick, FramePhase::routines, FramePhase::late_tick}) {
    const auto i = std::size_t(phase);
    state.counters[std::string(FramePhaseName(phase)) + "_us"] = (after.total[i] - before.total[i]) / frames;
  }
  state.counters["objects"] = double(world.object_count());
  state.counters["spins_turned"] = spins_turned / double(frame);
  state.counters["x_real_time"] = benchmark::Counter((1.0 / 60.0), benchmark::Counter::kIsIterationInvariantRate);
}

// The rival waiting at her lane's start, as the level stood before she ran.
void BM_LongestLevelFrame(benchmark::State& state) { RunLongestLevelFrames(state, Rival::waiting); }
// One lap of the track at the levels' speed (77 s of play), so every frame meets
// sections that have not been run through yet.
BENCHMARK(BM_LongestLevelFrame)->Iterations(4500)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The same frame without the rival (0, her object switched off) and with her
// running her lane beside the Lumi (1), for the cost of her run: compare
// the medians of one run (with --benchmark_enable_random_interleaving the
// repetitions of both take turns).
void BM_LongestLevelFrameRival(benchmark::State& state) {
  RunLongestLevelFrames(state, state.range(0) == 0 ? Rival::absent : Rival::running);
}
BENCHMARK(BM_LongestLevelFrameRival)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(4500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
