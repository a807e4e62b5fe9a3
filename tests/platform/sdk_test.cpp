// The local SDKs: readiness, level reports, adverts with each outcome, the
// hold on the game clock while an advert shows, remote configuration, and the
// "sdk_events.jsonl" record a run leaves in the data folder.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/simulation.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_source.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/test_hooks.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using Json = nlohmann::ordered_json;

// A line of the record in brief: "30 answer Ready", "2 event AdShown
// unit=rewarded_video placement=Revive_RV seconds=2.0".
std::string Brief(const Json& line) {
  // The frame leads the text wherever it stands in the line. A line without a "frame" number
  // cannot be put in brief, as the const lookup needs the key to be there.
  std::string out = std::to_string(line["frame"].get<std::int64_t>());
  for (const auto& [key, value] : line.items()) {
    // The clock and the SDK's name are dropped, so
    // {"frame":30,"clock":0.500,"sdk":"publishing","answer":"Ready"} becomes "30 answer Ready".
    // Tests that care about those two fields search the raw text instead.
    if (key == "frame" || key == "clock" || key == "sdk") continue;
    // Strings go in without quotes. Anything else keeps its JSON spelling, so a double of two
    // seconds reads "2.0" and a flag reads "true". The ordered JSON type keeps the file's key
    // order, which makes that order part of what the tests compare.
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    if (key == "call" || key == "answer" || key == "event") {
      out += " " + key + " " + text;
    } else {
      out += " " + key + "=" + text;
    }
  }
  return out;
}

// Splits on newlines and parses each piece as its own JSON value. Blank lines are skipped, a last
// line without a newline still counts, and a malformed line throws from Json::parse, which fails
// the test.
std::vector<Json> ParseLines(const std::string& text) {
  std::vector<Json> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(Json::parse(text.substr(start, end - start)));
    // Steps over the newline. After a last line without one, this is size + 1, which still ends
    // the loop.
    start = end + 1;
  }
  return out;
}

// A world with its local SDKs, and the record it leaves.
struct SdkRun {
  // The SDKs exist from the start, as the boot scene's first call makes them.
  SdkRun() { w->Service<Sdks>(); }
  LocalSdks& sdk() { return w->Service<Sdks>().local(); }
  // Starts from fresh default settings on each call, so `change` states just the differences from
  // the defaults and nothing carries over from an earlier Configure.
  void Configure(const std::function<void(LocalSdkSettings&)>& change = {}) {
    LocalSdkSettings s;
    if (change) change(s);
    sdk().Configure(s);
  }
  // The record in brief, from the file, keeping the lines `keep` accepts.
  std::vector<std::string> Lines(const std::function<bool(const Json&)>& keep = {}) {
    std::vector<std::string> out;
    // Reads the file anew at each call, so a test can look at the record in the middle of a run.
    // The order is the order of writing.
    for (const Json& line : ParseLines(w.data.Read("sdk_events.jsonl"))) {
      if (!keep || keep(line)) out.push_back(Brief(line));
    }
    return out;
  }
  // Drops the availability events and the availability queries. A plain run already writes
  // RewardedVideoAvailable in frame 1, which would otherwise turn up in the expected lines of
  // tests about something else. Answers have neither an "event" nor a "call" key and so are kept.
  static bool NotAvailability(const Json& line) {
    std::string name = line.contains("event")  ? line["event"].get<std::string>()
                       : line.contains("call") ? line["call"].get<std::string>()
                                               : "";
    // rfind with position 0 tests for a prefix, so any name that begins with
    // RewardedVideoAvailable is dropped; the other three names must match in full.
    return name.rfind("RewardedVideoAvailable", 0) != 0 && name != "RewardedVideoUnavailable" &&
           name != "IsRewardedVideoAvailable" && name != "IsInterstitialReady";
  }
  // Every advert event a listener hears, in the record's brief form.
  void ListenToAdverts(std::vector<std::string>& heard) {
    // The listeners hold `heard` by reference and this SdkRun by pointer. The vector must outlive
    // the frames that are run afterwards, and the SdkRun must stay where it is in memory.
    PublishingSdk& p = sdk();
    // Each listener takes its own copy of this small function, since the local one is gone once
    // ListenToAdverts returns. The frame is read when the event fires, not when the listener is
    // added.
    auto frame = [this] { return std::to_string(w->time().FrameCount()); };
    p.on_ad_shown.Add([&heard, frame, this](AdUnitKind unit, const std::string& placement) {
      // The event does not carry the advert's length, so it comes from the settings. Passing it
      // through Json spells it as the record does, "2.0" rather than "2.000000".
      heard.push_back(frame() + " event AdShown unit=" + std::string(EnumName(unit)) + " placement=" + placement +
                      " seconds=" + Json(sdk().settings().advert_seconds).dump());
    });
    p.on_rewarded_video_rewarded.Add([&heard, frame](const std::string& placement) {
      heard.push_back(frame() + " event RewardedVideoRewarded placement=" + placement);
    });
    p.on_ad_show_failed.Add([&heard, frame](AdUnitKind unit, const std::string& placement, const std::string& why) {
      heard.push_back(frame() + " event AdShowFailed unit=" + std::string(EnumName(unit)) + " placement=" + placement +
                      " reason=" + why);
    });
    p.on_ad_closed.Add([&heard, frame, this](AdUnitKind unit, const std::string& placement) {
      // The listener cannot see whether it was watched; take it from the record.
      std::string watched = sdk().lines().back().find("\"watched\":true") != std::string::npos ? "true" : "false";
      heard.push_back(frame() + " event AdClosed unit=" + std::string(EnumName(unit)) + " placement=" + placement +
                      " watched=" + watched);
    });
  }
  // Selects the lines that ListenToAdverts can reproduce: events, without calls, answers or
  // availability. The two lists can then be compared whole, order included.
  static bool IsEvent(const Json& line) { return line.contains("event") && NotAvailability(line); }
  void Frames(int n) { w.Frames(n); }

