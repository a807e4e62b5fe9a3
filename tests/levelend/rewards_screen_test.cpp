// The rewards screen of a won level: its arithmetic, the pass saved before
// anything else, each collect path and what it grants, one collect per
// screen whatever is tapped, the steps after the coins and the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "flow/global_systems_manager.h"
#include "flow/level_instance_manager.h"
#include "home/conversation_widget.h"
#include "levelend/after_level_run.h"
#include "support/sim_output.h"

namespace lumi {
namespace {

using W = LevelCompleteManager;

TEST(RewardsScreen, StarsRewardsPiecesAndTheNextContainer) {
  struct StarCase {
    float fraction;
    int stars;
  };
  for (StarCase c : {StarCase{2.0f, 3}, StarCase{1.0f, 3}, StarCase{0.99f, 2}, StarCase{0.5f, 2}, StarCase{0.49f, 1},
                     StarCase{0.0f, 1}}) {
    EXPECT_EQ(W::StarsFor(c.fraction), c.stars) << c.fraction;
  }
  EXPECT_FLOAT_EQ(W::CalculatedReward(0.8f, 100), 80) << "truncate(0.8 × 100)";
  EXPECT_FLOAT_EQ(W::CalculatedReward(2.0f, 100), 200) << "the skip's 200 %";
  EXPECT_FLOAT_EQ(W::CalculatedReward(0.73f, 1000), 730) << "a money-roll level's bonus base";
  EXPECT_FLOAT_EQ(W::CalculatedReward(std::numeric_limits<float>::quiet_NaN(), 100), 0) << "never a NaN";
  struct PieceCase {
    float multiplier;
    int pieces;
  };
  for (PieceCase c : {PieceCase{1, 20}, PieceCase{2, 30}, PieceCase{3, 40}, PieceCase{4, 50}, PieceCase{5, 60},
                      PieceCase{2.5f, 50}, PieceCase{7, 50}}) {
    EXPECT_EQ(W::CoinPiecesFor(c.multiplier), c.pieces) << c.multiplier;
  }
  EXPECT_EQ(W::NextLevelIndex(0, 3), 1);
  EXPECT_EQ(W::NextLevelIndex(2, 3), 0) << "the last container wraps to the first";
  EXPECT_EQ(W::NextLevelIndex(4, 3), 0) << "an entry beyond the containers opens the first";
}

TEST(RewardsScreen, ThePassIsSavedBeforeAnyCollect) {
  // In a pet level the pass also asks the home to open the pet's room on
  // the next start.
  for (bool pet : {false, true}) {
    SCOPED_TRACE(pet ? "a pet level" : "a plain level");
    test::AfterLevelRun run([](LocalSdkSettings& s) { s.rewarded.available = false; });
    run.Open([](SaveData& s) {
      s.coin_count = 500;
      s.star_count = 4;
    });
    if (pet) LevelInstanceManager::instance->gameMode = GameMode::dress_your_pet;
    run.Save().IncrementCoinCount(35);  // picked up on the track
    run.Win(0.8f);
    const SaveData disk = run.OnDisk();
    EXPECT_EQ(disk.fake_current_level_index, 1);
    EXPECT_EQ(disk.current_level_index, W::NextLevelIndex(0, GlobalSystemsManager::max_level_index));
    EXPECT_EQ(disk.star_count, 6) << "0.8 earns two stars";
    EXPECT_EQ(disk.coin_count, 535) << "the track's coins are kept with the pass";
    EXPECT_EQ(disk.request_open_idle_arcade_room_on_start, pet);
    EXPECT_EQ(disk.requested_room_id, pet ? RoomID::room_1 : SaveData{}.requested_room_id);
    EXPECT_EQ(run.Count("Coins granted: 35 (picked up on the track)"), 1);
    EXPECT_EQ(run.Rewards()->normal_reward_text->text, "$80");
    EXPECT_EQ(run.Rewards()->stars(), 2);
  }
}

// The collect paths: what is offered and what it grants.
TEST(RewardsScreen, EachCollectGrantsItsAmountOnceAndStartsTheStepsOnce) {
  struct Case {
    const char* name;
    bool video;               // a rewarded video is there
    RewardedOutcome outcome;  // what a video does
    const char* tap;          // the control the player uses
    int wait_frames;          // after the set-up, before the tap
    int granted;              // coins the screen grants
  };
  const Case cases[] = {
      // 0.8: the reward text shows 80; the plain collect under the
      // multiplier pays the level's normal 100.
      // It shows 1 s after the screen.
      {"plain collect under the multiplier", true, RewardedOutcome::rewarded, "normal_reward_button", 66, 100},
      // The dial half way through its 1.1 s swing: smoothstep(0.5) = 0.5,
      // −87.5° lies in X5's band [70, 105): 100 × 5.
      {"multiplier video watched", true, RewardedOutcome::rewarded, "multiplier", 33, 500},
      // No video: the collect button shows the level's 80 and pays it.
      {"no video", false, RewardedOutcome::rewarded, "no_ads_collect_button", 10, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::AfterLevelRun run([&](LocalSdkSettings& s) {
      s.rewarded.available = c.video;
      s.rewarded.outcome = c.outcome;
    });
    run.Open([](SaveData& s) { s.coin_count = 1000; });
    run.Win(0.8f);
    LevelCompleteManager* screen = run.Rewards();
    run.Frames(c.wait_frames);
    Button* button = nullptr;
    if (std::string(c.tap) == "multiplier") {
      button = screen->active_multiplier()->claim_multiply_rv_button->my_button.get();
    } else {
      button = run.w->FindObject(std::string("level/level_complete/screen/") + c.tap)->GetComponent<Button>();
    }
    if (!c.video) {
      EXPECT_EQ(screen->NOAdsAvailableNormalCollectButton_text->text, "$80");
    }
    ASSERT_TRUE(run.Press(button)) << "the first tap counts";
    // Every other control tapped at once, twice, before any answer.
    for (int i = 0; i < 2; ++i) {
      run.Press(button);
      screen->NormalRewardClicked();
      screen->NoAdsAvailableNormalRewardClicked();
      screen->BonusRewardClicked();
      if (DynamicCoinMultiplierWidget* m = screen->active_multiplier()) m->MultiplyClicked();
    }
    run.Frames(400);
    EXPECT_EQ(run.CountStartingWith("Coins granted: " + std::to_string(c.granted) + " (level reward"), 1);
    EXPECT_EQ(run.CountStartingWith("Coins granted: "), 2) << "the track's and the reward, nothing more";
    EXPECT_EQ(run.Count("DoNext() => -1"), 1);
    EXPECT_EQ(run.OnDisk().coin_count, 1000 + c.granted);
  }
}

TEST(RewardsScreen, AVideoClosedEarlyMultipliesNothingAndThePlainCollectStillPays) {
  test::AfterLevelRun run([](LocalSdkSettings& s) { s.rewarded.outcome = RewardedOutcome::closed_early; });
  run.Open([](SaveData& s) { s.coin_count = 1000; });
  run.Win(1.0f);
  LevelCompleteManager* screen = run.Rewards();
  run.Frames(66);
  Button* normal = screen->normal_reward_button.get();
  ASSERT_TRUE(run.Press(screen->active_multiplier()->claim_multiply_rv_button->my_button.get()));
  EXPECT_FALSE(normal->IsInteractable()) << "the plain collect waits for the video's answer";
  EXPECT_FALSE(run.Press(normal));
  run.Frames(200);
  EXPECT_EQ(run.CountStartingWith("Coins granted: 100 (level reward"), 0);
  EXPECT_TRUE(normal->IsInteractable()) << "a video that paid nothing gives the collect back";
  ASSERT_TRUE(run.Press(normal));
  run.Frames(300);
  EXPECT_EQ(run.Count("Coins granted: 100 (level reward 100 x1)"), 1);
  EXPECT_EQ(run.OnDisk().coin_count, 1100);
}

TEST(RewardsScreen, TheStepsAfterTheCoinsRunInOrderAndNextOpensTheNextContainer) {
  test::AfterLevelRun run([](LocalSdkSettings& s) { s.rewarded.available = false; });
  run.Open([](SaveData& s) { s.chest_keys_count = 2; });
  run.Win(1.0f);
  run.Frames(10);
  ASSERT_TRUE(run.Press("no_ads_collect_button")) << run.last_error;
  ASSERT_TRUE(run.RunUntilLogged("DoNext() => -1"));
  // The reward reveal is the first step; its OK goes on.
  ObjectRevealProgressionUIWidget* reveal = run.Rewards()->objectRevealProgressionUIWidget.get();
  ASSERT_TRUE(run.RunUntil([&] { return reveal->ok_button->gameObject().active_in_hierarchy(); }));
  ASSERT_TRUE(run.Press(reveal->ok_button.get()));
  // The first level's question: yes, and the relationship bar fills.
  ConversationWidget* box = AssetsManager::MyAssets->main_conversationWidget.get();
  ASSERT_TRUE(run.RunUntil([&] { return box->AwaitingAnswer(); }));
  ASSERT_TRUE(run.Press(box->response_button.get()));
  ASSERT_TRUE(run.RunUntilLogged("DoNext() => 4"));
  run.Frames(2);
  std::vector<std::string> steps;
  for (int i = 0; i <= 4; ++i) steps.push_back("DoNext() => " + std::to_string(i));
  std::size_t at = 0;
  for (const std::string& step : steps) {
    const auto* line = run.Find(step, at);
    ASSERT_NE(line, nullptr) << step;
    at = std::size_t(line - run.lines.data());
  }
  EXPECT_NE(run.Find("chest_keys_count : 2"), nullptr);
  EXPECT_FALSE(run.Chests()->is_open()) << "two keys open no chests";
  ASSERT_TRUE(run.Press("next_level_button")) << run.last_error;
  EXPECT_FALSE(run.Press(run.Rewards()->next_level_button.get())) << "the next level opens once";
  run.lines.clear();
  ASSERT_TRUE(run.RunUntilLogged("Level container scene \"level_1\" opened", 200));
}

// A money-roll level pays a bonus on its own scale: truncate(fraction ×
// 1000), through the bonus multiplier or, without a video, the bonus
// collect button, which shows and pays that bonus.
TEST(RewardsScreen, AMoneyRollLevelPaysItsBonusThroughTheBonusControls) {
  // The catalogue's money-roll level.
  const auto catalogue = nlohmann::json::parse(
      test::ReadText(std::string(LUMI_CONTENT_DIR) + "/data/levels/character_changes.json"))["levelIndexDatas"];
  int money_mile = -1;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (catalogue[i]["level_name"] == "money_mile") money_mile = int(i);
  }
  ASSERT_NE(money_mile, -1);
  struct Case {
    const char* name;
    bool video;
  };
  // 0.73 × 1000 = 730: shown and paid as it is without a video; with one,
  // the bonus multiplier pays 730 × what is under its pointer at the tap.
  for (Case c : {Case{"no video: the bonus collect", false}, Case{"the bonus multiplier", true}}) {
    SCOPED_TRACE(c.name);
    test::AfterLevelRun run([&](LocalSdkSettings& s) { s.rewarded.available = c.video; });
    run.Open([&](SaveData& s) {
      s.fake_current_level_index = money_mile;
      s.coin_count = 1000;
    });
    run.Win(0.73f);
    LevelCompleteManager* screen = run.Rewards();
    ASSERT_TRUE(screen->bonus_system());
    EXPECT_TRUE(screen->bonus_text->active_self());
    EXPECT_EQ(screen->bonus_amount_text->text, "$730");
    run.Frames(10);
    if (!c.video) {
      EXPECT_FALSE(screen->NOAdsAvailableNormalCollectButton->gameObject().active_self());
      EXPECT_EQ(screen->bonus_collect_reward_button_text->text, "$730");
      ASSERT_TRUE(run.Press(screen->bonus_collect_reward_button.get()));
      EXPECT_FALSE(run.Press(screen->bonus_collect_reward_button.get()));
      run.Frames(400);
      EXPECT_EQ(run.Count("Coins granted: 730 (level reward 730 x1)"), 1);
      EXPECT_EQ(run.OnDisk().coin_count, 1000 + 730);
      continue;
    }
    DynamicCoinMultiplierWidget* bonus = screen->BONUS_dynamicCoinMultiplierWidget.get();
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->gameObject().active_in_hierarchy());
    EXPECT_FALSE(screen->dynamicCoinMultiplierWidget->gameObject().active_in_hierarchy()) << "one multiplier";
    const float multiplier = bonus->calc_multiplier;
    ASSERT_TRUE(run.Press(bonus->claim_multiply_rv_button->my_button.get()));
    run.Frames(400);
    const int granted = int(730 * multiplier);
    EXPECT_EQ(run.CountStartingWith(fmt::format("Coins granted: {} (level reward 730 x", granted)), 1);
    EXPECT_EQ(run.OnDisk().coin_count, 1000 + granted);
  }
}

// The next level is a bonus level: the offer asks first. Declined, the
// bonus level is passed over in the save; accepted (its video watched), it
// opens and is not offered again.
TEST(RewardsScreen, ANextLevelThatIsABonusLevelIsOfferedFirst) {
  static test::ShippedContentCopy copy;
  static const bool written = [] {
    const std::string scene = "Quillora/_Scenes/LEVEL_INSTANCES/candy_lane";
    nlohmann::json level = nlohmann::json::parse(copy.ShippedScene(scene));
    level["objects"][0]["components"][0]["is_bonus_level"] = true;
    copy.Scene(scene, level.dump());
    // The catalogue's record of it says so too: that is what the rewards
    // screen reads of the level after its own.
    const std::string catalogue = copy.root() + "/data/levels/character_changes.json";
    nlohmann::json set = nlohmann::json::parse(test::ReadText(catalogue));
    set["levelIndexDatas"][2]["is_bonus_level"] = true;
    std::ofstream(catalogue) << set.dump();
    return true;
  }();
  ASSERT_TRUE(written);
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted" : "declined");
    test::AfterLevelRun run({}, copy.root());
    run.Open([](SaveData& s) { s.fake_current_level_index = 1; });  // frost_bend; candy_lane is next
    run.Win(1.0f);
    EXPECT_EQ(run.OnDisk().fake_current_level_index, 2);
    // The plain collect, the reveal's OK, then the next-level button.
    run.Frames(66);
    ASSERT_TRUE(run.Press("normal_reward_button")) << run.last_error;
    ObjectRevealProgressionUIWidget* reveal = run.Rewards()->objectRevealProgressionUIWidget.get();
    ASSERT_TRUE(run.RunUntil([&] { return reveal->ok_button->gameObject().active_in_hierarchy(); }));
    ASSERT_TRUE(run.Press(reveal->ok_button.get()));
    ASSERT_TRUE(run.RunUntil([&] { return run.Rewards()->next_level_button->gameObject().active_in_hierarchy(); }));
    ASSERT_TRUE(run.Press("next_level_button")) << run.last_error;
    run.Frames(2);
    GameObject* offer = run.w->FindObject("level/main_canvas/bonus_level_offer");
    ASSERT_TRUE(offer->active_self()) << "a bonus level asks first";
    run.lines.clear();
    if (accept) {
      ASSERT_TRUE(run.Press("level/main_canvas/bonus_level_offer/panel/play_button")) << run.last_error;
    } else {
      ASSERT_TRUE(run.Press("skip_button")) << run.last_error;
    }
    ASSERT_TRUE(run.RunUntilLogged("AttachLevelInstanceManager", 400));
    run.Frames(30);
    const SaveData disk = run.OnDisk();
    if (accept) {
      EXPECT_EQ(disk.bonus_level_accepted, 2);
      EXPECT_EQ(disk.fake_current_level_index, 2);
      EXPECT_NE(run.Find("entry 2 \"candy_lane\""), nullptr);
      EXPECT_FALSE(run.w->FindObject("level/main_canvas/bonus_level_offer")->active_self()) << "not asked again";
    } else {
      EXPECT_EQ(disk.fake_current_level_index, 3) << "passed over, and saved";
      EXPECT_NE(run.Find("entry 3 \"rose_garden\""), nullptr);
    }
  }
}

}  // namespace
}  // namespace lumi
