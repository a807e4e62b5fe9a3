// The chest screen: the keys shown, a key per chest with its prize paid and
// saved at the tap, the video for three more keys, the way out, and a prize
// table that is empty or short.
#include <gtest/gtest.h>

#include <algorithm>

#include "levelend/after_level_run.h"
#include "store/chest_rewards_system_widget.h"

namespace lumi {
namespace {

// Drives the chest screen in a booted level and checks what each tap does against the log lines,
// the save on disk and the widgets. The two static helpers are tried alone first. The other tests
// start from ChestRun, which seeds the save, opens the level and only then sets the screen up. The
// tests never assume which prize a chest holds: they read the amount back from its "Coins granted:
// " line and add it to the seeded 1000 coins.
TEST(Chests, TheKeysShowAsIconsUpToFiveThenAsACount) {
  EXPECT_EQ(ChestRewardsSystemWidget::KeysText(0), "");
  EXPECT_EQ(ChestRewardsSystemWidget::KeysText(3), "<sprite=5><sprite=5><sprite=5>");
  EXPECT_EQ(ChestRewardsSystemWidget::KeysText(5), "<sprite=5><sprite=5><sprite=5><sprite=5><sprite=5>");
  EXPECT_EQ(ChestRewardsSystemWidget::KeysText(6), "<sprite=5> x 6");
  EXPECT_EQ(ChestRewardsSystemWidget::PrizeAt({350, 450}, 1), 450);
  EXPECT_EQ(ChestRewardsSystemWidget::PrizeAt({350, 450}, 7), 450) << "a draw beyond a short table takes its last";
  EXPECT_EQ(ChestRewardsSystemWidget::PrizeAt({}, 3), 0) << "an empty table holds nothing";
}

// The outcome goes to the base constructor because the SDK settings must be in place before Open
// boots the level. SetUp is given a callback that captures this, so a ChestRun must stay where it
// was built for as long as the screen can call back.
struct ChestRun : test::AfterLevelRun {
  explicit ChestRun(int keys, RewardedOutcome outcome = RewardedOutcome::rewarded)
      : AfterLevelRun([outcome](LocalSdkSettings& s) { s.rewarded.outcome = outcome; }) {
    Open([&](SaveData& s) {
      s.coin_count = 1000;
      s.chest_keys_count = keys;
    });
    chests = Chests();
    chests->SetUp([this] { ++returned; });
  }
  bool Shown(const Ref<Button>& b) const { return b->gameObject().active_in_hierarchy(); }
  bool MoreKeysShown() const { return chests->get_more_keys_rv_button->gameObject().active_in_hierarchy(); }
  // Returns whether the press was taken, which doesn't tell whether the chest opened. For a tap
  // without a key, the test ignores this result and asks is_open().
  bool OpenChest(int chest) { return Press(chests->chest_buttons[std::size_t(chest)]->my_button.get()); }
  ChestRewardsSystemWidget* chests = nullptr;
  int returned = 0;
};

TEST(Chests, ThreeKeysOpenThreeChestsEachPrizePaidAndSavedAtTheTap) {
  ChestRun run(3);
  EXPECT_EQ(run.chests->chest_key_count_text->text, "<sprite=5><sprite=5><sprite=5>");
  EXPECT_FALSE(run.Shown(run.chests->no_thanks_button));
  EXPECT_FALSE(run.MoreKeysShown());
  const std::vector<int>& table = run.chests->money_values;
  int paid = 0;
  for (int chest = 0; chest < 3; ++chest) {
    ASSERT_TRUE(run.OpenChest(chest));
    EXPECT_FALSE(run.OpenChest(chest)) << "an opened chest takes no more taps";
    const std::string line = run.LinesStartingWith("Coins granted: ").back();
    // The prefix "Coins granted: " is 15 characters long, and stoi stops at the first character
    // after the digits, so "Coins granted: 350 (chest prize)" gives 350.
    const int prize = std::stoi(line.substr(15));
    EXPECT_NE(std::find(table.begin(), table.end(), prize), table.end()) << prize << " is one of the table's";
    paid += prize;
    const SaveData disk = run.OnDisk();
    EXPECT_EQ(disk.coin_count, 1000 + paid) << "the prize is on the disk before the lid is up";
    // Three keys less the chest + 1 used so far: 2, 1, then 0 on the disk.
    EXPECT_EQ(disk.chest_keys_count, 2 - chest) << "with the key it took";
  }
  run.OpenChest(3);
  EXPECT_FALSE(run.chests->chest_buttons[3]->is_open()) << "no key, no chest";
  EXPECT_TRUE(run.Shown(run.chests->no_thanks_button));
  EXPECT_TRUE(run.MoreKeysShown());
  EXPECT_EQ(run.chests->get_more_keys_rv_button->main_text->text, "<sprite=5> x 3");
  // The lids open after 2/3 s and each prize's 25 coins fly to the
  // screen's own counter, which ends on the saved total.
  run.Frames(45);
  EXPECT_TRUE(run.chests->chest_buttons[0]->main_text->gameObject().active_self());
  run.Frames(200);
  EXPECT_EQ(run.chests->moneyCountDisplayWidget->shown_count(), 1000 + paid);
  ASSERT_TRUE(run.Press(run.chests->no_thanks_button.get()));
  EXPECT_EQ(run.returned, 1);
  EXPECT_FALSE(run.chests->is_open());
  const auto close = run.Find("CloseSystem()");
  ASSERT_NE(close, nullptr);
  // close points into run.lines, so subtracting data() gives its index. Searching from there
  // proves the order: the caller is called back after the screen has closed, not before.
  EXPECT_NE(run.Find("return_to_caller_callback()", std::size_t(close - run.lines.data())), nullptr);
}

TEST(Chests, AVideoGivesThreeKeysAndTheWayOutShowsOnceNothingIsLeftToOpen) {
  ChestRun run(0);
  EXPECT_TRUE(run.Shown(run.chests->no_thanks_button));
  ASSERT_TRUE(run.Press(run.chests->get_more_keys_rv_button->my_button.get()));
  // Calls the handler directly instead of pressing the button, so it is the handler itself that
  // must ignore a request while the first video is pending.
  run.chests->MoreKeysButtonClicked();  // a second tap asks for nothing more
  run.Frames(150);
  EXPECT_EQ(run.CountStartingWith("ShowRewardedVideo:Extra_Keys"), 1);
  EXPECT_EQ(run.OnDisk().chest_keys_count, 3) << "exactly three, saved";
  EXPECT_FALSE(run.Shown(run.chests->no_thanks_button)) << "hidden until the keys are used up";
  EXPECT_TRUE(run.chests->genericIndicationWidget->IsShowing());
  EXPECT_EQ(run.chests->genericIndicationWidget->main_text->text, "+3<sprite=5>");

  // Twelve keys, nine chests: with three keys left and every lid up, the
  // way out shows.
  run.Save().chest_keys_count = 12;
  // The key count was changed in the live save without telling the screen, so these taps must work
  // from the save: 12 keys less 9 chests leaves 3.
  for (int chest = 0; chest < 9; ++chest) ASSERT_TRUE(run.OpenChest(chest));
  EXPECT_EQ(run.Save().chest_keys_count, 3);
  EXPECT_TRUE(run.Shown(run.chests->no_thanks_button));
  EXPECT_FALSE(run.MoreKeysShown()) << "no more keys for chests that are all open";
  // Closed before the last lids are up: every prize is paid and shown.
  run.Frames(10);
  ASSERT_TRUE(run.Press(run.chests->no_thanks_button.get()));
  int paid = 0;
  for (const std::string& line : run.LinesStartingWith("Coins granted: ")) paid += std::stoi(line.substr(15));
  EXPECT_EQ(run.OnDisk().coin_count, 1000 + paid);
  // Zero means the counter holds no coins back for flights that the close cut short.
  EXPECT_EQ(run.chests->moneyCountDisplayWidget->coins_arriving(), 0);
}

TEST(Chests, AnEmptyPrizeTablePaysNothingAndLumiCheckSaysSo) {
  ChestRun run(1);
  // Emptied after SetUp, so the prize must be looked up at the tap; a table copied at set-up would
  // still pay.
  run.chests->money_values.clear();
  std::vector<std::string> problems;
  run.chests->CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("money_values is empty"), std::string::npos);
  ASSERT_TRUE(run.OpenChest(0));
  // The chest still opens and logs a grant, with the 0 that PrizeAt gives for an empty table.
  EXPECT_EQ(run.Count("Coins granted: 0 (chest prize)"), 1);
  EXPECT_EQ(run.OnDisk().coin_count, 1000);
}

}  // namespace
}  // namespace lumi
