// The offers a rewarded video pays for, built from their shipped templates
// in a booted game: the video button's looks, the start-screen offer's ten
// second countdown, and the bonus-level offer's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/bonus_level_offer_ui_widget.h"
#include "ads/rv_button_widget.h"
#include "ads/rv_offer_widget.h"
#include "flow/boot_run.h"
#include "platform/game_object.h"
#include "platform/test_hooks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/world.h"

namespace lumi {
namespace {

// The game booted into its first level, with a canvas and a dispatcher for
// the offer under test.
class OfferRun : public test::BootRun {
 public:
  // Builds and boots the whole game before the test body runs. Advert settings go in first, then
  // the save is seeded, then `Start` boots on both, so a test can change the advert service only
  // through `settings`. The offer's own canvas is made last, once the level is open and the
  // loading screen has had 30 frames to lift.
  explicit OfferRun(const std::function<void(LocalSdkSettings&)>& settings = {}) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.advert_seconds = 1;
      // The test's settings run after the defaults and so can override them. An empty
      // `std::function` throws when called, hence the check.
      if (settings) settings(s);
    });
    test::SeedSave(w.data.path(), {});  // a returning player: no character editor over the level
    Start();
    RunUntilLogged("Level container scene \"level_0\" opened", 200);
    Frames(30);  // the loading screen lifts
    GameObject& ui = w->CreateObject("ui");
    ui.AddComponent<Canvas>();
    canvas = &ui;
    w->CreateObject("events").AddComponent<EventSystem>();
  }
  // Puts the shipped template under the test's canvas and returns its widget. The game object
  // stays owned by the world, so the reference is good only as long as this run.
  template <class T>
  T& Make(const std::string& name) {
    GameObject* o = w->InstantiateTemplate(name, &canvas->transform());
    EXPECT_NE(o, nullptr) << name;
    return *o->GetComponent<T>();
  }
  // Keeps the reason for a refusal in `last_error`, which each call overwrites: read it before the
  // next press.
  bool Press(const std::string& button) {
    std::string error;
    bool ok = w->Service<TestHooks>().Press(button, error);
    last_error = error;
    return ok;
  }
  GameObject* canvas = nullptr;
  std::string last_error;
};

// ------------------------------------------------------------ the button --

TEST(RVButton, LooksFollowWhetherItMayBeTapped) {
  OfferRun run;
  RVButtonWidget& button = run.Make<RVButtonWidget>("ui/rv_button");
  // Switched off first, so that finding it active below proves `SetUp` did it.
  button.gameObject().SetActive(false);
  button.SetUp("x3 COINS", false);
  EXPECT_TRUE(button.gameObject().active_self()) << "SetUp shows the button";
  EXPECT_EQ(button.main_text->text, "x3 COINS");
  EXPECT_FALSE(button.my_button->interactable);
  EXPECT_FLOAT_EQ(button.my_canvas_group->alpha, 0.8f);
  EXPECT_FALSE(run.Press("rv_button")) << "a greyed button takes no tap";
  button.EnableButton(true);
  EXPECT_TRUE(button.my_button->interactable);
  EXPECT_FLOAT_EQ(button.my_canvas_group->alpha, 1.0f);
  EXPECT_TRUE(run.Press("rv_button")) << run.last_error;

  EXPECT_FALSE(button.shine_image->gameObject().active_self());
  // Passes false on purpose: the shine, its mask and its animation must come on all the same.
  button.ActivateShine(false);
  EXPECT_TRUE(button.shine_animation->IsPlaying("rv_button_shine")) << "the argument is not consulted";
  EXPECT_TRUE(button.button_mask->enabled());
  EXPECT_TRUE(button.shine_image->gameObject().active_self());
}

// ------------------------------------------------- the start-screen offer --

