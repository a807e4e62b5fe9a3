// The rival's plan: how many choice points she gets right on a level, where
// the good ones fall, which option of a point she takes, and her rule on the
// turntables of her lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bot/bot_choice_widget.h"
#include "bot/bot_controller_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/test_support.h"
#include "track/parts_item_widget.h"

namespace lumi {
namespace {

// Checks the number of good points against hand-worked values, then that the plans drawn keep to
// it. `level_ID` counts from zero, so the fourth level, where the share rises to a half, is 3.
TEST(BotPlan, GoodChoicesAreAQuarterOnTheFirstLevelsAndHalfFromTheFourth) {
  struct Case {
    const char* name;
    int points;
    int level_ID;
    int good;  // truncate(points × share), worked out by hand
  };
  const Case cases[] = {
      {"eight points on the second level: 8 × 0.25", 8, 1, 2},
      {"eight points on the sixth level: 8 × 0.5", 8, 5, 4},
      {"one point on the first level: 0.25 truncates to none", 1, 0, 0},
      {"the longest level, 27 points, third level: 6.75", 27, 2, 6},
      {"eleven points on the fourth level: 5.5", 11, 3, 5},
      {"a level not in the list counts as a first one: 4 × 0.25", 4, -1, 1},
      {"no choice points", 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlannedGoodChoices(c.points, c.level_ID), c.good);
    // The seed may move the good points about but must not change how many there are, so each row
    // is tried with twenty draws.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      RandomStream random(seed);
      const std::vector<bool> plan = PlanBotCorrectness(c.points, c.level_ID, random);
      ASSERT_EQ(int(plan.size()), c.points) << "one flag a point";
      EXPECT_EQ(int(std::count(plan.begin(), plan.end(), true)), c.good) << "seed " << seed;
      // With no good points there is no last one to check, and the plan may be empty, where
      // `back()` is undefined.
      if (c.good > 0) {
        EXPECT_TRUE(plan.back()) << "the last point is a good one, seed " << seed;
      }
    }
  }
}

// Adds up, for each place, how many of the 200 plans make it good. The last place takes one of the
// four good points each time, leaving three for the other seven: 600 in all, about 86 a place on
// average. A count of 0 or 200 would therefore mean a place the draw never changes.
TEST(BotPlan, EveryPointButTheLastIsSometimesGoodAndSometimesBad) {
  // Eight points on the sixth level, four good: the draw moves the good
  // ones about, only the last place is fixed.
  std::vector<int> good_at(8, 0);
  const int seeds = 200;
  for (int seed = 1; seed <= seeds; ++seed) {
    RandomStream random{std::uint64_t(seed)};
    const std::vector<bool> plan = PlanBotCorrectness(8, 5, random);
    for (int i = 0; i < 8; ++i) good_at[std::size_t(i)] += plan[std::size_t(i)] ? 1 : 0;
  }
  for (int i = 0; i < 7; ++i) {
    EXPECT_GT(good_at[std::size_t(i)], 0) << "point " << i;
    EXPECT_LT(good_at[std::size_t(i)], seeds) << "point " << i;
  }
  EXPECT_EQ(good_at[7], seeds);
}

TEST(BotPlan, SheTakesTheFirstOptionOfHerKindElseTheFirstThereIs) {
  // Each option in a row has its own offset, which is how the test tells which one was picked.
  const auto option = [](bool good, float offset) {
    BotChoiceData o;
    o.is_good_choice = good;
    o.horizontal_offset = offset;
    return o;
  };
  struct Case {
    const char* name;
    std::vector<BotChoiceData> options;
    bool good;
    float offset;  // of the option she takes; NaN: none
  };
  // Zero is a real offset in the table, so it can't stand for "none". NaN can, but it compares
  // unequal even to itself, hence the `isnan` test below.
  const float none = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"good planned, a good and a bad gate", {option(true, -0.9f), option(false, 0.9f)}, true, -0.9f},
      {"bad planned, a good and a bad gate", {option(true, -0.9f), option(false, 0.9f)}, false, 0.9f},
      {"good planned, two bad pick-ups: the first", {option(false, -1.2f), option(false, 1.2f)}, true, -1.2f},
      {"bad planned, a row of good and bad: the first bad",
       {option(true, -1.2f), option(false, 0.0f), option(false, 1.2f)},
       false,
       0.0f},
      {"a jump: its one good option whatever is planned", {option(true, 0.3f)}, false, 0.3f},
      {"a point with no options", {}, true, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotChoicePair pair;
    pair.botChoiceDatas = c.options;
    // Gives a pointer to the chosen option, or null when the point has none. When no option is of
    // the planned kind she still takes the first, so a plan may ask for good and get bad.
    const BotChoiceData* chosen = ChooseBotOption(pair, c.good);
    if (std::isnan(c.offset)) {
      EXPECT_EQ(chosen, nullptr);
    } else {
      ASSERT_NE(chosen, nullptr);
      // An exact comparison is right here: the offset is carried through unchanged, not
      // calculated.
      EXPECT_EQ(chosen->horizontal_offset, c.offset);
    }
  }
}

