// `lumi sim --autoplay good|bad`: from the boot it taps through the start
// screen (and the first level's tutorial), holds a finger down and steers
// the Lumi through the option each choice point offers of the kind it
// wants, and through none of the others; it says when the run is over and
// gives up, naming what is on the screen, where it knows nothing to do.
#include "frontend/autoplay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "flow/level_instance_manager.h"
#include "flow/game_play_manager.h"
#include "levelend/after_level_run.h"
#include "platform/game_object.h"
#include "track/choice_meta_data_widget.h"
#include "track/layout_widget.h"

namespace lumi {
namespace {

// Whether a choice point's option has been taken: a gate switches itself
// off, a pick-up flies into her head and is gone.
bool Taken(const BotChoiceData& option) {
  return !option.choice_point || !option.choice_point->gameObject().active_self();
}

struct Level {
  const char* name;
  int passed_levels;
};

TEST(Autoplay, SteersThroughTheOptionItWantsAtEveryChoicePointOfTheShippedLevels) {
  const Level levels[] = {{"meadow_run", 0}, {"frost_bend", 1}, {"candy_lane", 2}};
  for (const Level& level : levels) {
    for (const AutoplayMode mode : {AutoplayMode::good, AutoplayMode::bad}) {
      const bool good = mode == AutoplayMode::good;
      SCOPED_TRACE(std::string(level.name) + (good ? " good" : " bad"));
      test::BootRun run;
      run.Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
      test::SeedSave(run.w.data.path(), [&](SaveData& s) {
        s.fake_current_level_index = level.passed_levels;
        // The first level shows its tutorial: the driver closes it.
        s.main_tutorial_given = level.passed_levels > 0;
      });
      ASSERT_TRUE(run.Start());
      AutoplayDriver driver(*run.w, mode);
      for (int frame = 0; frame < 60 * 150 && !driver.finished() && driver.failure().empty(); ++frame) {
        driver.Step();
        run.Frames(1);
      }
      ASSERT_TRUE(driver.failure().empty()) << driver.failure();
      ASSERT_TRUE(driver.finished()) << "the run ends";
      EXPECT_TRUE(run.Find("Autoplay: taps start_button"));
      if (level.passed_levels == 0) {
        EXPECT_TRUE(run.Find("Autoplay: taps tutorial_close_button"));
      }

      const LevelInstanceManager* instance = LevelInstanceManager::instance;
      ASSERT_NE(instance, nullptr);
      const LayoutWidget* layout = instance->main_layout_widget.get();
      ASSERT_NE(layout, nullptr);
      int points = 0;
      for (const auto& entry : layout->RAW_choiceMetaDataWidgets) {
        const ChoiceMetaDataWidget* record = entry.get();
        if (!record || !record->mark_as_useable_choice_by_bot) continue;
        ++points;
        const std::vector<BotChoiceData>& options = record->botChoicePair.botChoiceDatas;
        bool offered = false;
        for (const BotChoiceData& o : options) offered = offered || o.is_good_choice == good;
        std::vector<std::string> taken;
        for (const BotChoiceData& o : options) {
          if (!Taken(o)) continue;
          taken.push_back(record->gameObject().name());
          if (offered) {
            EXPECT_EQ(o.is_good_choice, good) << record->gameObject().Path() << ": the kind it wants";
          }
        }
        // One option of the kind it wants where there is one; where there
        // is none the Lumi runs between them (the options of the shipped
        // levels all stand to the sides).
        EXPECT_EQ(taken.size(), offered ? 1u : 0u) << record->gameObject().Path();
      }
      EXPECT_GT(points, 4) << "the level's choice points are listed";
    }
  }
}

TEST(Autoplay, LumiSimPlaysTheFirstLevelFromTheBootToTheEndOfItsTrack) {
  test::FlowSim sim;
  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  const char* in_order[] = {"Autoplay: the character editor",
                            "Autoplay: taps editor_save_button",
                            "Autoplay: the start screen",
                            "Autoplay: taps start_button",
                            "Autoplay: taps tutorial_close_button",
                            "ActuallStartGamePlay",
                            "Autoplay: holds a finger down",
                            "Autoplay: steers for meadow_run/layout/s02_gate_pair_hair/",
                            "Gate Collected Player",
                            "Autoplay: the run is over"};
  int at = 0;
  for (const char* text : in_order) {
    at = sim.Find(text, at);
    ASSERT_NE(at, -1) << text;
  }
}

// The finish's workbench conversation with the answers a case gives it.
const std::string& ConversationContent(const std::string& answer_2, const std::string& video) {
  static test::ShippedContentCopy copy;
  nlohmann::json scene = nlohmann::json::parse(copy.ShippedScene("finish_party"));
  for (auto& object : scene["objects"]) {
    if (object["name"] != "showcase") continue;
    object["components"][0]["answer_2"] = answer_2;
    object["components"][0]["video_answer"] = video;
  }
  copy.Scene("finish_party", scene.dump());
  return copy.root();
}

TEST(Autoplay, AnswersAConversationWithTheFirstAnswerUnlessToldOtherwise) {
  struct Case {
    const char* name;
    const char* answer_2;
    const char* video;
    const char* answers;  // --autoplay-answers; empty: not given
    const char* said;
    const char* answered;  // the showcase's line for the answer taken
  };
  const Case cases[] = {
      {"one answer", "", "", "", "Autoplay: answers with the first answer", "Showcase answer 0"},
      {"two answers, nothing asked", "No", "", "", "Autoplay: answers with the first answer", "Showcase answer 0"},
      {"two answers, the second asked", "No", "", "2", "Autoplay: answers with the second answer", "Showcase answer 1"},
      {"the second asked of one answer", "", "", "2", "Autoplay: answers with the first answer", "Showcase answer 0"},
      {"the video answer asked where no video can be shown (no advert front on the workbench)", "", "Watch", "video",
       "Autoplay: answers with the first answer", "Showcase answer 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FlowSim sim;
    std::vector<std::string> args = {"--scene", "finish_party", "--autoplay", "good", "--frames", "420"};
    if (*c.answers) {
      args.push_back("--autoplay-answers");
      args.push_back(c.answers);
    }
    sim.Run(R"({"steps": []})", ConversationContent(c.answer_2, c.video), args);
    ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
    const int answers_shown = sim.Find("Conversation answers shown");
    ASSERT_NE(answers_shown, -1);
    const int said = sim.Find(c.said, answers_shown);
    ASSERT_NE(said, -1) << "it answers once the answers are in";
    EXPECT_NE(sim.Find(c.answered, said), -1);
    EXPECT_EQ(sim.Find("Showcase answer", sim.Find(c.answered, said) + 1), -1) << "one answer";
  }
}

TEST(Autoplay, ItGivesUpNamingTheScreenWhenNothingItKnowsShows) {
  // A screen no handler knows: one button on a canvas.
  test::TestContent content;
  content.Scene("mystery", R"({"objects": [
    {"name": "events", "components": [{"type": "EventSystem"}]},
    {"name": "ui", "components": [{"type": "Canvas"}], "children": [
      {"name": "mystery_button", "components": [{"type": "RectLayout", "size": [300, 120]}, {"type": "Image"},
                                                {"type": "Button"}]}]}]})");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {"a screen it does not know",
       {"--content", content.root(), "--scene", "mystery", "--autoplay", "good"},
       1,
       "lumi sim: autoplay: nothing it knows has shown for 20 s; on the screen: the buttons ui/mystery_button"},
      {"a way to play that is not one",
       {"--autoplay", "fast"},
       2,
       "--autoplay \"fast\" is not a way to play: good or bad"},
      {"an answer that is not one",
       {"--autoplay", "good", "--autoplay-answers", "1,3"},
       2,
       "--autoplay-answers: \"3\" is not an answer: 1, 2 or video"},
      {"answers with no autoplay", {"--autoplay-answers", "2"}, 2, "--autoplay-answers needs --autoplay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FlowSim sim;
    sim.Run(R"({"steps": []})", {}, c.args);
    EXPECT_EQ(sim.result.exit_code, c.exit_code);
    EXPECT_NE(sim.result.err.find(c.message), std::string::npos) << sim.result.err;
  }
}

