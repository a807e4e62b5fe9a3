// The coin counter: its text, its two clips and hiding, and which counter is
// the global one.
#include <gtest/gtest.h>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/world.h"
#include "store/money_count_display_widget.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Sets up a world with one canvas; tests instantiate counters beneath it. The world is declared
// first because the constructor body creates the canvas object through it.
struct CounterRun {
  CounterRun() {
    GameObject& ui = w->CreateObject("ui");
    ui.AddComponent<Canvas>();
    canvas = &ui;
  }
  // Each call builds another counter from the template under the same canvas. The world owns the
  // object, so the reference is good only until that object is destroyed.
  MoneyCountDisplayWidget& Make() {
    GameObject* o = w->InstantiateTemplate("ui/money_count_display", &canvas->transform());
    EXPECT_NE(o, nullptr);
    return *o->GetComponent<MoneyCountDisplayWidget>();
  }
  test::TestWorld w;
  GameObject* canvas = nullptr;
};

TEST(MoneyCountDisplay, ShowsTheCountWithTheCoinIcon) {
  CounterRun run;
  MoneyCountDisplayWidget& counter = run.Make();
  // The number follows the sprite tag directly, with no grouping and no clamping: 1250 gives
  // "<sprite=0>1250" and -2 gives "<sprite=0>-2".
  for (int count : {0, 7, 1250, -2}) {
    counter.UpdateMoneyCount(count);
    EXPECT_EQ(counter.money_text_display->text, "<sprite=0>" + std::to_string(count));
  }
}

TEST(MoneyCountDisplay, BumpsForCoinsAndShakesWhenThereAreTooFew) {
  CounterRun run;
  MoneyCountDisplayWidget& counter = run.Make();
  Transform& text = counter.money_text_display->transform();
  counter.IndicateMoneyAdded();
  EXPECT_TRUE(counter.money_text_display_animator->IsPlaying("money_added_legacy"));
  // Seven frames of a 60th of a second land about 0.12 s into the clip, while the text is
  // enlarged; 30 more are enough for it to finish.
  run.w.Frames(7);
  EXPECT_GT(text.local_scale().x, 1.1f) << "the count swells";
  run.w.Frames(30);
  EXPECT_FALSE(counter.money_text_display_animator->IsPlaying());
  EXPECT_FLOAT_EQ(text.local_scale().x, 1.0f) << "and settles";

  counter.IndicateNotEnoughMoney();
  EXPECT_TRUE(counter.money_text_display_animator->IsPlaying("not_enough_money_legacy"));
  run.w.Frames(6);
  EXPECT_LT(counter.money_text_display->color.g, 0.6f) << "it blushes red";
  EXPECT_NE(text.local_position().x, 0.0f) << "and shakes";
  run.w.Frames(30);
  EXPECT_FLOAT_EQ(counter.money_text_display->color.g, 1.0f);
  EXPECT_FLOAT_EQ(text.local_position().x, 0.0f);
}

TEST(MoneyCountDisplay, HidesAndShows) {
  CounterRun run;
  MoneyCountDisplayWidget& counter = run.Make();
  counter.Hide(true);
  EXPECT_FLOAT_EQ(counter.canvasGroup->alpha, 0.0f);
  counter.Hide(false);
  EXPECT_FLOAT_EQ(counter.canvasGroup->alpha, 1.0f);
}

TEST(MoneyCountDisplay, TheGlobalCounterIsTheLatestThatAsksToBe) {
  CounterRun run;
  MoneyCountDisplayWidget& level = run.Make();
  EXPECT_EQ(MoneyCountDisplayWidget::instance, &level);
  // A store's own counter that does not take the global place: built asleep
  // under a hidden panel, set, then shown.
  GameObject& panel = run.w->CreateObject("store", &run.canvas->transform());
  // The panel must be inactive before the counter is built. Under an active parent the counter
  // would wake with the template's setting and take the global place before the flag below could
  // be cleared.
  panel.SetActive(false);
  GameObject* own = run.w->InstantiateTemplate("ui/money_count_display", &panel.transform());
  ASSERT_NE(own, nullptr);
  own->GetComponent<MoneyCountDisplayWidget>()->set_as_global_static = false;
  panel.SetActive(true);
  EXPECT_EQ(MoneyCountDisplayWidget::instance, &level);
  // Destruction is deferred, so the global pointer holds until the next frame has run. The store's
  // counter is still alive then, yet it isn't promoted: the pointer becomes null.
  run.w->Destroy(&level.gameObject());
  EXPECT_EQ(MoneyCountDisplayWidget::instance, &level) << "it goes at the end of the frame";
  run.w.Frames(1);
  EXPECT_EQ(MoneyCountDisplayWidget::instance, nullptr) << "a counter that is gone is not reachable";
}

}  // namespace
}  // namespace lumi