  test::TestWorld w;
};

bool NotAvailability(const Json& line) { return SdkRun::NotAvailability(line); }

// ------------------------------------------------------------ readiness --

TEST(SdkReadiness, ReadyAfterItsDelayOnRealTime) {
  // At 60 frames a second a delay of 0.5 s falls due in frame 30 and one of 3 s in frame 180. A
  // delay of 0 still waits for frame 1, because readiness is not announced inside Initialize.
  struct Case {
    double delay;
    std::int64_t frame;  // the frame whose input phase brings the notice
  };
  for (Case c : {Case{0, 1}, Case{0.5, 30}, Case{3, 180}}) {
    SdkRun run;
    run.Configure([&](LocalSdkSettings& s) { s.ready_delay_seconds = c.delay; });
    // If the delay ran on game time, this scale would stretch 0.5 s to 120 frames and the check at
    // frame 30 would fail.
    run.w->time().SetTimeScale(0.25);  // an SDK does not slow down with the game
    std::vector<std::int64_t> heard;
    run.sdk().AddReadyListener([&] { heard.push_back(run.w->time().FrameCount()); });
    run.sdk().Initialize();
    EXPECT_TRUE(heard.empty()) << "never inside Initialize (delay " << c.delay << ")";
    // Stops one frame short of the notice, which pins the exact frame from both sides. For a delay
    // of 0 this runs no frames at all.
    run.Frames(int(c.frame) - 1);
    EXPECT_TRUE(heard.empty() && !run.sdk().IsReady()) << "delay " << c.delay;
    // Comparing the whole vector in the next check also catches a notice that comes twice in this
    // frame.
    run.Frames(1);
    EXPECT_EQ(heard, std::vector<std::int64_t>{c.frame}) << "delay " << c.delay;
    EXPECT_TRUE(run.sdk().IsReady());
  }
}

TEST(SdkReadiness, ListenerAddedAfterReadinessIsAnsweredAtOnceAndReadinessComesOnce) {
  SdkRun run;
  run.Configure();
  int early = 0;
  int removed = 0;
  run.sdk().AddReadyListener([&] { ++early; });
  int id = run.sdk().AddReadyListener([&] { ++removed; });
  // Removal has to come before readiness to have an effect here. It writes no line, so the record
  // below still shows two AddReadyListener calls in frame 0.
  run.sdk().RemoveReadyListener(id);
  run.sdk().Initialize();
  run.Frames(30);
  bool late = false;
  // Added in frame 30, after Ready. The call runs the listener before it returns, and the record
  // marks that answer with at_once=true to tell it from the general notice.
  run.sdk().AddReadyListener([&] { late = true; });
  EXPECT_TRUE(late) << "a listener added after readiness is called inside the call";
  // A second Initialize is recorded with again=true. The 60 frames that follow are twice the 30
  // the first notice took, so a second notice would have time to show up in `early`.
  run.sdk().Initialize();
  run.Frames(60);
  EXPECT_EQ(early, 1) << "readiness comes once a run";
  EXPECT_EQ(removed, 0) << "a removed listener hears nothing";
  EXPECT_EQ(run.Lines(NotAvailability), (std::vector<std::string>{
                                            "0 call AddReadyListener",
                                            "0 call AddReadyListener",
                                            "0 call Initialize",
                                            "30 answer Ready",
                                            "30 call AddReadyListener",
                                            "30 answer Ready at_once=true",
                                            "30 call Initialize again=true",
                                        }));
}

// -------------------------------------------------------- level reports --

TEST(SdkLevelReports, EveryReportIsAnsweredInALaterFrame) {
  // One kind of report: how to make it through the publishing interface, and the call and answer
  // lines it must leave.
  struct Case {
    const char* name;
    std::function<void(PublishingSdk&, SdkAnswer)> report;
    std::vector<std::string> lines;
  };
  // The calls are made in frame 0 under default settings, where no report delay applies, so each
  // answer falls in frame 1. The answer line repeats the level but not the custom data.
  const Case cases[] = {
      {"started",
       [](PublishingSdk& p, SdkAnswer a) { p.LevelStarted(7, "", std::move(a)); },
       {"0 call LevelStarted level=7 custom_data=", "1 answer LevelStarted level=7"}},
      {"completed",
       [](PublishingSdk& p, SdkAnswer a) { p.LevelCompleted(7, "{\"stars\":3}", std::move(a)); },
       {"0 call LevelCompleted level=7 custom_data={\"stars\":3}", "1 answer LevelCompleted level=7"}},
      {"failed",
       [](PublishingSdk& p, SdkAnswer a) { p.LevelFailed(2, "", std::move(a)); },
       {"0 call LevelFailed level=2 custom_data=", "1 answer LevelFailed level=2"}},
      {"revived",
       [](PublishingSdk& p, SdkAnswer a) { p.LevelRevived(3, "", std::move(a)); },
       {"0 call LevelRevived level=3 custom_data=", "1 answer LevelRevived level=3"}},
      {"skipped",
       [](PublishingSdk& p, SdkAnswer a) { p.LevelSkipped(4, "", std::move(a)); },
       {"0 call LevelSkipped level=4 custom_data=", "1 answer LevelSkipped level=4"}},
      {"missed opportunity",
       [](PublishingSdk& p, SdkAnswer a) { p.RewardedOpportunityMissed(std::move(a)); },
       {"0 call RewardedOpportunityMissed", "1 answer RewardedOpportunityMissed"}},
  };
  for (const Case& c : cases) {
    SdkRun run;
    std::int64_t answered_at = -1;
    // The report goes through publishing(), the interface the game uses, while Lines reads the
    // record the local SDKs write for it.
    c.report(run.w->Service<Sdks>().publishing(), [&] { answered_at = run.w->time().FrameCount(); });
    EXPECT_EQ(answered_at, -1) << c.name << ": never answered inside the call";
    // Runs two frames more than the answer needs. A repeated answer would move answered_at on to 2
    // or 3, and would add a line to the record.
    run.Frames(3);
    EXPECT_EQ(answered_at, 1) << c.name;
    EXPECT_EQ(run.Lines(NotAvailability), c.lines) << c.name;
  }
}