TEST(RVOffer, UntouchedItClosesItselfAfterTenSeconds) {
  OfferRun run;
  RVOfferWidget& offer = run.Make<RVOfferWidget>("ui/rv_offer");
  bool accepted = false;
  offer.SetUp([&] { accepted = true; });
  EXPECT_TRUE(offer.count_down_has_started());
  EXPECT_TRUE(offer.ad_sub_made());
  EXPECT_FLOAT_EQ(offer.offer_progress_image->fill_amount, 1.0f);
  // Frames run at 60 a second, so 300 are five of the ten seconds and the ring stands at 0.5. The
  // tolerance of 0.01 allows a tenth of a second, or six frames, of drift.
  run.Frames(300);
  EXPECT_NEAR(offer.offer_progress_image->fill_amount, 0.5f, 0.01f) << "the ring shows the time left";
  run.Frames(300);
  EXPECT_TRUE(offer.gameObject().active_self()) << "the empty ring shows for a frame";
  // The offer closes just after the ring has emptied, not in the same frame, so the check needs
  // these extra frames.
  run.Frames(2);
  EXPECT_FALSE(offer.gameObject().active_self());
  EXPECT_TRUE(offer.count_down_completed());
  EXPECT_FALSE(offer.ad_sub_made()) << "a closed offer stops listening";
  EXPECT_FALSE(accepted);
}

// Boots a new game for each outcome, because the outcome is set before the boot. Only a rewarded
// video runs the callback and closes the offer; the other two leave it open with its countdown
// stopped for good.
TEST(RVOffer, TakenItStopsTheCountdownAndPaysOnlyForAWatchedVideo) {
  struct Case {
    RewardedOutcome outcome;
    bool accepted;
    bool still_open;
  };
  for (Case c : {Case{RewardedOutcome::rewarded, true, false}, Case{RewardedOutcome::closed_early, false, true},
                 Case{RewardedOutcome::failed, false, true}}) {
    SCOPED_TRACE(EnumText(c.outcome));
    OfferRun run([&](LocalSdkSettings& s) { s.rewarded.outcome = c.outcome; });
    RVOfferWidget& offer = run.Make<RVOfferWidget>("ui/rv_offer");
    // A count rather than a flag, so that a callback run twice for one video would fail the test.
    int accepted = 0;
    offer.SetUp([&] { ++accepted; });
    // Two seconds in, the countdown still has eight to go, so it is the tap that stops it and not
    // its end.
    run.Frames(120);
    ASSERT_TRUE(run.Press("button")) << run.last_error;
    run.Frames(2);
    EXPECT_FALSE(offer.count_down_running());
    EXPECT_EQ(run.Count("ShowRewardedVideo:Mini_Dragon_Helper"), 1);
    // Three seconds, enough for the one-second advert to play out and its result to arrive.
    run.Frames(180);
    EXPECT_EQ(accepted, c.accepted ? 1 : 0);
    EXPECT_EQ(offer.gameObject().active_self(), c.still_open);
    EXPECT_FALSE(offer.count_down_running()) << "a failed video leaves the offer without its countdown";
    // Ten more seconds outlast both the eight that were left and a countdown started afresh, so
    // either one still running would close the offer here.
    run.Frames(600);
    EXPECT_EQ(offer.gameObject().active_self(), c.still_open) << "nor does it close itself later";
  }
}

TEST(RVOffer, ShownAgainMidCountdownItStartsFull) {
  OfferRun run;
  RVOfferWidget& offer = run.Make<RVOfferWidget>("ui/rv_offer");
  offer.SetUp({});
  // Four seconds gone, six left when the offer is hidden.
  run.Frames(240);
  offer.gameObject().SetActive(false);
  EXPECT_FALSE(offer.ad_sub_made());
  run.Frames(60);
  offer.gameObject().SetActive(true);
  EXPECT_TRUE(offer.ad_sub_made());
  EXPECT_FLOAT_EQ(offer.offer_progress_image->fill_amount, 1.0f);
  // Nine seconds after the second showing. Had the countdown resumed with its six seconds left,
  // the offer would have closed by now.
  run.Frames(540);
  EXPECT_TRUE(offer.gameObject().active_self()) << "ten seconds from the new start, not from the first";
  // 610 frames since the second showing, ten past the full ten seconds.
  run.Frames(70);
  EXPECT_FALSE(offer.gameObject().active_self());
}

