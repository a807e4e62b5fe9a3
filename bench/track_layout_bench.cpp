// The track of the longest shipped level, "candy_lane" (forty sections of
// gates, pick-ups, coins and rings beside the rival): laying it out along
// its path with the bot's lane copied, as the level does when it opens; and
// one frame of that level with the Lumi and the rival running it (or the
// rival switched off) and the interface over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "level_run.h"
#include "level_save_folder.h"
#include "platform/audio/audio.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "track/layout_widget.h"
#include "track/pick_up_spinners.h"

namespace lumi {
namespace {

using bench::kFrame;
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
enum class Rival { absent, running };

// Starts the run as a player does (the start control pressed, so the start
// screen's interface goes and the rival sets off), holds the finger down and
// steers from side to side every half second, bringing her (and the rival)
// back to the start near the end. Under callgrind only the timed frames are
// counted.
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
  const double bot_start = bot->pos_percentage;
  if (rival == Rival::absent) bot->gameObject().SetActive(false);
  std::string error;
  if (!bench::StartRunAsPlayer(world, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  SplinePath* track = lumi->current_path.get();
  world.input().FingerDown(0, {540, 600});
  for (int i = 0; i < 30; ++i) world.StepFrame(kFrame);
  const FrameStats before = world.stats();
  std::int64_t frame = 0;
  float finger_x = 540;
  const PickUpSpinners& spinners = world.Service<PickUpSpinners>();
  double spins_turned = 0;
  bench::FrameTimes times(std::size_t(state.max_iterations));
  LUMI_CALLGRIND_TOGGLE();
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      finger_x += (frame / 30) % 2 ? 200.0f : -200.0f;
      world.input().FingerMove(0, {finger_x, 600});
    }
    if (lumi->pos_percentage > 0.98) {
      lumi->MoveCharacterAlongSpline(track, 0.0, 0.0f);
      if (rival == Rival::running) bot->MoveCharacterAlongSpline(track, bot_start, 0.0f);
    }
    times.Step(world);
    spins_turned += double(spinners.turned_last_frame());
  }
  LUMI_CALLGRIND_TOGGLE();
  const FrameStats& after = world.stats();
  const double frames = double(after.frames - before.frames);
  for (FramePhase phase : {FramePhase::input, FramePhase::tick, FramePhase::routines, FramePhase::late_tick}) {
    const auto i = std::size_t(phase);
    state.counters[std::string(FramePhaseName(phase)) + "_us"] = (after.total[i] - before.total[i]) / frames;
  }
  times.Report(state);
  state.counters["objects"] = double(world.object_count());
  state.counters["spins_turned"] = spins_turned / double(frame);
  state.counters["x_real_time"] = benchmark::Counter((1.0 / 60.0), benchmark::Counter::kIsIterationInvariantRate);
}

// The Lumi and the rival running, as a player's run goes.
void BM_LongestLevelFrame(benchmark::State& state) { RunLongestLevelFrames(state, Rival::running); }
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

// The frames in which the first things happen on the longest level, each in
// a fresh world (the first of a kind pays for whatever it sets up): her first
// gate, the rival's first gate, her first coin and her first key item ring.
// A frame is a gate's when it logs "Gate Collected Player" (or "... Bot"),
// a ring's when the key item logs its "Increment", and a coin's when the coin
// sound starts without a ring. Each figure is the median over the rounds, µs.
void BM_LongestLevelFirstEvents(benchmark::State& state) {
  enum Kind { player_gate, bot_gate, coin, ring, kinds };
  static const char* const kNames[kinds] = {"first_gate_us", "first_bot_gate_us", "first_coin_us", "first_ring_us"};
  std::vector<double> first[kinds];
  std::vector<double> worst_other;
  std::vector<double> worst_frames;
  Log::SetStream(LogStream::none);
  for (auto _ : state) {
    LevelSaveFolder save("lumi-first-events-bench", kLongestLevelIndex);
    WorldOptions o;
    o.content_dir = LUMI_CONTENT_DIR;
    o.data_dir = save.root.string();
    World world(o);
    std::string error;
    if (!OpenLongestLevel(world) || !bench::StartRunAsPlayer(world, error)) {
      state.SkipWithError(error.empty() ? "candy_lane does not open" : error.c_str());
      return;
    }
    bool seen[kinds] = {};
    bool frame_has[kinds] = {};
    const int observer = Log::AddObserver([&](std::string_view line) {
      if (line.find("Gate Collected Player") != std::string_view::npos) frame_has[player_gate] = true;
      if (line.find("Gate Collected Bot") != std::string_view::npos) frame_has[bot_gate] = true;
      if (line.starts_with("Increment")) frame_has[ring] = true;
    });
    const Audio& audio = world.Service<Audio>();
    world.input().FingerDown(0, {540, 600});
    double worst = 0;
    int worst_frame = 0;
    float finger_x = 540;
    for (int frame = 0; frame < 60 * 40 && !(seen[0] && seen[1] && seen[2] && seen[3]); ++frame) {
      if (frame % 30 == 29) {
        finger_x += (frame / 30) % 2 ? 200.0f : -200.0f;
        world.input().FingerMove(0, {finger_x, 600});
      }
      std::fill(std::begin(frame_has), std::end(frame_has), false);
      const std::size_t sounds_before = audio.plays().empty() ? 0 : audio.plays().size();
      const auto start = std::chrono::steady_clock::now();
      world.StepFrame(kFrame);
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      const auto& plays = audio.plays();
      for (std::size_t k = std::min(sounds_before, plays.size()); k < plays.size(); ++k) {
        if (plays[k].clip == "sounds/coin" && !frame_has[ring]) frame_has[coin] = true;
      }
      bool any = false;
      for (int k = 0; k < kinds; ++k) {
        any = any || frame_has[k];
        if (frame_has[k] && !seen[k]) {
          seen[k] = true;
          first[k].push_back(us);
        }
      }
      if (!any && us > worst) {
        worst = us;
        worst_frame = frame;
      }
    }
    Log::RemoveObserver(observer);
    worst_other.push_back(worst);
    worst_frames.push_back(worst_frame);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (int k = 0; k < kinds; ++k) state.counters[kNames[k]] = median(first[k]);
  state.counters["worst_quiet_frame_us"] = median(worst_other);
  state.counters["worst_quiet_frame"] = median(worst_frames);
}
BENCHMARK(BM_LongestLevelFirstEvents)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