TEST(SdkLevelReports, ReportsWaitTheirDelayAndUnansweredOnesHoldForEver) {
  SdkRun run;
  run.Configure([](LocalSdkSettings& s) {
    // One second is 60 frames, counted from the call in frame 0, which gives the 60 checked below.
    s.level_report_seconds = 1;
    s.unanswered_reports = {LevelReport::level_failed};
  });
  std::int64_t started = -1, failed = -1;
  run.sdk().LevelStarted(1, "", [&] { started = run.w->time().FrameCount(); });
  run.sdk().LevelFailed(1, "", [&] { failed = run.w->time().FrameCount(); });
  // Ten seconds, ten times the report delay, so the missing answer to LevelFailed is not just a
  // late one.
  run.Frames(600);
  EXPECT_EQ(started, 60) << "a second of real time later";
  EXPECT_EQ(failed, -1) << "an unanswered report is never called back";
}

TEST(SdkLevelReports, AnAnswerThatThrowsIsLoggedAndTheOthersStillCome) {
  SdkRun run;
  // The capture must exist before the frame runs, as that is when the exceptions are thrown and
  // logged.
  LogCapture log;
  bool second = false;
  // The throwing answer is queued ahead of the good one, so `second` shows that the exception did
  // not stop the rest of the queue. The listeners below are added in the same order for the same
  // reason.
  run.sdk().LevelStarted(1, "", [] { throw std::runtime_error("broken flow"); });
  run.sdk().LevelCompleted(1, "", [&] { second = true; });
  int heard = 0;
  run.sdk().on_rewarded_video_available.Add([] { throw std::runtime_error("broken offer"); });
  run.sdk().on_rewarded_video_available.Add([&] { ++heard; });
  // One frame is enough for both halves: the reports are answered and the videos become available
  // in frame 1.
  run.Frames(1);
  EXPECT_TRUE(second);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(log.Contains("Exception in the answer to LevelStarted: broken flow"));
  EXPECT_TRUE(log.Contains("Exception in a listener of RewardedVideoAvailable: broken offer"));
}

// -------------------------------------------------------------- adverts --

struct AdvertCase {
  const char* name;
  // May be left empty, which SdkRun::Configure takes as the plain defaults.
  std::function<void(LocalSdkSettings&)> settings;
  bool available;  // the query for the placement before the show
  std::vector<std::string> lines;
};

// Shows one advert at frame 1 and checks the record and what listeners heard.
void RunAdvertCase(const AdvertCase& c, AdUnitKind unit, const std::string& placement) {
  SdkRun run;
  run.Configure(c.settings);
  std::vector<std::string> heard;
  run.ListenToAdverts(heard);
  // Videos load in the first frame, so a query or a show before this would find none. The
  // listeners are already in place by then.
  run.Frames(1);
  if (unit == AdUnitKind::rewarded_video) {
    // This query is written to the record too, but NotAvailability takes it out again, so the
    // expected lines start with the show itself.
    EXPECT_EQ(run.sdk().IsRewardedVideoAvailable(placement), c.available) << c.name;
    run.sdk().ShowRewardedVideo(placement);
  } else {
    EXPECT_EQ(run.sdk().IsInterstitialReady(), c.available) << c.name;
    run.sdk().ShowInterstitial(placement);
  }
  // Reaches frame 201, well past frame 122 where a full advert of 2 s closes, so stray later
  // events would be caught as well.
  run.Frames(200);
  EXPECT_EQ(run.Lines(NotAvailability), c.lines) << c.name;
  EXPECT_EQ(run.Lines(SdkRun::IsEvent), heard) << c.name << ": listeners hear what the record says, in its order";
  // Whatever the outcome, a finished advert must leave neither a screen entry nor a paused clock
  // behind.
  EXPECT_FALSE(run.sdk().advert_on_screen()) << c.name;
  EXPECT_FALSE(run.w->time().IsPaused()) << c.name;
}

TEST(SdkAdverts, RewardedVideoOutcomes) {
  // The frames follow from the default lengths. A show asked for in frame 1 opens in frame 2; a
  // full video of 2.0 s is 120 frames and closes in frame 122, and an early close comes after 60
  // frames, in frame 62. The reward is heard before the closing. A failed show still sends
  // AdClosed, in the same frame as AdShowFailed, so a game waiting for the close is not left
  // hanging.
  const AdvertCase cases[] = {
      {"watched to the end pays",
       {},
       true,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShown unit=rewarded_video placement=Revive_RV seconds=2.0",
        "122 event RewardedVideoRewarded placement=Revive_RV",
        "122 event AdClosed unit=rewarded_video placement=Revive_RV watched=true"}},
      {"closed early pays nothing",
       [](LocalSdkSettings& s) { s.rewarded.outcome = RewardedOutcome::closed_early; },
       true,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShown unit=rewarded_video placement=Revive_RV seconds=2.0",
        "62 event AdClosed unit=rewarded_video placement=Revive_RV watched=false"}},
      {"one placement closed early",
       [](LocalSdkSettings& s) {
         // An entry for the shown placement takes the place of the general outcome, which is left
         // at its default here.
         s.rewarded.placements = {{"Revive_RV", RewardedOutcome::closed_early}};
       },
       true,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShown unit=rewarded_video placement=Revive_RV seconds=2.0",
        "62 event AdClosed unit=rewarded_video placement=Revive_RV watched=false"}},
      {"another placement's outcome does not apply",
       [](LocalSdkSettings& s) {
         // The entry names another placement, so Revive_RV falls back to the general outcome and
         // pays as usual.
         s.rewarded.placements = {{"Skip_Level_RV", RewardedOutcome::failed}};
       },
       true,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShown unit=rewarded_video placement=Revive_RV seconds=2.0",
        "122 event RewardedVideoRewarded placement=Revive_RV",
        "122 event AdClosed unit=rewarded_video placement=Revive_RV watched=true"}},
      {"failed to play",
       [](LocalSdkSettings& s) { s.rewarded.outcome = RewardedOutcome::failed; },
       true,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShowFailed unit=rewarded_video placement=Revive_RV reason=the video failed to play",
        "2 event AdClosed unit=rewarded_video placement=Revive_RV watched=false"}},
      {"placement unavailable",
       [](LocalSdkSettings& s) {
         // Making one placement unavailable turns its query false and fails the show with the same
         // reason as having no videos at all. The outcome `failed` differs: there the query still
         // says true.
         s.rewarded.placements = {{"Revive_RV", RewardedOutcome::unavailable}};
       },
       false,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShowFailed unit=rewarded_video placement=Revive_RV reason=no video is available",
        "2 event AdClosed unit=rewarded_video placement=Revive_RV watched=false"}},
      {"no videos at all",
       [](LocalSdkSettings& s) { s.rewarded.available = false; },
       false,
       {"1 call ShowRewardedVideo placement=Revive_RV",
        "2 event AdShowFailed unit=rewarded_video placement=Revive_RV reason=no video is available",
        "2 event AdClosed unit=rewarded_video placement=Revive_RV watched=false"}},
  };
  for (const AdvertCase& c : cases) RunAdvertCase(c, AdUnitKind::rewarded_video, "Revive_RV");
}

