// The cost of animation per frame on the shipped clips and controller:
// clip players on a three-track clip, animators holding a clip state or a
// pose state, and animators kept busy with triggers and fades.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_player.h"
#include "platform/content.h"
#include "platform/log.h"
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

void PerItem(benchmark::State& state, std::size_t items) {
  state.counters["items"] = double(items);
  // Printed as seconds per item ("63n" is 63 ns).
  state.counters["per_item"] =
      benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// N labels pulsing with "animations/demo_label_pulse" (scale x, scale y,
// position y; looping).
void BM_ClipPlayers(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  auto clip = world.content().GetAsset<AnimationClip_SO>("animations/demo_label_pulse");
  if (!clip) {
    state.SkipWithError("animations/demo_label_pulse does not load");
    return;
  }
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject& o = world.CreateObject("label");
    o.SetActive(false);
    auto& player = o.AddComponent<ClipPlayer>();
    player.clips.emplace_back(clip);
    o.SetActive(true);
  }
  world.StepFrame(kFrame);
  for (auto _ : state) world.StepFrame(kFrame);
  PerItem(state, world.Service<AnimationSystem>().player_count());
}
BENCHMARK(BM_ClipPlayers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// N props on "animations/demo_prop": 0 sways in its pose state, 1 spins in
// its clip state, 2 is popped by a trigger on a rolling twentieth of the
// props each frame (transitions, fades, three-track clips).
void BM_Animators(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  auto controller = world.content().GetAsset<AnimatorController_SO>("animations/demo_prop");
  if (!controller) {
    state.SkipWithError("animations/demo_prop does not load");
    return;
  }
  const int n = int(state.range(0));
  const int mode = int(state.range(1));
  std::vector<Animator*> animators;
  for (int i = 0; i < n; ++i) {
    GameObject& o = world.CreateObject("prop");
    o.SetActive(false);
    auto& a = o.AddComponent<Animator>();
    a.controller.Reset(controller);
    o.SetActive(true);
    if (mode == 1) a.SetBool("spinning", true);
    animators.push_back(&a);
  }
  for (int f = 0; f < 30; ++f) world.StepFrame(kFrame);
  std::size_t next = 0;
  for (auto _ : state) {
    if (mode == 2) {
      for (int k = 0; k < n / 20; ++k) {
        animators[next]->SetTrigger("pop");
        next = (next + 1) % animators.size();
      }
    }
    world.StepFrame(kFrame);
  }
  PerItem(state, world.Service<AnimationSystem>().animator_count());
  state.SetLabel(mode == 0 ? "pose state" : mode == 1 ? "clip state" : "triggers and fades");
}
BENCHMARK(BM_Animators)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMicrosecond);

// An empty world's frame, to read the figures above against.
void BM_EmptyFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world(BenchOptions());
  for (auto _ : state) world.StepFrame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
