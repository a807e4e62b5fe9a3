// The swinging coin multiplier: which section the pointer is over (by angle
// bands or by progress along the swing), the swing on the game clock, the
// button's texts, and one press per offer whatever the video's answer.
#include <gtest/gtest.h>

#include <cmath>

#include "levelend/after_level_run.h"
#include "levelend/dynamic_coin_multiplier_widget.h"

namespace lumi {
namespace {

// The first test calls the widget's pure functions directly: an angle or a progress goes in, a
// section index comes out, with -1 for none. The later tests open the rewards screen through
// MultiplierRun, hand a widget a base amount and a callback with SetUp, and let frames pass, since
// the pointer moves with the clock. They then read the angle, the section and the multiplier the
// widget worked out. A press freezes the pointer and asks for a video, and the callback brings
// back the multiplier and the base only if the video is rewarded.
TEST(CoinMultiplier, TheSectionUnderThePointer) {
  using W = DynamicCoinMultiplierWidget;
  const std::vector<float> bands = {30, 90, 150, 180};
  struct BandCase {
    float angle;
    int section;
    const char* why;
  };
  // The bands are running upper ends, not widths. For -100 the size 100 passes 30 and 90 and stays
  // below 150, so the index is 2; for -30 the size is not below 30, so the search moves on to
  // index 1.
  for (const BandCase& c :
       {BandCase{-100, 2, "|−100| lies in [90, 150)"}, BandCase{0, 0, "the first band starts at 0"},
        BandCase{-30, 1, "a band's upper end belongs to the next"}, BandCase{45, 1, "the bands read the angle's size"},
        BandCase{-180, -1, "past the last band: no section, X1"}}) {
    EXPECT_EQ(W::SectionByBands(bands, c.angle), c.section) << c.why;
  }
  EXPECT_EQ(W::SectionByBands({}, -10), -1) << "no sections, no section";

  struct ProgressCase {
    float p;
    int count, section;
    const char* why;
  };
  // The two halves pin the rounding rule: rounding halves upwards would also turn 1.5 into 2, but
  // it would turn 2.5 into 3.
  for (const ProgressCase& c :
       {ProgressCase{0.5f, 4, 2, "0.5 × 3 = 1.5 rounds to the even 2"},
        ProgressCase{0.5f, 6, 2, "0.5 × 5 = 2.5 rounds to the even 2"}, ProgressCase{0.0f, 5, 0, "the start"},
        ProgressCase{1.0f, 5, 4, "the end"}, ProgressCase{0.3f, 0, -1, "no sections"}}) {
    EXPECT_EQ(W::SectionByProgress(c.p, c.count), c.section) << c.why;
  }
  // Progress is the share of the way from the first limit to the second: -87.5 / -175 = 0.5. An
  // angle of 20 lies before the start and would give about -0.11, which is held at 0.
  EXPECT_FLOAT_EQ(W::SwingProgress(-87.5f, 0, -175), 0.5f);
  EXPECT_FLOAT_EQ(W::SwingProgress(20, 0, -175), 0.0f) << "held within the swing";
  EXPECT_FLOAT_EQ(W::SwingProgress(-50, -50, -50), 0.0f) << "equal limits give 0, never a NaN";
}

// The outcome goes to the base class's constructor, so the settings callback is handed over before
// Open runs in the body. The dial is a plain pointer into the rewards screen and must not be used
// once the run is gone.
struct MultiplierRun : test::AfterLevelRun {
  explicit MultiplierRun(RewardedOutcome outcome = RewardedOutcome::rewarded)
      : AfterLevelRun([outcome](LocalSdkSettings& s) { s.rewarded.outcome = outcome; }) {
    Open();
    Rewards()->my_main_transform->SetActive(true);
    dial = Rewards()->dynamicCoinMultiplierWidget.get();
  }
  DynamicCoinMultiplierWidget* dial = nullptr;
};

TEST(CoinMultiplier, TheDialSwingsOnTheGameClockAndItsButtonOffersWhatIsUnderIt) {
  MultiplierRun run;
  // Swinging alone must not pay out; the count is checked to be 0 after all the frames below.
  int calls = 0;
  run.dial->SetUp(100, [&](float, float) { ++calls; });
  EXPECT_EQ(run.dial->multiplierSectionWidgets.front()->display_text->text, "<SIZE=70%>X</size>2");
  // Half a swing of 1.1 s: smoothstep(0.5) = 0.5, so −87.5°, the X5 band.
  run.Frames(33);
  // In mid-swing one frame moves the pointer about 4 degrees (175 × 1.5 / 66), so a tolerance of 3
  // leaves less than a full frame of slack.
  EXPECT_NEAR(run.dial->calc_adjusted_angle, -87.5f, 3.0f);
  EXPECT_FLOAT_EQ(run.dial->calc_multiplier, 5.0f);
  EXPECT_EQ(run.dial->claim_multiply_rv_button->title_text->text, "GET <size=70%>X</size>5");
  // The base of 100 from SetUp times the X5 under the pointer.
  EXPECT_EQ(run.dial->claim_multiply_rv_button->main_text->text, "<sprite=0>500");
  EXPECT_TRUE(run.dial->current_section()->highlighted());
  run.Frames(33);
  // The easing is almost flat at the ends, where one frame too many shifts the angle by only about
  // 0.12 degrees, so the tolerance can be tighter than in mid-swing.
  EXPECT_NEAR(run.dial->calc_adjusted_angle, -175.0f, 1.0f) << "one swing later it is at the far end";
  run.Frames(66);
  EXPECT_NEAR(run.dial->calc_adjusted_angle, 0.0f, 1.0f) << "and back";
  EXPECT_TRUE(std::isfinite(run.dial->calc_adjusted_angle));
  EXPECT_EQ(calls, 0);
}

TEST(CoinMultiplier, OnePressPerOfferAndOnlyAFailedVideoGivesTheButtonBack) {
  struct Case {
    RewardedOutcome outcome;
    int calls;         // the callback with the multiplier
    bool button_back;  // the button takes taps again afterwards
    bool open;         // the offer is still shown
  };
  for (const Case& c :
       {Case{RewardedOutcome::rewarded, 1, false, false}, Case{RewardedOutcome::closed_early, 0, true, true},
        Case{RewardedOutcome::failed, 0, true, true}}) {
    SCOPED_TRACE(EnumText(c.outcome));
    MultiplierRun run(c.outcome);
    int calls = 0;
    float got = 0, base = 0;
    run.dial->SetUp(100, [&](float m, float b) {
      ++calls;
      got = m;
      base = b;
    });
    run.Frames(33);
    // Noted before the press, to compare with what the callback receives and with the widget's
    // value after the video.
    const float under = run.dial->calc_multiplier;
    Button* claim = run.dial->claim_multiply_rv_button->my_button.get();
    ASSERT_TRUE(run.Press(claim));
    EXPECT_FALSE(run.Press(claim)) << "the second tap finds the button greyed";
    run.dial->MultiplyClicked();  // and a press that reached it anyway asks nothing more
    EXPECT_FALSE(run.dial->swinging()) << "the press stops the pointer";
    run.dial->RefreshAdVisuals(true);
    EXPECT_FALSE(claim->IsInteractable()) << "availability does not give it back while the video is asked for";
    run.Frames(200);
    // Two taps and one direct call add up to a single request.
    EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:End_Level_Winning"), 1);
    EXPECT_EQ(calls, c.calls);
    if (c.calls) {
      EXPECT_FLOAT_EQ(got, under) << "the multiplier it stopped on";
      EXPECT_FLOAT_EQ(base, 100.0f);
    }
    EXPECT_EQ(claim->IsInteractable(), c.button_back);
    EXPECT_EQ(run.dial->gameObject().active_self(), c.open);
    EXPECT_FLOAT_EQ(run.dial->calc_multiplier, under) << "the pointer stays where it stopped";
  }
}

TEST(CoinMultiplier, TheGiftBoxesChooseByProgressAndShowTheirCursor) {
  MultiplierRun run;
  DynamicCoinMultiplierWidget* boxes = run.Rewards()->alternative_dynamicCoinMultiplierWidgets[1].get();
  ASSERT_EQ(boxes->dynamicCoinMultiplierID, DynamicCoinMultiplierID::boxes);
  boxes->SetUp(100, {});
  // Half of a 1.4 s swing from 0 to −100: progress 0.5 over five boxes, the third.
  run.Frames(42);
  // 42 frames are 0.7 s, and 0.5 × 4 = 2, the index of the third box.
  EXPECT_EQ(boxes->current_section(), boxes->multiplierSectionWidgets[2].get());
  auto* gift = dynamic_cast<GiftMultiplierSectionWidget*>(boxes->current_section());
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->things_to_show_when_highlighted.front()->active_self()) << "its glow shows";
  EXPECT_EQ(gift->renderers.front()->color, gift->highlighted_color);
  // The count and the check of index 2 belong together: one cursor shows, and it is the one over
  // the current box.
  int shown = 0;
  for (const Ref<GameObject>& cursor : boxes->cursors) shown += cursor->active_self() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(boxes->cursors[2]->active_self());
}

TEST(CoinMultiplier, EmptyOrZeroContentIsNeutralAndLumiCheckSaysSo) {
  MultiplierRun run;
  DynamicCoinMultiplierWidget* dial = run.dial;
  // Both contents are spoiled before SetUp, one problem each: no sections to point at, and a swing
  // time of 0 that a progress would be divided by.
  dial->multiplierSectionWidgets.clear();
  dial->time_to_complete_one_traversal = 0;
  std::vector<std::string> problems;
  dial->CheckContent(problems);
  EXPECT_EQ(problems.size(), 2u);
  int calls = 0;
  float got = 0;
  dial->SetUp(100, [&](float m, float) {
    ++calls;
    got = m;
  });
  run.Frames(10);
  EXPECT_TRUE(std::isfinite(dial->calc_adjusted_angle));
  EXPECT_FLOAT_EQ(dial->calc_multiplier, 1.0f) << "no section: X1";
  // An offer without sections can still be pressed, and it pays out once with the neutral
  // multiplier.
  ASSERT_TRUE(run.Press(dial->claim_multiply_rv_button->my_button.get()));
  run.Frames(200);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(got, 1.0f);
}

}  // namespace
}  // namespace lumi