TEST(SdkAdverts, InterstitialOutcomes) {
  // Same timing as the rewarded videos: open in frame 2, closed in frame 122, or in 62 when closed
  // early. There is no reward event, and watched=true on the closing just says it ran to its end.
  const AdvertCase cases[] = {
      {"shown to the end",
       {},
       true,
       {"1 call ShowInterstitial placement=Restart_Level",
        "2 event AdShown unit=interstitial placement=Restart_Level seconds=2.0",
        "122 event AdClosed unit=interstitial placement=Restart_Level watched=true"}},
      {"closed early",
       [](LocalSdkSettings& s) { s.interstitial.outcome = InterstitialOutcome::closed_early; },
       true,
       {"1 call ShowInterstitial placement=Restart_Level",
        "2 event AdShown unit=interstitial placement=Restart_Level seconds=2.0",
        "62 event AdClosed unit=interstitial placement=Restart_Level watched=false"}},
      {"failed to play",
       [](LocalSdkSettings& s) { s.interstitial.outcome = InterstitialOutcome::failed; },
       true,
       {"1 call ShowInterstitial placement=Restart_Level",
        "2 event AdShowFailed unit=interstitial placement=Restart_Level reason=the interstitial failed to play",
        "2 event AdClosed unit=interstitial placement=Restart_Level watched=false"}},
      {"not ready",
       [](LocalSdkSettings& s) { s.interstitial.ready = false; },
       false,
       {"1 call ShowInterstitial placement=Restart_Level",
        "2 event AdShowFailed unit=interstitial placement=Restart_Level reason=no interstitial is ready",
        "2 event AdClosed unit=interstitial placement=Restart_Level watched=false"}},
      {"placement unavailable",
       [](LocalSdkSettings& s) {
         // Here the query and the show disagree: IsInterstitialReady takes no placement and says
         // true, yet the show for this placement fails with "no interstitial is ready".
         s.interstitial.placements = {{"Restart_Level", InterstitialOutcome::unavailable}};
       },
       true,  // the ready query names no placement
       {"1 call ShowInterstitial placement=Restart_Level",
        "2 event AdShowFailed unit=interstitial placement=Restart_Level reason=no interstitial is ready",
        "2 event AdClosed unit=interstitial placement=Restart_Level watched=false"}},
  };
  for (const AdvertCase& c : cases) RunAdvertCase(c, AdUnitKind::interstitial, "Restart_Level");
}

TEST(SdkAdverts, ASecondShowWhileOneIsOnScreenFailsAndLeavesTheFirst) {
  SdkRun run;
  std::vector<std::string> heard;
  run.ListenToAdverts(heard);
  run.Frames(1);
  run.sdk().ShowRewardedVideo("Revive_RV");
  // The second show is asked for in frame 11 and refused in frame 12, while the first runs until
  // frame 122.
  run.Frames(10);
  run.sdk().ShowInterstitial("Restart_Level");
  run.Frames(200);
  // The refused advert sends its own AdClosed in the middle of the first one. A listener must
  // therefore look at the unit and placement before it takes a closing to be that of the advert it
  // asked for.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "2 event AdShown unit=rewarded_video placement=Revive_RV seconds=2.0",
                       "12 event AdShowFailed unit=interstitial placement=Restart_Level reason=an advert is already "
                       "on screen",
                       "12 event AdClosed unit=interstitial placement=Restart_Level watched=false",
                       "122 event RewardedVideoRewarded placement=Revive_RV",
                       "122 event AdClosed unit=rewarded_video placement=Revive_RV watched=true",
                   }));
}

// Sets `done` once the wait is over, on the real clock or the game clock. The flag is held by
// reference across the suspension, so it must live as long as the routine can still run.
Routine SetWhenDoneRoutine(bool real_time, double seconds, bool& done) {
  if (real_time) {
    co_await WaitRealSeconds(seconds);
  } else {
    co_await WaitSeconds(seconds);
  }
  done = true;
}

