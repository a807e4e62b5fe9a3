// Conformance tests of the frame contract, one per rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// The world makes the components, and they have no link to the test that runs them, so events
// travel through this pointer: a component calls Note, Note appends to the fixture's list, and
// Drain hands the list to the test. It is null outside FrameContract tests, and Note then drops
// the event.
std::vector<std::string>* g_events = nullptr;
void Note(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

// Records every lifecycle call it receives.
class RecorderWidget : public Component {
  LUMI_COMPONENT(RecorderWidget)
 public:
  // Put in front of each event and read at the moment of the call, so calls made before a test
  // sets it carry "r".
  std::string label = "r";
  bool start_routine = false;
  // Lets scene text set both members and lets a copy carry them over.
  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("start_routine", start_routine);
  }
  void OnCreate() override { Note(label + ".OnCreate"); }
  void OnEnable() override { Note(label + ".OnEnable"); }
  // The routine starts here and not in OnCreate, because OnCreate runs inside AddComponent, before
  // a test has had the chance to set start_routine.
  void OnFirstFrame() override {
    Note(label + ".OnFirstFrame");
    if (start_routine) StartRoutine(Loop());
  }
  void PhysicsStep() override { Note(label + ".PhysicsStep"); }
  void OnTriggerEnter(Collider&) override { Note(label + ".TriggerEnter"); }
  void OnTriggerStay(Collider&) override { Note(label + ".TriggerStay"); }
  void OnTriggerExit(Collider&) override { Note(label + ".TriggerExit"); }
  void Tick() override { Note(label + ".Tick"); }
  void LateTick() override { Note(label + ".LateTick"); }
  void OnDisable() override { Note(label + ".OnDisable"); }
  void OnDestroy() override { Note(label + ".OnDestroy"); }

  // Waits before its first note, so starting it writes nothing and each later resume writes one
  // line. It has no end of its own and goes on until it is stopped from outside.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      Note(label + ".Routine");
    }
  }
};
// Scene text refers to the class by this name in "type".
LUMI_REGISTER_COMPONENT(RecorderWidget)

// Throws from its tick, so the frame must go on without it.
class ThrowingWidget : public Component {
  LUMI_COMPONENT(ThrowingWidget)
 public:
  // The text "boom" has to turn up in the log line that the exception test looks for.
  void Tick() override { throw std::runtime_error("boom"); }
};
LUMI_REGISTER_COMPONENT(ThrowingWidget)

class FrameContract : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // A test's own world is a local of the test body and is gone before this runs, so the calls made
  // while it is torn down still find a live list.
  void TearDown() override { g_events = nullptr; }
  // The swap leaves events empty, so each call returns only what happened since the one before.
  // Tests use a bare Drain() to throw away the noise of setting up.
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  std::vector<std::string> events;
};

TEST_F(FrameContract, OrderWithinAFrame) {
  test::TestWorld w;
  // A body moving into a trigger: one of each call in one frame.
  GameObject& volume = w->CreateObject("volume");
  auto& box = volume.AddComponent<BoxCollider>();
  box.is_trigger = true;
  auto& rec = volume.AddComponent<RecorderWidget>();
  rec.label = "v";
  // Set before the first frame, as OnFirstFrame reads it just once.
  rec.start_routine = true;
  GameObject& body = w->CreateObject("body");
  body.AddComponent<PhysicsBody>();
  body.AddComponent<SphereCollider>();
  body.transform().SetPosition({0, 0, 5});
  // Everything created now; first frame gives OnFirstFrame then the rest.
  w.Frames(1);
  // Discards the creation calls and the whole first frame, so that the expected list covers one
  // frame only.
  Drain();
  body.transform().SetPosition({0, 0, 0});
  w->time().SetTimeScale(1.0);
  // A frame of exactly one physics step: 1/50 s of game clock.
  w->StepFrame(Time::kPhysicsStepTicks);
  std::vector<std::string> got = Drain();
  // Only the volume has a recorder, so the body's calls do not appear. Trigger calls follow the
  // physics step that found the overlap, and routines resume between Tick and LateTick.
  std::vector<std::string> expected = {"v.PhysicsStep", "v.TriggerEnter", "v.Tick", "v.Routine", "v.LateTick"};
  EXPECT_EQ(got, expected);
}

