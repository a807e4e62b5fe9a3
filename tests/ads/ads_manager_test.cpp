// The advert front over the local SDKs: each outcome of a rewarded video and
// an interstitial answered once with its log line, a video closed before its
// reward answered FAIL (a reward just after the close still pays), requests
// replacing each other, answers for offers that are gone, availability for
// the offers' buttons, and game state left alone by all of it.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "persistence/save_data_manager.h"
#include "platform/animation/clip_player.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/test_hooks.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::BootRun;

// The game booted into its first level, its advert front set up.
class AdsRun : public BootRun {
 public:
  // Boots the game up to its first level before the test body runs, so each AdsRun is a whole
  // fresh game and shares no adverts or answers with another.
  explicit AdsRun(const std::function<void(LocalSdkSettings&)>& settings = {}) {
    // The caller's settings are applied last, so a test can override the zero ready delay set
    // here.
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      if (settings) settings(s);
    });
    Start();
    RunUntilLogged("Level container scene \"level_0\" opened", 200);
    // The boot's own log lines are dropped, so the counts and exact comparisons in the tests see
    // only what the test itself caused.
    lines.clear();
  }
  AdsManager& ads() { return *AdsManager::instance; }
  // The callback appends instead of overwriting, so a second answer to one request shows up as a
  // second entry. It captures this run, which must therefore outlive the request.
  AdResponseCallback Collect() {
    return [this](const AdResponseData& d) { answers.push_back(d); };
  }
  // What a request must never change: the save record and the clock's rate.
  std::string GameState() {
    // Folding the state into one string lets a single comparison catch any difference in it. The
    // scale is printed with six decimals, and a paused clock adds " held", so a game left paused
    // after an advert fails the comparison too.
    return WriteRecordToText(SaveDataManager::saveDataManager->save_data) + " scale " +
           std::to_string(w->time().TimeScale()) + (w->time().IsPaused() ? " held" : "");
  }
  std::vector<AdResponseData> answers;
};

AdResponseData Success(const char* p) { return {p, AdResponseType::SUCCESS}; }
AdResponseData Fail(const char* p) { return {p, AdResponseType::FAIL}; }

// ------------------------------------------------------ rewarded videos --

TEST(AdsManagerRewarded, EachOutcomeIsAnsweredOnceWithItsLine) {
  // Each case pairs what the local SDK is told to do with the answer and the exact log line that
  // must follow.
  struct Case {
    RewardedOutcome outcome;
    AdResponseType answer;
    const char* line;
    bool at_once;  // answered inside the request
  };
  const Case cases[] = {
      {RewardedOutcome::rewarded, AdResponseType::SUCCESS, "Advert answer: Revive_RV SUCCESS (rewarded)", false},
      {RewardedOutcome::closed_early, AdResponseType::FAIL, "Advert answer: Revive_RV FAIL (closed before its reward)",
       false},
      {RewardedOutcome::failed, AdResponseType::FAIL,
       "Advert answer: Revive_RV FAIL (not shown: the video failed to play)", false},
      {RewardedOutcome::unavailable, AdResponseType::FAIL, "Advert answer: Revive_RV FAIL (no video available)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumText(c.outcome));
    // The outcome is set for this one placement only, and each case boots its own game, so no
    // pending request or log line carries over.
    AdsRun run([&](LocalSdkSettings& s) { s.rewarded.placements.push_back({"Revive_RV", c.outcome}); });
    const std::string before = run.GameState();
    run.ads().ShowRewardedVideo(AdPlacementName::Revive_RV, run.Collect());
    // No frame has run yet, so this tells an answer given inside the call from one that waits for
    // the video. Only the unavailable case has its answer here.
    EXPECT_EQ(run.answers.size(), c.at_once ? 1u : 0u);
    // Four seconds at 60 frames a second. The wait also leaves room for a wrong second answer to
    // arrive before the count is checked.
    run.Frames(240);
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0], AdResponseData("Revive_RV", c.answer));
    EXPECT_EQ(run.LinesStartingWith("ShowRewardedVideo:"), std::vector<std::string>{"ShowRewardedVideo:Revive_RV"});
    EXPECT_EQ(run.LinesStartingWith("Advert answer:"), std::vector<std::string>{c.line});
    EXPECT_FALSE(run.ads().HasPendingRewardedRequest());
    EXPECT_EQ(run.GameState(), before) << "an advert changes no game state by itself";
  }
}

