// After a death and after a lost judgement: the continue offer's real-time
// waits over a frozen world, revive, skip and restart, one paid answer per
// offer; the failure screen only in rival levels, its spoil offer only
// where the judges can look again, and the re-score it asks of them.
#include <gtest/gtest.h>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "frontend/autoplay.h"
#include "levelend/after_level_run.h"
#include "levelend/judge_podium_level_complete_scenario.h"
#include "levelend/level_complete_scenario.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

struct DeathRun : test::AfterLevelRun {
  // Opens the level, starts it, lets her run for 30 frames (half a second at 60 a second) and then
  // kills her through the test hook. A constructor cannot use the ASSERT macros, so a failed step
  // is reported but does not stop the test.
  explicit DeathRun(const std::function<void(LocalSdkSettings&)>& settings = {}) : AfterLevelRun(settings) {
    Open();
    EXPECT_TRUE(Press("start_button")) << last_error;
    Frames(30);
    std::string error;
    EXPECT_TRUE(w->Service<TestHooks>().Run("death", {}, error)) << error;
    // No frame runs after the death, so the frame counts in the tests below are measured from it.
    offer = LevelContinueWidget::Find();
  }
  LumiCharacterControllerWidget* Lumi() const { return LumiCharacterControllerWidget::instance; }
  double Scale() { return w->time().TimeScale(); }
  // Not owned: it points to a widget in the running world, and the tests leave it alone once the
  // level has been opened again.
  LevelContinueWidget* offer = nullptr;
};

// At 60 frames a second the offer is due at frame 30 and the no-thanks at frame 90. The checks
// fall on both sides of each: frames 29 and 31, then 89 and 92.
TEST(ContinueOffer, OpensAfterHalfASecondOfRealTimeOverAFrozenWorldAndOffersNoThanksASecondLater) {
  DeathRun run([](LocalSdkSettings& s) { s.rewarded.available = false; });
  ASSERT_NE(run.offer, nullptr);
  run.Frames(29);
  EXPECT_FALSE(run.offer->is_open()) << "not before 0.5 s";
  EXPECT_DOUBLE_EQ(run.Scale(), 1.0);
  run.Frames(2);
  EXPECT_TRUE(run.offer->is_open());
  EXPECT_DOUBLE_EQ(run.Scale(), LevelContinueWidget::kFrozenTimeScale);
  EXPECT_FALSE(run.offer->revive_rv_button->IsEnabled()) << "no video: both video buttons greyed";
  EXPECT_FALSE(run.offer->skip_rv_button->IsEnabled());
  EXPECT_FALSE(run.offer->no_thanks_shown());
  // 29 + 2 + 58 = 89 frames, just under 1.5 s. A wait counted on the slowed game clock would still
  // be far from done three frames later.
  run.Frames(58);
  EXPECT_FALSE(run.offer->no_thanks_shown()) << "not before 1.5 s";
  run.Frames(3);
  EXPECT_TRUE(run.offer->no_thanks_shown()) << "1 s of real time after the offer, though the game clock all but stands";
  EXPECT_FALSE(run.Lumi()->PLAYER_CONTROLLED_MOVEMENT_ALLOWED);
}