TEST(Autoplay, TriesAContinueVideoThatEndsWithoutItsRewardOnceThenTakesNoThanks) {
  // A player whose video closes early or fails does not tap it for ever:
  // once, then no thanks, and the level starts again.
  struct Case {
    const char* name;
    AutoplayContinue choice;
    RewardedOutcome outcome;
    const char* video_tap;
  };
  const Case cases[] = {
      {"revive, closed early", AutoplayContinue::revive, RewardedOutcome::closed_early, "Autoplay: taps revive"},
      {"skip, failed", AutoplayContinue::skip, RewardedOutcome::failed, "Autoplay: taps skip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::AfterLevelRun run([&](LocalSdkSettings& s) { s.rewarded.outcome = c.outcome; });
    run.Open();
    std::string error;
    AutoplayOptions options;
    options.continue_choice = c.choice;
    AutoplayDriver player(*run.w, options);
    bool died = false;
    const std::size_t start = run.lines.size();
    for (int i = 0; i < 60 * 60; ++i) {
      player.Step();
      run.Frames(1);
      if (!died && GamePlayManager::instance && GamePlayManager::instance->run_started()) {
        died = run.w->Service<TestHooks>().Run("death", {}, error);
        ASSERT_TRUE(died) << error;
      }
      if (died && run.Find("Autoplay: taps no_thanks", start)) break;
    }
    ASSERT_TRUE(died);
    EXPECT_TRUE(player.failure().empty()) << player.failure();
    int video_taps = 0;
    for (const auto& line : run.lines) video_taps += line.text == c.video_tap;
    EXPECT_EQ(video_taps, 1) << "the video once";
    EXPECT_NE(run.Find("Autoplay: taps no_thanks", start), nullptr) << "then no thanks";
  }
}

}  // namespace
}  // namespace lumi