TEST(AdsManagerRewarded, TheGameClockHoldsWhileTheVideoShows) {
  // Two seconds of advert are 120 frames: frame 60 falls in the middle of the video and frame 180
  // well past its end.
  AdsRun run([](LocalSdkSettings& s) { s.advert_seconds = 2; });
  const double clock = run.w->time().GameClock();
  run.ads().ShowRewardedVideo("Revive_RV", run.Collect());
  run.Frames(60);
  EXPECT_TRUE(run.w->time().IsPaused());
  // The clock may move a little before the video takes hold. The bound is 2.5 frames, about 0.04
  // s, where an unheld clock would have moved a full second over these 60 frames.
  EXPECT_LE(run.w->time().GameClock() - clock, 2.5 / 60.0) << "the boot asked the SDK to hold the game";
  run.Frames(120);
  EXPECT_FALSE(run.w->time().IsPaused());
  EXPECT_EQ(run.answers, std::vector<AdResponseData>{Success("Revive_RV")});
}

TEST(AdsManagerRewarded, AViewerWhoClosesTheVideoEarlyIsNotPaid) {
  // Thirty seconds are 1800 frames, far more than this test runs, so the video can end only
  // through the close below.
  AdsRun run([](LocalSdkSettings& s) { s.advert_seconds = 30; });
  run.ads().ShowRewardedVideo("Extra_Keys", run.Collect());
  run.Frames(30);
  std::string error;
  ASSERT_TRUE(run.w->Service<TestHooks>().Run("close_advert", {}, error)) << error;
  // Two frames after the close the manager must still be holding the answer back; only when the
  // grace has run out, within the next 60 frames, does it become FAIL.
  run.Frames(2);
  EXPECT_TRUE(run.answers.empty()) << "a reward may still come just after the close";
  run.Frames(60);
  EXPECT_EQ(run.answers, std::vector<AdResponseData>{Fail("Extra_Keys")});
}

TEST(AdsManagerRewarded, ARewardJustAfterTheCloseStillPays) {
  // Some SDKs send the reward a moment after the close; within the grace it
  // pays, after it nothing more is answered.
  struct Case {
    int frames_after_close;
    std::vector<AdResponseData> answers;
  };
  // Five frames are about 0.08 s, inside the grace, so the reward pays. Forty-five are 0.75 s, by
  // when FAIL has already been given, and the late reward must add nothing to it.
  for (const Case& c : {Case{5, {Success("Revive_RV")}}, Case{45, {Fail("Revive_RV")}}}) {
    SCOPED_TRACE(c.frames_after_close);
    AdsRun run([](LocalSdkSettings& s) { s.advert_seconds = 30; });
    run.ads().ShowRewardedVideo("Revive_RV", run.Collect());
    run.Frames(2);
    PublishingSdk& sdk = run.sdk();
    // The test raises the SDK's events by hand, which fixes the gap between close and reward to
    // the frame. The 30 second advert cannot interfere, as at most 107 frames run in all.
    sdk.on_ad_closed.Invoke(AdUnitKind::rewarded_video, "Revive_RV");
    run.Frames(c.frames_after_close);
    sdk.on_rewarded_video_rewarded.Invoke("Revive_RV");
    // Comparing the whole list after another second checks the number of answers as well as their
    // kind, so FAIL followed by SUCCESS would not pass.
    run.Frames(60);
    EXPECT_EQ(run.answers, c.answers);
  }
}

TEST(AdsManagerRewarded, ANewRequestReplacesThePendingOne) {
  AdsRun run([](LocalSdkSettings& s) { s.advert_seconds = 1; });
  // The first request gets a list of its own, so an answer that went to the wrong callback can be
  // told apart.
  std::vector<AdResponseData> first;
  run.ads().ShowRewardedVideo("Revive_RV", [&](const AdResponseData& d) { first.push_back(d); });
  run.ads().ShowRewardedVideo("Skip_Level_RV", run.Collect());
  // Three seconds outlast the one-second first video, so its reward has had time to arrive. That
  // reward is for Revive_RV and must neither reach the replaced callback nor pay the Skip_Level_RV
  // request.
  run.Frames(180);
  EXPECT_TRUE(first.empty()) << "the replaced request is never answered";
  EXPECT_EQ(run.answers, std::vector<AdResponseData>{Fail("Skip_Level_RV")})
      << "the first video is already on its way, so the second cannot show";
}

