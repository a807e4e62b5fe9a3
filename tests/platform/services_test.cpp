// The engine's services: touches, physics queries and the broad phase,
// storage, the log.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <stdexcept>

#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// ------------------------------------------------------------------ input --

struct TouchCase {
  // Shown when a check fails, and also compared further down to pick out one case, so a renamed
  // case must be renamed there too.
  const char* name;
  // One string stands for one frame. Several events in the same frame are split by a semicolon, so
  // "d 10;u" presses at x 10 and lifts before the frame begins.
  std::vector<std::string> events;  // per frame: "d x", "m x", "u", "c", "-" (nothing)
  // May be shorter than the frames that are run; frames past its end are played but not compared.
  std::vector<std::string> phases;  // finger 0's phase each frame, "none" when absent
};

// Turns a phase into the word used in the table. The switch has no default, so the line after it
// answers for a value outside the enumerators.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::began: return "began";
    case TouchPhase::moved: return "moved";
    case TouchPhase::stationary: return "stationary";
    case TouchPhase::ended: return "ended";
    case TouchPhase::cancelled: return "cancelled";
  }
  return "?";
}

TEST(Input, TouchPhasesFrameByFrame) {
  const TouchCase cases[] = {
      {"press hold move release", {"d 10", "-", "m 20", "-", "u"}, {"began", "stationary", "moved", "stationary", "ended"}},
      {"down and up in one frame still begins", {"d 10;u"}, {"began"}},
      {"cancel", {"d 10", "c"}, {"began", "cancelled"}},
      {"gone after ending", {"d 1", "u", "-"}, {"began", "ended", "none"}},
  };
  for (const auto& c : cases) {
    Input in;
    std::vector<std::string> got;
    // Runs one frame more than there are events, with no new input in it. That spare frame is
    // where a press and release made in the same frame reaches its ended phase.
    for (std::size_t f = 0; f < c.events.size() + 1; ++f) {
      if (f < c.events.size()) {
        std::string ev = c.events[f];
        std::size_t start = 0;
        // Cuts the frame's string at each semicolon. For "d 10;u" the first pass takes "d 10" and
        // moves start to 5, the second takes "u" and moves start to 6, the length, which ends the
        // loop. A "-" passes through and matches none of the letters below.
        while (start < ev.size()) {
          std::size_t semi = ev.find(';', start);
          std::string one = ev.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
          start = semi == std::string::npos ? ev.size() : semi + 1;
          if (one[0] == 'd') in.FingerDown(0, {std::stof(one.substr(2)), 0});
          if (one[0] == 'm') in.FingerMove(0, {std::stof(one.substr(2)), 0});
          if (one[0] == 'u') in.FingerUp(0, {0, 0});
          if (one[0] == 'c') in.FingerCancel(0);
        }
      }
      // The events are fed in first, then the frame begins, so the phase read below is the one
      // these events led to.
      in.BeginFrame();
      if (f < c.phases.size()) {
        const Touch* t = in.FindTouch(0);
        got.push_back(t ? PhaseName(t->phase) : "none");
      }
    }
    // The table's single phase covers the first frame of this case, so the spare frame's phase is
    // checked here. FindTouch must still return the touch at this point, since its result is used
    // without a null check.
    if (std::string(c.name) == "down and up in one frame still begins") {
      // The release waits for the next frame.
      EXPECT_EQ(std::string(PhaseName(in.FindTouch(0)->phase)), "ended") << c.name;
    }
    EXPECT_EQ(got, c.phases) << c.name;
  }
}

