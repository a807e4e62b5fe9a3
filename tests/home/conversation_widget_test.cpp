// The conversation box built from its shipped template: the words typing out
// on the game clock, the three answer forms, one answer per set-up, chained
// conversations, and the video answer through the advert front.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "home/conversation_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/test_hooks.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Puts the conversation box into a world, steps that world frame by frame and checks what a player
// could see and tap. BoxStage builds the canvas, the dispatcher and the box, and offers stepping
// and presses by button name; VideoRun puts the same stage into a booted game for the tests that
// need a rewarded video. A test sets the box up with words and callbacks, steps until it awaits an
// answer, presses a button and reads the counters its callbacks changed. That wait has to come
// first, because the box refuses taps while it opens and types.
constexpr std::int64_t kFrame60 = Time::kTicksPerSecond / 60;

// A canvas with a dispatcher and the box on it, in a world of the shipped
// content; or, for the video answer, in the booted game (which has the
// advert front).
struct BoxStage {
  // The box is created under the canvas object, and `box` stays null when the template could not
  // be built or carries no ConversationWidget. The typing test asserts this once; the others use
  // the pointer directly.
  explicit BoxStage(World& world) : w(world) {
    GameObject& ui = w.CreateObject("ui");
    ui.AddComponent<Canvas>();
    w.CreateObject("events").AddComponent<EventSystem>();
    GameObject* o = w.InstantiateTemplate("ui/conversation_box", &ui.transform());
    box = o ? o->GetComponent<ConversationWidget>() : nullptr;
  }
  void Frames(int n, std::int64_t ticks = kFrame60) {
    for (int i = 0; i < n; ++i) w.StepFrame(ticks);
  }
  // Frames until `done`, at most `limit`; false when it never came.
  bool Until(const std::function<bool()>& done, int limit = 600, std::int64_t ticks = kFrame60) {
    // The condition is asked before each step and once more after the last one. One that already
    // holds costs no frame, and one that comes true on the last allowed frame still counts. The
    // default limit of 600 frames is ten seconds of game time at 60 frames a second.
    for (int i = 0; i < limit && !done(); ++i) w.StepFrame(ticks);
    return done();
  }
  bool UntilAnswering() { return Until([&] { return box->AwaitingAnswer(); }); }
  // Clears the old error first, so a message printed after a failed press belongs to that press.
  bool Press(const std::string& button) {
    last_error.clear();
    return w.Service<TestHooks>().Press(button, last_error);
  }
  // A null component counts as not shown. The check looks at the whole hierarchy, so a button
  // whose own object is active still counts as hidden when a parent is switched off.
  bool Shown(Component* c) const { return c && c->gameObject().active_in_hierarchy(); }

  // Only referred to, so the world has to outlive the stage; the tests declare the world first for
  // that reason.
  World& w;
  ConversationWidget* box = nullptr;
  std::string last_error;
};

const std::string kFifty = "You look so beautiful! Shall we take a picture now";  // 50 characters

// ----------------------------------------------------------- typing out --