// The tap asks for the video, the paid video starts the report to the SDK, and only the SDK's
// callback brings her back. The test looks in during the report, when the answer is taken but not
// yet carried out.
TEST(ContinueOffer, ReviveBringsHerBackShieldedAndAnswersOnce) {
  // The SDK takes 1 s to hear of the revive: meanwhile nothing takes taps.
  DeathRun run([](LocalSdkSettings& s) { s.level_report_seconds = 1.0; });
  run.Frames(31);
  Button* revive = run.offer->revive_rv_button->my_button.get();
  ASSERT_TRUE(run.Press(revive));
  EXPECT_FALSE(run.Press(revive));
  // Calling the handlers directly goes past the buttons and their greyed state, so the widget
  // itself must remember that an answer is under way.
  run.offer->SkipClicked();
  run.offer->ReviveClicked();
  // 75 frames are 1.25 s: the video is over after 1 s, while the report runs until about 2 s. The
  // later 60 frames bring the total to 135, or 2.25 s, past the callback.
  run.Frames(75);  // the advert's 1 s, then the SDK's answer is on its way
  EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:"), 1);
  EXPECT_NE(run.Find("VideoAdRewardedListener Revive_RV , SUCCESS"), nullptr);
  EXPECT_TRUE(run.offer->is_open());
  EXPECT_FALSE(revive->IsInteractable()) << "from the paid answer until the SDK's callback";
  EXPECT_FALSE(run.offer->skip_rv_button->my_button->IsInteractable());
  EXPECT_FALSE(run.offer->no_thanks_button->IsInteractable());
  // It names the other video, so if it were accepted the level would be skipped as well as
  // revived. The count of 0 for the skip line below rules that out.
  run.offer->VideoAdRewardedListener(AdResponseData("Skip_Level_RV", AdResponseType::SUCCESS));  // a stray second
  run.Frames(60);
  EXPECT_FALSE(run.offer->is_open());
  EXPECT_EQ(run.Count("LevelContinueWidget: the Lumi is revived, shielded for 1 s"), 1);
  EXPECT_EQ(run.Count("LevelContinueWidget: the level is skipped"), 0) << "a second paid answer is ignored";
  // The offer slowed the whole world, so closing it has to restore the scale or she would be
  // revived into a standstill.
  EXPECT_DOUBLE_EQ(run.Scale(), 1.0);
  EXPECT_TRUE(run.Lumi()->PLAYER_CONTROLLED_MOVEMENT_ALLOWED);
  EXPECT_EQ(run.SdkLines("\"call\":\"LevelRevived\""), 1);
}

TEST(ContinueOffer, SkipEndsTheLevelAsAPerfectWinEvenWithoutARegisteredFinish) {
  for (bool registered : {true, false}) {
    SCOPED_TRACE(registered ? "the finish registered" : "no registered finish");
    DeathRun run;
    // Only the static pointer is cleared; the finish object stays in the scene. It must happen
    // before the tap, so that the skip finds no finish to hand the win to.
    if (!registered) LevelCompleteTrigger::instance = nullptr;
    run.Frames(31);
    ASSERT_TRUE(run.Press(run.offer->skip_rv_button->my_button.get()));
    ASSERT_TRUE(run.RunUntilLogged("Level won: the rewards screen gets 2", 900));
    const LevelInstanceManager* level = LevelInstanceManager::instance;
    EXPECT_TRUE(level->force_set_final_percentage);
    // 200 is the top of the score range, the same limit that holds the player's score after a
    // spoil.
    EXPECT_FLOAT_EQ(level->final_percentage, 200.0f);
    const CharacterStructureWidget* lumi = run.Lumi()->characterStructureWidget.get();
    EXPECT_FALSE(lumi->main_collider->gameObject().active_self()) << "nothing on the track can touch her";
    // Zero in the second round shows that the win was reached without the finish, not that the
    // finish turned up after all.
    EXPECT_EQ(run.Count("LevelCompleteTrigger TriggerPlayerScenario"), registered ? 1 : 0);
    ASSERT_TRUE(run.RunUntilLogged("LevelCompleteManager ActuallySetUp 2", 300));
    // The stars are read from the save file, so the check waits until the completion screen has
    // been set up.
    EXPECT_EQ(run.OnDisk().star_count, 3);
  }
}

TEST(ContinueOffer, NoThanksStartsTheLevelAgain) {
  DeathRun run;
  // 95 frames are past the 1.5 s at which the no-thanks button appears; before that there is
  // nothing to tap.
  run.Frames(95);
  ASSERT_TRUE(run.Press(run.offer->no_thanks_button.get()));
  // A second answer straight to the handler, while the first is being carried out, must not open
  // the level twice.
  run.offer->NoThanksClicked();
  // The first opening logged the same lines. Without the clear, the wait would match the old
  // attach line and the count would include the old container line.
  run.lines.clear();
  ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 400));
  EXPECT_EQ(run.Count("Level container scene \"level_0\" opened: entry 0 \"meadow_run\" of \"Character changes\""), 1)
      << "the same level, once";
  EXPECT_DOUBLE_EQ(run.Scale(), 1.0);
}