TEST_F(FrameContract, CreationCallsRunInsideTheCallAndFirstFrameBeforeFirstTick) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  o.AddComponent<RecorderWidget>().label = "a";
  // OnCreate and OnEnable ran inside AddComponent (with the default label).
  EXPECT_EQ(Drain(), (std::vector<std::string>{"r.OnCreate", "r.OnEnable"}));
  w.Frames(1);
  // There is no PhysicsStep in this list, because one frame of 1/60 s is shorter than a step of
  // 1/50 s.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"a.OnFirstFrame", "a.Tick", "a.LateTick"}));
  // A copy is usable at once.
  GameObject* copy = w->Instantiate(o);
  ASSERT_NE(copy, nullptr);
  // The label is already "a" in OnCreate: a copy has its fields filled before the call, unlike
  // AddComponent above, where the label came later. OnFirstFrame is absent because no frame has
  // run since.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"a.OnCreate", "a.OnEnable"}));
}

TEST_F(FrameContract, SceneObjectsAreCreatedInFileOrderDepthFirst) {
  test::TestContent content;
  content.Scene("order", R"({"objects": [
    {"name": "a", "components": [{"type": "RecorderWidget", "label": "a"}],
     "children": [{"name": "a1", "components": [{"type": "RecorderWidget", "label": "a1"}]}]},
    {"name": "b", "components": [{"type": "RecorderWidget", "label": "b"}]}]})");
  // The world is built on the content's root, so that LoadSceneNow can find the scene written
  // above.
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("order", LoadSceneMode::replace));
  // a1 comes before b, so a child is created before its parent's next sibling. Each component gets
  // OnCreate and OnEnable together before the next one is made, and its label from the scene is in
  // place by then.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"a.OnCreate", "a.OnEnable", "a1.OnCreate", "a1.OnEnable",
                                               "b.OnCreate", "b.OnEnable"}));
}