TEST(SdkAdverts, AnAdvertHoldsTheGameClockOnceAskedAndKeepsTheGamesTimeScale) {
  // Game ticks that one frame adds at time scale 1.
  constexpr std::int64_t kFrame = Time::kTicksPerSecond / 60;
  SdkRun run;
  Time& time = run.w->time();
  run.sdk().SetPauseGameWhileAdShown(true);
  // A scale other than 1 shows whether the hold is kept apart from the game's own scale. Had the
  // hold worked by setting the scale to 0, the TimeScale check below would fail.
  time.SetTimeScale(0.5);
  run.Frames(1);
  bool real_done = false, game_done = false;
  // Started in frame 1, this needs 60 frames of real time, so it is over before the check in frame
  // 102.
  run.w->routines().Start(nullptr, SetWhenDoneRoutine(true, 1.0, real_done));
  // At half speed 0.25 s of game time takes 30 frames. Without the hold this would finish around
  // frame 31, so its still waiting in frame 102 proves that the clock stood.
  run.w->routines().Start(nullptr, SetWhenDoneRoutine(false, 0.25, game_done));
  run.sdk().ShowRewardedVideo("Revive_RV");
  run.Frames(1);  // frame 2: on screen; the clock stands from frame 3
  ASSERT_TRUE(run.sdk().advert_on_screen());
  const std::int64_t held = time.GameTicks();
  // Two frames at half speed have passed, each adding half of kFrame. Frame 2 still counts,
  // although the advert opened in it.
  EXPECT_EQ(held, 2 * kFrame / 2);
  run.Frames(100);
  EXPECT_EQ(time.GameTicks(), held) << "no game time passes while the advert shows";
  EXPECT_EQ(time.TimeScale(), 0.5) << "the game's own time scale is untouched";
  EXPECT_TRUE(real_done) << "real-time routines run on";
  EXPECT_FALSE(game_done) << "game-time routines wait";
  time.SetTimeScale(1.0);  // the game changes its mind meanwhile
  run.Frames(20);          // frame 122: closed
  EXPECT_FALSE(run.sdk().advert_on_screen());
  EXPECT_FALSE(time.IsPaused());
  // Game time has not moved by the end of the closing frame either; it starts again with the frame
  // after.
  EXPECT_EQ(time.GameTicks(), held);
  // One second at the new scale of 1, which is more than the 0.25 s the game-time routine was
  // waiting for.
  run.Frames(60);
  EXPECT_EQ(time.GameTicks(), held + 60 * kFrame) << "the scale the game set last applies after the advert";
  EXPECT_TRUE(game_done);
}

TEST(SdkAdverts, WithoutBeingAskedTheGameRunsUnderAnAdvert) {
  SdkRun run;
  run.Frames(1);
  run.sdk().ShowInterstitial("Restart_Level");
  // Frame 61, halfway through an advert that lasts until frame 122. All 61 frames have counted as
  // game time.
  run.Frames(60);
  EXPECT_TRUE(run.sdk().advert_on_screen());
  EXPECT_EQ(run.w->time().FrameCount(), 61);
  EXPECT_EQ(run.w->time().GameTicks(), 61 * (Time::kTicksPerSecond / 60));
  // Asking while it shows holds the game at once; taking it back lets go.
  run.sdk().SetPauseGameWhileAdShown(true);
  EXPECT_TRUE(run.w->time().IsPaused());
  run.sdk().SetPauseGameWhileAdShown(false);
  EXPECT_FALSE(run.w->time().IsPaused());
}

TEST(SdkAdverts, TheViewerClosesAVideoEarlyAndIsNotPaid) {
  SdkRun run;
  std::vector<std::string> heard;
  run.ListenToAdverts(heard);
  run.Frames(1);
  run.sdk().ShowRewardedVideo("Extra_Keys");
  EXPECT_FALSE(run.sdk().advert_on_screen()) << "on screen from the next frame";
  // Frame 32, which is 30 frames after the video opened in frame 2: 0.5 s watched of 2.0, so 1.5 s
  // left.
  run.Frames(31);
  auto shown = run.sdk().advert_on_screen();
  // An assertion that ends the test, because the next lines read through `shown`.
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->unit, AdUnitKind::rewarded_video);
  EXPECT_EQ(shown->placement, "Extra_Keys");
  EXPECT_DOUBLE_EQ(shown->duration_seconds, 2.0);
  EXPECT_NEAR(shown->seconds_left, 1.5, 1e-9);
  std::string error;
  // The hook asks for the closing in frame 32, and the record notes it as a CloseAdvert call. The
  // advert itself closes in frame 33, hence the extra frame before the next check.
  EXPECT_TRUE(run.w->Service<TestHooks>().Run("close_advert", {}, error)) << error;
  run.Frames(1);
  EXPECT_FALSE(run.sdk().advert_on_screen());
  // A hook that cannot do its work returns false and puts the reason in `error`.
  EXPECT_FALSE(run.w->Service<TestHooks>().Run("close_advert", {}, error));
  EXPECT_EQ(error, "no advert is on screen to close");
  EXPECT_EQ(run.Lines(NotAvailability), (std::vector<std::string>{
                                            "1 call ShowRewardedVideo placement=Extra_Keys",
                                            "2 event AdShown unit=rewarded_video placement=Extra_Keys seconds=2.0",
                                            "32 call CloseAdvert unit=rewarded_video placement=Extra_Keys",
                                            "33 event AdClosed unit=rewarded_video placement=Extra_Keys watched=false",
                                        }));
  EXPECT_EQ(run.Lines(SdkRun::IsEvent), heard);
}