TEST(ConversationBox, WordsTypeOutOneCharacterEvery20MillisecondsOfGameClock) {
  // The table below expects 1.0 s for these words, which is 50 × 0.02 s; editing the text without
  // keeping its length would make that figure wrong.
  ASSERT_EQ(kFifty.size(), 50u);
  struct Case {
    const char* name;
    std::string words;
    std::int64_t frame_ticks;
    // 0.02 s a character: the answers begin to fade in when the last one
    // shows, N × 0.02 s after the typing began.
    double seconds_to_answers;
  };
  // At 60 frames a second a character takes 1.2 frames, and at 24 frames a second about two
  // characters fall into one frame. Code that showed one character per frame would need 50/60 s or
  // 50/24 s for the first two rows, where both must take 1.0 s.
  const Case cases[] = {
      {"50 characters at 60 frames a second", kFifty, kFrame60, 1.0},
      {"50 characters at 24 frames a second: counted by time, not frames", kFifty, Time::kTicksPerSecond / 24, 1.0},
      {"10 characters", "Thank you!", kFrame60, 0.2},
      {"no words: the answers come at once", "", kFrame60, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    BoxStage stage(*tw.world);
    ASSERT_NE(stage.box, nullptr);
    LogCapture log;
    stage.box->SetUp(c.words, "convo/boyfriend", "Yes!", [] {});
    EXPECT_EQ(stage.box->VisibleCharacters(), 0);
    ASSERT_TRUE(stage.Until([&] { return stage.box->phase() != ConversationWidget::Phase::opening; }, 600,
                            c.frame_ticks))
        << "the open animation's end starts the typing";
    const double typing_began = tw->time().GameClock();
    EXPECT_TRUE(log.Contains("total_visible_chars:" + std::to_string(c.words.size())));

    double answers_at = -1;
    // These two keep what was seen on the last frame before the answers came. With no words the
    // loop ends before it sets them, so they stay at -1 and the checks on them further down are
    // skipped.
    float alpha_before = -1;
    int visible_before = -1;
    for (int i = 0; i < 600 && answers_at < 0; ++i) {
      // Asked before the first step, so empty words are timed at zero seconds and not at one
      // frame.
      if (stage.box->AwaitingAnswer()) {
        answers_at = tw->time().GameClock();
        break;
      }
      alpha_before = stage.box->response_canvas_group->alpha;
      visible_before = stage.box->VisibleCharacters();
      EXPECT_FALSE(stage.box->response_canvas_group->interactable) << "no answer before the words are out";
      tw->StepFrame(c.frame_ticks);
    }
    ASSERT_GE(answers_at, 0);
    // The tolerance can be this small because every expected time falls on a frame boundary: 1.0 s
    // is 60 frames at 60 a second or 24 frames at 24, and 0.2 s is 12 frames. A new row whose time
    // falls between two frames would be late by up to a frame and fail.
    EXPECT_NEAR(answers_at - typing_began, c.seconds_to_answers, 1e-9);
    EXPECT_EQ(stage.box->VisibleCharacters(), int(c.words.size()));
    if (!c.words.empty()) {
      EXPECT_LT(visible_before, int(c.words.size())) << "the frame before, a character was still to come";
      EXPECT_EQ(alpha_before, 0.0f) << "the answers stay invisible while the words type";
    }
    EXPECT_TRUE(stage.box->response_canvas_group->interactable);
    EXPECT_TRUE(stage.Until([&] { return stage.box->response_canvas_group->alpha >= 1.0f; }, 600, c.frame_ticks));
    // The fade is only seen to have ended on a whole frame, so the tolerance is one frame of the
    // slower rate, 1/24 s.
    EXPECT_NEAR(tw->time().GameClock() - answers_at, ConversationWidget::kAnswerFadeSeconds, 1.0 / 24)
        << "the answers fade in over a quarter of a second";
  }
}

// ---------------------------------------------------------- answer forms --

TEST(ConversationBox, EachFormShowsItsAnswersAndReportsTheTap) {
  // Counts the calls of each callback. The callbacks hold a reference to it, so it has to live
  // until the last press of its case.
  struct Result {
    int plain = 0;
    int video = 0;
    std::vector<int> indices;
  };
  struct Case {
    const char* name;
    std::function<void(ConversationWidget&, Result&)> set_up;
    const char* press;
    bool second_button, instructions, video_button;
    int plain, video;
    std::vector<int> indices;
  };
  // SetUp picks the form by its arguments: one callback without an argument gives one answer, a
  // callback taking an int gives two, and two callbacks offer the video. In the empty-video-words
  // row a video callback is passed, yet no video button may appear and its count must stay 0.
  const Case cases[] = {
      {"one answer",
       [](ConversationWidget& b, Result& r) { b.SetUp("Hey!", "convo/boyfriend", "Thanks!", [&r] { ++r.plain; }); },
       "response_button", false, false, false, 1, 0, {}},
      {"two answers: the second button's own id",
       [](ConversationWidget& b, Result& r) {
         b.SetUp("Friends?", "convo/boyfriend", "Yes!", "No!", [&r](int i) { r.indices.push_back(i); });
       },
       "response_2_button", true, true, false, 0, 0, {1}},
      {"two answers: the first button reports 0, as no one-answer callback is set",
       [](ConversationWidget& b, Result& r) {
         b.SetUp("Friends?", "convo/boyfriend", "Yes!", "No!", [&r](int i) { r.indices.push_back(i); });
       },
       "response_button", true, true, false, 0, 0, {0}},
      {"empty video words: exactly the one-answer form",
       [](ConversationWidget& b, Result& r) {
         b.SetUp("Hey!", "convo/boyfriend", "Thanks!", "", [&r] { ++r.plain; }, [&r] { ++r.video; });
       },
       "response_button", false, false, false, 1, 0, {}},
      {"a video answer offered beside the plain one",
       [](ConversationWidget& b, Result& r) {
         b.SetUp("Hey!", "convo/boyfriend", "Thanks!", "Kiss him", [&r] { ++r.plain; }, [&r] { ++r.video; });
       },
       "response_button", false, true, true, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    BoxStage stage(*tw.world);
    Result result;
    c.set_up(*stage.box, result);
    EXPECT_TRUE(stage.Shown(stage.box));
    EXPECT_TRUE(stage.Shown(stage.box->response_button.get()));
    EXPECT_EQ(stage.Shown(stage.box->response_2_button.get()), c.second_button);
    EXPECT_EQ(stage.Shown(stage.box->response_instructions_text.get()), c.instructions);
    EXPECT_EQ(stage.Shown(stage.box->rv_button.get()), c.video_button);
    EXPECT_FALSE(stage.Shown(stage.box->response_chatBubbleUIWidget.get())) << "the reply bubble starts empty";
    // The same press is refused here and accepted after the wait, so the refusal comes from the
    // timing and not from a wrong button name.
    EXPECT_FALSE(stage.Press(c.press)) << "no tap before the answers show";
    ASSERT_TRUE(stage.UntilAnswering());
    ASSERT_TRUE(stage.Press(c.press)) << stage.last_error;
    EXPECT_EQ(result.plain, c.plain);
    EXPECT_EQ(result.video, c.video);
    // Comparing the whole list checks the count as well as the value: {1} means one report, from
    // the second button.
    EXPECT_EQ(result.indices, c.indices);
    EXPECT_TRUE(stage.Shown(stage.box)) << "the box never closes itself";
  }
}

TEST(ConversationBox, TheSpeakerPortraitAndWordsAreTheCallersAndAnEmptyPortraitKeepsTheLastOne) {
  test::TestWorld tw;
  BoxStage stage(*tw.world);
  stage.box->SetUp("First", "convo/lumi", "Ok", [] {});
  EXPECT_EQ(stage.box->main_chatBubbleUIWidget->speaker_image->sprite, "convo/lumi");
  // No frame has been stepped since the set-up, so Text gives the complete words from the start;
  // how many of them are visible is counted separately.
  EXPECT_EQ(stage.box->main_chatBubbleUIWidget->Text(), "First");
  EXPECT_EQ(stage.box->response_button_text->text, "Ok");
  stage.box->SetUp("Second", "", "Fine", [] {});
  EXPECT_EQ(stage.box->main_chatBubbleUIWidget->speaker_image->sprite, "convo/lumi");
  EXPECT_EQ(stage.box->main_chatBubbleUIWidget->Text(), "Second");
}

// -------------------------------------------- one answer, chains, closing --

TEST(ConversationBox, TakesOneAnswerPerSetUpAndChainsFromAnswersAndCloses) {
  struct Case {
    const char* name;
    // Drives the box after a first one-answer set-up whose callback counts
    // into `first`; `second` counts a chained conversation's answers.
    std::function<void(BoxStage&, int& first, int& second)> run;
    // The expected number of answers that the first and the chained conversation gave by the end
    // of the case.
    int first, second;
    bool box_shown_at_end;
  };
  // The chained callback keeps a reference to `second`, which lives in the loop body below and so
  // outlasts the conversation.
  auto chain = [](BoxStage& s, int& second) {
    s.box->SetUp("And now?", "convo/boyfriend", "Go on", [&second] { ++second; });
  };
  const Case cases[] = {
      {"a double tap gives one answer",
       [](BoxStage& s, int&, int&) {
         ASSERT_TRUE(s.Press("response_button"));
         s.Press("response_button");
         // Calls the handler directly, without the button or the test hook, so the box itself has
         // to know that this set-up was already answered.
         s.box->ResposeButtonClicked(0);
       },
       1, 0, true},
      {"taps while the box closes are ignored",
       [](BoxStage& s, int&, int&) {
         s.box->CloseSystem();
         s.box->ResposeButtonClicked(0);
         // Taps are tried at the start of the close and two frames, about 0.03 s, into it. The 60
         // frames that follow are a full second, long enough for the 0.25 s close to end and hide
         // the box.
         s.Frames(2);
         s.box->ResposeButtonClicked(0);
         s.Frames(60);
       },
       0, 0, false},
      {"an answer that sets the box up again chains a second conversation",
       [&chain](BoxStage& s, int& first, int& second) {
         // Replaces the conversation that the loop set up, so this callback counts `first` itself.
         // It calls SetUp while the press is still being handled; whatever the box does after the
         // callback returns must not overwrite the state of the new conversation.
         s.box->SetUp("Hello", "convo/boyfriend", "Hi", [&s, &first, &second, &chain] {
           ++first;
           chain(s, second);
         });
         ASSERT_TRUE(s.UntilAnswering());
         ASSERT_TRUE(s.Press("response_button"));
         EXPECT_EQ(s.box->phase(), ConversationWidget::Phase::opening) << "the chained one starts over";
         EXPECT_FALSE(s.Press("response_button")) << "its answers wait for its own words";
         ASSERT_TRUE(s.UntilAnswering());
         EXPECT_EQ(s.box->main_chatBubbleUIWidget->Text(), "And now?");
         ASSERT_TRUE(s.Press("response_button"));
         // A second tap on the chained answer; `second` has to stay at 1.
         s.Press("response_button");
       },
       1, 1, true},
      {"an answer that closes and chains: the close is called off",
       [&chain](BoxStage& s, int& first, int& second) {
         s.box->SetUp("Hello", "convo/boyfriend", "Hi", [&s, &first, &second, &chain] {
           ++first;
           s.box->CloseSystem();
           chain(s, second);
         });
         ASSERT_TRUE(s.UntilAnswering());
         ASSERT_TRUE(s.Press("response_button"));
         // Outlasts the 0.25 s close that was asked for inside the answer, so a close still
         // pending would have hidden the box by now.
         s.Frames(60);
         EXPECT_TRUE(s.Shown(s.box)) << "the first conversation's close does not hide the second";
         ASSERT_TRUE(s.UntilAnswering());
         ASSERT_TRUE(s.Press("response_button"));
       },
       1, 1, true},
      {"a set-up half way through the close: the old close's end changes nothing",
       [&chain](BoxStage& s, int&, int& second) {
         s.box->CloseSystem();
         s.Frames(6);  // part of the 0.25 s close
         // Makes sure that the set-up really lands in the middle of the close; if the close had
         // already ended, the case would pass without testing the overlap.
         ASSERT_EQ(s.box->phase(), ConversationWidget::Phase::closing);
         chain(s, second);
         s.box->CloseAnimComplete();  // an end event that arrives late
         s.Frames(60);
         EXPECT_TRUE(s.Shown(s.box));
         ASSERT_TRUE(s.UntilAnswering()) << "the new one types out and answers";
         ASSERT_TRUE(s.Press("response_button"));
       },
       0, 1, true},
      {"closing a closed box does nothing, and the next conversation opens whole",
       [&chain](BoxStage& s, int&, int& second) {
         s.box->CloseSystem();
         s.Frames(60);
         ASSERT_FALSE(s.Shown(s.box));
         s.box->CloseSystem();
         s.box->CloseSystem();
         EXPECT_EQ(s.box->phase(), ConversationWidget::Phase::hidden);
         chain(s, second);
         s.Frames(60);
         EXPECT_TRUE(s.Shown(s.box)) << "no close was left waiting for it";
         ASSERT_TRUE(s.UntilAnswering());
         ASSERT_TRUE(s.Press("response_button"));
       },
       0, 1, true},
      {"after a full close a set-up plays the open animation from its start",
       [&chain](BoxStage& s, int&, int& second) {
         s.box->CloseSystem();
         s.Frames(60);
         chain(s, second);
         // Checked before any frame is stepped, so this is what the set-up itself left: the
         // opening state at time 0, not a position left over from the earlier close.
         EXPECT_TRUE(s.box->my_animator->IsInState("opening"));
         EXPECT_FLOAT_EQ(s.box->my_animator->StateTime(), 0.0f);
         ASSERT_TRUE(s.UntilAnswering());
         ASSERT_TRUE(s.Press("response_button"));
         s.box->CloseSystem();
         s.Frames(60);
       },
       0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    BoxStage stage(*tw.world);
    int first = 0, second = 0;
    // Every case starts from a box that awaits its answer. A case that never answers this
    // conversation expects `first` to be 0, and so does one that closes it or sets another up over
    // it.
    stage.box->SetUp("Hello", "convo/boyfriend", "Hi", [&first] { ++first; });
    ASSERT_TRUE(stage.UntilAnswering());
    c.run(stage, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(stage.Shown(stage.box), c.box_shown_at_end);
  }
}

// --------------------------------------------------------- video answer --

class VideoRun : public test::BootRun {
 public:
  // The order matters: the advert settings and the save have to be in place before Start, and the
  // stage is built only once the level is open, as it adds its own canvas to that running world.
  // With no ready delay a video can be offered at once, and an advert lasts one second.
  explicit VideoRun(RewardedOutcome outcome) {
    Configure([&](LocalSdkSettings& s) {
      s.ready_delay_seconds = 0;
      s.advert_seconds = 1;
      s.rewarded.outcome = outcome;
    });
    test::SeedSave(w.data.path(), {});  // a returning player: no character editor over the level
    Start();
    RunUntilLogged("Level container scene \"level_0\" opened", 200);
    Frames(30);
    stage.emplace(*w.world);
  }
  // Empty until the constructor's last line, because a BoxStage can only be built from a running
  // world.
  std::optional<BoxStage> stage;
};

TEST(ConversationBox, AVideoAnswerIsGivenOnlyWhenTheVideoPaid) {
  struct Case {
    RewardedOutcome outcome;
    int video, plain;
    bool reply_shown;
  };
  // Only the paid video gives the video answer. The other two outcomes leave the conversation
  // open, and their one plain answer comes from the press made afterwards.
  for (Case c : {Case{RewardedOutcome::rewarded, 1, 0, true}, Case{RewardedOutcome::closed_early, 0, 1, false},
                 Case{RewardedOutcome::failed, 0, 1, false}}) {
    SCOPED_TRACE(EnumText(c.outcome));
    VideoRun run(c.outcome);
    BoxStage& s = *run.stage;
    int plain = 0, video = 0;
    s.box->SetUp("You did great!", "convo/boyfriend", "Thanks!", "<b>Kiss</b>", [&] { ++plain; }, [&] { ++video; });
    ASSERT_TRUE(s.UntilAnswering());
    EXPECT_TRUE(s.box->rv_button->IsEnabled()) << "a video is there to watch";
    ASSERT_TRUE(s.Press("rv_button")) << s.last_error;
    s.Press("rv_button");
    s.box->ResposeButtonClicked(0);  // a plain answer while the video is out
    EXPECT_EQ(run.Count("ShowRewardedVideo:Dialog_Choice"), 1) << "one video for a double tap";
    // Three seconds of frames, well past the one-second advert, so its outcome has reached the box
    // before the counts are read.
    s.Frames(180);
    EXPECT_EQ(video, c.video);
    // Zero for every outcome: the plain tap made while the video was out is dropped, not kept for
    // later.
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(s.Shown(s.box->response_chatBubbleUIWidget.get()), c.reply_shown);
    if (c.reply_shown) {
      EXPECT_EQ(s.box->response_chatBubbleUIWidget->Text(), "<b>Kiss</b>") << "the video's words are her reply";
      EXPECT_FALSE(s.Shown(s.box->rv_button.get()));
      EXPECT_FALSE(s.Shown(s.box->response_button.get()));
      EXPECT_FALSE(s.Shown(s.box->response_instructions_text.get()));
      // The paid video was this set-up's one answer, so a late plain tap must not add a second;
      // the count below stays at 0.
      s.box->ResposeButtonClicked(0);
    } else {
      EXPECT_TRUE(s.Shown(s.box->rv_button.get())) << "a video that did not pay changes nothing";
      EXPECT_TRUE(s.Shown(s.box->response_button.get()));
      ASSERT_TRUE(s.Press("response_button")) << s.last_error;
    }
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(video, c.video);
  }
}

// The new set-up comes while the advert is still out, so the reward arrives for a conversation
// that is gone. It must neither call the old callback, nor answer the new conversation, nor show
// the old video words as a reply. The new one then types out and takes its own answer as usual.
TEST(ConversationBox, AVideoThatPaysAfterANewSetUpAnswersNothing) {
  VideoRun run(RewardedOutcome::rewarded);
  BoxStage& s = *run.stage;
  int video = 0, later = 0;
  s.box->SetUp("Hey", "convo/boyfriend", "Ok", "Kiss", [] {}, [&] { ++video; });
  ASSERT_TRUE(s.UntilAnswering());
  ASSERT_TRUE(s.Press("rv_button"));
  s.box->SetUp("Something else", "convo/boyfriend", "Fine", [&] { ++later; });
  s.Frames(180);
  EXPECT_EQ(video, 0);
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(s.Shown(s.box->response_chatBubbleUIWidget.get()));
  ASSERT_TRUE(s.UntilAnswering());
  ASSERT_TRUE(s.Press("response_button"));
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace lumi
