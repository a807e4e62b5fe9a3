// The interface's costs: setting a rich-text label (parse and layout with
// the font metrics), a label whose text has not changed, and laying out a
// screen of a store's size with a finger held on it.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi {
namespace {

// 40 characters a player reads, with the tags the game writes.
constexpr const char* kLabel = "Collect 20 <sprite=0> to win a <b>new</b> outfit today!!";

TextSettings LabelSettings() {
  TextSettings s;
  s.width = 600;
  s.height = 200;
  s.font_size = 48;
  s.horizontal = HorizontalAlignment::center;
  s.vertical = VerticalAlignment::middle;
  return s;
}

// Parse and layout of a 40-character label, as when its text changes.
void BM_RichTextLabel40(benchmark::State& state) {
  TextLayout layout;
  TextSettings s = LabelSettings();
  layout.Build(kLabel, s);  // the faces are read once, and their caches warm
  if (layout.character_count != 40) state.SkipWithError("the label is not 40 characters");
  for (auto _ : state) {
    layout.Build(kLabel, s);
    benchmark::DoNotOptimize(layout.quads.data());
  }
  state.counters["quads"] = double(layout.quads.size());
  state.counters["lines"] = double(layout.lines.size());
}
BENCHMARK(BM_RichTextLabel40);

// A label asked for its layout again with nothing changed (every frame the
// renderer draws it).
void BM_LabelUnchanged(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world;
  GameObject& o = world.CreateObject("label");
  Label& label = o.AddComponent<Label>();
  label.text = kLabel;
  label.LayoutIn({600, 200});
  for (auto _ : state) benchmark::DoNotOptimize(&label.LayoutIn({600, 200}));
}
BENCHMARK(BM_LabelUnchanged);

// A store screen: 6 tabs and 40 item buttons, each with an image, a price
// label and a selection frame (about 170 elements), laid out for the screen.
void BuildStore(World& world) {
  GameObject& canvas = world.CreateObject("store");
  canvas.AddComponent<Canvas>();
  world.CreateObject("events").AddComponent<EventSystem>();
  for (int i = 0; i < 6; ++i) {
    GameObject& tab = world.CreateObject("tab", &canvas.transform());
    auto& r = tab.AddComponent<RectLayout>();
    r.anchor_min = r.anchor_max = {0, 1};
    r.anchored_position = {90.0f + 180.0f * float(i), -100};
    r.size = {160, 120};
    tab.AddComponent<Image>().corner_radius = 20;
    tab.AddComponent<Button>();
  }
  for (int i = 0; i < 40; ++i) {
    GameObject& item = world.CreateObject("item", &canvas.transform());
    auto& r = item.AddComponent<RectLayout>();
    r.anchor_min = r.anchor_max = {0, 1};
    r.anchored_position = {135.0f + 270.0f * float(i % 4), -300.0f - 270.0f * float(i / 4)};
    r.size = {250, 250};
    item.AddComponent<Image>().corner_radius = 30;
    item.AddComponent<Button>();
    GameObject& price = world.CreateObject("price", &item.transform());
    auto& pr = price.AddComponent<RectLayout>();
    pr.anchor_min = {0, 0};
    pr.anchor_max = {1, 0.3f};
    pr.size = {0, 0};
    price.AddComponent<Label>().text = "$250  <sprite=0>";
    GameObject& frame = world.CreateObject("selected", &item.transform());
    auto& fr = frame.AddComponent<RectLayout>();
    fr.anchor_min = {0, 0};
    fr.anchor_max = {1, 1};
    fr.size = {0, 0};
    frame.AddComponent<Image>().raycast_target = false;
  }
}

void BM_StoreScreenElements(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world;
  BuildStore(world);
  UiService& ui = world.Service<UiService>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.BuildElements().data());
  state.counters["elements"] = double(ui.BuildElements().size());
}
BENCHMARK(BM_StoreScreenElements)->Unit(benchmark::kMicrosecond);

// A frame of the store with a finger held on an item button: the input
// phase lays the screen out and follows the finger.
void BM_StoreFrameWithFingerHeld(benchmark::State& state) {
  Log::SetStream(LogStream::none);
  World world;
  BuildStore(world);
  world.input().FingerDown(0, {135, 1920 - 300});
  constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;
  world.StepFrame(kFrame);
  for (auto _ : state) world.StepFrame(kFrame);
}
BENCHMARK(BM_StoreFrameWithFingerHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
