// The boyfriend's scenes after a won level, played in a booted level from a
// seeded save: the first level's question and its second chance, the
// relationship bar with the couple's reaction and its video boost, the
// level-end words (the home's invitation, a gift), each answer taken once,
// the steps in their order, and a scene that goes on without a missing piece
// of its stage.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "character/boyfriend_character_structure_widget.h"
#include "character/character_structure_widget.h"
#include "flow/flow_sim.h"
#include "flow/level_instance_manager.h"
#include "frontend/autoplay.h"
#include "home/conversation_widget.h"
#include "levelend/after_level_run.h"
#include "levelend/cheer_section_widget.h"
#include "levelend/level_complete_scenario.h"
#include "levelend/skill_level_progress_widget.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

using Goal = SaveData::PlayerSelectedGameGoal;

// The save's level counter that opens each shipped level used here.
constexpr int kMeadowRun = 0;      // level_ID 0: the question; a quillora level
constexpr int kFrostBend = 1;      // level_ID 1: quillora, with a rival
constexpr int kRoseGarden = 3;     // level_ID 3: the home's invitation on the first pass
constexpr int kStarlightGala = 4;  // level_ID 4 ("level 5"): quillora, with a rival

struct SceneRun : test::AfterLevelRun {
  explicit SceneRun(bool videos = false)
      : AfterLevelRun([videos](LocalSdkSettings& s) { s.rewarded.available = videos; }) {}

  void OpenLevel(int passed_levels, const std::function<void(SaveData&)>& seed = {}) {
    Open([&](SaveData& s) {
      s.fake_current_level_index = passed_levels;
      if (seed) seed(s);
    });
  }
  // Wins, collects the coins plainly and takes the reward reveal's way on:
  // the boyfriend's steps come next.
  void WinAndCollect() {
    Win(1.0f);
    bool collected = false;
    RunUntil([&] { return collected = collected || Press("no_ads_collect_button") || Press("normal_reward_button"); });
    ASSERT_TRUE(collected) << last_error;
    ASSERT_TRUE(RunUntilLogged("DoNext() => -1", 900));
    ObjectRevealProgressionUIWidget* reveal = Rewards()->objectRevealProgressionUIWidget.get();
    bool on = false;
    RunUntil([&] {
      return on = on || reveal->completed() || Press(reveal->ok_button.get()) ||
                  Press(reveal->ok_for_progress_boost.get()) || Press(reveal->get_button.get());
    });
    ASSERT_TRUE(on) << "the reveal lets her on";
  }
  std::string Dump() const {
    std::string out;
    for (const auto& l : lines) out += std::to_string(l.frame) + " " + l.text + "\n";
    return out;
  }
  ConversationWidget* Box() { return AssetsManager::MyAssets->main_conversationWidget.get(); }
  SkillLevelProgressWidget* Bar() {
    return AssetsManager::MyAssets->skillLevelProgressWidget->GetComponent<SkillLevelProgressWidget>();
  }
  BoyfriendCharacterStructureWidget* Boyfriend() {
    return LevelCompleteScenario::instance->boyfriendCharacterStructureWidget.get();
  }
  // Where she stands (the runner), and her turn (her character).
  Transform& Lumi() { return LumiCharacterControllerWidget::instance->transform(); }
  Transform& LumiTurn() { return LumiCharacterControllerWidget::instance->characterStructureWidget->transform(); }
  std::string Words() { return Box()->main_chatBubbleUIWidget->main_text->text; }
  bool AwaitAnswers() {
    return RunUntil([&] { return Box()->AwaitingAnswer(); }, 900);
  }
  Button* AnswerButton(int answer) {
    return answer == 0 ? Box()->response_button.get() : Box()->response_2_button.get();
  }
  bool Answer(int answer) { return Press(AnswerButton(answer)); }
  // Steps frames until a line holding `text` is logged after line `from`.
  bool RunUntilLoggedAfter(std::size_t from, const std::string& text, int max_frames = 600) {
    return RunUntil([&] { return Find(text, from) != nullptr; }, max_frames);
  }
  bool NextLevelOpens(std::size_t from) { return RunUntilLoggedAfter(from, "Level container scene \"level_"); }
  // The steps as the log has them.
  std::vector<std::string> Steps() const { return LinesStartingWith("DoNext() => "); }
  // Game seconds from the first line holding `from` to the first line after
  // it holding `to`; negative when either is missing.
  double SecondsBetween(const std::string& from, const std::string& to) const {
    const test::LoggedLine* a = Find(from);
    const test::LoggedLine* b = a ? Find(to, std::size_t(a - lines.data())) : nullptr;
    return a && b ? b->clock - a->clock : -1.0;
  }
};

