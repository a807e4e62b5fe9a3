// What the render model costs the renderer and the frame: walking every
// shown primitive of the benchmark track for its bounds and material,
// stepping particles, and the camera brain with a framing shot.
#include <benchmark/benchmark.h>

#include "platform/cameras/camera.h"
#include "platform/cameras/camera_brain.h"
#include "platform/log.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/render_world.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;

WorldOptions BenchOptions() {
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench";
  return o;
}

// The culling pass a renderer makes each frame: bounds against the view,
// the material it draws with and its colour by id.
void BM_WalkPrimitives(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  if (!world.LoadSceneNow("bench_track", LoadSceneMode::replace)) {
    state.SkipWithError("bench_track does not load");
    return;
  }
  world.StepFrame(kFrame);
  const RenderWorld& rw = world.Service<RenderWorld>();
  const int color = Material::ColorId();
  const Bounds view{{-20, -5, 0}, {20, 20, 150}, false};
  for (auto _ : state) {
    int shown = 0;
    float tint = 0;
    for (const PrimitiveRenderer* r : rw.primitive_renderers()) {
      Bounds b = r->WorldBounds();
      if (b.empty || b.max.z < view.min.z || b.min.z > view.max.z || b.max.x < view.min.x || b.min.x > view.max.x) {
        continue;
      }
      ++shown;
      if (const Material* m = r->DrawMaterial()) {
        if (const Color* c = m->FindColor(color)) tint += c->r;
      }
    }
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(tint);
  }
  state.counters["renderers"] = double(rw.primitive_renderers().size());
  state.counters["ns_per_renderer"] =
      benchmark::Counter(double(rw.primitive_renderers().size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkPrimitives)->Unit(benchmark::kMicrosecond);

// One frame of a looping emitter holding about `range` particles.
void BM_ParticleFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  GameObject& o = world.CreateObject("fx");
  o.SetActive(false);
  auto& e = o.AddComponent<ParticleEmitter>();
  const float count = float(state.range(0));
  e.rate = count;  // a second's lifetime each: about `count` alive
  e.lifetime = {1, 1};
  e.speed = {1, 3};
  e.gravity = 0.5f;
  e.max_particles = int(count) * 2;
  o.SetActive(true);
  for (int i = 0; i < 90; ++i) world.StepFrame(kFrame);
  for (auto _ : state) world.StepFrame(kFrame);
  state.counters["particles"] = double(e.particle_count());
  state.counters["ns_per_particle"] = benchmark::Counter(
      double(e.particle_count()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame of an empty world but for the brain, blending between a follow
// shot and a shot framing a group of four.
void BM_BrainFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  GameObject& cam = world.CreateObject("camera");
  cam.AddComponent<Camera>();
  cam.AddComponent<CameraBrain>().default_blend_time = 1e9f;  // blending the whole run
  GameObject& runner = world.CreateObject("runner");
  auto& chase = world.CreateObject("chase").AddComponent<VirtualCamera>();
  chase.follow = &runner.transform();
  chase.look_at = &runner.transform();
  chase.follow_offset = {0, 4, -7};
  world.StepFrame(kFrame);
  GameObject& frame = world.CreateObject("frame");
  auto& group = frame.AddComponent<TargetGroup>();
  for (int i = 0; i < 4; ++i) {
    GameObject& m = world.CreateObject("member");
    m.transform().SetPosition({float(i), 0, 10});
    group.AddMember(m.transform(), 1, 1);
  }
  auto& framing = frame.AddComponent<VirtualCamera>();
  framing.priority = 20;
  framing.target_group = &group;
  float z = 0;
  for (auto _ : state) {
    runner.transform().SetPosition({0, 0, z += 0.1f});
    world.StepFrame(kFrame);
  }
}
BENCHMARK(BM_BrainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