TEST(Input, FingersAreToldApartAndClaimsStick) {
  Input in;
  in.FingerDown(0, {1, 1});
  in.FingerDown(3, {9, 9});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  // GetTouch takes a position in the list, not a finger id: finger 3 is the second touch, at index
  // 1.
  EXPECT_EQ(in.GetTouch(1).finger_id, 3);
  in.Claim(3);
  EXPECT_TRUE(in.IsClaimed(3));
  // Moving the claimed finger and starting another frame shows that the claim outlives the frame
  // it was made in. The move from x 9 to x 10 gives the delta of (1, 0) checked below.
  in.FingerMove(3, {10, 9});
  in.BeginFrame();
  EXPECT_TRUE(in.IsClaimed(3)) << "a touch the interface took stays the interface's";
  EXPECT_FALSE(in.IsClaimed(0));
  EXPECT_EQ(in.FindTouch(3)->delta_position, glm::vec2(1, 0));
}

// ---------------------------------------------------------------- physics --

TEST(Physics, OverlapSphereAndRaycastOnLayers) {
  test::TestWorld w;
  auto make = [&](const char* name, glm::vec3 at, int layer) -> GameObject& {
    GameObject& o = w->CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    return o;
  };
  // Three shapes set apart: a sphere reaching x 1, a unit box whose near side is at x 2.5, and a
  // trigger capsule 15 units further along z. Box and capsule share layer 10, so a layer query
  // still has to tell them apart by place.
  make("sphere", {0, 0, 5}, 0).AddComponent<SphereCollider>().radius = 1;
  auto& box = make("box", {3, 0, 5}, 10).AddComponent<BoxCollider>();
  box.size = {1, 1, 1};
  auto& cap = make("capsule", {0, 0, 20}, 10).AddComponent<CapsuleCollider>();
  cap.is_trigger = true;
  std::vector<Collider*> found;
  // The query reaches from x 0.4 to x 2.6, so it just touches both the sphere, which ends at 1,
  // and the box, which begins at 2.5.
  EXPECT_EQ(w->physics().OverlapSphere({1.5f, 0, 5}, 1.1f, LayerMask::Everything(), found), 2);
  // Emptied before each query, so that found[0] below can only come from the query on layer 10.
  found.clear();
  EXPECT_EQ(w->physics().OverlapSphere({1.5f, 0, 5}, 1.1f, LayerMask::Of(10), found), 1);
  EXPECT_EQ(&found[0]->gameObject(), w->FindObject("box"));
  found.clear();
  // The query sits in the middle of the capsule, so a count of 0 comes from the trigger filter and
  // not from distance.
  EXPECT_EQ(w->physics().OverlapSphere({0, 0, 20}, 0.1f, LayerMask::Everything(), found, false), 0)
      << "triggers left out when asked";

  RaycastHit hit;
  // The sphere's near side is at z 5 - 1 = 4, which is 14 from the start at z -10. The normal
  // points back towards the ray's origin, hence z -1.
  ASSERT_TRUE(w->physics().Raycast({0, 0, -10}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
  EXPECT_EQ(&hit.collider->gameObject(), w->FindObject("sphere"));
  EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // Aimed at the box: half its depth is 0.5, so its face is at z 4.5 and the distance 14.5.
  ASSERT_TRUE(w->physics().Raycast({3, 0, -10}, {0, 0, 1}, 100, LayerMask::Everything(), hit));
  EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
  EXPECT_FALSE(w->physics().Raycast({0, 0, -10}, {0, 0, 1}, 10, LayerMask::Everything(), hit)) << "out of reach";
  // Cast straight down from y 5 onto the capsule, whose top is at y 1. The capsule is a trigger,
  // and this ray is expected to hit it all the same.
  ASSERT_TRUE(w->physics().Raycast({0, 5, 20}, {0, -1, 0}, 100, LayerMask::Of(10), hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "capsule of height 2 and radius 0.5 standing at y 0";
}

TEST(Physics, BroadPhaseFindsExactlyThePairsABruteForceFinds) {
  // Random volumes and bodies: the grid must neither miss nor invent pairs.
  test::TestWorld w;
  // A fixed seed, so a failure can be repeated with the same volumes and bodies.
  RandomStream rng(99);
  std::vector<Collider*> volumes;
  for (int i = 0; i < 300; ++i) {
    GameObject& o = w->CreateObject("v");
    o.transform().SetPosition({rng.Range(-20.0f, 20.0f), rng.Range(-2.0f, 2.0f), rng.Range(0.0f, 60.0f)});
    o.transform().SetLocalRotation(EulerDegrees({0, rng.Range(0.0f, 360.0f), 0}));
    Collider* c;
    // Takes the three shapes in turn, which makes 100 of each among the 300 volumes.
    switch (i % 3) {
      case 0: {
        auto& s = o.AddComponent<SphereCollider>();
        s.radius = rng.Range(0.2f, 3.0f);
        c = &s;
        break;
      }
      case 1: {
        auto& b = o.AddComponent<BoxCollider>();
        b.size = {rng.Range(0.2f, 6.0f), rng.Range(0.2f, 3.0f), rng.Range(0.2f, 9.0f)};
        c = &b;
        break;
      }
      default: {
        auto& k = o.AddComponent<CapsuleCollider>();
        k.radius = rng.Range(0.2f, 1.0f);
        k.height = rng.Range(0.5f, 5.0f);
        k.direction = rng.Range(0, 3);
        c = &k;
      }
    }
    // The volumes are triggers and carry no PhysicsBody; the capsules made below carry one. The
    // expected pairs are between these two groups.
    c->is_trigger = true;
    volumes.push_back(c);
  }
  std::vector<Collider*> bodies;
  for (int i = 0; i < 8; ++i) {
    GameObject& b = w->CreateObject("body");
    b.AddComponent<PhysicsBody>();
    auto& cap = b.AddComponent<CapsuleCollider>();
    b.transform().SetPosition({rng.Range(-20.0f, 20.0f), 0, rng.Range(0.0f, 60.0f)});
    bodies.push_back(&cap);
  }
  // The pair count is read after a step, so each change of position in this test is followed by
  // one.
  w->physics().Step();
  std::size_t expected = 0;
  for (Collider* b : bodies) {
    // ShapesOverlap adds 1 or 0 for each of the 8 × 300 = 2400 combinations, using world shapes
    // computed afresh and no grid at all.
    for (Collider* v : volumes) expected += ShapesOverlap(b->ComputeWorldShape(), v->ComputeWorldShape());
  }
  // Without an overlap the comparison below would hold at 0 = 0 and prove nothing.
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(w->physics().pair_count(), expected);
  // Move everything; the grid must follow.
  for (Collider* b : bodies) b->transform().Translate({0, 0, 7});
  // Moves 50 volumes and leaves 250 where they were, so the second count covers both moved and
  // resting volumes.
  for (int i = 0; i < 50; ++i) volumes[std::size_t(i)]->transform().Translate({5, 0, 0});
  w->physics().Step();
  expected = 0;
  for (Collider* b : bodies) {
    for (Collider* v : volumes) expected += ShapesOverlap(b->ComputeWorldShape(), v->ComputeWorldShape());
  }
  EXPECT_EQ(w->physics().pair_count(), expected);
}

// ---------------------------------------------------------------- storage --

// File operations that fail on demand, for the paths the game must survive.
class FailingFiles : public FileOperations {
 public:
  // Can be switched at any time; while it is set, each Write reports failure and touches nothing,
  // and the other operations go on as usual.
  bool fail_writes = false;
  long Write(int fd, const char* data, std::size_t size, std::string& error) override {
    if (fail_writes) {
      error = "disk full";
      return -1;
    }
    return FileOperations::Write(fd, data, size, error);
  }
};

TEST(Storage, AtomicReplaceLeavesTheOldFileWholeWhenAWriteFails) {
  test::TempDir dir;
  // The test keeps its own shared pointer, so it can still switch failures on after the storage
  // has been given the object.
  auto files = std::make_shared<FailingFiles>();
  Storage storage(dir.path(), files);
  std::string error;
  ASSERT_TRUE(storage.Prepare(error)) << error;
  std::string path = storage.PathOf("game.dat");
  // The first write creates the file and the second replaces it, so a good replacement is proved
  // before one is made to fail.
  ASSERT_TRUE(storage.ops().WriteAtomic(path, "first", error));
  ASSERT_TRUE(storage.ops().WriteAtomic(path, "second", error));
  files->fail_writes = true;
  EXPECT_FALSE(storage.ops().WriteAtomic(path, "third", error));
  EXPECT_NE(error.find("disk full"), std::string::npos) << error;
  std::string text;
  ASSERT_TRUE(storage.ops().ReadAll(path, text, error));
  EXPECT_EQ(text, "second");
  EXPECT_FALSE(storage.ops().Exists(path + ".tmp")) << "no temporary file is left behind";
}

// A link left where the temporary file goes is removed, never written
// through: the save cannot reach a file outside the data folder that way.
TEST(Storage, AnAtomicWriteNeverFollowsALinkAtItsTemporaryName) {
  test::TempDir dir;
  dir.Write("elsewhere.txt", "precious");
  // Prepare is not called in this test. Writing this file brings the data folder into being, which
  // the link below needs in order to be created.
  dir.Write("data/keep", "");
  std::filesystem::create_symlink(dir.File("elsewhere.txt"), dir.File("data/game.dat.tmp"));
  Storage storage(dir.File("data"));
  std::string error;
  ASSERT_TRUE(storage.ops().WriteAtomic(storage.PathOf("game.dat"), "the save", error)) << error;
  EXPECT_EQ(dir.Read("elsewhere.txt"), "precious");
  EXPECT_EQ(dir.Read("data/game.dat"), "the save");
  // symlink_status looks at the entry itself. The plain status call would follow a link and report
  // the regular file behind it, hiding the very fault this looks for.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File("data/game.dat"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.File("data/game.dat.tmp"))));
}

TEST(Storage, DataFolderFaultsAreClearMessages) {
  test::TempDir dir;
  dir.Write("a_file", "x");
  std::string error;
  EXPECT_FALSE(Storage(dir.File("a_file")).Prepare(error));
  EXPECT_NE(error.find("is a file"), std::string::npos) << error;
  // A folder cannot be made beneath something that is a file, so this reaches a different message
  // from the one above.
  EXPECT_FALSE(Storage(dir.File("a_file") + "/below").Prepare(error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_TRUE(Storage(dir.File("new/deeper")).Prepare(error)) << error;
  std::string text;
  EXPECT_FALSE(Storage(dir.path()).ops().ReadAll(dir.path(), text, error)) << "a folder is not a readable file";
  // A plain name has no part that leads to another folder: both kinds of slash, the parent folder
  // and the empty name are turned down.
  const std::pair<const char*, bool> names[] = {{"photo_1.dat", true}, {"../escape.dat", false}, {"a/b.dat", false},
                                                 {"..", false}, {"", false}, {"a\\b", false}};
  for (auto& [name, plain] : names) EXPECT_EQ(Storage::IsPlainFileName(name), plain) << name;
}

// -------------------------------------------------------------------- log --

TEST(Log, PrefixObserversAndOnce) {
  LogCapture capture;
  // The prefix is global to the log, so it is cleared again below, before other tests write lines.
  Log::SetPrefix([] { return std::string("[7 0.117] "); });
  Log::Info("ABTestID :{0}", 1);
  Log::Once("k", "only once");
  Log::Once("k", "only once");
  Log::SetPrefix({});
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"ABTestID :1", "only once"}))
      << "observers see the line exactly, without the prefix";
}

// Every line has a severity, which observers are told and the text never
// shows; the stream can leave out the lines below a severity, the observers
// still see them all.
TEST(Log, SeveritiesAndTheStreamsFilter) {
  LogCapture capture;
  // Standard output is captured before the log is pointed at it, and the log is flushed before the
  // captured text is read, so that no line is missed.
  testing::internal::CaptureStdout();
  Log::SetStream(LogStream::standard_output);
  Log::SetStreamSeverity(LogSeverity::warning);
  Log::Info("plain {}", 1);
  Log::Warning("skipped {}", 2);
  Log::Error("broken {}", 3);
  // Given no severity, Once logs a warning, which is why this line passes the stream's filter.
  Log::Once("severity-test", "said once");
  Log::Once(LogSeverity::error, "severity-test-error", "said once, an error");
  Log::Write(LogSeverity::info, "written");
  Log::SetStreamSeverity(LogSeverity::info);
  Log::Flush();
  const std::string shown = testing::internal::GetCapturedStdout();
  // The stream and its severity are shared by the whole program, so both are put back for the
  // tests that follow.
  Log::SetStream(LogStream::standard_error);
  EXPECT_EQ(shown, "skipped 2\nbroken 3\nsaid once\nsaid once, an error\n");
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"plain 1", "skipped 2", "broken 3", "said once",
                                                       "said once, an error", "written"}));
  const std::pair<const char*, LogSeverity> severities[] = {
      {"plain 1", LogSeverity::info},          {"skipped 2", LogSeverity::warning},
      {"broken 3", LogSeverity::error},        {"said once", LogSeverity::warning},
      {"said once, an error", LogSeverity::error}, {"written", LogSeverity::info}};
  for (const auto& [line, severity] : severities) EXPECT_EQ(capture.SeverityOf(line), severity) << line;
  for (const char* name : {"info", "warning", "error"}) {
    // Begins as info, so for the name "info" it is the returned true that shows the name was
    // recognised.
    LogSeverity parsed = LogSeverity::info;
    EXPECT_TRUE(LogSeverityFromName(name, parsed));
    EXPECT_STREQ(LogSeverityName(parsed), name);
  }
  // An unknown name must leave the caller's value alone, so a default set beforehand survives a
  // failed parse.
  LogSeverity unchanged = LogSeverity::warning;
  EXPECT_FALSE(LogSeverityFromName("fatal", unchanged));
  EXPECT_EQ(unchanged, LogSeverity::warning);
}