TEST(AdsManagerRewarded, ARequestWithoutACallbackShowsNothing) {
  AdsRun run;
  // The SDK keeps a list of its own that may already hold calls from the boot, so only entries
  // from this index on are searched below.
  const std::size_t sdk_lines = run.sdk().lines().size();
  run.ads().ShowRewardedVideo("Revive_RV", {});
  run.Frames(240);
  // The request is still logged and kept as pending although the SDK is never called, so a pending
  // request is no proof that a video is showing.
  EXPECT_EQ(run.Count("ShowRewardedVideo:Revive_RV"), 1);
  EXPECT_TRUE(run.ads().HasPendingRewardedRequest()) << "recorded";
  EXPECT_TRUE(run.LinesStartingWith("Advert answer:").empty()) << "never answered";
  for (std::size_t i = sdk_lines; i < run.sdk().lines().size(); ++i) {
    EXPECT_EQ(run.sdk().lines()[i].find("\"call\":\"ShowRewardedVideo\""), std::string::npos) << "nothing shown";
  }
}

TEST(AdsManagerRewarded, AnAnswerForAnOfferThatIsGoneIsDropped) {
  AdsRun run;
  GameObject& offer = run.w->CreateObject("offer");
  // The requester only has to be a component whose object can be destroyed; a ClipPlayer serves,
  // and nothing of its own behaviour is used.
  Component& requester = offer.AddComponent<ClipPlayer>();
  run.ads().ShowRewardedVideo("Revive_RV", run.Collect(), &requester);
  run.Frames(10);
  // The offer goes after the request but before its answer. The callback must then not run, though
  // the outcome is still logged with the reason it was dropped. Neither offer nor requester may be
  // used from here on.
  run.w->Destroy(&offer);
  run.Frames(240);
  EXPECT_TRUE(run.answers.empty());
  EXPECT_EQ(run.LinesStartingWith("Advert answer:"),
            std::vector<std::string>{
                "Advert answer: Revive_RV SUCCESS (rewarded) dropped: the component that asked for it is gone"});
}

// -------------------------------------------------------- interstitials --

TEST(AdsManagerInterstitial, EachOutcomeLetsTheCallerGoOn) {
  // An interstitial pays nothing, so closing it early is answered SUCCESS just like watching it to
  // the end. FAIL means it was not shown or did not close in time.
  struct Case {
    const char* name;
    InterstitialOutcome outcome;
    double advert_seconds;
    int frames;
    const char* line;
    AdResponseType answer;
  };
  // The frame counts follow the outcome: 180 frames outlast a two-second advert, 10 are enough
  // when nothing shows, and 61 * 60 frames are 61 s, one second past the 60 s limit on waiting for
  // a close.
  const Case cases[] = {
      {"shown", InterstitialOutcome::shown, 2, 180, "Advert answer: Restart_Level SUCCESS (closed)",
       AdResponseType::SUCCESS},
      {"closed early", InterstitialOutcome::closed_early, 2, 180, "Advert answer: Restart_Level SUCCESS (closed)",
       AdResponseType::SUCCESS},
      {"failed", InterstitialOutcome::failed, 2, 10,
       "Advert answer: Restart_Level FAIL (not shown: the interstitial failed to play)", AdResponseType::FAIL},
      {"unavailable", InterstitialOutcome::unavailable, 2, 10,
       "Advert answer: Restart_Level FAIL (not shown: no interstitial is ready)", AdResponseType::FAIL},
      {"never closes", InterstitialOutcome::shown, 1000, 61 * 60,
       "Advert answer: Restart_Level FAIL (not closed within 60 s)", AdResponseType::FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsRun run([&](LocalSdkSettings& s) {
      s.advert_seconds = c.advert_seconds;
      s.interstitial.placements.push_back({"Restart_Level", c.outcome});
    });
    const std::string before = run.GameState();
    // The enum's text has to equal the "Restart_Level" used in the settings above, or the chosen
    // outcome would not apply to this request.
    run.ads().ShowInterstitial(EnumText(InterstitialAdPlacementName::Restart_Level), run.Collect());
    run.Frames(c.frames);
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0], AdResponseData("Restart_Level", c.answer));
    EXPECT_EQ(run.LinesStartingWith("Advert answer:"), std::vector<std::string>{c.line});
    EXPECT_EQ(run.Count("ShowInterstitial:Restart_Level"), 1);
    // The 1000 second advert is still on show after 61 s, so the clock may still be held then. The
    // state is compared only where the advert has ended.
    if (c.advert_seconds < 100) {
      EXPECT_EQ(run.GameState(), before);
    }
  }
}

