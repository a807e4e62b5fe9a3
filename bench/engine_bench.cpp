// The engine's own costs on the fixed benchmark track: a frame of logic,
// the trigger step as the number of volumes grows, and headless speed.
#include <benchmark/benchmark.h>

#include "frontend/simulation.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;


// One frame of the benchmark track, per ticking object.
void BM_BenchTrackFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench";
  World world(o);
  if (!world.LoadSceneNow("bench_track", LoadSceneMode::replace)) {
    state.SkipWithError("bench_track does not load");
    return;
  }
  world.StepFrame(kFrame);
  for (auto _ : state) world.StepFrame(kFrame);
  state.counters["ticking"] = double(world.ticking_count());
  state.counters["ns_per_ticking_object"] =
      benchmark::Counter(double(world.ticking_count()), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.counters["x_real_time"] =
      benchmark::Counter((1.0 / 60.0), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BenchTrackFrame)->Unit(benchmark::kMicrosecond);

// The demo scene with its runner held running.
void BM_DemoFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  WorldOptions o;
  o.content_dir = LUMI_CONTENT_DIR;
  o.data_dir = "/tmp/lumi-bench";
  World world(o);
  if (!world.LoadSceneNow("demo", LoadSceneMode::replace)) {
    state.SkipWithError("demo does not load");
    return;
  }
  std::string error;
  world.Call("runner", "StartRun", {}, error);
  world.input().FingerDown(0, {540, 500});
  for (auto _ : state) world.StepFrame(kFrame);
  state.counters["x_real_time"] = benchmark::Counter((1.0 / 60.0), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

// The physics step alone with N static trigger volumes and two moving bodies.
// Either the volumes share one 2,000-unit track (ten times as many volumes
// means ten times as many touching the bodies) or each has 2 units of its own
// (the bodies touch as many either way, so the difference is what the broad
// phase pays for the volumes far away).
void BM_TriggerStep(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  WorldOptions o;
  o.data_dir = "/tmp/lumi-bench";
  World world(o);
  const int n = int(state.range(0));
  const bool same_spacing = state.range(1) != 0;
  const float track_length = same_spacing ? 2.0f * float(n) : 2000.0f;
  // The bodies run the track's first stretch.
  for (int i = 0; i < n; ++i) {
    GameObject& v = world.CreateObject("v");
    v.AddComponent<SphereCollider>().is_trigger = true;
    v.transform().SetPosition({float(i % 3) - 1.0f, 0.5f, track_length * float(i) / float(n)});
  }
  GameObject* bodies[2];
  for (int b = 0; b < 2; ++b) {
    bodies[b] = &world.CreateObject("body");
    bodies[b]->AddComponent<PhysicsBody>();
    bodies[b]->AddComponent<CapsuleCollider>();
  }
  float z = 0;
  world.physics().Step();
  std::size_t pairs = 0;
  std::int64_t steps = 0;
  for (auto _ : state) {
    z += 0.1f;
    if (z > 50) z = 0;
    bodies[0]->transform().SetPosition({-1, 0, z});
    bodies[1]->transform().SetPosition({1, 0, z});
    world.physics().Step();
    pairs += world.physics().pair_count();
    ++steps;
  }
  state.counters["volumes"] = double(n);
  state.counters["touching"] = steps > 0 ? double(pairs) / double(steps) : 0.0;
  state.SetLabel(same_spacing ? "2 units apart" : "one 2,000-unit track");
}
BENCHMARK(BM_TriggerStep)->Args({1000, 0})->Args({10000, 0})->Args({1000, 1})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// A whole headless run: start-up excluded, frames of the demo per second.
void BM_SimulationDemoSecond(benchmark::State& state) {
  for (auto _ : state) {
    SimOptions o;
    o.content_dir = LUMI_CONTENT_DIR;
    o.data_dir = "/tmp/lumi-bench";
    o.scene = "demo";
    o.frames = 60;
    o.log_to_stdout = false;
    Simulation sim(o);
    std::string error;
    if (!sim.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    sim.Run();
  }
}
BENCHMARK(BM_SimulationDemoSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