TEST(SdkAdverts, AvailabilityEventsFollowTheScheduleAndTheReload) {
  SdkRun run;
  run.Configure([](LocalSdkSettings& s) {
    // A video of half a second is 30 frames. The early-close time is lowered with it, so that it
    // stays before the end, as the settings reader demands of a file.
    s.advert_seconds = 0.5;
    s.closed_early_seconds = 0.25;
    s.rewarded.reload_seconds = 1;
    // At 60 frames a second these fall in frames 60 and 120.
    s.rewarded.availability_changes = {{1, false}, {2, true}};
  });
  std::vector<std::string> heard;
  run.sdk().on_rewarded_video_available.Add(
      [&] { heard.push_back(std::to_string(run.w->time().FrameCount()) + " available"); });
  run.sdk().on_rewarded_video_unavailable.Add(
      [&] { heard.push_back(std::to_string(run.w->time().FrameCount()) + " unavailable"); });
  EXPECT_FALSE(run.sdk().IsRewardedVideoAvailable()) << "videos load in the first frame";
  for (int f = 0; f < 120; ++f) {
    run.Frames(1);
    run.sdk().IsRewardedVideoAvailable();  // a poll every frame, as offers do
  }
  // Videos stay available while this one plays. They become unavailable when it closes in frame
  // 151, and the reload of 1 s brings them back 60 frames later, in frame 211.
  run.sdk().ShowRewardedVideo("Store_Gems");  // frame 120: open at 121, closed at 151
  run.Frames(120);
  EXPECT_EQ(heard, (std::vector<std::string>{"1 available", "60 unavailable", "120 available", "151 unavailable",
                                             "211 available"}));
  // The 121 polls leave four lines, one for the first answer and one for each change.
  // value("call", "") lets the filter pass over lines that have no "call" key, such as events.
  EXPECT_EQ(run.Lines([](const Json& l) { return l.value("call", "") == "IsRewardedVideoAvailable"; }),
            (std::vector<std::string>{
                "0 call IsRewardedVideoAvailable value=false", "1 call IsRewardedVideoAvailable value=true",
                "60 call IsRewardedVideoAvailable value=false", "120 call IsRewardedVideoAvailable value=true"}))
      << "a poll is written only when its answer changes";
}

// ------------------------------------------- configuration and the rest --

TEST(SdkRemoteConfig, ValuesByKeyWithDefaults) {
  SdkRun run;
  run.Configure([](LocalSdkSettings& s) {
    // The first value is held as a whole number and the second as a string, which is what makes
    // RemoteConfigInt refuse "Greeting" below.
    s.remote_config = {{"CharacterChangesAB", EventArg{2}}, {"Greeting", EventArg{std::string("hello")}}};
  });
  LogCapture log;
  PublishingSdk& p = run.sdk();
  EXPECT_EQ(p.RemoteConfigInt("CharacterChangesAB", -1), 2);
  EXPECT_EQ(p.RemoteConfigInt("Missing", -1), -1);
  EXPECT_EQ(p.RemoteConfigValue("Greeting", ""), "hello");
  EXPECT_EQ(p.RemoteConfigInt("Greeting", 5), 5) << "a value that is not a whole number gives the default";
  // Asked again on purpose: the default comes back a second time, but the warning is logged once,
  // as the count below shows.
  EXPECT_EQ(p.RemoteConfigInt("Greeting", 5), 5);
  EXPECT_EQ(log.Count("Remote configuration \"Greeting\" is \"hello\", not a whole number; using 5"), 1);
  // Both getters are recorded under the name RemoteConfigValue, and "value" is what the
  // configuration holds, not what the caller got. RemoteConfigInt gave 5 for "Greeting", yet its
  // lines say value=hello. Repeats are written each time, unlike the availability polls.
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                             "0 call RemoteConfigValue key=CharacterChangesAB default=-1 value=2",
                             "0 call RemoteConfigValue key=Missing default=-1 value=-1",
                             "0 call RemoteConfigValue key=Greeting default= value=hello",
                             "0 call RemoteConfigValue key=Greeting default=5 value=hello",
                             "0 call RemoteConfigValue key=Greeting default=5 value=hello",
                         }));
}

TEST(SdkPages, PrivacyPageCrossPromotionAndDesignEvents) {
  SdkRun run;
  Sdks& sdks = run.w->Service<Sdks>();
  sdks.publishing().ShowCrossPromotion();
  EXPECT_TRUE(sdks.local().cross_promotion_shown());
  sdks.publishing().HideCrossPromotion();
  EXPECT_FALSE(sdks.local().cross_promotion_shown());
  sdks.publishing().OpenPrivacyPolicy();
  EXPECT_TRUE(sdks.local().privacy_policy_open());
  std::string error;
  // Closing the page takes effect at once: no frame is run in this test, and the
  // PrivacyPolicyClosed event is recorded in frame 0. Closing an advert through its hook needs one
  // more frame.
  EXPECT_TRUE(run.w->Service<TestHooks>().Run("close_privacy_policy", {}, error)) << error;
  EXPECT_FALSE(sdks.local().privacy_policy_open());
  EXPECT_FALSE(run.w->Service<TestHooks>().Run("close_privacy_policy", {}, error));
  sdks.analytics().DesignEvent("ABTest", 1);
  EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                             "0 call ShowCrossPromotion",
                             "0 call HideCrossPromotion",
                             "0 call OpenPrivacyPolicy",
                             "0 event PrivacyPolicyClosed",
                             "0 call DesignEvent event_id=ABTest value=1.0",
                         }));
  // The first "analytics" entry must start where the last "sdk" entry starts, which holds when the
  // final line is the analytics SDK's and no line before it is. With no such entry, find gives
  // npos and the check fails.
  EXPECT_EQ(run.w.data.Read("sdk_events.jsonl").find("\"sdk\":\"analytics\""),
            run.w.data.Read("sdk_events.jsonl").rfind("\"sdk\":\""))
      << "the design event is the analytics SDK's";
}