// A guarded call that throws is logged as an error naming what was called,
// and the caller goes on; the description is worked out only then.
TEST(GuardedCall, LogsWhatEscapesAndGoesOn) {
  // Does not derive from std::exception and so carries no what() text; it exercises the path for
  // values of any other type.
  struct NotAStdException {};
  LogCapture capture;
  int described = 0;
  auto where = [&] {
    ++described;
    return std::string("Widget.Tick on level/gate");
  };
  EXPECT_TRUE(GuardedCall([] {}, where));
  EXPECT_EQ(described, 0) << "no description when nothing was thrown";
  EXPECT_FALSE(GuardedCall([] { throw std::runtime_error("boom"); }, where));
  // The description can also be a plain string in place of a callable. With no exception text to
  // add, the logged line ends after the description.
  EXPECT_FALSE(GuardedCall([] { throw NotAStdException{}; }, "a listener of Ready"));
  std::string reported;
  // This form hands the text to the callback and leaves the log alone: the list checked below
  // holds just the two lines of the calls before it.
  EXPECT_FALSE(GuardedCallReporting([] { throw NotAStdException{}; }, [&](std::string_view what) { reported = what; }));
  EXPECT_EQ(reported, "unknown exception");
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"Exception in Widget.Tick on level/gate: boom", "Exception in a listener of Ready"}));
  EXPECT_EQ(capture.SeverityOf("boom"), LogSeverity::error);
  EXPECT_EQ(capture.SeverityOf("Ready"), LogSeverity::error);
}

}  // namespace
}  // namespace lumi