TEST(AdsManagerInterstitial, ARewardedRequestCancelsThePendingInterstitial) {
  // With no video available the rewarded request fails at once, which leaves the interstitial to
  // show and close undisturbed while its callback has already been given up.
  AdsRun run([](LocalSdkSettings& s) { s.rewarded.outcome = RewardedOutcome::unavailable; });
  std::vector<AdResponseData> interstitial;
  run.ads().ShowInterstitial("Restart_Level", [&](const AdResponseData& d) { interstitial.push_back(d); });
  run.ads().ShowRewardedVideo("Revive_RV", run.Collect());
  run.Frames(240);
  EXPECT_TRUE(interstitial.empty()) << "its close answers nobody";
  EXPECT_EQ(run.answers, std::vector<AdResponseData>{Fail("Revive_RV")});
  EXPECT_NE(run.sdk().lines().back().find("AdClosed"), std::string::npos) << "the interstitial did show and close";
}

// ------------------------------------------------------- availability --

TEST(AdsManagerAvailability, SubscribersHearTheStateEverySecondAndOnEachChange) {
  // Videos start out unavailable and become available at 5 s, so one run covers both the regular
  // reports and the change.
  AdsRun run([](LocalSdkSettings& s) {
    s.rewarded.available = false;
    s.rewarded.availability_changes.push_back({5.0, true});
  });
  std::vector<std::pair<std::int64_t, bool>> heard;
  const std::int64_t start = run.w->time().FrameCount();
  int id = run.ads().SubscribeToAdAvailability(
      [&](bool available) { heard.emplace_back(run.w->time().FrameCount() - start, available); });
  run.Frames(60);
  ASSERT_FALSE(heard.empty()) << "told within a second";
  EXPECT_FALSE(heard.front().second);
  // Only reports after this index count towards the change; the ones before it belong to the first
  // second, when no video was there.
  const std::size_t before_change = heard.size();
  // Together with the first second this makes 6 s after subscribing, which takes the run past the
  // change at 5 s wherever the boot ended.
  run.Frames(5 * 60);
  bool told_available = false;
  for (std::size_t i = before_change; i < heard.size(); ++i) told_available |= heard[i].second;
  EXPECT_TRUE(told_available);
  run.ads().UnSubscribeToAdAvailability(id);
  const std::size_t after = heard.size();
  // Two seconds would bring about two more polls, so a subscription that was still alive could not
  // stay silent.
  run.Frames(120);
  EXPECT_EQ(heard.size(), after) << "an unsubscribed offer hears nothing more";
  // A second a poll, whatever the game clock does: the run above is 6 s.
  EXPECT_GE(after, 6u);
}

TEST(AdsManagerAvailability, PollsOnRealTimeWhileTheGameIsAllButFrozen) {
  AdsRun run;
  // At this rate the three seconds below add only about 0.0003 s to the game clock, so a poll
  // timed by that clock would never come due.
  run.w->time().SetTimeScale(0.0001);
  int heard = 0;
  run.ads().SubscribeToAdAvailability([&](bool) { ++heard; });
  run.Frames(3 * 60);
  // A lower bound only, since the number of extra reports is not what is tested.
  EXPECT_GE(heard, 3);
}

// ----------------------------------------------------------- set-up --

TEST(AdsManagerSetUp, ARequestBeforeTheSetUpFailsAtOnce) {
  // A bare world with no boot, so the manager exists but has never been set up with an SDK. The
  // answer must come inside the call, as no frame runs here, and nothing may stay pending.
  test::TestWorld w;
  GameObject& o = w->CreateObject("ads");
  AdsManager& ads = o.AddComponent<AdsManager>();
  std::vector<AdResponseData> answers;
  ads.ShowRewardedVideo("Revive_RV", [&](const AdResponseData& d) { answers.push_back(d); });
  EXPECT_EQ(answers, std::vector<AdResponseData>{Fail("Revive_RV")});
  EXPECT_FALSE(ads.HasPendingRewardedRequest());
}

