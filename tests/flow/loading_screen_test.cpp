// The loading screen: covering from the start, opening and closing on real
// time with its callbacks, a later copy standing aside, and the one input
// dispatcher a level keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "flow/global_systems_manager.h"
#include "flow/loading_screen_manager.h"
#include "platform/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/world.h"

namespace lumi {
namespace {

using test::ShippedContentCopy;

// The boot scene's loading screen alone, without the boot.
const char* kScreenOnly = R"({"objects": [{"name": "holder", "children": [
  {"name": "loading_screen", "components": [
    {"type": "LoadingScreenManager", "loading_screen_animator": "holder/loading_screen",
     "actual_screen": "holder/loading_screen/screen", "canvas": "holder/loading_screen"},
    {"type": "Canvas", "sort_order": 1000},
    {"type": "Animator", "controller": "animations/loading_screen", "update_mode": "real_time"}],
   "children": [{"name": "screen", "components": [{"type": "CanvasGroup"}, {"type": "Image"}]}]}]}]})";

struct ScreenRun {
  ScreenRun() : run(content()) {
    run.Start("screen_only");
    screen = LoadingScreenManager::loading_screen_manager;
  }
  static const std::string& content() {
    static ShippedContentCopy copy;
    static const bool written = [] {
      copy.Scene("screen_only", kScreenOnly);
      copy.Scene("second_screen",
                 R"({"objects": [{"name": "later", "components": [{"type": "LoadingScreenManager"}]}]})");
      return true;
    }();
    (void)written;
    return copy.root();
  }
  test::BootRun run;
  LoadingScreenManager* screen = nullptr;
};

TEST(LoadingScreen, CoversFromTheStartAndClosesOnRealTime) {
  ScreenRun s;
  ASSERT_NE(s.screen, nullptr);
  EXPECT_TRUE(s.screen->loading_screen_is_covering_screen());
  // Behind the continue offer the game is all but frozen; the screen is not.
  s.run.w->time().SetTimeScale(0.0001);
  int closed = 0;
  s.screen->closeLoadingScreen([&] { ++closed; });
  EXPECT_EQ(s.run.Count("closeLoadingScreen"), 1);
  s.run.Frames(5);
  EXPECT_TRUE(s.screen->loading_screen_is_covering_screen()) << "the cover waits a tenth of a second";
  s.run.Frames(2);
  EXPECT_FALSE(s.screen->loading_screen_is_covering_screen());
  EXPECT_EQ(closed, 0) << "until the close animation ends";
  s.run.Frames(20);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(s.screen->actual_screen->active_self()) << "the covering picture is hidden";

  int opened = 0;
  s.screen->openLoadingScreen([&] { ++opened; });
  EXPECT_EQ(s.run.Count("openLoadingScreen"), 1);
  EXPECT_TRUE(s.screen->loading_screen_is_covering_screen());
  EXPECT_TRUE(s.screen->actual_screen->active_self());
  s.run.Frames(10);
  EXPECT_EQ(opened, 0);
  s.run.Frames(15);
  EXPECT_EQ(opened, 1) << "the open animation's end calls back once";
  s.run.Frames(60);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);

  // Closing by hand lifts the screen; a callback already delivered is not
  // called a second time.
  s.screen->ManuallyCloseSystem();
  s.run.Frames(30);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(s.screen->loading_screen_is_covering_screen());
}

