// The store on the shipped first level, as `lumi sim` steps it (no
// renderer): opening it cold (the first opening of a level builds every tab
// of the shipped catalogue: six categories, 38 item buttons), and a frame's
// logic while a finger drags the boyfriends' grid, against the same frame
// with the store open and nothing touched.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "character/character_editor_widget.h"
#include "flow/assets_manager.h"
#include "level_save_folder.h"
#include "persistence/save_data_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"
#include "store/store_manager.h"

namespace lumi {
namespace {

constexpr std::int64_t kFrameTicks = Time::kTicksPerSecond / 60;

struct StoreLevel {
  LevelSaveFolder data{"lumi-store-bench", 0};
  std::unique_ptr<World> world;
  StoreManager* store = nullptr;

  // The first level's start screen, the character editor put away.
  bool Open() {
    world = data.MakeWorld();
    if (!world->LoadSceneNow("level_0", LoadSceneMode::replace)) return false;
    for (int i = 0; i < 30; ++i) world->StepFrame(kFrameTicks);
    if (AssetsManager* assets = AssetsManager::MyAssets; assets && assets->characterEditorWidget) {
      if (auto* editor = assets->characterEditorWidget->GetComponent<CharacterEditorWidget>(); editor->is_open()) {
        editor->CloseSystem();
      }
    }
    for (int i = 0; i < 5; ++i) world->StepFrame(kFrameTicks);
    std::vector<StoreManager*> stores;
    world->FindAll<StoreManager>(stores, true);
    store = stores.empty() ? nullptr : stores.front();
    return store && !store->is_setup();
  }
};

// A fresh level each round; timed: the store button's call (the screen
// built, tab 0 selected and saved) and the frame that first shows it.
void BM_StoreOpenCold(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  double build_seconds = 0, save_seconds = 0, rounds = 0;
  std::size_t tabs = 0, buttons = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StoreLevel level;
    if (!level.Open()) {
      state.SkipWithError("the first level has no store to open");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    level.store->OpenStoreClicked();
    build_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    level.world->StepFrame(kFrameTicks);
    state.PauseTiming();
    // The same level's save alone (the opening writes the save once, as
    // choosing tab 0's item in use does): the disk's share of the above.
    const auto save_start = std::chrono::steady_clock::now();
    if (SaveDataManager* save = SaveDataManager::saveDataManager) save->saveGame();
    save_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - save_start).count();
    rounds += 1;
    tabs = level.store->storeUIWidget->tabs.size();
    buttons = 0;
    for (const TabContentData& tab : level.store->storeUIWidget->tabs) buttons += tab.buttons.size();
    level.world.reset();
    state.ResumeTiming();
  }
  state.counters["build_call_ms"] = rounds ? 1000.0 * build_seconds / rounds : 0.0;
  state.counters["save_alone_ms"] = rounds ? 1000.0 * save_seconds / rounds : 0.0;
  state.counters["tabs"] = double(tabs);
  state.counters["item_buttons"] = double(buttons);
}
BENCHMARK(BM_StoreOpenCold)->Unit(benchmark::kMillisecond)->Iterations(30);

// The store open on its first tab; with Arg(1) a finger drags the grid up
// and down, a few pixels a frame, and the frame's logic is timed (layout,
// hit tests, the drag and the clip of every button included).
void BM_StoreScrollFrame(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  StoreLevel level;
  if (!level.Open()) {
    state.SkipWithError("the first level has no store to open");
    return;
  }
  level.store->OpenStoreClicked();
  for (int i = 0; i < 10; ++i) level.world->StepFrame(kFrameTicks);
  StoreUIWidget* screen = level.store->storeUIWidget.get();
  ScrollView* scroll = screen->active_tab() ? screen->active_tab()->scroll_view.get() : nullptr;
  UiLocation where;
  if (!scroll || !level.world->Service<UiService>().Locate(scroll->gameObject(), where)) {
    state.SkipWithError("the first tab has no scroll view on the screen");
    return;
  }
  const UiRect view = where.element.ScreenRect();
  const bool drag = state.range(0) == 1;
  Input& input = level.world->input();
  glm::vec2 finger = view.center();
  if (drag) input.FingerDown(0, finger);
  float step = 6.0f;
  long long frames = 0;
  for (auto _ : state) {
    if (drag) {
      // Up and back over 0.4 of the view's height, as a thumb browses.
      if (finger.y > view.center().y + 0.2f * view.size().y || finger.y < view.center().y - 0.2f * view.size().y) {
        step = -step;
      }
      finger.y += step;
      input.FingerMove(0, finger);
    }
    level.world->StepFrame(kFrameTicks);
    ++frames;
  }
  state.counters["scrolled_fraction"] = scroll->ScrolledFraction().y;
  state.SetLabel(drag ? "meadow_run's store, the boyfriends' grid dragged" : "meadow_run's store open, untouched");
}
BENCHMARK(BM_StoreScrollFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
