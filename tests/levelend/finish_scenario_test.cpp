// The finish of the shipped levels, played in a world of the test's own: the
// trigger's rules, the judge podium's verdicts and reactions, the free
// dress-up photo, the podium, the defeat line-up and the score adjustment
// the failure screen's offer re-runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <utility>

#include "bot/bot_controller_widget.h"
#include "character/character_structure_widget.h"
#include "character/head_widget.h"
#include "flow/assets_manager.h"
#include "flow/boot_run.h"
#include "levelend/finish_run.h"
#include "flow/game_play_manager.h"
#include "flow/level_fail_manager.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "home/conversation_widget.h"
#include "levelend/build_requirements_ui.h"
#include "levelend/judge_podium_level_complete_scenario.h"
#include "levelend/level_complete_manager.h"
#include "levelend/mount_requirements_widget.h"
#include "levelend/podium_level_complete_scenario.h"
#include "persistence/save_data_manager.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/ui/ui_service.h"
#include "player/lumi_character_controller_widget.h"

namespace lumi {
namespace {

// These tests play the end of a level and check how it is judged. Most build a FinishRun, whose
// number of levels passed picks the level and with it the kind of finish, and then start the
// finish through its trigger or start one of the scenario's routines with chosen scores. Frames
// run until the rewards or the failure screen has a result, after which verdict, texts, log lines
// and saved data are compared. Much of this is reached through static instance pointers, which are
// read only after the run has been built. The mount requirement test needs no level and uses a
// bare test world.
Collider* BodyCollider(CharacterStructureWidget* character) { return character->main_collider.get(); }

// Her tears flow.
bool Crying(const CharacterStructureWidget* character) {
  // A missing character or one without a head counts as not crying, so a false result does not
  // prove that there is a face.
  const HeadWidget* head = character ? character->active_head_widget() : nullptr;
  if (!head) return false;
  for (const auto& tears : head->tears_particleSystems) {
    if (tears && tears->IsPlaying()) return true;
  }
  return false;
}

TEST(FinishTrigger, TheLumiStartsItOnceTheRivalOnlyTellsItAndOthersAreIgnored) {
  FinishRun f(1);  // frost_bend
  LevelCompleteTrigger* trigger = LevelCompleteTrigger::instance;
  ASSERT_NE(trigger, nullptr);
  auto* scenario = dynamic_cast<JudgePodiumLevelCompleteScenario*>(trigger->levelCompleteScenario.get());
  ASSERT_NE(scenario, nullptr) << "the layout handed the level its finish's trigger";

  // The rival first: she stops and waits, the trigger stays armed.
  ASSERT_NE(f.Rival(), nullptr);
  trigger->OnTriggerEnter(*BodyCollider(f.Rival()));
  EXPECT_FALSE(trigger->triggered);
  // The log line is the evidence that the rival was noticed, since the trigger's own flag does not
  // change for her.
  EXPECT_EQ(f.run.Count("JudgePodium: the rival reached the finish"), 1);
  EXPECT_FALSE(scenario->scenario_triggered());

  // Something else entering is nobody.
  GameObject& stone = f.run.w->CreateObject("stone");
  stone.AddComponent<PhysicsBody>();
  auto& stone_collider = stone.AddComponent<SphereCollider>();
  trigger->OnTriggerEnter(stone_collider);
  EXPECT_FALSE(trigger->triggered);

  // The Lumi, twice (she re-enters the volume): one scenario.
  trigger->OnTriggerEnter(*BodyCollider(f.Lumi()));
  trigger->OnTriggerEnter(*BodyCollider(f.Lumi()));
  EXPECT_TRUE(trigger->triggered);
  // The flag alone could not tell one start from two; counting the log line can.
  EXPECT_EQ(f.run.Count("LevelCompleteScenario TriggerScenario JudgePodiumLevelCompleteScenario"), 1);
  EXPECT_EQ(LevelCompleteScenario::instance, scenario);
  // The count is still the 1 from the rival's first entry, so this second one added no line.
  trigger->OnTriggerEnter(*BodyCollider(f.Rival()));
  EXPECT_EQ(f.run.Count("JudgePodium: the rival reached the finish"), 1) << "a later rival is ignored";
}

TEST(FinishTrigger, EveryFinishRegistersItselfSoALevelWithoutARivalHasOne) {
  FinishRun f(0);  // meadow_run: no rival, no bot lane
  ASSERT_NE(LevelCompleteTrigger::instance, nullptr);
  EXPECT_NE(dynamic_cast<PodiumLevelCompleteScenario*>(LevelCompleteTrigger::instance->levelCompleteScenario.get()),
            nullptr);
}

TEST(JudgePodium, ArrivalTurnsTheShieldOffAndGivesAHeadlessRivalHerHead) {
  FinishRun f(1);
  LumiCharacterControllerWidget* runner = LumiCharacterControllerWidget::instance;
  // Switched on first, so that the check below sees a change and not merely the starting state.
  runner->ActivateShield(true);
  // The head is removed from the shown body and from the working build data, so that the two agree
  // on a headless rival when the finish begins.
  f.Rival()->SetBodyPart(BodyPartType::head, BodyPartID::none);
  f.Rival()->working_character_structure_build_data().head_id = BodyPartID::none;
  // No frame runs between this call and the checks, so the shield, the head, the name and the 0%
  // all have to be set within the call itself.
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  EXPECT_FALSE(runner->shield_is_active) << "the finish switches the beauty shield off";
  EXPECT_EQ(f.Rival()->working_character_structure_build_data().head_id, BodyPartID::normal_head)
      << "the judges must see her face";
  // Display 1 belongs to the rival and display 0 to the Lumi, here and in the tests below.
  EXPECT_EQ(BuildRequirementsUI::instance->Display(1)->name_text->text, "Mia") << "level 1 of 20 names";
  EXPECT_EQ(BuildRequirementsUI::instance->Display(0)->percentage_text->text, "0%");
}

TEST(JudgePodium, TheVerdictsReactionsAndHandOver) {
  // Each case names both outfits and the expected result. The direction of the controls matters
  // for the way the Lumi faces after a loss.
  struct Case {
    const char* name;
    const char* lumi;
    const char* rival;
    bool controls_reversed;
    bool won;
    bool rival_cries;
    // Straight to the verdict with these scores instead of the whole finish.
    std::optional<std::pair<float, float>> scores;
  };
  const Case cases[] = {
      {"the Lumi better", "ice_princess_required", "lumi_default", false, true, true, std::nullopt},
      {"the rival better, who dances", "lumi_default", "ice_princess_required", true, false, false, std::nullopt},
      {"a tie goes to the rival, and both cry", "lumi_default", "lumi_default", false, false, true,
       std::pair<float, float>{50.0f, 50.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FinishRun f(1);
    f.Dress(f.Lumi(), c.lumi);
    f.Dress(f.Rival(), c.rival);
    // Set before the finish starts; -1 stands for a level that runs the other way round.
    LumiCharacterControllerWidget::instance->controls_horizontal_dir = c.controls_reversed ? -1.0f : 1.0f;
    auto* scenario =
        dynamic_cast<JudgePodiumLevelCompleteScenario*>(LevelCompleteTrigger::instance->levelCompleteScenario.get());
    ASSERT_NE(scenario, nullptr);
    if (c.scores) {
      // Starting at the verdict skips the trigger and the sticker rounds, which gives an exact 50
      // to 50 without having to find two outfits that score so.
      scenario->StartRoutine(scenario->ScoringCompleteRoutine(c.scores->first, c.scores->second));
    } else {
      LevelCompleteTrigger::instance->TriggerPlayerScenario();
    }
    ASSERT_TRUE(f.RunUntilHandedOver());
    // The verdict is optional and empty until the judges have decided, so it has to be checked
    // before it is read.
    ASSERT_TRUE(scenario->verdict_won().has_value());
    EXPECT_EQ(*scenario->verdict_won(), c.won);
    EXPECT_EQ(Crying(f.Lumi()), !c.won);
    EXPECT_EQ(Crying(f.Rival()), c.rival_cries);
    BuildRequirementsUI* panel = BuildRequirementsUI::instance;
    if (c.won) {
      // The score counts in percent and the rewards screen takes a fraction: 90 arrives as 0.9.
      EXPECT_FLOAT_EQ(f.Received(), scenario->NOTED_PLAYER_SCORE / 100.0f) << "the score handed on as a fraction";
      EXPECT_EQ(panel->extra_message_line_1_text->text, "GREAT!") << "90 %";
      EXPECT_EQ(f.Failed(), 0);
    } else {
      EXPECT_EQ(f.Failed(), 1);
      EXPECT_EQ(panel->failed_text->text, "FAILED");
      EXPECT_TRUE(panel->failed_text->gameObject().active_self());
      // RunUntilHandedOver takes 0 or more as a result received, so a negative value shows that
      // the rewards screen was given none after a loss.
      EXPECT_LT(LevelCompleteManager::Find()->received_percentage(), 0.0f);
    }
    // The shortcut played no stickers and filled no displays, so the checks below would have
    // nothing to compare.
    if (c.scores) continue;
    // Each pair holds two stickers, one for the Lumi and one for the rival, and hidden ones are
    // counted as well.
    EXPECT_EQ(scenario->fished_sticker_count, int(2 * scenario->final_judge_list.size()))
        << "every sticker landed, the hidden ones too";
    // A sound for each shown sticker of the Lumi's side: the tick or the buzz.
    int right = 0, wrong = 0;
    for (const JudgePartPairData& pair : scenario->final_judge_list) {
      // The expected sounds are worked out from the scenario's own pairs. The Lumi's data comes
      // first because the sticker decided here is hers.
      const StickerOutcome own = DecideSticker(pair.player_judge_data, pair.bot_judge_data, false, true);
      // The conditional picks one of the two counters itself, not a copy, so the addition lands in
      // it. A hidden sticker adds to neither.
      if (own.shown) (own.correct ? right : wrong) += 1;
    }
    int ticks = 0, buzzes = 0;
    for (const SoundPlayRecord& play : f.run.w->Service<Audio>().plays()) {
      // A comparison adds 1 when it holds and 0 otherwise. The totals must match exactly, so a
      // sound for one of the rival's stickers would break them.
      ticks += play.clip == "sounds/judge_correct";
      buzzes += play.clip == "sounds/judge_wrong";
    }
    EXPECT_EQ(ticks, right);
    EXPECT_EQ(buzzes, wrong);
    EXPECT_EQ(panel->Display(0)->percentage_text->text, PercentText(scenario->NOTED_PLAYER_SCORE));
    EXPECT_EQ(panel->Display(1)->percentage_text->text, PercentText(scenario->NOTED_BOT_SCORE));
    // Turned to face the camera that looks up the track: (0, 180, 0), or
    // (0, 0, 0) in a level running the other way round.
    if (!c.won) {
      // Her forward direction is (0, 0, 1) turned by her rotation: half a turn about y gives z =
      // -1, no turn gives z = 1.
      const glm::vec3 facing = f.Lumi()->transform().Rotation() * glm::vec3(0, 0, 1);
      EXPECT_NEAR(facing.z, c.controls_reversed ? 1.0f : -1.0f, 1e-3f);
    }
  }
}

TEST(JudgePodium, TheFailureScreensReRunAdjustsTheDisplaysAndJudgesAgain) {
  FinishRun f(1);
  auto* scenario =
      dynamic_cast<JudgePodiumLevelCompleteScenario*>(LevelCompleteTrigger::instance->levelCompleteScenario.get());
  ASSERT_NE(scenario, nullptr);
  // The noted scores start the other way round from the adjusted ones, which lets the checks below
  // tell the two sets apart.
  scenario->NOTED_PLAYER_SCORE = 70;
  scenario->NOTED_BOT_SCORE = 90;
  scenario->StartRoutine(scenario->AdjustScoreRoutine(90, 70));
  // The display goes from 70 to 90, so 80 is the middle. 30 frames are half a second, which makes
  // the whole change last one second; the 40 frames after that run past its end.
  f.run.Frames(30);
  EXPECT_EQ(BuildRequirementsUI::instance->Display(0)->percentage_text->text, "80%") << "half way, linearly";
  f.run.Frames(40);
  EXPECT_EQ(BuildRequirementsUI::instance->Display(0)->percentage_text->text, "90%");
  EXPECT_EQ(BuildRequirementsUI::instance->Display(1)->percentage_text->text, "70%");
  EXPECT_EQ(scenario->NOTED_PLAYER_SCORE, 70.0f) << "the noted scores stay";
  // The second judging works from its arguments. The 0.9 received can only come from the 90 passed
  // here, as the noted score is still 70 and would give 0.7.
  scenario->StartRoutine(scenario->ScoringCompleteRoutine(90, 70));
  ASSERT_TRUE(f.RunUntilHandedOver());
  EXPECT_FLOAT_EQ(f.Received(), 0.9f);
}

TEST(JudgePodium, AFreeDressUpLevelEndsWithThePhoto) {
  FinishRun f(3);  // rose_garden
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  ConversationWidget* box = AssetsManager::MyAssets->main_conversationWidget.get();
  ASSERT_NE(box, nullptr);
  // Waits up to ten seconds for the question and stops at the first frame on which the box expects
  // an answer.
  for (int i = 0; i < 60 * 10 && !box->AwaitingAnswer(); ++i) f.run.Frames(1);
  ASSERT_TRUE(box->AwaitingAnswer()) << "the boyfriend asks for a photo";
  EXPECT_EQ(box->main_chatBubbleUIWidget->main_text->text,
            "You look so beautiful. Let's take a picture to remember this moment");
  std::string error;
  // The finish waits at the question, so the button has to be pressed before the run can reach the
  // hand-over.
  ASSERT_TRUE(f.run.w->Service<UiService>().Press("response_button", error)) << error;
  ASSERT_TRUE(f.RunUntilHandedOver());
  EXPECT_FLOAT_EQ(f.Received(), 1.0f) << "a free dress-up level is always won";
  // The log line and the file are both checked, because the line alone would not show that
  // anything reached the disk.
  EXPECT_NE(f.run.Find("JudgePodium: the photo is kept"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(f.run.w.data.path() + "/photo_1.dat"));
}

TEST(JudgePodium, WithoutBoyfriendContentAFreeDressUpLevelEndsAtOnceWithoutThePhoto) {
  FinishRun f(
      3, [](SaveData& s) { s.player_selected_game_goal_censored = SaveData::PlayerSelectedGameGoal::fun_and_fashion; });
  LevelManager::instance->levelIndexDataSet_SO->allow_player_select_game_goal_censored = true;
  // The player's saved choice and the flag above should together rule the boyfriend out. If they
  // did not, the test would stop here instead of judging another kind of finish.
  ASSERT_FALSE(LevelManager::instance->CanShowBoyfriendStuff());
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  // No button is pressed in this test, so the hand-over can only come if nothing waits for an
  // answer.
  ASSERT_TRUE(f.RunUntilHandedOver());
  EXPECT_FLOAT_EQ(f.Received(), 1.0f);
  EXPECT_FALSE(AssetsManager::MyAssets->main_conversationWidget->AwaitingAnswer()) << "nobody asks for a photo";
  // The flag sits on a data set and not in the test's own variables, so it is switched off again
  // at the end.
  LevelManager::instance->levelIndexDataSet_SO->allow_player_select_game_goal_censored = false;
}

TEST(Podium, JudgesTheLumiAloneFromFiftyPercent) {
  struct Case {
    const char* build;
    bool won;
    const char* shown;
  };
  // meadow_ballerina_required judges 7 rows; lumi_default has head, torso
  // and legs of them.
  const Case cases[] = {{"meadow_ballerina_required", true, "100%"}, {"lumi_default", false, "42%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build);
    FinishRun f(0);  // meadow_run
    f.Dress(f.Lumi(), c.build);
    LevelCompleteTrigger::instance->TriggerPlayerScenario();
    ASSERT_TRUE(f.RunUntilHandedOver());
    // The scenario is looked up after the hand-over, through the pointer to the one that was
    // triggered.
    auto* scenario = dynamic_cast<PodiumLevelCompleteScenario*>(LevelCompleteScenario::instance);
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(*scenario->verdict_won(), c.won);
    // Three of seven rows are 42.86 percent, and the text cuts this to 42% instead of rounding it
    // to 43%.
    EXPECT_EQ(BuildRequirementsUI::instance->percentage_mtch_text->text, c.shown);
    if (c.won) {
      EXPECT_FLOAT_EQ(f.Received(), 1.0f);
      EXPECT_EQ(BuildRequirementsUI::instance->extra_message_line_1_text->text, "PERFECT!");
    } else {
      EXPECT_EQ(f.Failed(), 1);
    }
    // A failed outfit is framed a unit higher (room for her tears): the
    // head point stands 2 above her head's height, 3 after a failure.
    const Transform* foot = scenario->foot_point.get();
    ASSERT_NE(foot, nullptr);
    const GameObject* head_point = nullptr;
    for (const GameObject* child : foot->gameObject().children()) {
      if (child->name() == "head_point") head_point = child;
    }
    ASSERT_NE(head_point, nullptr);
    // The distance from the body's origin to the head serves as her height. She has moved into a
    // pose since the framing was set, which is why the comparison allows 0.1.
    const float head_height =
        glm::distance(f.Lumi()->active_head_widget()->transform().Position(), f.Lumi()->body->transform().Position());
    EXPECT_NEAR(head_point->transform().Position().y - foot->Position().y, head_height + (c.won ? 2.0f : 3.0f), 0.1f)
        << "(she has posed since)";
  }
}

TEST(DefeatLineUp, OpensTheFailureScreenAQuarterSecondAfterTheArrival) {
  FinishRun f(0);
  LevelCompleteTrigger* trigger = LevelCompleteTrigger::instance;
  auto& line_up = trigger->gameObject().AddComponent<DefeatLineUpLevelCompleteScenario>();
  // The level's own finish is replaced before the trigger fires, so the trigger starts the line-up
  // instead.
  trigger->levelCompleteScenario = &line_up;
  trigger->TriggerPlayerScenario();
  // 14 frames are about 0.233 s and 16 are about 0.267 s. The checks stand on either side of 0.25
  // s and avoid frame 15, where a tiny rounding error in the clock could decide the result.
  f.run.Frames(14);
  EXPECT_EQ(f.Failed(), 0);
  f.run.Frames(2);
  EXPECT_EQ(f.Failed(), 1) << "it would leave the player at the finish; it ends as a lost judgement";
}

TEST(JudgePodium, TheRivalsNameComesFromTheListByLevel) {
  const std::vector<std::string> names = {"Ava", "Mia", "Zoe"};
  struct Case {
    int level_ID;
    std::vector<std::string> names;
    const char* name;
  };
  // Level 4 of three names gives 4 % 3 = 1, Mia. In C++ the remainder of -1 is -1, no valid index;
  // the first name is expected there, not a wrap round to the last.
  const Case cases[] = {{0, names, "Ava"}, {4, names, "Mia"}, {-1, names, "Ava"}, {7, {}, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(JudgePodiumLevelCompleteScenario::OpponentName(c.level_ID, c.names), c.name)
        << c.level_ID << " of " << c.names.size() << " (no names: no name, not a division by zero)";
  }
}

TEST(PetLevel, TheRiddenMountsOutfitIsSavedTheTallMountsTipRaisedAndTheGiftFramed) {
  FinishRun f(0);  // meadow_run, played as a pet level
  // The mode is changed before the finish is triggered, because the scenario has to find a pet
  // level when it starts.
  LevelInstanceManager::instance->gameMode = GameMode::dress_your_pet;
  CharacterStructureWidget* lumi = f.Lumi();
  lumi->SetMount(MountID::dragon);
  f.run.Frames(2);
  MountWidget* dragon = lumi->active_mount();
  ASSERT_NE(dragon, nullptr);
  // The hat gives the outfit something to save; the saved parts are later compared with exactly
  // this one.
  dragon->SetMountPart(MountPartID::dragon_witch_hat);
  auto* podium =
      dynamic_cast<PodiumLevelCompleteScenario*>(LevelCompleteTrigger::instance->levelCompleteScenario.get());
  ASSERT_NE(podium, nullptr);
  // The tip's height is noted before the trigger, so the check measures the raise itself whatever
  // height the level gave it.
  const float tip_y = podium->podium_tip->local_position().y;
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  EXPECT_NEAR(podium->podium_tip->local_position().y - tip_y, 2.65f, 1e-4f) << "the dragon stands higher";
  const MountData* saved = SaveDataManager::saveDataManager->save_data.GetActiveMountData(MountID::dragon);
  ASSERT_NE(saved, nullptr) << "the pet's outfit is kept";
  EXPECT_EQ(saved->mountPartIDs, std::vector<MountPartID>{MountPartID::dragon_witch_hat});
  // The check above looks at the save data in memory; this one reads the file back from the disk.
  // No frame has run since the trigger, so both have to be done by the time its call returns.
  const auto stored = test::ReadSave(f.run.w.data.path());
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->GetActiveMountData(MountID::dragon), nullptr) << "and written to the save file";
  ASSERT_TRUE(f.RunUntilHandedOver());
  EXPECT_FLOAT_EQ(f.Received(), 1.0f) << "a pet level always wins";
  EXPECT_EQ(BuildRequirementsUI::instance->extra_message_line_1_text->text, "Awesome!");

  // The gift conversation frames the boyfriend: the anchor exists with a
  // mount too.
  GameObject& gift = f.run.w->CreateObject("gift_point");
  gift.transform().SetPosition({1.0f, 2.0f, 3.0f});
  podium->bf_gift_framing_point = &gift.transform();
  // Called directly, and the anchor has to stand on the gift point at once, with no frame in
  // between.
  podium->FrameGiftGiving();
  ASSERT_NE(podium->foot_point.get(), nullptr);
  EXPECT_LT(glm::distance(podium->foot_point->Position(), glm::vec3(1.0f, 2.0f, 3.0f)), 1e-4f);
}

TEST(MountRequirement, DressesTheRequiredMountPartByPart) {
  test::TestWorld w;
  GameObject* alpaca = w->InstantiateTemplate("mounts/alpaca");
  ASSERT_NE(alpaca, nullptr);
  auto look = std::make_shared<MountStructureBuildData_SO>();
  look->mount = MountID::alpaca;
  look->hat = MountPartID::alpaca_cowboi_hat;
  look->glasses = MountPartID::alpaca_shades_glasses;
  look->necklace = MountPartID::alpaca_scarf_necklace;
  GameObject& stand = w->CreateObject("stand");
  // The object stays inactive while the widget's fields are filled, so that the widget does not
  // start work with only some of them set.
  stand.SetActive(false);
  auto& widget = stand.AddComponent<MountRequirementsWidget>();
  widget.mountStructureBuildData_SO = Asset<MountStructureBuildData_SO>(look);
  widget.mountPartsDatabase_SO =
      Asset<MountPartsDatabase_SO>(w->content().GetAsset<MountPartsDatabase_SO>("mount_parts_database"));
  widget.target_mount = alpaca->GetComponent<MountWidget>();
  stand.SetActive(true);
  w.Frames(1);
  // One frame after it was switched on the mount still wears nothing; two frames later every
  // required part is there.
  EXPECT_TRUE(widget.target_mount->ACTIVE_mountPartWidgets().empty()) << "it waits a frame";
  w.Frames(2);
  std::vector<MountPartID> worn;
  for (const auto& part : widget.target_mount->ACTIVE_mountPartWidgets()) worn.push_back(part->mountPartID);
  // Comparing whole lists also checks the order, hat then glasses then necklace, and that nothing
  // else was put on.
  EXPECT_EQ(worn, (std::vector<MountPartID>{MountPartID::alpaca_cowboi_hat, MountPartID::alpaca_shades_glasses,
                                            MountPartID::alpaca_scarf_necklace}));
}

TEST(FinishCast, AFinishWithoutABoyfriendSkipsHisReactionsWithALine) {
  FinishRun f(0);
  auto* podium =
      dynamic_cast<PodiumLevelCompleteScenario*>(LevelCompleteTrigger::instance->levelCompleteScenario.get());
  ASSERT_NE(podium, nullptr);
  // Taken away before the trigger, so the whole finish runs without him.
  podium->boyfriendCharacterStructureWidget = nullptr;
  f.Dress(f.Lumi(), "meadow_ballerina_required");
  LevelCompleteTrigger::instance->TriggerPlayerScenario();
  ASSERT_TRUE(f.RunUntilHandedOver());
  // The line is logged once for the whole finish, and the winning outfit is still handed on as a
  // full score.
  EXPECT_EQ(f.run.Count("The finish has no boyfriend: his reactions are left out"), 1);
  EXPECT_FLOAT_EQ(f.Received(), 1.0f);
}

}  // namespace
}  // namespace lumi