TEST(ContinueOffer, EachAnswerTappedTwiceAmongTheOthersCountsOnce) {
  struct Case {
    // An index into the `buttons` array below, so the array has to keep the order revive, skip, no
    // thanks.
    int first;         // the button tapped first: revive, skip, no thanks
    bool video;        // it asks for a video
    const char* done;  // the one line its answer logs
    const char* sdk;   // the one SDK call it makes
  };
  const Case cases[] = {
      {0, true, "LevelContinueWidget: the Lumi is revived, shielded for 1 s", "\"call\":\"LevelRevived\""},
      {1, true, "LevelContinueWidget: the level is skipped", "\"call\":\"LevelSkipped\""},
      {2, false, "Level container scene \"level_0\" opened: entry 0 \"meadow_run\" of \"Character changes\"",
       "\"call\":\"RewardedOpportunityMissed\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    DeathRun run;
    run.Frames(95);  // the offer and its no-thanks are up
    Button* buttons[] = {run.offer->revive_rv_button->my_button.get(), run.offer->skip_rv_button->my_button.get(),
                         run.offer->no_thanks_button.get()};
    run.lines.clear();
    ASSERT_TRUE(run.Press(buttons[c.first]));
    // Each round tries both ways in: taps on the three buttons, then the three handlers called
    // directly. The second round shows that refused attempts do not open the way again.
    for (int i = 0; i < 2; ++i) {
      for (Button* b : buttons) EXPECT_FALSE(run.Press(b)) << "nothing else takes a tap";
      run.offer->ReviveClicked();
      run.offer->SkipClicked();
      run.offer->NoThanksClicked();
    }
    // 200 frames are more than 3 s, enough for the video and the report, or for the level to open
    // again. A second answer would have shown itself by then.
    run.Frames(200);
    EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:"), c.video ? 1 : 0);
    EXPECT_EQ(run.Count(c.done), 1);
    EXPECT_EQ(run.SdkLines(c.sdk), 1);
    // The sum covers the calls the case does not expect: a revive that also reported a skip would
    // pass the check above but give 2 here.
    EXPECT_EQ(run.SdkLines("\"call\":\"LevelRevived\"") + run.SdkLines("\"call\":\"LevelSkipped\"") +
                  run.SdkLines("\"call\":\"RewardedOpportunityMissed\""),
              1)
        << "one answer";
  }
}

// ------------------------------------------------------------ failure --

TEST(FailureScreen, OnlyRivalLevelsHaveItAndOnlyJudgesCanBeAskedToLookAgain) {
  test::AfterLevelRun run;
  run.Open();
  LevelFailManager* failure = LevelFailManager::Find();
  // The same screen is set up twice in one loaded level. Without a rival the call must leave it
  // hidden, and that first call must not block the second.
  failure->SetUp();
  run.Frames(10);
  EXPECT_FALSE(failure->is_shown()) << "a level without a rival: its own retry button is the way on";
  EXPECT_TRUE(AssetsManager::MyAssets->retry_button->gameObject().active_self());
  // Setting the flag on the live level makes it a rival level without loading another, and its
  // finish stays one without judges. This separates the two conditions: a rival for the screen,
  // judges for the spoil.
  LevelInstanceManager::instance->multiplayer = true;  // a rival, but the podium's finish
  failure->SetUp();
  run.Frames(10);
  EXPECT_TRUE(failure->is_shown());
  EXPECT_FALSE(failure->spoil_offered());
  EXPECT_FALSE(failure->ruin_opponents_outfit_button->gameObject().active_self()) << "retry only";
  ASSERT_TRUE(run.Press(failure->retry_level_button.get()));
  EXPECT_FALSE(run.Press(failure->retry_level_button.get())) << "one retry";
  run.lines.clear();
  ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 300));
  EXPECT_EQ(run.CountStartingWith("Level container scene \"level_0\" opened"), 1);
}

