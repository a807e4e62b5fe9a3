// What the finish's cast costs on the shipped templates: placing the
// boyfriend with the chosen model made (as every level with a finish does
// when it opens), showing another boyfriend, dressing the cheering crowd,
// and a frame of the crowd cheering.
#include <benchmark/benchmark.h>

#include <vector>

#include "character/boyfriend_character_structure_widget.h"
#include "levelend/cheer_section_widget.h"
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

struct Stage {
  Stage() : world(BenchOptions()) {
    Log::SetStream(LogStream::none);
    // Build the prototypes once, as the first level of a run does.
    Make("boyfriend/boyfriend");
    Make("levelend/cheer_section")->GetComponent<CheerSectionWidget>()->SetUp();
    Clear();
  }
  GameObject* Make(const char* name) {
    GameObject* o = world.InstantiateTemplate(name);
    made.push_back(o);
    return o;
  }
  void Clear() {
    for (GameObject* o : made) world.Destroy(o);
    made.clear();
    world.StepFrame(kFrame);
  }
  World world;
  std::vector<GameObject*> made;
};

// The boyfriend placed: seventeen stand-ins and the normal boyfriend's model.
void BM_BoyfriendPlaced(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.Make("boyfriend/boyfriend"));
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BoyfriendPlaced)->Unit(benchmark::kMicrosecond);

// Another boyfriend chosen: his model made, the other hidden.
void BM_BoyfriendChanged(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    state.PauseTiming();
    auto* bf = s.Make("boyfriend/boyfriend")->GetComponent<BoyfriendCharacterStructureWidget>();
    state.ResumeTiming();
    bf->Refresh(ItemID::santa_boyfriend);
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BoyfriendChanged)->Unit(benchmark::kMicrosecond);

// The crowd dressed: six fans copied and dressed.
void BM_CrowdSetUp(benchmark::State& state) {
  Stage s;
  for (auto _ : state) {
    state.PauseTiming();
    auto* crowd = s.Make("levelend/cheer_section")->GetComponent<CheerSectionWidget>();
    state.ResumeTiming();
    crowd->SetUp();
    state.PauseTiming();
    s.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CrowdSetUp)->Unit(benchmark::kMicrosecond);

// A whole world frame with the crowd cheering and the camera circling.
void BM_CrowdCheeringFrame(benchmark::State& state) {
  Stage s;
  auto* crowd = s.Make("levelend/cheer_section")->GetComponent<CheerSectionWidget>();
  crowd->SetUp();
  crowd->ActivateLevelCompleteRoutine();
  crowd->RotateCamera();
  s.world.StepFrame(kFrame);
  for (auto _ : state) s.world.StepFrame(kFrame);
}
BENCHMARK(BM_CrowdCheeringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
