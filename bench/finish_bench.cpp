// The finish of a level as `lumi sim` plays it: from the finish trigger to
// the hand-over to the rewards or failure screen, every frame stepped as the
// headless run steps them (no renderer). frost_bend: both runners walk to
// the judges, ten sticker pairs fly, the verdict and the run to the
// boyfriend; meadow_run: the podium.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "flow/game_play_manager.h"
#include "flow/level_fail_manager.h"
#include "flow/level_instance_manager.h"
#include "level_save_folder.h"
#include "levelend/level_complete_manager.h"
#include "levelend/level_complete_scenario.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrameTicks = Time::kTicksPerSecond / 60;

// The level opened and its run started; false when it does not come.
bool StartRun(World& world) {
  if (!world.LoadSceneNow("level_0", LoadSceneMode::replace)) return false;
  for (int i = 0; i < 10; ++i) world.StepFrame(kFrameTicks);
  GamePlayManager* game = GamePlayManager::instance;
  if (!game) return false;
  game->StartGamePlay();
  for (int i = 0; i < 120 && !game->run_started(); ++i) world.StepFrame(kFrameTicks);
  return game->run_started() && LevelCompleteTrigger::instance != nullptr;
}

bool HandedOver() {
  const LevelCompleteManager* rewards = LevelCompleteManager::Find();
  const LevelFailManager* failure = LevelFailManager::Find();
  return (rewards && rewards->received_percentage() >= 0) || (failure && failure->times_opened() > 0);
}

void BM_FinishFromTriggerToHandOver(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  LevelSaveFolder data("lumi-finish-bench", int(state.range(0)));
  std::unique_ptr<World> world = data.MakeWorld();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!StartRun(*world)) {
      state.SkipWithError("the level's run does not start");
      return;
    }
    state.ResumeTiming();
    LevelCompleteTrigger::instance->TriggerPlayerScenario();
    frames = 0;
    while (!HandedOver() && frames < 60 * 30) {
      world->StepFrame(kFrameTicks);
      ++frames;
    }
    if (!HandedOver()) {
      state.SkipWithError("the finish hands nothing over");
      return;
    }
  }
  state.counters["frames"] = frames;
  state.SetLabel(state.range(0) == 1 ? "frost_bend, the judge podium" : "meadow_run, the podium");
}
BENCHMARK(BM_FinishFromTriggerToHandOver)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