TEST(FailureScreen, TheSpoilMovesTheScoresTwentyPointsEachWayWithin0And200) {
  struct Case {
    float player, bot, new_player, new_bot;
  };
  // 70 + 20 = 90 and 95 - 20 = 75. 190 + 20 would be 210 and is held at 200; 10 - 20 would be -10
  // and is held at 0. In the last case both scores start at a limit and move inwards by the full
  // 20.
  for (Case c : {Case{70, 95, 90, 75}, Case{190, 10, 200, 0}, Case{0, 200, 20, 180}}) {
    EXPECT_FLOAT_EQ(LevelFailManager::SpoiledPlayerScore(c.player), c.new_player);
    EXPECT_FLOAT_EQ(LevelFailManager::SpoiledBotScore(c.bot), c.new_bot);
  }
}

TEST(FailureScreen, ALostJudgementSpoiledForAVideoIsScoredAgain) {
  test::AfterLevelRun run;
  run.Open([](SaveData& s) { s.fake_current_level_index = 1; });  // frost_bend: the rival and the judges
  AutoplayDriver player(*run.w, AutoplayMode::bad);
  // At most 6000 frames, 100 s of play, and the loop also ends quietly when they run out. The
  // assert after it tells a shown screen from a timeout and requires the spoil offer too.
  for (int i = 0; i < 6000 && !run.Find("LevelFailManager shown"); ++i) {
    player.Step();
    run.Frames(1);
  }
  ASSERT_NE(run.Find("LevelFailManager shown with the spoil offer"), nullptr);
  // The cast gives null when the level's finish is of another kind, so the assert also checks that
  // this level really ends with the judges.
  auto* judges = dynamic_cast<JudgePodiumLevelCompleteScenario*>(LevelCompleteScenario::instance);
  ASSERT_NE(judges, nullptr);
  // Copied before the spoil, because the expected new scores are worked out from those of the lost
  // judgement.
  const float player_before = judges->NOTED_PLAYER_SCORE, bot_before = judges->NOTED_BOT_SCORE;
  LevelFailManager* failure = LevelFailManager::Find();
  ASSERT_TRUE(run.Press(failure->ruin_opponents_outfit_button->my_button.get()));
  failure->RuinOpponentsOutfitClicked();
  EXPECT_FALSE(failure->retry_level_button->IsInteractable()) << "no retry while the video is asked for";
  ASSERT_TRUE(run.RunUntilLogged("LevelFailManager: scored again", 900));
  EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:Ruin_Opponents_Outfit_Win"), 1);
  EXPECT_NE(run.Find("LevelFailManager: the rival's outfit is spoilt"), nullptr);
  const BotControllerWidget* bot = BotControllerWidget::instance;
  EXPECT_EQ(bot->characterStructureWidget->active_smell_widget() != nullptr, true) << "she smells";
  // The text must match the log character for character, so the numbers come from the same two
  // functions and are printed by fmt instead of being written out by hand.
  const std::string expected =
      fmt::format("LevelFailManager: scored again {0} against {1}", LevelFailManager::SpoiledPlayerScore(player_before),
                  LevelFailManager::SpoiledBotScore(bot_before));
  EXPECT_NE(run.Find(expected), nullptr) << expected;
  ASSERT_TRUE(run.RunUntilLogged("JudgePodium verdict: ", 600));
  // The spoil does not promise a win: 70 against 95 becomes 90 against 75, but 10 against 95
  // becomes 30 against 75. An equal score counts as a loss here.
  const bool now_wins =
      LevelFailManager::SpoiledPlayerScore(player_before) > LevelFailManager::SpoiledBotScore(bot_before);
  // The first judgement's loss is still in the log. A win on the second look leaves that one line,
  // and another loss makes it two.
  EXPECT_EQ(run.CountStartingWith("JudgePodium verdict: loss"), now_wins ? 1 : 2);
  if (now_wins) {
    EXPECT_TRUE(run.RunUntilLogged("LevelCompleteManager SetUp", 400)) << "the new verdict hands over the win";
  }
}

}  // namespace
}  // namespace lumi
