// What drawing costs with software rendering (run with LP_NUM_THREADS=2 for
// the phone-like figure): a whole frame of the benchmark track with about
// 500 and about 2,000 primitives in view, logic and drawing apart; the demo
// scene drawn at the window's size; and a further offscreen snapshot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "flow/level_instance_manager.h"
#include "level_run.h"
#include "level_save_folder.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/world.h"
#include "render/gl_render_service.h"
#include "render/gl_renderer.h"
#include "render/scene_draw_list.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;
constexpr int kWidth = 450;
constexpr int kHeight = 800;

WorldOptions BenchOptions() {
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench";
  return o;
}

// One offscreen context for the whole process, as `lumi sim` has.
render::OffscreenRenderer& Offscreen() {
  static render::OffscreenRenderer* offscreen = new render::OffscreenRenderer();
  return *offscreen;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Counts what a camera of the given far plane sees on the benchmark track.
int VisibleWith(World& world, Camera& camera, float far_clip) {
  camera.far_clip = far_clip;
  render::SceneDrawList list;
  RenderWorld& rw = world.Service<RenderWorld>();
  list.Build(rw, rw.settings(), render::ViewSetup::Of(camera, kWidth, kHeight));
  return list.stats.visible;
}

// A whole frame of the benchmark track (two runners, 2,000 coins, spinning
// and bobbing props) seen from behind the start with about `range(0)`
// primitives in view: the world's step, then drawing until the picture is
// done. The far plane is chosen so the count is reached.
void BM_TrackFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  render::GlRenderer* renderer = Offscreen().Acquire();
  if (!renderer) {
    state.SkipWithError(Offscreen().error().c_str());
    return;
  }
  World world(BenchOptions());
  if (!world.LoadSceneNow("bench_track", LoadSceneMode::replace)) {
    state.SkipWithError("bench_track does not load");
    return;
  }
  world.input().SetScreenSize(kWidth, kHeight);
  GameObject& eye = world.CreateObject("bench_camera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({0, 6, -8});
  eye.transform().LookAt({0, 0, 60});
  auto& camera = eye.AddComponent<Camera>();
  world.StepFrame(kFrame);

  const int wanted = int(state.range(0));
  float lo = 5, hi = 1500;
  for (int i = 0; i < 30; ++i) {
    float mid = 0.5f * (lo + hi);
    (VisibleWith(world, camera, mid) < wanted ? lo : hi) = mid;
  }
  camera.far_clip = hi;

  std::vector<std::uint8_t> pixels;
  renderer->DrawScreenOffscreen(world, kWidth, kHeight, pixels);  // buffers made, shaders warm
  double logic_ms = 0, draw_ms = 0;
  int visible = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    world.StepFrame(kFrame);
    auto b = std::chrono::steady_clock::now();
    renderer->DrawScreenOffscreen(world, kWidth, kHeight, pixels);
    auto c = std::chrono::steady_clock::now();
    logic_ms += Ms(b - a);
    draw_ms += Ms(c - b);
    visible = renderer->last_frame().visible_primitives;
  }
  const double n = double(state.iterations());
  state.counters["visible"] = visible;
  state.counters["batches"] = renderer->last_frame().draw_batches;
  state.counters["logic_ms"] = logic_ms / n;
  state.counters["draw_ms"] = draw_ms / n;
  state.counters["logic_share_pct"] = 100.0 * logic_ms / std::max(1e-9, logic_ms + draw_ms);
}
BENCHMARK(BM_TrackFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The demo scene at the window's size, two seconds into the run.
World* DemoWorld() {
  static World* world = [] {
    Log::SetStream(LogStream::none);
    auto* w = new World(BenchOptions());
    w->input().SetScreenSize(kWidth, kHeight);
    if (!w->LoadSceneNow("demo", LoadSceneMode::replace)) return static_cast<World*>(nullptr);
    for (int i = 0; i < 120; ++i) w->StepFrame(kFrame);
    return w;
  }();
  return world;
}

void BM_DrawDemo(benchmark::State& state) {
  render::GlRenderer* renderer = Offscreen().Acquire();
  World* world = DemoWorld();
  if (!renderer || !world) {
    state.SkipWithError("no offscreen GL or no demo scene");
    return;
  }
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) renderer->DrawScreenOffscreen(*world, kWidth, kHeight, pixels);
  state.counters["visible"] = renderer->last_frame().visible_primitives;
  state.counters["batches"] = renderer->last_frame().draw_batches;
}
BENCHMARK(BM_DrawDemo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A further `lumi sim --snapshot` in the same process: drawn, read back and
// encoded as PNG (the first also makes the context; `lumi sim --stats`
// reports it).
void BM_SnapshotDemo(benchmark::State& state) {
  World* world = DemoWorld();
  if (!Offscreen().Acquire() || !world) {
    state.SkipWithError("no offscreen GL or no demo scene");
    return;
  }
  std::string png, error;
  render::OffscreenRenderer::SnapshotTimes times, sum;
  for (auto _ : state) {
    Offscreen().Snapshot(*world, kWidth, kHeight, png, error, &times);
    sum.draw_ms += times.draw_ms;
    sum.encode_ms += times.encode_ms;
  }
  state.counters["draw_read_ms"] = sum.draw_ms / double(state.iterations());
  state.counters["png_ms"] = sum.encode_ms / double(state.iterations());
  state.counters["png_kib"] = double(png.size()) / 1024.0;
}
BENCHMARK(BM_SnapshotDemo)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The longest level opening from boot as the window shows it: every frame
// stepped and drawn at the window's size, from the boot scene's loading
// screen through the container and level opening to two seconds of the
// level. Reports the worst frame (logic and drawing with the read-back) of
// the opening, from the frame the level opens on, and the warm-up's own
// time. With warm_up:0 the drawing is not warmed up first, as before the
// window did it; run each alone (the driver keeps what it compiled for the
// rest of the process):
//   LP_NUM_THREADS=2 lumi_bench --benchmark_filter=BM_LongestLevelOpening/warm_up:1
void BM_LongestLevelOpening(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  render::GlRenderer* renderer = Offscreen().Acquire();
  if (!renderer) {
    state.SkipWithError(Offscreen().error().c_str());
    return;
  }
  double warm_up_ms = 0, worst_ms = 0, worst_logic_ms = 0, steady_ms = 0;
  std::int64_t worst_frame = 0;
  for (auto _ : state) {
    LevelSaveFolder save("lumi-opening-bench", 2);
    WorldOptions o;
    o.content_dir = LUMI_CONTENT_DIR;
    o.data_dir = save.root.string();
    World world(o);
    world.input().SetScreenSize(kWidth, kHeight);
    std::vector<std::uint8_t> pixels;
    if (!world.LoadSceneNow("_index", LoadSceneMode::replace)) {
      state.SkipWithError("_index does not load");
      return;
    }
    std::vector<double> frame_ms;
    std::int64_t opened = -1;
    for (std::int64_t frame = 0; frame < 600 && (opened < 0 || frame < opened + 120); ++frame) {
      if (frame == 1 && state.range(0) == 1) {
        auto w = std::chrono::steady_clock::now();
        render::GlRenderer::ReadRect(0, 0, 1, 1, pixels);
        renderer->WarmUp(0, 0, kWidth, kHeight);
        warm_up_ms = Ms(std::chrono::steady_clock::now() - w);
      }
      auto a = std::chrono::steady_clock::now();
      world.StepFrame(kFrame);
      auto b = std::chrono::steady_clock::now();
      renderer->DrawScreenOffscreen(world, kWidth, kHeight, pixels);
      auto c = std::chrono::steady_clock::now();
      if (opened < 0 && LevelInstanceManager::instance) opened = frame;
      if (opened >= 0) {
        frame_ms.push_back(Ms(c - a));
        if (Ms(c - a) > worst_ms) {
          worst_ms = Ms(c - a);
          worst_logic_ms = Ms(b - a);
          worst_frame = frame - opened;
        }
      }
    }
    if (opened < 0) {
      state.SkipWithError("the level never opened");
      return;
    }
    std::sort(frame_ms.begin(), frame_ms.end());
    steady_ms = frame_ms[frame_ms.size() / 2];
  }
  state.counters["warm_up_ms"] = warm_up_ms;
  state.counters["opening_worst_ms"] = worst_ms;
  state.counters["opening_worst_logic_ms"] = worst_logic_ms;
  state.counters["opening_worst_frame"] = double(worst_frame);
  state.counters["opening_median_ms"] = steady_ms;
}
BENCHMARK(BM_LongestLevelOpening)->ArgName("warm_up")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest level while she runs it, as the window draws it at 450 × 800:
// the run started as a player starts it, the finger held and steering, ten
// seconds from the start; every frame drawn and read back. The drawing's
// median and 99th percentile, in milliseconds.
void BM_LongestLevelDraw(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  render::GlRenderer* renderer = Offscreen().Acquire();
  if (!renderer) {
    state.SkipWithError(Offscreen().error().c_str());
    return;
  }
  LevelSaveFolder save("lumi-draw-bench", 2);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = save.root.string();
  World world(o);
  world.input().SetScreenSize(kWidth, kHeight);
  if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) {
    state.SkipWithError("level_0 does not load");
    return;
  }
  std::string error;
  if (!bench::StartRunAsPlayer(world, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint8_t> pixels;
  world.input().FingerDown(0, {225, 300});
  for (int i = 0; i < 30; ++i) {
    world.StepFrame(kFrame);
    renderer->DrawScreenOffscreen(world, kWidth, kHeight, pixels);
  }
  std::vector<double> draw_ms;
  std::int64_t frame = 0;
  float finger_x = 225;
  for (auto _ : state) {
    if (++frame % 30 == 0) {
      finger_x += (frame / 30) % 2 ? 80.0f : -80.0f;
      world.input().FingerMove(0, {finger_x, 300});
    }
    world.StepFrame(kFrame);
    auto a = std::chrono::steady_clock::now();
    renderer->DrawScreenOffscreen(world, kWidth, kHeight, pixels);
    draw_ms.push_back(Ms(std::chrono::steady_clock::now() - a));
  }
  std::sort(draw_ms.begin(), draw_ms.end());
  state.counters["draw_median_ms"] = draw_ms[draw_ms.size() / 2];
  state.counters["draw_p99_ms"] = draw_ms[std::min(draw_ms.size() - 1, draw_ms.size() * 99 / 100)];
  state.counters["visible"] = renderer->last_frame().visible_primitives;
  state.counters["batches"] = renderer->last_frame().draw_batches;
  state.counters["triangles"] = double(renderer->last_frame().triangles);
}
BENCHMARK(BM_LongestLevelDraw)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