// Requests that overlap: a restart tapped while the level's cover lifts, a
// level that attaches while the screen still closes in. Every request's
// callback comes exactly once, in a sensible order, and the screen ends up
// where the last request wants it. Each case starts with the screen lifted
// (`from_uncovered`) or covering as at the boot.
TEST(LoadingScreen, OverlappingRequestsEachCallBackOnce) {
  using Phase = LoadingScreenManager::Phase;
  struct Step {
    char request;  // 'o' open, 'c' close, or 0: just `frames`
    char tag;      // names the request's callback
    int frames;    // run after the request
  };
  struct Case {
    const char* name;
    bool from_uncovered;
    std::vector<Step> steps;
    std::string right_after;  // callbacks heard by the end of the first step
    std::string heard;        // callbacks heard in all, in order
    bool covering;
    Phase phase;
  };
  const Case cases[] = {
      {"an open while covering calls back at once", false, {{'o', 'A', 0}}, "A", "A", true, Phase::covered},
      {"a close lifts the boot's cover", false, {{'c', 'A', 30}}, "", "A", false, Phase::uncovered},
      {"an open while the close waits calls it off, both at once",
       false,
       {{'c', 'A', 3}, {'o', 'B', 30}},
       "",
       "AB",
       true,
       Phase::covered},
      {"an open while the close animates: the close ends at once, the open when it has covered",
       false,
       {{'c', 'A', 9}, {'o', 'B', 2}, {0, 0, 30}},
       "",
       "AB",
       true,
       Phase::covered},
      {"an open from uncovered calls back when it has covered", true, {{'o', 'A', 30}}, "", "A", true, Phase::covered},
      {"a close while opening waits for the open, then lifts",
       true,
       {{'o', 'A', 5}, {'c', 'B', 60}},
       "",
       "AB",
       false,
       Phase::uncovered},
      {"two opens end together", true, {{'o', 'A', 0}, {'o', 'B', 30}}, "", "AB", true, Phase::covered},
      {"two closes end together", false, {{'c', 'A', 0}, {'c', 'B', 30}}, "", "AB", false, Phase::uncovered},
      {"a close while nothing covers calls back at once", true, {{'c', 'A', 0}}, "A", "A", false, Phase::uncovered},
      {"open, close, open: the close is called off at once, the opens end together",
       true,
       {{'o', 'A', 5}, {'c', 'B', 2}, {'o', 'C', 40}},
       "",
       "BAC",
       true,
       Phase::covered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRun s;
    LoadingScreenManager& screen = *s.screen;
    if (c.from_uncovered) {
      screen.closeLoadingScreen({});
      s.run.Frames(30);
      ASSERT_EQ(screen.phase(), Phase::uncovered);
    }
    std::string heard;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const char tag = step.tag;
      if (step.request == 'o') screen.openLoadingScreen([&heard, tag] { heard += tag; });
      if (step.request == 'c') screen.closeLoadingScreen([&heard, tag] { heard += tag; });
      if (i == 0) {
        EXPECT_EQ(heard, c.right_after) << "at once";
      }
      s.run.Frames(step.frames);
    }
    s.run.Frames(60);
    EXPECT_EQ(heard, c.heard) << "each callback once, in this order";
    EXPECT_EQ(screen.loading_screen_is_covering_screen(), c.covering);
    EXPECT_EQ(screen.phase(), c.phase);
    EXPECT_EQ(screen.actual_screen->active_self(), c.covering) << "the picture shows while it covers";
  }
}

TEST(LoadingScreen, ALaterCopyStandsAside) {
  ScreenRun s;
  s.run.w->LoadSceneNow("second_screen", LoadSceneMode::add);
  GameObject* later = s.run.w->FindObject("later");
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(later->active_self()) << "a second loading screen switches itself off";
  EXPECT_EQ(LoadingScreenManager::loading_screen_manager, s.screen);
  int opened = 0;
  s.screen->openLoadingScreen([&] { ++opened; });
  s.run.Frames(30);
  EXPECT_EQ(opened, 1) << "the first one keeps working";
}

TEST(LoadingScreen, WithoutItsAnimatorItCompletesAtOnce) {
  test::BootRun run(ScreenRun::content());
  run.Start("second_screen");
  LoadingScreenManager* screen = LoadingScreenManager::loading_screen_manager;
  ASSERT_NE(screen, nullptr);
  int calls = 0;
  screen->openLoadingScreen([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  screen->closeLoadingScreen([&] { ++calls; });
  run.Frames(10);
  EXPECT_EQ(calls, 2) << "the player is not left under a screen that cannot animate";
  EXPECT_FALSE(screen->loading_screen_is_covering_screen());
}

// ---------------------------------------------------- input dispatchers --

TEST(EnsureSingleEventSystem, LeavesExactlyOneDispatcherActive) {
  struct Case {
    const char* name;
    std::vector<bool> active;  // the dispatchers there are, and which are on
    int only;                  // the one to keep, or -1
    std::vector<bool> after;
    bool made_new;
  };
  const Case cases[] = {
      {"none: a new one is made", {}, -1, {}, true},
      {"none active: the named one is switched on", {false}, 0, {true}, false},
      {"two: the first found stays", {true, true}, -1, {true, false}, false},
      {"two and the scene's own asleep", {true, true, false}, 2, {false, false, true}, false},
      {"one other and the scene's own", {true, true}, 1, {false, true}, false},
      {"one: nothing to do", {true}, -1, {true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::BootRun run;
    run.Start();
    run.Frames(1);
    std::vector<EventSystem*> systems;
    for (std::size_t i = 0; i < c.active.size(); ++i) {
      GameObject& o = run.w->CreateObject("events_" + std::to_string(i));
      systems.push_back(&o.AddComponent<EventSystem>());
      o.SetActive(c.active[i]);
    }
    GlobalSystemsManager::globalSystemsManager->EnsureSingleEventSystem(c.only >= 0 ? systems[c.only] : nullptr);
    for (std::size_t i = 0; i < systems.size(); ++i) {
      EXPECT_EQ(systems[i]->IsActiveAndEnabled(), c.after[i]) << i;
    }
    EXPECT_EQ(run.w->FindObject("EventSystemJ") != nullptr, c.made_new);
    std::vector<EventSystem*> active;
    run.w->FindAll(active);
    EXPECT_EQ(active.size(), 1u);
  }
}

}  // namespace
}  // namespace lumi