// Three turntables on her lane, each with a good pick-up listed before a
// bad one, a fourth with good ones only, and a body that runs into them.
constexpr const char* kTurntables = R"({"objects": [
  {"name": "bot", "components": [{"type": "BotControllerWidget", "horizontal_offset": -3}]},
  {"name": "runner", "position": [0, 0, -20], "tag": "Bot",
   "components": [{"type": "PhysicsBody"}, {"type": "SphereCollider", "radius": 0.3}]},
  {"name": "t0", "position": [0, 0, 0], "components": [{"type": "BotChoiceWidget",
      "partsItemWidgets": ["t0/good", "t0/bad"]}, {"type": "SphereCollider", "is_trigger": true, "radius": 1}],
   "children": [{"name": "good", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true, "IS_GOOD": true}]},
                {"name": "bad", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true}]}]},
  {"name": "t1", "position": [0, 0, 10], "components": [{"type": "BotChoiceWidget",
      "partsItemWidgets": ["t1/good", "t1/bad"]}, {"type": "SphereCollider", "is_trigger": true, "radius": 1}],
   "children": [{"name": "good", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true, "IS_GOOD": true}]},
                {"name": "bad", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true}]}]},
  {"name": "t2", "position": [0, 0, 20], "components": [{"type": "BotChoiceWidget",
      "partsItemWidgets": ["t2/good", "t2/bad"]}, {"type": "SphereCollider", "is_trigger": true, "radius": 1}],
   "children": [{"name": "good", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true, "IS_GOOD": true}]},
                {"name": "bad", "components": [{"type": "PartsItemWidget", "MANUALLY_SET_IS_GOOD": true}]}]}]})";

TEST(BotPlan, OnTurntablesSheTakesBadPickUpsUntilSevenTenthsOfThemThenGoodOnes) {
  test::TestContent content;
  content.Scene("turntables", kTurntables);
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("turntables", LoadSceneMode::replace));
  w.Frames(1);
  BotControllerWidget* bot = BotControllerWidget::instance;
  ASSERT_NE(bot, nullptr);
  const char* tables[] = {"t0", "t1", "t2"};
  // Registration is what sets the allowance, which is a share of the registered turntables and not
  // of those in the scene. All three must be in before the first is reached.
  for (const char* t : tables) bot->RegisterBotChoiceWidget(w->FindObject(t)->GetComponent<BotChoiceWidget>());

  // Has to exist before the turntables are passed, as the line looked for at the end is logged on
  // the way.
  LogCapture log;
  // A body that is not hers passes the first turntable: nothing happens.
  GameObject* runner = w->FindObject("runner");
  // The same body is used under another tag, so that the tag alone decides whether the turntable
  // reacts.
  runner->SetTag("Player");
  runner->transform().SetPosition({0, 0, 0});
  w.Frames(2);
  EXPECT_TRUE(w->FindObject("t0")->active_self()) << "only the rival's body counts";
  // Moved out before it gets its own tag back; otherwise a body tagged "Bot" would already be
  // standing in the first turntable. At -20 it is clear of all three volumes, which have radius 1
  // and sit at 0, 10 and 20.
  runner->transform().SetPosition({0, 0, -20});
  runner->SetTag("Bot");
  w.Frames(2);

  // Three registered: truncate(3 × 0.7) = 2 bad ones allowed, then good.
  struct Step {
    const char* table;
    const char* taken;
    int bad_so_far;
  };
  // She takes a bad pick-up while fewer than two have been taken: 0 at t0 and 1 at t1 both allow
  // one, and 2 at t2 does not. The good pick-up is listed first on every turntable, so taking the
  // bad one shows she chooses by kind and not by order.
  const Step steps[] = {{"t0", "bad", 1}, {"t1", "bad", 2}, {"t2", "good", 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.table);
    // Sets the body down in the middle of the volume; the two frames after it let physics report
    // the contact.
    runner->transform().SetPosition(w->FindObject(s.table)->transform().Position());
    w.Frames(2);
    EXPECT_FALSE(w->FindObject(s.table)->active_self()) << "the volume switches itself off";
    EXPECT_FALSE(w->FindObject(std::string(s.table) + "/" + s.taken)->active_self()) << "handed to her";
    // The pick-up she did not take must stay active, or one turntable would have given her both.
    const char* other = std::string(s.taken) == "bad" ? "good" : "bad";
    EXPECT_TRUE(w->FindObject(std::string(s.table) + "/" + other)->active_self()) << "one pick-up a turntable";
    EXPECT_EQ(bot->track_bot_choices_bad, s.bad_so_far);
    EXPECT_EQ(bot->number_of_allowed_bad_choices, 2);
  }
  EXPECT_TRUE(log.Contains(
      "total_botChoiceWidgets_in_level.Count 3 , number_of_allowed_bad_choices= 2 , track_bot_choices_bad=2"));
}

TEST(BotPlan, ATurntableWithoutTheKindSheIsDueHandsOverNothing) {
  test::TestContent content;
  content.Scene("turntables", kTurntables);
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("turntables", LoadSceneMode::replace));
  w.Frames(1);
  BotControllerWidget* bot = BotControllerWidget::instance;
  ASSERT_NE(bot, nullptr);
  BotChoiceWidget* table = w->FindObject("t0")->GetComponent<BotChoiceWidget>();
  // Erases by position: the scene lists the good pick-up first and the bad one second. The bad
  // object stays in the scene, but the turntable no longer offers it.
  table->partsItemWidgets.erase(table->partsItemWidgets.begin() + 1);  // the good one alone
  bot->RegisterBotChoiceWidget(table);
  // The second turntable is there for the allowance: truncate(2 × 0.7) = 1, whereas one alone
  // would give truncate(0.7) = 0 and she would be due a good pick-up at once.
  bot->RegisterBotChoiceWidget(w->FindObject("t1")->GetComponent<BotChoiceWidget>());
  // Two registered: one bad allowed; she is due a bad one and there is none.
  bot->BotChoiceWidgetCollected(table);
  // Unlike at a choice point, she does not fall back on the other kind here.
  EXPECT_TRUE(w->FindObject("t0/good")->active_self());
  // Nothing was handed over, so nothing is counted and her one bad pick-up is still to come.
  EXPECT_EQ(bot->track_bot_choices_bad, 0);
  EXPECT_EQ(bot->number_of_allowed_bad_choices, 1);
}

}  // namespace
}  // namespace lumi