TEST(SdkRecord, TheFileAndTheKeptLinesAgreeAndCarryTheGameClock) {
  SdkRun run;
  run.sdk().AddReadyListener([] {});
  run.sdk().Initialize();
  run.Frames(45);
  // The report is given no function to call back, and its answer is still written to the record in
  // frame 46.
  run.sdk().LevelStarted(1, "", {});
  run.Frames(1);
  std::string text = run.w.data.Read("sdk_events.jsonl");
  std::string kept;
  // The kept lines have no newline of their own, while the file ends each line with one.
  for (const std::string& line : run.sdk().lines()) kept += line + "\n";
  EXPECT_EQ(text, kept);
  // The clock is game time in seconds with three decimals: frame 30 is 30 / 60 = 0.500, and frame
  // 46 below is 46 / 60 = 0.7667, written as 0.767.
  EXPECT_NE(text.find("{\"frame\":30,\"clock\":0.500,\"sdk\":\"publishing\",\"answer\":\"Ready\"}\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("{\"frame\":46,\"clock\":0.767,\"sdk\":\"publishing\",\"answer\":\"LevelStarted\",\"level\":1}"),
            std::string::npos)
      << text;
}

// ------------------------------------------------------------- settings --

TEST(SdkSettings, AFullFileReads) {
  // The availability changes are listed out of time order, and the placement outcomes differ from
  // the general ones, so that the checks below can tell sorting and overriding from mere copying.
  const char* text = R"({
    "ready_delay_seconds": 3, "level_report_seconds": 0.25, "unanswered_reports": ["level_failed"],
    "advert_seconds": 5, "closed_early_seconds": 2,
    "rewarded": {"available": false, "outcome": "closed_early",
                 "placements": [{"placement": "Revive_RV", "outcome": "failed"}],
                 "reload_seconds": 1,
                 "availability_changes": [{"at_seconds": 9, "available": false}, {"at_seconds": 4, "available": true}]},
    "interstitial": {"ready": false, "outcome": "failed",
                     "placements": [{"placement": "Restart_Level", "outcome": "shown"}], "reload_seconds": 3},
    "remote_config": [{"key": "CharacterChangesAB", "value": 1}, {"key": "Name", "value": "x"}]})";
  LocalSdkSettings s;
  std::vector<FieldError> errors;
  ASSERT_TRUE(LocalSdkSettings::Parse(text, "sdk.json", s, errors)) << errors.front().ToString();
  EXPECT_EQ(s.ready_delay_seconds, 3);
  EXPECT_FALSE(s.Answers(LevelReport::level_failed));
  EXPECT_TRUE(s.Answers(LevelReport::level_started));
  // The placement's own entry wins over the general outcome. Store_Gems on the next line has no
  // entry and gets the general one.
  EXPECT_EQ(s.rewarded.OutcomeFor("Revive_RV"), RewardedOutcome::failed);
  EXPECT_EQ(s.rewarded.OutcomeFor("Store_Gems"), RewardedOutcome::closed_early);
  ASSERT_EQ(s.rewarded.availability_changes.size(), 2u);
  EXPECT_EQ(s.rewarded.availability_changes[0].at_seconds, 4) << "changes are put in time order";
  EXPECT_EQ(s.interstitial.OutcomeFor("Restart_Level"), InterstitialOutcome::shown);
  // RemoteConfig returns a pointer, null for an unknown key. This check ends the test on null
  // because the next line reads through the pointer.
  ASSERT_NE(s.RemoteConfig("CharacterChangesAB"), nullptr);
  EXPECT_EQ(s.RemoteConfig("CharacterChangesAB")->ToString(), "1");
  EXPECT_EQ(s.RemoteConfig("Nothing"), nullptr);
}

TEST(SdkSettings, EachFaultOfAFileIsNamedWithItsPlace) {
  // A faulty text and where the fault must be reported. `pointer` is the JSON path to the faulty
  // field and must match exactly; `message` need only occur within the reported text.
  struct Case {
    const char* name;
    const char* text;
    const char* pointer;
    const char* message;
  };
  // Array places in a path count from 0, and a duplicate is blamed on its second appearance: two
  // entries for placement A give /interstitial/placements/1/placement. A missing key is named by
  // the path it would have had.
  const Case cases[] = {
      {"not JSON", "{\"ready_delay_seconds\": ", "", ""},
      {"not an object", "[1, 2]", "", "not a JSON object"},
      {"unknown key", R"({"ready_delay": 1})", "/ready_delay", "unknown key"},
      {"wrong type", R"({"advert_seconds": "long"})", "/advert_seconds", ""},
      {"unknown outcome", R"({"rewarded": {"outcome": "maybe"}})", "/rewarded/outcome", ""},
      {"unknown report", R"({"unanswered_reports": ["level_won"]})", "/unanswered_reports/0", ""},
      {"placement without outcome", R"({"rewarded": {"placements": [{"placement": "Revive_RV"}]}})",
       "/rewarded/placements/0/outcome", ""},
      {"placement twice",
       R"({"interstitial": {"placements": [{"placement": "A", "outcome": "shown"}, {"placement": "A", "outcome": "failed"}]}})",
       "/interstitial/placements/1/placement", "given twice"},
      {"negative delay", R"({"ready_delay_seconds": -1})", "/ready_delay_seconds", "0 or more"},
      {"advert of no length", R"({"advert_seconds": 0})", "/advert_seconds", "above 0"},
      {"closed early after the end", R"({"advert_seconds": 2, "closed_early_seconds": 3})", "/closed_early_seconds",
       "before its end"},
      {"remote key twice", R"({"remote_config": [{"key": "K", "value": 1}, {"key": "K", "value": 2}]})",
       "/remote_config/1/key", "given twice"},
  };
  for (const Case& c : cases) {
    LocalSdkSettings s;
    // A mark that none of the texts contains. If Parse wrote into `s` before it had found the file
    // good, the "negative delay" case would leave -1 here.
    s.ready_delay_seconds = 42;
    std::vector<FieldError> errors;
    EXPECT_FALSE(LocalSdkSettings::Parse(c.text, "bad.json", s, errors)) << c.name;
    // Ends the test if there are no faults, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_EQ(errors.front().file, "bad.json") << c.name;
    EXPECT_EQ(errors.front().pointer, c.pointer) << c.name << ": " << errors.front().ToString();
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << c.name << ": " << errors.front().ToString();
    EXPECT_EQ(s.ready_delay_seconds, 42) << c.name << ": a bad file changes nothing";
  }
}

