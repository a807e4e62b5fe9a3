// Reward items: which reward is next, the bar filled by wins and videos,
// each kind handed over the way its type says, the progress saved at every
// change (in every kind of level), and a reward list `lumi check` refuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/level_instance_manager.h"
#include "levelend/after_level_run.h"
#include "levelend/object_reveal_progression_ui_widget.h"
#include "levelend/reward_item_so.h"
#include "platform/content.h"
#include "store/store_save_data.h"
#include "support/test_support.h"

namespace lumi {
namespace {

TEST(RewardItems, TheFirstRewardNotHandledOutsideTheIgnoredCategoryIsNext) {
  test::TestWorld w;
  auto rewards = w->content().GetAsset<RewardItemsDataSet_SO>("rewards/reward_items");
  ASSERT_NE(rewards, nullptr);
  // The indexing below needs the first two entries, so a short list ends the test here.
  ASSERT_GE(rewards->rewards.size(), 6u);
  StoreSaveData record;
  EXPECT_EQ(rewards->GetAvailableReward(record, ItemCategoryID::none)->item(), ItemID::chicken_dance);
  record.AddHandledreward(*rewards->rewards[0]);
  record.AddHandledreward(*rewards->rewards[1]);
  // With the first two handled, the third in list order is next. It is a boyfriend, so ignoring
  // that category moves the answer on to the fourth.
  EXPECT_EQ(rewards->GetAvailableReward(record, ItemCategoryID::none)->item(), ItemID::waldo_boyfriend);
  EXPECT_EQ(rewards->GetAvailableReward(record, ItemCategoryID::him)->item(), ItemID::magic_mirror)
      << "without boyfriend content the boyfriends are passed over";
  // Records the first two a second time; repeated records must not upset the answer.
  for (const auto& reward : rewards->rewards) record.AddHandledreward(*reward);
  EXPECT_EQ(rewards->GetAvailableReward(record, ItemCategoryID::none), nullptr) << "all handed out";
  // GetReward looks up by item and takes no record, so a reward already handed out is still found.
  // An item that is not in the list gives null.
  EXPECT_EQ(rewards->GetReward(ItemID::lava_lamp)->rewardType, RewardType::make_available_in_store);
  EXPECT_EQ(rewards->GetReward(ItemID::eagle), nullptr);
}

TEST(RewardItems, LumiCheckRefusesARewardWithoutATypeOrThatNeverFills) {
  test::TestContent content;
  // Each broken reward has a single fault: this one lacks only its type, the next has a type but
  // an increment of 0. Both point to an item that exists, so the error can't be about a missing
  // reference.
  content.Data("rewards/untyped", R"({"type": "RewardItem_SO", "storeItemMetaData_SO": "store/items/eagle"})");
  content.Data("rewards/stuck", R"({"type": "RewardItem_SO", "rewardType": "free",
                                   "storeItemMetaData_SO": "store/items/eagle",
                                   "unlock_percentage_increment_per_level": 0})");
  content.Data("store/items/eagle",
               R"({"type": "StoreItemMetaData_SO", "itemCategoryID": "dance", "itemID": "eagle"})");
  test::TestWorld w(content.root());
  std::string error;
  EXPECT_EQ(w->content().FindAsset("rewards/untyped", error), nullptr);
  EXPECT_NE(error.find("rewardType"), std::string::npos) << error;
  EXPECT_EQ(w->content().FindAsset("rewards/stuck", error), nullptr);
  // The same string is used for both lookups, so the second must put its own message in it.
  EXPECT_NE(error.find("the bar would never fill"), std::string::npos) << error;
}

// Has to follow the order of the shipped reward list: the runs below mark everything before the
// wanted reward as handled, so that it is the one in turn.
const char* const kRewardOrder[] = {"chicken_dance",   "alpaca_mount",  "waldo_boyfriend",
                                    "magic_mirror",    "gangnam_dance", "rainbow_makeup",
                                    "mario_boyfriend", "lava_lamp",     "robot_dance"};

// A level won with the active reward at `progress` of its bar, the coins
// already collected: the reveal has filled and shows its buttons.
struct RevealRun : test::AfterLevelRun {
  // Order matters: the video outcome is set before the boot, the save is seeded on opening,
  // before_win may then change the live level, and only after that is the level won. progress is
  // the bar before the win, which adds its own 0.34.
  explicit RevealRun(ItemID reward, float progress, RewardedOutcome outcome = RewardedOutcome::rewarded,
                     const std::function<void()>& before_win = {})
      : AfterLevelRun([outcome](LocalSdkSettings& s) {
          s.rewarded.available = outcome != RewardedOutcome::unavailable;
          s.rewarded.outcome = outcome;
        }) {
    Open([&](SaveData& s) {
      for (const char* earlier : kRewardOrder) {
        ItemID id = ItemID::none;
        EnumFromName(earlier, id);
        // Stops at the wanted reward. For waldo_boyfriend, chicken_dance and alpaca_mount are
        // recorded as handled and nothing after them.
        if (id == reward) break;
        s.storeSaveData.handled_rewards.push_back({id, ItemCategoryID::none});
      }
      s.storeSaveData.active_reward_id = reward;
      s.storeSaveData.active_reward_progress = progress;
    });
    if (before_win) before_win();
    // A copy, taken after before_win and before the win, so Owned counts only what the win and the
    // later presses add.
    before = Save().storeSaveData;
    Win(1.0f);
    reveal = Rewards()->objectRevealProgressionUIWidget.get();
    Rewards()->GrantCoinRewards(0, 1);  // nothing to collect: on to the steps
    // Waits for the fill to end as well as for the screen, since the buttons are read right after
    // this.
    EXPECT_TRUE(RunUntil([&] { return reveal->gameObject().active_in_hierarchy() && !reveal->revealing(); }, 300));
  }
  bool Shown(const Ref<Button>& b) const { return b && b->gameObject().active_in_hierarchy(); }
  bool Shown(const Ref<RVButtonWidget>& b) const { return b && b->gameObject().active_in_hierarchy(); }
  // Which of the screen's buttons show, in a fixed order.
  std::string Buttons() const {
    std::string out;
    auto add = [&](bool shown, const char* name) {
      if (shown) out += out.empty() ? name : std::string(" ") + name;
    };
    add(Shown(reveal->ok_button), "ok");
    add(Shown(reveal->get_button), "get");
    add(Shown(reveal->ok_for_progress_boost), "ok_for_boost");
    add(Shown(reveal->progress_boost_rv_button), "boost_video");
    add(Shown(reveal->claim_unlocked_rv_button), "claim_video");
    add(Shown(reveal->no_thanks_button), "no_thanks");
    return out;
  }
  // Records of the item the level has added (the boot gives every category
  // its default item).
  int Owned(ItemCategoryID category, ItemID item) {
    // A difference of counts, not a yes or no: an item bought twice gives 2 and fails the test.
    return Records(Save().storeSaveData, category, item) - Records(before, category, item);
  }
  static int Records(const StoreSaveData& store, ItemCategoryID category, ItemID item) {
    const CategorizedItemsSaveData* records = store.GetItemsInCategory(category);
    // A category with no records yet counts as 0, so the difference also works for the first item
    // of its kind.
    if (!records) return 0;
    return int(std::count_if(records->saved_items.begin(), records->saved_items.end(),
                             [&](const StoreItemSaveData& s) { return s.id == item; }));
  }
  ObjectRevealProgressionUIWidget* reveal = nullptr;
  StoreSaveData before;
};

TEST(RewardItems, ThreeWinsFillTheBarAndEveryStepIsSavedInEveryKindOfLevel) {
  // 0 → 0.34 → 0.68 → 1.02 with the default increment: the third win
  // reveals the free dance. A key-item level and a pet level fill it too
  // (they save nothing else after the pass).
  struct Case {
    const char* kind;
    GameMode mode;
  };
  for (Case c : {Case{"quillora", GameMode::quillora}, Case{"key item", GameMode::key_item},
                 Case{"pet", GameMode::dress_your_pet}}) {
    SCOPED_TRACE(c.kind);
    float progress = 0.0f;
    const float expected[] = {0.34f, 0.68f, 1.02f};
    for (int win = 0; win < 3; ++win) {
      SCOPED_TRACE(win);
      // Each win is a new boot that starts from the progress the previous one left on the disk, so
      // a step that wasn't saved would break the next.
      RevealRun run(ItemID::chicken_dance, progress, RewardedOutcome::rewarded,
                    [&] { LevelInstanceManager::instance->gameMode = c.mode; });
      EXPECT_NEAR(run.reveal->target_percentage_fill, expected[win], 1e-5f);
      // Read before any button is pressed: the win itself must save the progress, not the player's
      // tap on the way out.
      const SaveData disk = run.OnDisk();
      if (win < 2) {
        EXPECT_EQ(run.reveal->percentage_reveal_text->text, win == 0 ? "REWARD<br>34%" : "REWARD<br>68%");
        EXPECT_NEAR(disk.storeSaveData.active_reward_progress, expected[win], 1e-5f) << "on the disk below 1 too";
        progress = disk.storeSaveData.active_reward_progress;
        ASSERT_TRUE(run.Press(run.reveal->ok_button.get()));
      } else {
        EXPECT_NE(disk.storeSaveData.GetRewardSaveData(ItemID::chicken_dance), nullptr) << "handed over";
        EXPECT_EQ(disk.storeSaveData.active_reward_id, ItemID::alpaca_mount) << "the next reward is the active one";
        // The 0.02 above a full bar is not carried over; the next reward starts at 0.
        EXPECT_FLOAT_EQ(disk.storeSaveData.active_reward_progress, 0.0f);
        EXPECT_EQ(disk.storeSaveData.GetActiveItemID(ItemCategoryID::dance), ItemID::chicken_dance);
        EXPECT_EQ(run.reveal->percentage_reveal_text->text,
                  "REWARD<br><uppercase><color=#FFD600>NEW dance</color></uppercase>");
        ASSERT_TRUE(run.Press(run.reveal->get_button.get()));
      }
      run.Frames(2);
      // Two frames are run first, so a second hand-over just after the press would be counted too.
      EXPECT_EQ(run.Count("DoNext() => 0"), 1) << "the reveal hands the player on once";
    }
  }
}

TEST(RewardItems, EachTypeOffersItsButtonsAndAFreeRewardIsBoughtOnce) {
  struct Case {
    ItemID reward;
    // 0 ends at 0.34, below full, and 0.68 ends at 1.02, full, so the two values cover both sides
    // of the threshold.
    float progress;  // before the win's 0.34
    const char* buttons;
  };
  const Case cases[] = {
      {ItemID::chicken_dance, 0.0f, "ok"},                       // free, below 1
      {ItemID::chicken_dance, 0.68f, "get"},                     // free, full
      {ItemID::alpaca_mount, 0.0f, "ok_for_boost boost_video"},  // a video to claim, below 1
      {ItemID::alpaca_mount, 0.68f, "claim_video no_thanks"},    // full
      {ItemID::magic_mirror, 0.0f, "ok"},                        // left in the store: a way on
      {ItemID::magic_mirror, 0.68f, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << EnumText(c.reward) << " from " << c.progress);
    RevealRun run(c.reward, c.progress);
    EXPECT_EQ(run.Buttons(), c.buttons);
    const ItemCategoryID category =
        c.reward == ItemID::chicken_dance
            ? ItemCategoryID::dance
            : (c.reward == ItemID::alpaca_mount ? ItemCategoryID::mount : ItemCategoryID::meta_item);
    // No button has been pressed yet, so a full free reward must be owned from the reveal alone.
    // The mount stays at 0 until its video is watched, and the mirror is only left in the store.
    const bool free_and_full = c.reward == ItemID::chicken_dance && c.progress > 0.5f;
    EXPECT_EQ(run.Owned(category, c.reward), free_and_full ? 1 : 0) << "a free reward is bought exactly once";
  }
}

TEST(RewardItems, VideosBoostTheBarByAFifthAndClaimTheFullReward) {
  // 0.34 + 0.34 = 0.68; a boost 0.88; a second 1.08 reveals it.
  RevealRun run(ItemID::waldo_boyfriend, 0.34f);
  EXPECT_EQ(run.Buttons(), "ok_for_boost boost_video");
  Button* boost = run.reveal->progress_boost_rv_button->my_button.get();
  ASSERT_TRUE(run.Press(boost));
  // Calls the handler directly while the first request is still open, so the guard against a
  // double tap is tested in the widget and not in the button. The count of 1 below shows that it
  // held.
  run.reveal->ProgressBoostRVClicked();  // a second tap asks nothing more
  run.Frames(150);
  EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:Item_Progression_Boost"), 1);
  EXPECT_NEAR(run.OnDisk().storeSaveData.active_reward_progress, 0.88f, 1e-5f) << "a boost is saved";
  ASSERT_TRUE(run.Press(boost));
  run.Frames(150);
  // The target is not cut off at 1: 0.88 + 0.2 gives 1.08.
  EXPECT_NEAR(run.reveal->target_percentage_fill, 1.08f, 1e-5f);
  EXPECT_EQ(run.Buttons(), "claim_video no_thanks");
  // Handled and owned are separate records. A full bar marks the reward as handled at once, while
  // the item is added only after the claim video, as the next line and the one after the press
  // show.
  EXPECT_NE(run.OnDisk().storeSaveData.GetRewardSaveData(ItemID::waldo_boyfriend), nullptr);
  EXPECT_EQ(run.Owned(ItemCategoryID::him, ItemID::waldo_boyfriend), 0) << "claimed only for its video";
  ASSERT_TRUE(run.Press(run.reveal->claim_unlocked_rv_button->my_button.get()));
  run.Frames(150);
  EXPECT_EQ(run.Owned(ItemCategoryID::him, ItemID::waldo_boyfriend), 1);
  EXPECT_EQ(run.OnDisk().storeSaveData.GetActiveItemID(ItemCategoryID::him), ItemID::waldo_boyfriend);
  EXPECT_FALSE(run.reveal->gameObject().active_self());
  // Two boosts and a claim still hand the player on only once.
  EXPECT_EQ(run.Count("DoNext() => 0"), 1);
}

TEST(RewardItems, AFailedVideoChangesNothingAndWhenAllAreHandedTheStepIsSkipped) {
  {
    // The inner block ends this run before the second one boots.
    RevealRun failed(ItemID::alpaca_mount, 0.0f, RewardedOutcome::failed);
    ASSERT_TRUE(failed.Press(failed.reveal->progress_boost_rv_button->my_button.get()));
    failed.Frames(100);
    // This 0.34 is the win's own step; the failed video must not add its 0.2.
    EXPECT_NEAR(failed.OnDisk().storeSaveData.active_reward_progress, 0.34f, 1e-5f);
    EXPECT_EQ(failed.Buttons(), "ok_for_boost boost_video") << "the screen is as it was";
  }

  // Uses the base run, because RevealRun waits for the reveal to appear, and here it must stay
  // away.
  test::AfterLevelRun run;
  run.Open([](SaveData& s) {
    for (const char* name : kRewardOrder) {
      ItemID id = ItemID::none;
      EnumFromName(name, id);
      s.storeSaveData.handled_rewards.push_back({id, ItemCategoryID::none});
    }
    // With every reward handled and none active, there is nothing for the bar to fill.
    s.storeSaveData.active_reward_id = ItemID::none;
  });
  run.Win(1.0f);
  // Collects nothing, as in RevealRun, but the steps must then pass over the reveal with no button
  // pressed.
  run.Rewards()->GrantCoinRewards(0, 1);
  run.Frames(200);
  EXPECT_NE(run.Find("DoNext() => 0"), nullptr) << "straight on to the next step";
  EXPECT_FALSE(run.Rewards()->objectRevealProgressionUIWidget->gameObject().active_self());
}

}  // namespace
}  // namespace lumi
