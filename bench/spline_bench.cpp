// What following a path costs: evaluating a place on a level-sized track,
// and a frame's travel plus placement as tracks grow from 50 to 50,000
// points (the search for the place is logarithmic in their number).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"

namespace lumi {
namespace {

// A winding, climbing track of `n` curved points two units apart.
SplinePath& WindingTrack(World& world, int n) {
  std::vector<SplinePoint> points;
  points.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    float s = float(i);
    points.push_back({.position = {8.0f * std::sin(s * 0.35f), 0.5f * std::sin(s * 0.1f), 2.0f * s}});
  }
  SplinePath& path = world.CreateObject("track").AddComponent<SplinePath>();
  path.SetPoints(std::move(points));
  path.Length();  // measured before timing
  return path;
}

WorldOptions BenchWorld() {
  Log::SetStream(LogStream::none);
  WorldOptions o;
  o.data_dir = "/tmp/lumi-bench";
  return o;
}

// Positions at scattered percents on a 200-point track (a level's size):
// the layout placing sections, the bot looking ahead, the camera.
void BM_SplineEvaluatePosition(benchmark::State& state) {
  World world(BenchWorld());
  SplinePath& path = WindingTrack(world, 200);
  double percent = 0;
  for (auto _ : state) {
    percent += 0.6180339887498949;  // golden-ratio stride: every part of the table
    if (percent >= 1) percent -= 1;
    benchmark::DoNotOptimize(path.EvaluatePosition(percent));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineEvaluatePosition);

// The whole sample (position, rotation, right, size, colour) a follower takes.
void BM_SplineEvaluateSample(benchmark::State& state) {
  World world(BenchWorld());
  SplinePath& path = WindingTrack(world, 200);
  double percent = 0;
  for (auto _ : state) {
    percent += 0.6180339887498949;
    if (percent >= 1) percent -= 1;
    benchmark::DoNotOptimize(path.Evaluate(percent));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineEvaluateSample);

// Tracks from a short section to far longer than any level.
void TrackSizes(benchmark::internal::Benchmark* b) {
  for (int n : {50, 200, 800, 3200, 12800, 50000}) b->Arg(n);
}

// A runner's frame: travel 0.1 units (6 units a second at 60 frames) and
// find the place reached, over tracks of 50 to 50,000 points.
void BM_SplineTravelAndPlace(benchmark::State& state) {
  World world(BenchWorld());
  const int n = int(state.range(0));
  SplinePath& path = WindingTrack(world, n);
  double percent = 0;
  for (auto _ : state) {
    percent = path.Travel(percent, 0.1);
    if (percent >= 1) percent = 0;
    benchmark::DoNotOptimize(path.EvaluatePosition(percent));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineTravelAndPlace)->Apply(TrackSizes)->Complexity(benchmark::oLogN);

// Places scattered over the whole track, so every search starts cold: the
// table's size shows, as it grows past the caches.
void BM_SplineScatteredPlaces(benchmark::State& state) {
  World world(BenchWorld());
  const int n = int(state.range(0));
  SplinePath& path = WindingTrack(world, n);
  double percent = 0;
  for (auto _ : state) {
    percent += 0.6180339887498949;
    if (percent >= 1) percent -= 1;
    benchmark::DoNotOptimize(path.EvaluatePosition(percent));
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineScatteredPlaces)->Apply(TrackSizes)->Complexity(benchmark::oLogN);

}  // namespace
}  // namespace lumi