// --------------------------------------------------------- lumi sim --sdk --

// Starts up as the game's boot does, then reports a level, plays a sound and
// asks for a video when the report is answered.
class SdkProbeWidget : public Component {
  LUMI_COMPONENT(SdkProbeWidget)
 public:
  // The listener is added before Initialize, the order the record's first lines show. The hold is
  // asked for in frame 0, long before the advert opens.
  void OnCreate() override {
    Sdks& sdks = world().Service<Sdks>();
    // The listener and the answer in Ready both keep `this`, so the component has to live until
    // the report has been answered.
    sdks.publishing().AddReadyListener([this] { Ready(); });
    sdks.publishing().Initialize();
    sdks.ad_mediation().SetPauseGameWhileAdShown(true);
  }

 private:
  // Runs when readiness is announced. The sound and the video wait for the report's answer one
  // frame later, so the sound starts in the frame before the advert opens.
  void Ready() {
    world().Service<Sdks>().publishing().LevelStarted(1, "", [this] {
      // The result is used without a null check: the object must also carry a SoundSource, as the
      // "boot" object in the probe scene does.
      GetComponent<SoundSource>()->PlayOneShot("sounds/beep");
      world().Service<Sdks>().publishing().ShowRewardedVideo("Revive_RV");
    });
  }
};
// Lets scene data name the component by its type, as the probe scene does.
LUMI_REGISTER_COMPONENT(SdkProbeWidget)

TEST(SdkSim, SettingsFromAFileShapeTheRunAndTheRecordsRepeat) {
  test::TestContent content;
  content.Data("sounds/beep", R"({"type": "SoundClip_SO", "length": 0.5, "synth": "button_tick"})");
  content.Scene("probe", R"({"objects": [{"name": "boot", "components": [
      {"type": "SoundSource"}, {"type": "SdkProbeWidget"}]}]})");
  test::TempDir dir;
  dir.Write("sdk.json", R"({"ready_delay_seconds": 1, "advert_seconds": 1, "closed_early_seconds": 0.5,
                            "rewarded": {"outcome": "closed_early"}})");
  // Plays the same scene into its own data folder. An ASSERT inside a lambda leaves just the
  // lambda, so a failed start in "a" is reported but "b" is still run.
  auto run = [&](const std::string& data) {
    SimOptions o;
    o.content_dir = content.root();
    o.data_dir = dir.File(data);
    o.scene = "probe";
    o.sdk_path = dir.File("sdk.json");
    // Two seconds, enough to pass the closing in frame 92.
    o.frames = 120;
    o.log_to_stdout = false;
    // The simulation is gone when the lambda returns, before the files are read below.
    Simulation sim(o);
    std::string error;
    ASSERT_TRUE(sim.Start(error)) << error;
    EXPECT_EQ(sim.Run(), 0);
  };
  run("a");
  run("b");
  std::vector<std::string> lines;
  for (const Json& line : ParseLines(dir.Read("a/sdk_events.jsonl"))) lines.push_back(Brief(line));
  // The file's 1 s delay puts Ready in frame 60; the report is answered in 61, the video opens in
  // 62 and closes early 30 frames later, in 92. The record is taken whole here, so the
  // availability event of frame 1 is included.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "0 call AddReadyListener",
                       "0 call Initialize",
                       "0 call SetPauseGameWhileAdShown value=true",
                       "1 event RewardedVideoAvailable",
                       "60 answer Ready",
                       "60 call LevelStarted level=1 custom_data=",
                       "61 answer LevelStarted level=1",
                       "61 call ShowRewardedVideo placement=Revive_RV",
                       "62 event AdShown unit=rewarded_video placement=Revive_RV seconds=1.0",
                       "92 event AdClosed unit=rewarded_video placement=Revive_RV watched=false",
                   }));
  // The clock stopped after frame 62: 62 / 60 = 1.033. Had it run on, frame 92 would read 1.533.
  EXPECT_NE(dir.Read("a/sdk_events.jsonl").find("{\"frame\":92,\"clock\":1.033,"), std::string::npos)
      << "the game clock stood still while the advert showed";
  // The sound is played in frame 61, when the clock reads 61 / 60 = 1.017, before the hold begins.
  EXPECT_EQ(dir.Read("a/sounds.jsonl"),
            "{\"frame\":61,\"clock\":1.017,\"sound\":\"one_shot\",\"clip\":\"sounds/beep\",\"source\":\"boot\","
            "\"volume\":1.0,\"pitch\":1.0,\"loop\":false}\n");
  // Text is compared byte for byte, so the same settings and scene must repeat not just the events
  // but also their spelling, frames and clock values.
  EXPECT_EQ(dir.Read("a/sdk_events.jsonl"), dir.Read("b/sdk_events.jsonl"));
  EXPECT_EQ(dir.Read("a/sounds.jsonl"), dir.Read("b/sounds.jsonl"));
}

TEST(SdkSim, ABadSettingsFileIsRefusedWithItsFaults) {
  test::TempDir dir;
  // Both the outcome and the length are faulty; the checks below look for the path of the outcome.
  dir.Write("bad.json", R"({"rewarded": {"outcome": "sometimes"}, "advert_seconds": -2})");
  auto bad = test::RunLumi(
      {"sim", "--scene", "demo", "--frames", "1", "--data-dir", dir.File("d"), "--sdk", dir.File("bad.json")});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("lumi sim: the SDK settings have faults:"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find(dir.File("bad.json")), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("/rewarded/outcome"), std::string::npos) << bad.err;
  // A file that cannot be read gives the same exit code as a faulty one, but its own message,
  // which names the path.
  auto missing = test::RunLumi(
      {"sim", "--scene", "demo", "--frames", "1", "--data-dir", dir.File("d"), "--sdk", dir.File("none.json")});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("lumi sim: cannot read the SDK settings " + dir.File("none.json")), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace lumi