std::vector<std::string> StepsOf(std::initializer_list<int> steps) {
  std::vector<std::string> out;
  for (int s : steps) out.push_back("DoNext() => " + std::to_string(s));
  return out;
}

float YawOf(const Transform& t) { return glm::degrees(glm::eulerAngles(t.Rotation()).y); }

// The same direction, whatever the Euler angles' range.
void ExpectYaw(const Transform& t, float degrees) {
  const glm::quat want = EulerDegrees(0.0f, degrees, 0.0f);
  EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), want)), 1.0f, 1e-3f) << "yaw " << YawOf(t) << ", wanted " << degrees;
}

// ------------------------------------------------------------ the question --

TEST(RelationshipRequest, EachWayThroughTheQuestionLeavesItsGoalInTheSave) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // 0 the first button, 1 the second
    Goal goal;
  };
  const Case cases[] = {
      {"Yes!", {0}, Goal::boyfriend},
      {"No!, then Bye!", {1, 1}, Goal::fun_and_fashion},
      {"No!, then Wait! I change my mind!", {1, 0}, Goal::boyfriend},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run;
    run.OpenLevel(kMeadowRun);
    run.WinAndCollect();
    ASSERT_TRUE(run.AwaitAnswers());
    EXPECT_EQ(run.Words(),
              "I admire you <sprite=6>. Do you think we can be friends? and maybe even grow into something more?");
    EXPECT_EQ(run.Box()->response_button_text->text, "Yes!");
    EXPECT_EQ(run.Box()->response_2_button_text->text, "No!");
    EXPECT_FALSE(run.Rewards()->my_canvas->enabled()) << "the rewards screen steps aside for the scene";
    ASSERT_TRUE(run.Answer(c.answers[0]));
    run.Frames(2);
    EXPECT_EQ(run.OnDisk().player_selected_game_goal_censored, c.answers[0] == 0 ? Goal::boyfriend
                                                                                 : Goal::fun_and_fashion)
        << "the first answer is saved at once";
    if (c.answers.size() > 1) {
      // The second question comes 0.35 s after the first answer, and the
      // first box's close does not take it away.
      run.Frames(18);  // 0.33 s
      EXPECT_NE(run.Words(), "Sorry to bother you :(");
      run.Frames(4);
      EXPECT_EQ(run.Words(), "Sorry to bother you :(");
      ASSERT_TRUE(run.AwaitAnswers());
      run.Frames(120);
      EXPECT_TRUE(run.Box()->AwaitingAnswer()) << "the second question stays until it is answered";
      EXPECT_EQ(run.Box()->response_button_text->text, "Wait! I change my mind!");
      EXPECT_EQ(run.Box()->response_2_button_text->text, "Bye!");
      ASSERT_TRUE(run.Answer(c.answers[1]));
    }
    ASSERT_TRUE(run.RunUntilLogged("DoNext() => 4", 900));
    EXPECT_EQ(run.OnDisk().player_selected_game_goal_censored, c.goal);
    EXPECT_EQ(run.Steps(), StepsOf({-1, 0, 1, 2, 3, 4}));
    const bool content = c.goal == Goal::boyfriend;
    EXPECT_EQ(run.Find("Relationship progress") != nullptr, content) << "the bar only while he is in the game";
    EXPECT_EQ(run.Boyfriend()->transform().local_scale() == glm::vec3(0.0f), !content)
        << "after Bye! he is gone from the finish";
    EXPECT_TRUE(run.Rewards()->my_canvas->enabled()) << "the final buttons bring the screen back";
    if (content) continue;

    // Bye! holds for the levels after: the finish cheers with a crowd, and
    // he neither fills a bar nor speaks.
    EXPECT_NE(run.Find("RelationshipConfirmationCallback 1"), nullptr);
    ASSERT_TRUE(run.Press("next_level_button")) << run.last_error;
    run.lines.clear();
    ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 600));
    run.Frames(30);
    EXPECT_NE(CheerSectionWidget::instance, nullptr) << "the crowd stands at the finish";
    EXPECT_EQ(run.Boyfriend()->transform().local_scale(), glm::vec3(0.0f));
    run.WinAndCollect();
    ASSERT_TRUE(run.RunUntilLogged("DoNext() => 4", 900));
    EXPECT_EQ(run.Find("Relationship progress"), nullptr);
    EXPECT_EQ(run.Find("ConversationRoutine called"), nullptr);
    EXPECT_EQ(run.Find("IntroRelationshipConversationCompleteRoutine"), nullptr) << "asked once only";
  }
}