TEST_F(FrameContract, DestructionEmptiesRefsAtOnceAndLeavesAtEndOfFrame) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  auto& rec = o.AddComponent<RecorderWidget>();
  rec.start_routine = true;
  Ref<RecorderWidget> ref(&rec);
  Ref<GameObject> obj(&o);
  // A frame has to pass so that OnFirstFrame starts the routine; only then does active_count
  // include it.
  w.Frames(1);
  Drain();
  // Taken just before Destroy, so the check is on the difference and does not depend on what else
  // is running.
  std::size_t before = w->routines().active_count();
  w->Destroy(&o);
  EXPECT_FALSE(ref) << "a destroyed object's references read empty at once";
  EXPECT_FALSE(obj);
  EXPECT_EQ(w->routines().active_count(), before - 1) << "its routines stop at once";
  EXPECT_EQ(w->FindObject("o"), nullptr);
  EXPECT_TRUE(Drain().empty()) << "no callbacks before the end of the frame";
  w.Frames(1);
  // No Tick or LateTick is listed: the destroyed object takes no part in the frame that removes
  // it, and only its closing calls run.
  EXPECT_EQ(Drain(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_TRUE(w->active_scene()->roots().empty()) << "it left the scene at the end of the frame";
}

// ----------------------------------------------------------------- routines --

class RoutineWidget : public Component {
  LUMI_COMPONENT(RoutineWidget)
 public:
  std::vector<std::string> log;
  // The routine that Waiter awaits; a test has to fill it before starting Waiter.
  RoutineHandle inner;
  // Starts as a value that neither stopping nor failing gives, so the test can see that Waiter
  // wrote it.
  RoutineResult inner_result = RoutineResult::running;

  // Writes the frame number after each wait, which shows that a wait of zero seconds still gives
  // up the current frame.
  Routine Steps() {
    log.push_back("start");
    co_await WaitSeconds(0);
    log.push_back("after WaitSeconds(0) frame " + std::to_string(world().time().FrameCount()));
    co_await NextFrame();
    log.push_back("after NextFrame frame " + std::to_string(world().time().FrameCount()));
  }
  // The guard lives in the coroutine's own frame. The loop never ends, so its destructor runs only
  // when that frame is destroyed from outside, and the flag becomes proof that this happened.
  Routine Guarded(bool* cleaned) {
    struct Guard {
      bool* flag;
      ~Guard() { *flag = true; }
    } guard{cleaned};
    for (;;) co_await NextFrame();
  }
  // Awaiting a handle gives the result of the routine behind it. The line in the log shows that
  // the waiter went on, even when the other routine was stopped and did not finish.
  Routine Waiter() {
    inner_result = co_await inner;
    log.push_back("awaited");
  }
  // Waits a frame before throwing, so the exception comes out of a resume during the world's frame
  // and not out of StartRoutine.
  Routine Thrower() {
    co_await NextFrame();
    throw std::runtime_error("routine fault");
  }
  // The same as RealWait but for the clock, so a difference between the two in a test comes from
  // the clock alone.
  Routine GameWait(double s, bool* done) {
    co_await WaitSeconds(s);
    *done = true;
  }
  Routine RealWait(double s, bool* done) {
    co_await WaitRealSeconds(s);
    *done = true;
  }
  Routine Until(int* counter) {
    // The lambda holds the pointer and not the number, so each check sees the counter as the test
    // has left it.
    co_await WaitUntil([counter] { return *counter >= 3; });
    log.push_back("until");
  }
};
LUMI_REGISTER_COMPONENT(RoutineWidget)

TEST(Routines, StartedRoutineRunsAtOnceAndWaitSecondsZeroResumesNextFrame) {
  test::TestWorld w;
  auto& r = w->CreateObject("o").AddComponent<RoutineWidget>();
  // Read before the start, so the expected numbers are relative and do not rest on where a new
  // world begins counting.
  std::int64_t frame = w->time().FrameCount();
  r.StartRoutine(r.Steps());
  EXPECT_EQ(r.log, std::vector<std::string>{"start"}) << "runs at once up to its first wait";
  w.Frames(1);
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_EQ(r.log[1], "after WaitSeconds(0) frame " + std::to_string(frame + 1));
  w.Frames(1);
  EXPECT_EQ(r.log[2], "after NextFrame frame " + std::to_string(frame + 2));
}

TEST(Routines, GameClockWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
  test::TestWorld w;
  auto& r = w->CreateObject("o").AddComponent<RoutineWidget>();
  bool game_done = false, real_done = false;
  w->time().SetTimeScale(0.0001);
  r.StartRoutine(r.GameWait(1.0, &game_done));
  r.StartRoutine(r.RealWait(2.0, &real_done));
  w.Frames(60 * 10);  // ten seconds of real time
  EXPECT_TRUE(real_done);
  EXPECT_FALSE(game_done) << "a second of game clock takes 10,000 s at time scale 0.0001";
  // Ten real seconds times 0.0001 make 0.001 s of game clock, a thousandth of the wait, while the
  // 2 s real wait has long ended.
  EXPECT_NEAR(w->time().GameClock(), 0.001, 1e-9);
}

TEST(Routines, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  auto& r = o.AddComponent<RoutineWidget>();
  bool cleaned = false;
  RoutineHandle h = r.StartRoutine(r.Guarded(&cleaned));
  // Disables the component alone; the object stays active.
  r.SetEnabled(false);
  w.Frames(2);
  EXPECT_TRUE(h.IsRunning()) << "a disabled component's routines go on";
  // No frame runs between this call and the checks, so the routine must be stopped and its guard
  // run before SetActive returns.
  o.SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(cleaned) << "stopping destroys the frame, so its guards run";
  EXPECT_EQ(h.result(), RoutineResult::stopped);
}

TEST(Routines, StoppingResumesAwaitersWithAStoppedResult) {
  test::TestWorld w;
  auto& r = w->CreateObject("o").AddComponent<RoutineWidget>();
  bool cleaned = false;
  // The handle is stored first, because StartRoutine runs Waiter at once up to its await, which
  // reads inner.
  r.inner = r.StartRoutine(r.Guarded(&cleaned));
  r.StartRoutine(r.Waiter());
  w.Frames(1);
  EXPECT_TRUE(r.log.empty());
  // The awaiter is checked after one more frame, which gives it the chance to resume and write its
  // result.
  r.inner.Stop();
  w.Frames(1);
  EXPECT_EQ(r.log, std::vector<std::string>{"awaited"});
  EXPECT_EQ(r.inner_result, RoutineResult::stopped);
}

TEST(Routines, AnExceptionEndsOnlyThatRoutineAndIsLoggedWithThePath) {
  test::TestWorld w;
  GameObject& parent = w->CreateObject("parent");
  // Placed under a parent so that the log check needs the full path and not just the object's own
  // name.
  auto& r = w->CreateObject("child", &parent.transform()).AddComponent<RoutineWidget>();
  bool cleaned = false;
  LogCapture log;
  RoutineHandle bad = r.StartRoutine(r.Thrower());
  RoutineHandle good = r.StartRoutine(r.Guarded(&cleaned));
  // Thrower waits through one frame before it throws, and the other routine must still be running
  // afterwards.
  w.Frames(2);
  EXPECT_EQ(bad.result(), RoutineResult::failed);
  EXPECT_TRUE(good.IsRunning());
  EXPECT_TRUE(log.Contains("parent/child")) << "logged with the object's path";
  EXPECT_TRUE(log.Contains("routine fault"));
}

TEST(Routines, WaitUntilChecksEveryFrame) {
  test::TestWorld w;
  auto& r = w->CreateObject("o").AddComponent<RoutineWidget>();
  int counter = 0;
  r.StartRoutine(r.Until(&counter));
  // The counter goes up before each frame, so the checks see 1, 2 and 3 and the wait ends in the
  // third frame. A check that came a frame late would leave the counter at 4. The limit of five
  // keeps the test finite if the wait never ends.
  for (int i = 0; i < 5 && r.log.empty(); ++i) {
    ++counter;
    w.Frames(1);
  }
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(r.log, std::vector<std::string>{"until"});
}

TEST(Routines, AnInactiveObjectCannotStartOne) {
  test::TestWorld w;
  GameObject& o = w->CreateObject("o");
  auto& r = o.AddComponent<RoutineWidget>();
  o.SetActive(false);
  LogCapture log;
  bool done = false;
  // StartRoutine turns the routine down with an empty handle and a line in the log, and throws
  // nothing.
  RoutineHandle h = r.StartRoutine(r.GameWait(0, &done));
  EXPECT_TRUE(h.empty());
  EXPECT_TRUE(log.Contains("not active"));
}

// --------------------------------------------------------------------- time --

TEST(Time, ClockIsIntegerTicksAndPhysicsStepsAreFixed) {
  test::TestWorld w;
  Time& t = w->time();
  for (int i = 0; i < 600; ++i) w.Frames(1);
  // Ten seconds of 1/60 s frames add up exactly; no float drift.
  EXPECT_EQ(t.GameTicks(), 10 * Time::kTicksPerSecond);
  EXPECT_DOUBLE_EQ(t.GameClock(), 10.0);
  // Physics: 1/50 s steps of scaled time, at most 5 a frame.
  Time fresh;
  // 1/60 s is less than a step of 1/50 s, so nothing runs, but the time is kept for the next
  // frame.
  EXPECT_EQ(fresh.BeginFrame(Time::kTicksPerSecond / 60), 0);
  EXPECT_EQ(fresh.BeginFrame(Time::kTicksPerSecond / 60), 1);  // 2/60 s ≥ 1/50 s
  // About 0.0133 s are left from the frame before. With the second added, 1.0133 s are waiting,
  // which is 50 whole steps, and only 5 may run.
  EXPECT_EQ(fresh.BeginFrame(Time::kTicksPerSecond), 5) << "a stall of a second runs at most 5 steps";
  // Had the other 45 steps been kept, this short frame would run 5 again.
  EXPECT_LE(fresh.BeginFrame(Time::kTicksPerSecond / 60), 1) << "the steps a stall missed are dropped";
  Time slow;
  slow.SetTimeScale(0.0001);
  int steps = 0;
  for (int i = 0; i < 600; ++i) steps += slow.BeginFrame(Time::kTicksPerSecond / 60);
  EXPECT_EQ(steps, 0) << "at time scale 0.0001 the world all but stops";
  // Each frame adds 10,000,000 ticks times 0.0001, which is 1000. After 600 frames that is only
  // 0.001 s, far short of the 0.02 s of one physics step.
  EXPECT_EQ(slow.GameTicks(), 600 * 1000);
}

TEST(Time, DeviceClockFixedByNowAdvancesWithRealTime) {
  std::int64_t ticks = 0;
  ASSERT_TRUE(ParseDeviceTime("2026-12-23T10:00:00", ticks));
  // 739,972 days from 0001-01-01 to 2026-12-23, then ten hours.
  EXPECT_EQ(ticks, 639336168000000000LL);
  EXPECT_FALSE(ParseDeviceTime("yesterday", ticks));
  // Well formed, but there is no month 13, so the ranges are checked as well as the shape.
  EXPECT_FALSE(ParseDeviceTime("2026-13-01T00:00:00", ticks));
  Time t;
  t.FixDeviceClock(1000);
  t.BeginFrame(Time::kTicksPerSecond);
  // BeginFrame was given one second in frame ticks, and the device clock moves by one second in
  // its own ticks, so the two units are converted and not simply added.
  EXPECT_EQ(t.DeviceNowTicks(), 1000 + Time::kDeviceTicksPerSecond);
}

// ----------------------------------------------------------------- triggers --

struct TriggerRig {
  // Owns the objects that the pointers below refer to, so they hold only as long as the rig does.
  test::TestWorld w;
  GameObject* volume;
  RecorderWidget* rec;
  GameObject* body;
  TriggerRig() {
    volume = &w->CreateObject("volume");
    auto& s = volume->AddComponent<SphereCollider>();
    s.is_trigger = true;
    rec = &volume->AddComponent<RecorderWidget>();
    rec->label = "v";
    body = &w->CreateObject("runner");
    body->SetTag("Player");
    body->AddComponent<PhysicsBody>();
    body->AddComponent<SphereCollider>();
    body->transform().SetPosition({0, 0, 10});
    // Gets the first-frame calls out of the way while the body is still apart from the volume.
    w.Frames(1);
  }
  // One frame with exactly one physics step. The 1/60 s left by the constructor's frame is too
  // little for a step, and each call adds and uses up 1/50 s, so the remainder stays the same
  // however often this is called.
  void Step() { w->StepFrame(Time::kPhysicsStepTicks); }
};

TEST_F(FrameContract, TriggersComeFromOverlappingPairsEachStep) {
  TriggerRig rig;
  Drain();
  rig.body->transform().SetPosition({0, 0, 0});
  rig.Step();
  // The body has not moved since the last step, so the pair still overlaps and gives a stay, not a
  // second enter.
  rig.Step();
  rig.body->transform().SetPosition({0, 0, 10});
  rig.Step();
  std::vector<std::string> triggers;
  for (auto& e : Drain()) {
    if (e.find("Trigger") != std::string::npos) triggers.push_back(e);
  }
  EXPECT_EQ(triggers, (std::vector<std::string>{"v.TriggerEnter", "v.TriggerStay", "v.TriggerExit"}));
}

TEST_F(FrameContract, AVolumeSwitchedOffGetsNoFurtherCallsAndNoExit) {
  TriggerRig rig;
  rig.body->transform().SetPosition({0, 0, 0});
  rig.Step();
  Drain();
  // Switched off while the body is inside. Neither the next step, with the body still there, nor
  // the one after it has left may produce a call.
  rig.volume->GetComponent<SphereCollider>()->SetEnabled(false);
  rig.Step();
  rig.body->transform().SetPosition({0, 0, 10});
  rig.Step();
  for (auto& e : Drain()) EXPECT_EQ(e.find("Trigger"), std::string::npos) << e;
}

// A trigger that switches the other collider off from its enter call.
class SwitchOffWidget : public Component {
  LUMI_COMPONENT(SwitchOffWidget)
 public:
  void OnTriggerEnter(Collider& other) override {
    // Takes the tag from the object that carries the body, which need not be the object that the
    // collider sits on.
    Note("switch.Enter " + other.body_object().tag());
    // Happens while the calls for this overlap are still being given out, so components later on
    // the same volume are affected at once.
    other.SetEnabled(false);
  }
};
LUMI_REGISTER_COMPONENT(SwitchOffWidget)

TEST_F(FrameContract, TheOtherIsTheColliderWhoseBodyCarriesTheTag) {
  test::TestWorld w;
  GameObject& volume = w->CreateObject("volume");
  volume.AddComponent<BoxCollider>().is_trigger = true;
  volume.AddComponent<SwitchOffWidget>();
  // Added after SwitchOffWidget, so its turn comes second; the test depends on this order.
  volume.AddComponent<RecorderWidget>().label = "second";
  // The body's collider sits on a child; the tag is on the body's object.
  GameObject& body = w->CreateObject("lumi");
  body.SetTag("Player");
  body.AddComponent<PhysicsBody>();
  GameObject& part = w->CreateObject("hitbox", &body.transform());
  // Differs from the body's tag, so "Player" in the event can only have come from the body's
  // object.
  part.SetTag("Untagged");
  part.AddComponent<CapsuleCollider>();
  w.Frames(3);
  std::vector<std::string> got = Drain();
  std::vector<std::string> triggers;
  for (auto& e : got) {
    // "Enter" matches both "switch.Enter" and "TriggerEnter", so a call that reached the second
    // component would show up here.
    if (e.find("Enter") != std::string::npos) triggers.push_back(e);
  }
  // The first component switched the body's collider off, so the second
  // component of the same volume gets no call in this step.
  EXPECT_EQ(triggers, std::vector<std::string>{"switch.Enter Player"});
}

TEST_F(FrameContract, TriggerCallsComeInAStableOrder) {
  test::TestWorld w;
  for (int i = 0; i < 5; ++i) {
    GameObject& v = w->CreateObject("v" + std::to_string(i));
    v.AddComponent<SphereCollider>().is_trigger = true;
    v.AddComponent<RecorderWidget>().label = "v" + std::to_string(i);
    // The positions run against the order of creation: v0 sits at x = 0.04 and v4 at 0. An order
    // taken from position or distance would therefore not give v0 first.
    v.transform().SetPosition({0.01f * float(4 - i), 0, 0});
  }
  GameObject& body = w->CreateObject("b");
  body.AddComponent<PhysicsBody>();
  body.AddComponent<SphereCollider>();
  Drain();
  // No frame has run yet, so no time is carried over and 1/50 s gives exactly one step, in which
  // all five overlaps begin.
  w->StepFrame(Time::kPhysicsStepTicks);
  std::vector<std::string> enters;
  for (auto& e : Drain()) {
    if (e.find("TriggerEnter") != std::string::npos) enters.push_back(e);
  }
  EXPECT_EQ(enters, (std::vector<std::string>{"v0.TriggerEnter", "v1.TriggerEnter", "v2.TriggerEnter",
                                              "v3.TriggerEnter", "v4.TriggerEnter"}));
}

// --------------------------------------------------------------- exceptions --

TEST_F(FrameContract, AnExceptionInAComponentCallIsLoggedAndTheFrameGoesOn) {
  test::TestWorld w;
  GameObject& bad = w->CreateObject("bad");
  bad.AddComponent<ThrowingWidget>();
  // Created after the throwing object, so its calls come later in the frame and are the ones an
  // escaping exception would cut off.
  w->CreateObject("good").AddComponent<RecorderWidget>().label = "good";
  LogCapture log;
  w.Frames(1);
  // The line names the class, the call, the object and the exception's own text.
  EXPECT_TRUE(log.Contains("Exception in ThrowingWidget.Tick on bad: boom"));
  std::vector<std::string> got = Drain();
  EXPECT_NE(std::find(got.begin(), got.end(), "good.Tick"), got.end());
  EXPECT_NE(std::find(got.begin(), got.end(), "good.LateTick"), got.end());
}

// --------------------------------------------------------------- randomness --

TEST(Randomness, NamedStreamsAreIndependentAndFollowTheSeed) {
  RandomStreams a(42), b(42), c(43);
  std::vector<std::uint32_t> bot_a, bot_b;
  for (int i = 0; i < 5; ++i) bot_a.push_back(a.Get("bot").NextU32());
  // Drawing from another stream first must not move "bot".
  for (int i = 0; i < 100; ++i) b.Get("layout").NextU32();
  for (int i = 0; i < 5; ++i) bot_b.push_back(b.Get("bot").NextU32());
  EXPECT_EQ(bot_a, bot_b);
  // Streams of one seed must differ by name, or "save" and "presentation" would draw the same
  // numbers.
  EXPECT_NE(a.Get("save").NextU32(), a.Get("presentation").NextU32());
  // A new set with seed 42 is needed here, because a has already drawn five numbers from "bot" and
  // its next one is no longer the first.
  EXPECT_NE(c.Get("bot").NextU32(), RandomStreams(42).Get("bot").NextU32());
  RandomStream r(7);
  for (int i = 0; i < 1000; ++i) {
    // The upper bound is left out: Range(3, 8) gives 3 to 7.
    int v = r.Range(3, 8);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 8);
    float f = r.Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
}

}  // namespace
}  // namespace lumi