TEST(RVOffer, WithoutAVideoItWaitsDimmedAndStartsWhenOneComes) {
  OfferRun run([](LocalSdkSettings& s) {
    s.rewarded.available = false;
    // The video turns up at eight seconds of real time, counted from the start of the run and not
    // from `SetUp`. The boot therefore has to finish before that, or the countdown would already
    // have started at the first check.
    s.rewarded.availability_changes.push_back({8.0, true});
  });
  RVOfferWidget& offer = run.Make<RVOfferWidget>("ui/rv_offer");
  offer.SetUp({});
  EXPECT_FALSE(offer.count_down_has_started());
  EXPECT_FLOAT_EQ(offer.offer_details_canvas_group->alpha, 0.5f);
  EXPECT_FALSE(offer.rVButtonWidget->my_button->interactable);
  run.Frames(6 * 60);
  // Makes sure the eight-second mark has passed, so that a boot that became quicker fails here and
  // not in the checks on the offer.
  ASSERT_TRUE(run.w->time().RealTime() > 8.0);
  EXPECT_TRUE(offer.count_down_has_started()) << "the first availability starts the countdown";
  EXPECT_FLOAT_EQ(offer.offer_details_canvas_group->alpha, 1.0f);
  EXPECT_TRUE(offer.rVButtonWidget->my_button->interactable);
}

// ---------------------------------------------------- the bonus level --

TEST(BonusLevelOffer, AnswersTheFlowOnceAndOnlyForItsOwnVideo) {
  struct Case {
    const char* name;
    RewardedOutcome outcome;
    std::vector<const char*> presses;
    std::vector<bool> answers;
    bool open;
  };
  // In the "failed, then skipped" row the failed video adds no answer and leaves the offer open,
  // so the skip can still give the single false. An empty `answers` means the flow has heard
  // nothing yet.
  const Case cases[] = {
      {"watched", RewardedOutcome::rewarded, {"play_button"}, {true}, false},
      {"skipped", RewardedOutcome::rewarded, {"skip_button"}, {false}, false},
      {"failed, then skipped", RewardedOutcome::failed, {"play_button", "skip_button"}, {false}, false},
      {"closed early: the offer stays for another try", RewardedOutcome::closed_early, {"play_button"}, {}, true},
      {"no video", RewardedOutcome::unavailable, {"skip_button"}, {false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferRun run([&](LocalSdkSettings& s) { s.rewarded.outcome = c.outcome; });
    BonusLevelOfferUIWidget& offer = run.Make<BonusLevelOfferUIWidget>("ui/bonus_level_offer");
    EXPECT_FALSE(offer.gameObject().active_self()) << "hidden until set up";
    std::vector<bool> answers;
    offer.SetUp([&](bool accepted) { answers.push_back(accepted); });
    EXPECT_TRUE(offer.gameObject().active_self());
    run.Frames(2);
    for (const char* press : c.presses) {
      if (std::string(press) == "play_button" && c.outcome == RewardedOutcome::unavailable) continue;
      ASSERT_TRUE(run.Press(press)) << press << ": " << run.last_error;
      // Two seconds cover the one-second advert, so its result is in before the next press or the
      // final checks.
      run.Frames(120);
    }
    // Comparing the whole list catches a second answer as well as a wrong one.
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(offer.gameObject().active_self(), c.open);
    EXPECT_EQ(offer.ad_sub_made(), c.open);
  }
}

TEST(BonusLevelOffer, ItsButtonGreysWhileNoVideoIsThere) {
  OfferRun run([](LocalSdkSettings& s) { s.rewarded.outcome = RewardedOutcome::unavailable; });
  BonusLevelOfferUIWidget& offer = run.Make<BonusLevelOfferUIWidget>("ui/bonus_level_offer");
  offer.SetUp([](bool) {});
  EXPECT_FALSE(offer.rVButtonWidget->IsEnabled());
  // The level's own offer (hidden) has a button of that name too.
  EXPECT_FALSE(run.Press("ui/bonus_level_offer/panel/play_button"));
  // The refusal must name the button's state: a press that merely failed to find the button would
  // return false too.
  EXPECT_NE(run.last_error.find("interactable"), std::string::npos) << run.last_error;
  EXPECT_TRUE(run.Press("skip_button")) << run.last_error;
}

TEST(BonusLevelOffer, AnotherPlacementsAnswerIsNotItsOwn) {
  OfferRun run;
  BonusLevelOfferUIWidget& offer = run.Make<BonusLevelOfferUIWidget>("ui/bonus_level_offer");
  std::vector<bool> answers;
  offer.SetUp([&](bool accepted) { answers.push_back(accepted); });
  // Calls the listener directly with a success for another placement. The offer must neither
  // answer the flow nor close, since that reward belongs to someone else.
  offer.VideoAdRewardedListener(AdResponseData("Revive_RV", AdResponseType::SUCCESS));
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(offer.gameObject().active_self());
}

}  // namespace
}  // namespace lumi