// -------------------------------------------------------------- the bar --

TEST(RelationshipProgress, TheBarMovesByTheLevelsStepAndAFullBarLevelsUpToTheCouple) {
  struct Case {
    const char* name;
    int passed_levels;
    int level_before;
    float progress_before;
    int level_after;
    float progress_after;
    bool level_up;
  };
  // By hand: level_ID 1 is among the first three, so its step is 0.35:
  // 0.5 + 0.35 = 0.85 < 1. level_ID 4 is later, so its step is 0.2 + 0.01:
  // 0.9 + 0.21 = 1.11 >= 1, a level up with the progress back to 0.
  const Case cases[] = {
      {"level 2 from 0.5", kFrostBend, 0, 0.5f, 0, 0.85f, false},
      {"level 5 from 0.9", kStarlightGala, 1, 0.9f, 2, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run;
    run.OpenLevel(c.passed_levels, [&](SaveData& s) {
      s.personal_progress_overall_level = c.level_before;
      s.personal_progress_exp_progress = c.progress_before;
    });
    run.WinAndCollect();
    ASSERT_TRUE(run.RunUntilLogged("Relationship progress", 300));
    SkillLevelProgressWidget* bar = run.Bar();
    EXPECT_TRUE(bar->gameObject().active_self());
    EXPECT_NEAR(bar->target_progress, c.progress_before + (c.level_up ? 0.21f : 0.35f), 1e-5f);
    EXPECT_EQ(bar->sub_title->text, bar->GetSkillLevelData(c.level_before).name);
    const SaveData disk = run.OnDisk();
    EXPECT_EQ(disk.personal_progress_overall_level, c.level_after) << "kept at once, before the show";
    EXPECT_NEAR(disk.personal_progress_exp_progress, c.progress_after, 1e-5f);
    if (!c.level_up) {
      ASSERT_TRUE(run.RunUntilLogged("DoNext() => 2", 200));
      EXPECT_NEAR(run.SecondsBetween("Relationship progress", "DoNext() => 2"), 1.5, 0.05);
      EXPECT_EQ(run.Box()->phase(), ConversationWidget::Phase::hidden) << "no couple reaction";
      continue;
    }
    // The couple's reaction 3.5 s after the bar started.
    run.Frames(int(3.4 * 60) - 2);
    EXPECT_EQ(run.Box()->phase(), ConversationWidget::Phase::hidden);
    run.Frames(12);
    EXPECT_NE(run.Box()->phase(), ConversationWidget::Phase::hidden);
    EXPECT_EQ(run.Words(), bar->GetSkillLevelData(2).reaction_words);
    EXPECT_EQ(run.Box()->response_button_text->text, LevelCompleteManager::kLoveButtonText);
    BoyfriendCharacterStructureWidget* him = run.Boyfriend();
    ExpectYaw(him->transform(), 272.56f);
    ExpectYaw(run.LumiTurn(), 59.384f);
    const glm::vec3 beside = him->transform().Position() + glm::vec3(-0.238f, 0.0f, 0.08800125f);
    EXPECT_NEAR(glm::distance(run.Lumi().Position(), beside), 0.0f, 1e-3f);
    run.Frames(60);
    EXPECT_NEAR(glm::distance(run.Lumi().Position(), beside), 0.0f, 1e-3f) << "the finish no longer holds her";
    ASSERT_TRUE(run.AwaitAnswers());
    ASSERT_TRUE(run.Answer(0));
    ASSERT_TRUE(run.RunUntilLogged("DoNext() => 4", 300));
    EXPECT_EQ(run.Steps(), StepsOf({-1, 0, 1, 2, 3, 4}));
  }
}

TEST(RelationshipProgress, TheVideoAnswerAddsThreeTenthsAndShowsTheBarAgain) {
  SceneRun run(/*videos=*/true);
  run.OpenLevel(kStarlightGala, [](SaveData& s) {
    s.personal_progress_overall_level = 1;
    s.personal_progress_exp_progress = 0.9f;
  });
  run.WinAndCollect();
  ASSERT_TRUE(run.AwaitAnswers());
  RVButtonWidget* video = run.Box()->rv_button.get();
  bool watched = false;
  run.RunUntil([&] { return watched = watched || run.Press(video->my_button.get()); }, 300);
  ASSERT_TRUE(watched);
  // After the video: 0 (the level up emptied the bar) + 0.3 = 0.3, no
  // further level up.
  ASSERT_TRUE(run.RunUntilLogged("Relationship progress: level 2, 0 => 0.3", 300));
  EXPECT_TRUE(run.Bar()->gameObject().active_self());
  EXPECT_TRUE(AssetsManager::MyAssets->Heart3DParticleSystem->IsPlaying()) << "hearts for the couple";
  ASSERT_TRUE(run.RunUntilLogged("DoNext() => 2", 300));
  const SaveData disk = run.OnDisk();
  EXPECT_EQ(disk.personal_progress_overall_level, 2);
  EXPECT_NEAR(disk.personal_progress_exp_progress, 0.3f, 1e-5f);
  EXPECT_EQ(run.Count("DoNext() => 2"), 1);
}

TEST(RelationshipProgress, LevelsBeyondTheTableOrBelowItAndAnEmptyTable) {
  struct Case {
    const char* name;
    int level_before;
    bool empty_table;
    int level_after;
    bool couple;  // the reaction's box shows
  };
  const Case cases[] = {
      {"far beyond the table: the last level's words, the level kept", 50, false, 51, true},
      {"a negative level: no couple reaction", -5, false, -4, false},
      {"an empty table: the bar stays hidden, no couple reaction", 1, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run;
    run.OpenLevel(kStarlightGala, [&](SaveData& s) { s.personal_progress_exp_progress = 0.9f; });
    // Set on the live record: a save file holds no negative level.
    run.Save().personal_progress_overall_level = c.level_before;
    SkillLevelProgressWidget* bar = run.Bar();
    const std::string last_words = bar->skillLevelDatas.back().reaction_words;
    if (c.empty_table) bar->skillLevelDatas.clear();
    run.WinAndCollect();
    ASSERT_TRUE(run.RunUntilLogged("Relationship progress", 300));
    run.Frames(10);
    EXPECT_EQ(bar->gameObject().active_self(), !c.empty_table);
    run.Frames(int(3.6 * 60));
    EXPECT_EQ(run.Save().personal_progress_overall_level, c.level_after);
    EXPECT_EQ(run.Box()->phase() != ConversationWidget::Phase::hidden, c.couple);
    if (c.couple) {
      EXPECT_EQ(run.Words(), last_words);
      ASSERT_TRUE(run.AwaitAnswers());
      ASSERT_TRUE(run.Answer(0));
    }
    ASSERT_TRUE(run.RunUntilLogged("DoNext() => 4", 300));
    EXPECT_EQ(run.Steps(), StepsOf({-1, 0, 1, 2, 3, 4}));
  }
}

// ------------------------------------------------- the level-end words --

TEST(LevelEndWords, TheHomesInvitationIsSavedAndItsAnswerOpensTheNextLevelWithoutTheChests) {
  SceneRun run;
  run.OpenLevel(kRoseGarden, [](SaveData& s) { s.chest_keys_count = 3; });
  run.WinAndCollect();
  EXPECT_NE(run.Find("REQUIRED_CONVO_SCENARIO => intro_house"), nullptr);
  const SaveData asked = run.OnDisk();
  EXPECT_TRUE(asked.idle_arcade_accessible);
  EXPECT_TRUE(asked.request_open_idle_arcade_room_on_start);
  EXPECT_EQ(asked.requested_room_id, RoomID::room_0);
  EXPECT_EQ(asked.requested_meta_scenarios, std::vector<MetaScenario>{MetaScenario::intro_house});
  EXPECT_FALSE(asked.house_intro_made) << "the home itself plays the introduction";

  ASSERT_TRUE(run.AwaitAnswers());
  EXPECT_EQ(run.Words(), "Hey! I've been worried about you. Let me help you find a safe place to stay.");
  EXPECT_EQ(run.Box()->response_button_text->text, "Thank you!");
  ExpectYaw(run.LumiTurn(), 120.0f);
  const std::size_t before = run.lines.size();
  ASSERT_TRUE(run.Answer(0));
  ASSERT_TRUE(run.NextLevelOpens(before));
  EXPECT_EQ(run.Steps(), StepsOf({-1, 0, 1, 2})) << "no chests and no final buttons after his words";
  EXPECT_EQ(run.Find("chest_keys_count"), nullptr);
  EXPECT_EQ(run.OnDisk().chest_keys_count, 3) << "the keys wait for the next level";
}

TEST(LevelEndWords, TheConversationIsChosenFromTheLevelAndThePass) {
  using W = LevelCompleteManager;
  using F = W::ConvoScenarioFacts;
  struct Case {
    const char* name;
    F facts;
    ConvoScenario expected;
  };
  const auto facts = [](int level, bool first, std::function<void(F&)> change = {}) {
    F f;
    f.level_ID = level;
    f.first_play_through = first;
    if (change) change(f);
    return f;
  };
  const Case cases[] = {
      {"the first level on the first pass", facts(0, true), ConvoScenario::none},
      {"the first level again, with a gift", facts(0, false, [](F& f) { f.gift = KeyItemID::snowflake; }),
       ConvoScenario::grant_key_item_gift},
      {"the home's level", facts(3, true), ConvoScenario::intro_house},
      {"the home's level without the photo and gift scenario", facts(3, true,
                                                                      [](F& f) { f.photo_and_gift_scenario = false; }),
       ConvoScenario::none},
      {"level 2 without the photo and gift scenario", facts(2, true, [](F& f) { f.photo_and_gift_scenario = false; }),
       ConvoScenario::intro_house},
      {"the home's level once the home is known", facts(3, true, [](F& f) { f.house_intro_made = true; }),
       ConvoScenario::none},
      {"the home's level on a later pass", facts(3, false), ConvoScenario::none},
      {"the home's level with a gift", facts(3, true, [](F& f) { f.gift = KeyItemID::sunflower; }),
       ConvoScenario::intro_house},
      {"a hatched pet", facts(5, true, [](F& f) {
         f.game_mode = GameMode::key_item;
         f.pet_unlocked = true;
       }),
       ConvoScenario::comment_on_new_pet},
      {"a key-item level with no pet", facts(5, true, [](F& f) { f.game_mode = GameMode::key_item; }),
       ConvoScenario::none},
      {"a dressed-up pet", facts(6, true, [](F& f) { f.game_mode = GameMode::dress_your_pet; }),
       ConvoScenario::comment_on_dressed_up_pet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(W::ChooseConvoScenario(c.facts), c.expected);
  }
}

// The gift: the model in his hands, the Lumi beside him, and a stage with a
// piece missing still says its words and goes on.
TEST(LevelEndWords, TheGiftIsStagedWithItsModelAndAMissingPieceLeavesOnlyTheStagingOut) {
  struct Case {
    const char* name;
    KeyItemID gift;
    const char* missing;  // what the stage lacks, or null
    const char* line;     // the line that says so
    float roll;           // the model's world z angle
  };
  const Case cases[] = {
      {"the snowflake: the snowball gift", KeyItemID::snowflake, nullptr, nullptr, 0.0f},
      {"a key item of hers: its model", KeyItemID::sunflower, nullptr, nullptr, -96.474f},
      {"a key item she has no model of", KeyItemID::cat, "model", "There is no model of the gift cat", 0.0f},
      {"no carry point", KeyItemID::snowflake, "carry_point", "The boyfriend has no carry point", 0.0f},
      {"no framing point", KeyItemID::snowflake, "framing", "The finish has no gift framing point", 0.0f},
      {"no boyfriend", KeyItemID::snowflake, "boyfriend", "The finish has no boyfriend", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run;
    run.OpenLevel(kFrostBend);
    LevelInstanceManager::instance->GRANT_KEY_ITEM_AS_GIFT = c.gift;
    BoyfriendCharacterStructureWidget* him = run.Boyfriend();
    const std::string missing = c.missing ? c.missing : "";
    if (missing == "carry_point") him->carry_point = nullptr;
    if (missing == "framing") LevelCompleteScenario::instance->bf_gift_framing_point = nullptr;
    if (missing == "boyfriend") LevelCompleteScenario::instance->boyfriendCharacterStructureWidget = nullptr;
    run.WinAndCollect();
    ASSERT_TRUE(run.AwaitAnswers());
    EXPECT_EQ(run.Words(), "I have a Gift for you!");
    EXPECT_EQ(run.Box()->response_button_text->text, "Thanks!");
    if (c.line) {
      EXPECT_NE(run.Find(c.line), nullptr) << c.line;
    }
    if (missing.empty()) {
      ASSERT_NE(him->carry_point, nullptr);
      ASSERT_EQ(him->carry_point->ChildCount(), 1) << "one present in his hands";
      const Transform& present = *him->carry_point->Child(0);
      EXPECT_TRUE(present.gameObject().active_self());
      EXPECT_NEAR(glm::length(present.local_position()), 0.0f, 1e-4f);
      EXPECT_NEAR(std::abs(glm::dot(present.Rotation(), EulerDegrees(0.0f, 0.0f, c.roll))), 1.0f, 1e-3f);
      EXPECT_EQ(present.local_scale(), glm::vec3(1.0f));
      const glm::vec3 beside = him->transform().Position() + him->transform().Rotation() * glm::vec3(-0.70457f, 0, 0);
      EXPECT_NEAR(glm::distance(run.Lumi().Position(), beside), 0.0f, 1e-3f);
      ExpectYaw(run.LumiTurn(), 120.0f);
    }
    const std::size_t before = run.lines.size();
    ASSERT_TRUE(run.Answer(0));
    ASSERT_TRUE(run.NextLevelOpens(before)) << "his words open the next level";
    EXPECT_EQ(run.Steps(), StepsOf({-1, 0, 1, 2}));
  }
}

// The shot while he speaks: from where the finish's camera stands, the two
// show above the box's bubble (from 56 % of the picture's height) and below
// its top (90 %), inside the picture's width.
TEST(RelationshipScenes, TheCoupleIsFramedAboveTheBubble) {
  struct Case {
    const char* name;
    glm::vec3 low, high;  // the two's bounds
    bool fills_height;    // a narrow pair reaches the top share
  };
  const glm::vec3 camera{0.0f, 2.6f, 2.0f};  // the podium finish's camera
  const Case cases[] = {
      {"the two at the podium", {0.6f, 0.0f, 10.2f}, {1.7f, 1.9f, 10.7f}, true},
      {"the Lumi up on the podium beside him", {-0.3f, 0.0f, 9.8f}, {1.7f, 2.3f, 10.7f}, true},
      {"a pair far apart: the lens widens", {-1.6f, 0.0f, 10.0f}, {1.6f, 1.9f, 10.7f}, false},
  };
  const float aspect = 450.0f / 800.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pose = LevelCompleteManager::CoupleFraming(c.low, c.high, camera, aspect);
    EXPECT_EQ(pose.position, camera) << "the finish's vantage point, clear of the arch";
    const glm::mat4 view = glm::lookAt(pose.position, pose.look_at, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 lens = glm::perspective(glm::radians(pose.field_of_view), aspect, 0.1f, 100.0f);
    float lowest = 1.0f, highest = 0.0f, leftmost = 1.0f, rightmost = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p{corner & 1 ? c.high.x : c.low.x, corner & 2 ? c.high.y : c.low.y,
                        corner & 4 ? c.high.z : c.low.z};
      const glm::vec4 clip = lens * view * glm::vec4(p, 1.0f);
      const glm::vec2 share = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f;
      lowest = std::min(lowest, share.y);
      highest = std::max(highest, share.y);
      leftmost = std::min(leftmost, share.x);
      rightmost = std::max(rightmost, share.x);
    }
    EXPECT_GE(lowest, 0.52f) << "above the bubble";
    EXPECT_LE(highest, 0.95f) << "inside the picture";
    EXPECT_GE(leftmost, 0.0f);
    EXPECT_LE(rightmost, 1.0f);
    if (c.fills_height) {
      EXPECT_GE(highest, 0.85f) << "as large as the space allows";
    }
    EXPECT_GE(pose.field_of_view, 20.0f);
    EXPECT_LE(pose.field_of_view, 60.01f);
  }
}

// ------------------------------------------------------- a whole run --

// The autoplay from an empty data folder: it says yes to the question, the
// bar fills on the quillora levels, and the fourth level asks for the home.
TEST(RelationshipScenes, AWholeRunFromAnEmptyDataFolderReachesTheHomesInvitation) {
  test::FlowSim sim;
  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good", "--autoplay-levels", "5", "--seed", "4"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  const char* in_order[] = {
      "IntroRelationshipConversationCompleteRoutine 0",
      "Relationship progress: level 0, 0 => 0.35",  // meadow_run, level_ID 0: +0.35
      "Relationship progress: level 0, 0.35 => 0.7",  // frost_bend, level_ID 1: +0.35
      // candy_lane is a key-item level: no bar.
      "REQUIRED_CONVO_SCENARIO => intro_house",  // rose_garden, level_ID 3, the first pass
      "Relationship progress: level 0, 0.7 => 0.9",  // +0.21
      "ConversationRoutine called => REQUIRED_CONVO_SCENARIO => intro_house",
      "Autoplay: level 4 of 5 is over (won, his words opened the next level)",
      "The home is not in the game yet",  // the next start keeps the request
      "Relationship progress: level 0, 0.9",  // starlight_gala: 0.91 + 0.21 = 1.12, a level up
      "Relationship bar: level up to",
      "Autoplay: level 5 of 5 is over (won)",
  };
  int at = 0;
  for (const char* text : in_order) {
    at = sim.Find(text, at);
    ASSERT_NE(at, -1) << text;
  }
  const int candy_lane = sim.Find("entry 2 \"candy_lane\"");
  const int rose_garden = sim.Find("entry 3 \"rose_garden\"");
  ASSERT_TRUE(candy_lane != -1 && rose_garden > candy_lane);
  const int bar = sim.Find("Relationship progress", candy_lane);
  EXPECT_TRUE(bar == -1 || bar > rose_garden) << "no bar on candy_lane";
  const auto save = test::ReadSave(sim.data());
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->player_selected_game_goal_censored, Goal::boyfriend);
  EXPECT_EQ(save->requested_meta_scenarios, std::vector<MetaScenario>{MetaScenario::intro_house});
  EXPECT_TRUE(save->idle_arcade_accessible);
  EXPECT_TRUE(save->request_open_idle_arcade_room_on_start);
  EXPECT_EQ(save->requested_room_id, RoomID::room_0);
  EXPECT_FALSE(save->house_intro_made);
  EXPECT_EQ(save->personal_progress_overall_level, 1);
}

// On the podium level the finish holds the Lumi on its turning stand every
// frame; the couple's reaction takes her off it, and its placing holds.
TEST(RelationshipScenes, TheCouplesPlacingHoldsOnThePodiumLevel) {
  SceneRun run(/*videos=*/true);
  // 0.9 + 0.35 on level_ID 0 = 1.25: a level up after the question.
  run.OpenLevel(kMeadowRun, [](SaveData& s) { s.personal_progress_exp_progress = 0.9f; });
  AutoplayDriver driver(*run.w, AutoplayMode::good);
  const std::string words = run.Bar()->GetSkillLevelData(1).reaction_words;
  bool reacting = false;
  for (int frame = 0; frame < 60 * 150 && !reacting && driver.failure().empty(); ++frame) {
    driver.Step();
    run.Frames(1);
    reacting = run.Find("Relationship bar: level up") && run.Box()->phase() != ConversationWidget::Phase::hidden &&
               run.Words() == words;
  }
  ASSERT_TRUE(reacting) << driver.failure();
  ASSERT_NE(run.Find("Podium verdict: win"), nullptr) << "she stood on the podium";
  BoyfriendCharacterStructureWidget* him = run.Boyfriend();
  const glm::vec3 beside = him->transform().Position() + glm::vec3(-0.238f, 0.0f, 0.08800125f);
  for (int i = 0; i < 4; ++i) {
    run.Frames(15);
    EXPECT_NEAR(glm::distance(run.Lumi().Position(), beside), 0.0f, 1e-3f) << "after " << (i + 1) * 15 << " frames";
    ExpectYaw(run.LumiTurn(), 59.384f);
  }
}

// The autoplay's answers reach his questions: the second answer twice is
// "No!", then "Bye!".
TEST(RelationshipScenes, TheAutoplayAnswersTheQuestionAsItIsTold) {
  test::FlowSim sim;
  test::SeedSave(sim.data(), [](SaveData& s) { s.main_tutorial_given = true; });
  sim.Run(R"({"steps": []})", {}, {"--autoplay", "good", "--autoplay-answers", "2,2"});
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.err;
  const int no = sim.Find("IntroRelationshipConversationCompleteRoutine 1");
  ASSERT_NE(no, -1);
  EXPECT_NE(sim.Find("RelationshipConfirmationCallback 1", no), -1);
  EXPECT_EQ(sim.Find("Relationship progress"), -1);
  EXPECT_EQ(test::ReadSave(sim.data())->player_selected_game_goal_censored, Goal::fun_and_fashion);
}

// ------------------------------------------------------- double taps --

// Every answer of every scene tapped twice in one frame, and its callback
// called once more behind the box's back: one answer is taken, each step
// runs once.
TEST(RelationshipScenes, ADoubleTapOnAnyAnswerIsTakenOnce) {
  struct Case {
    const char* name;
    int passed_levels;
    float progress;           // the bar before the level
    std::vector<int> before;  // answers given first, once each
    int answer;               // the one tapped twice (2: the video answer)
    std::function<void(LevelCompleteManager&)> again;  // the callback once more
    const char* taken;        // the line the answer logs once
    int bar_moves;            // the relationship bar's moves in the level
  };
  const Case cases[] = {
      {"Yes!", kMeadowRun, 0.0f, {}, 0,
       [](LevelCompleteManager& m) { m.IntroRelationshipConversationComplete(0); },
       "IntroRelationshipConversationCompleteRoutine 0", 1},
      {"No!", kMeadowRun, 0.0f, {}, 1,
       [](LevelCompleteManager& m) { m.IntroRelationshipConversationComplete(1); },
       "IntroRelationshipConversationCompleteRoutine 1", 1},
      {"Wait! I change my mind!", kMeadowRun, 0.0f, {1}, 0,
       [](LevelCompleteManager& m) { m.RelationshipConfirmationCallback(0); }, "RelationshipConfirmationCallback 0", 1},
      {"Bye!", kMeadowRun, 0.0f, {1}, 1, [](LevelCompleteManager& m) { m.RelationshipConfirmationCallback(1); },
       "RelationshipConfirmationCallback 1", 0},
      {"the couple's love answer", kStarlightGala, 0.9f, {}, 0,
       [](LevelCompleteManager& m) { m.RelationshipConvoComplete(); }, "DoNext() => 2", 1},
      {"the couple's video answer", kStarlightGala, 0.9f, {}, 2,
       [](LevelCompleteManager& m) { m.RelationshipConvoRVSelected(); }, "Relationship progress: level 1, 0 => 0.3", 2},
      {"the home's Thank you!", kRoseGarden, 0.0f, {}, 0, [](LevelCompleteManager& m) { m.ConversationComplete(); },
       "The level-end words are answered (intro_house)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneRun run(/*videos=*/c.answer == 2);
    run.OpenLevel(c.passed_levels, [&](SaveData& s) { s.personal_progress_exp_progress = c.progress; });
    run.WinAndCollect();
    for (int answer : c.before) {
      ASSERT_TRUE(run.AwaitAnswers());
      ASSERT_TRUE(run.Answer(answer));
      run.Frames(2);
    }
    ASSERT_TRUE(run.AwaitAnswers());
    LevelCompleteManager& rewards = *run.Rewards();
    if (c.answer == 2) {
      Button* video = run.Box()->rv_button->my_button.get();
      ASSERT_TRUE(run.RunUntil([&] { return video->IsInteractable(); }, 300));
      video->Click();
      video->Click();
      ASSERT_TRUE(run.RunUntilLogged("Relationship progress: level 1, 0 => 0.3", 300));
    } else {
      Button* button = run.AnswerButton(c.answer);
      ASSERT_TRUE(button->Click());
      button->Click();
    }
    c.again(rewards);
    run.Frames(2);
    c.again(rewards);
    // On to the end of the level, answering whatever else comes first.
    const std::size_t scene_start = run.lines.size();
    const auto next_level_opened = [&] { return run.Find("Level container scene \"level_", scene_start) != nullptr; };
    for (int i = 0; i < 3000 && !next_level_opened(); ++i) {
      if (run.Box()->AwaitingAnswer()) run.Answer(0);
      if (run.Find("DoNext() => 4")) run.Press("next_level_button");
      run.Frames(1);
    }
    ASSERT_TRUE(next_level_opened());
    EXPECT_EQ(run.Count(c.taken), 1);
    EXPECT_EQ(run.CountStartingWith("Relationship progress"), c.bar_moves);
    EXPECT_EQ(run.Find("DoNext() => 5"), nullptr) << "the steps end with the next-level button";
    for (int step = -1; step <= 4; ++step) {
      EXPECT_LE(run.Count("DoNext() => " + std::to_string(step)), 1) << "step " << step;
    }
    run.Frames(60);
    EXPECT_EQ(run.CountStartingWith("Level container scene \"level_"), 2) << "the level's own, and the next once";
  }
}

}  // namespace
}  // namespace lumi