TEST(AdsManagerSetUp, ContentChecksTheTimings) {
  test::TestContent content;
  // Both timings are out of range, a grace of 2 and a timeout of 0, and each must give its own
  // error, in this order. The scene has to be written before the world opens the content root.
  content.Scene("ads", R"({"objects": [{"name": "a", "components": [
      {"type": "AdsManager", "reward_grace_seconds": 2, "interstitial_close_timeout_seconds": 0}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors = w->content().CheckAll();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].message.find("reward_grace_seconds is 2"), std::string::npos) << errors[0].ToString();
  EXPECT_NE(errors[1].message.find("interstitial_close_timeout_seconds"), std::string::npos) << errors[1].ToString();
}

// --------------------------------------------------- under lumi sim --

TEST(AdsManagerSim, ScriptedRequestsGiveTheirAnswers) {
  test::TempDir dir;
  // Revive_RV and Restart_Level are not listed, so they take the default outcomes: rewarded and
  // shown.
  dir.Write("sdk.json", R"({"rewarded": {"placements": [
      {"placement": "Skip_Level_RV", "outcome": "closed_early"},
      {"placement": "Extra_Keys", "outcome": "failed"},
      {"placement": "End_Level_Winning", "outcome": "unavailable"}]}})");
  // Each wait lets a request be answered before the next is made, because a new rewarded request
  // would replace the one still pending. The unavailable video answers at once and needs only a
  // single frame.
  dir.Write("script.json", R"({"steps": [
      {"wait_log": "Level container scene", "timeout_seconds": 10},
      {"hook": "show_rewarded_video", "argument": "Revive_RV"}, {"wait_real_seconds": 3},
      {"hook": "show_rewarded_video", "argument": "Skip_Level_RV"}, {"wait_real_seconds": 3},
      {"hook": "show_rewarded_video", "argument": "Extra_Keys"}, {"wait_real_seconds": 1},
      {"hook": "show_rewarded_video", "argument": "End_Level_Winning"}, {"wait_frames": 1},
      {"hook": "show_interstitial", "argument": "Restart_Level"}, {"wait_real_seconds": 3}]})");
  auto r = test::RunLumi(
      {"sim", "--data-dir", dir.File("d"), "--sdk", dir.File("sdk.json"), "--script", dir.File("script.json")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> got;
  // Walks the output line by line. On a last line without a newline, end is npos, so substr takes
  // the rest and start jumps to the size, which ends the loop.
  for (std::size_t start = 0; start < r.out.size();) {
    std::size_t end = r.out.find('\n', start);
    std::string line = r.out.substr(start, end - start);
    start = end == std::string::npos ? r.out.size() : end + 1;
    // Keeps what follows the first "] " and drops the log prefix, whose contents may vary between
    // runs. Lines without such a prefix are skipped.
    std::size_t text = line.find("] ");
    if (text == std::string::npos) continue;
    line = line.substr(text + 2);
    if (line.rfind("Show", 0) == 0 || line.rfind("Advert answer", 0) == 0) got.push_back(line);
  }
  // The order is compared as well, so each answer must follow its own request and precede the next
  // one.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "ShowRewardedVideo:Revive_RV",
                     "Advert answer: Revive_RV SUCCESS (rewarded)",
                     "ShowRewardedVideo:Skip_Level_RV",
                     "Advert answer: Skip_Level_RV FAIL (closed before its reward)",
                     "ShowRewardedVideo:Extra_Keys",
                     "Advert answer: Extra_Keys FAIL (not shown: the video failed to play)",
                     "ShowRewardedVideo:End_Level_Winning",
                     "Advert answer: End_Level_Winning FAIL (no video available)",
                     "ShowInterstitial:Restart_Level",
                     "Advert answer: Restart_Level SUCCESS (closed)",
                 }))
      << r.out;
  auto save = test::ReadSave(dir.File("d"));
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->coin_count, 100) << "no advert paid anything by itself";
}

}  // namespace
}  // namespace lumi
