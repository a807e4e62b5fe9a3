// Money gates: the coin arithmetic of each game mode (add and multiply pay
// the amount, subtract and divide take it, truncated toward zero; the hidden
// amount in the main game only), and the money gate pair whose one gate
// slides from side to side.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/game_object.h"
#include "track/gate_widget.h"
#include "track/money_gate_pair_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

// A row is one gate and one pass through it. The fields from `process` to `hidden` are written
// into the gate, `start` goes into the save just before the pass, and `after` and `bubble` are
// what must come out. `mode` belongs to a whole level, so it also decides which level the row is
// tested in.
struct MoneyCase {
  const char* mode;  // the level's game mode
  GateProcess process;
  float amount;
  bool use_hidden;
  float hidden;
  int start;           // her coins before
  int after;           // and after
  const char* bubble;  // "" for none
};

// Coins move by whole numbers while the bubble shows the uncut amount: 2.7 added to 100 gives 102
// under "+2.7", and 2.9 taken leaves 98, not 97. Multiply and divide do not scale the count:
// multiply 3 gives 103 and divide 50 leaves 50. Taking 30 from 10 gives -20, so the count does not
// stop at zero.
const MoneyCase kMoneyCases[] = {
    // The main game: the amount, or the hidden one, signed by the process.
    {"quillora", GateProcess::add, 20, false, -1, 100, 120, "<color=green>+20 <SPRITE=0>"},
    {"quillora", GateProcess::add, 2.7f, false, -1, 100, 102, "<color=green>+2.7 <SPRITE=0>"},
    {"quillora", GateProcess::multiply, 3, false, -1, 100, 103, "<color=green>+3 <SPRITE=0>"},
    {"quillora", GateProcess::subtract, 2.9f, false, -1, 100, 98, "<color=red>-2.9 <SPRITE=0>"},
    {"quillora", GateProcess::divide, 50, false, -1, 100, 50, "<color=red>-50 <SPRITE=0>"},
    {"quillora", GateProcess::set, 5, false, -1, 100, 105, "<color=green>+5 <SPRITE=0>"},
    {"quillora", GateProcess::none, 5, false, -1, 100, 105, "<color=green>+5 <SPRITE=0>"},
    {"quillora", GateProcess::add, 0.5f, true, 50, 100, 150, "<color=green>+50 <SPRITE=0>"},
    {"quillora", GateProcess::subtract, 0.3f, true, 7.5f, 100, 93, "<color=red>-7.5 <SPRITE=0>"},
    {"quillora", GateProcess::add, 4, false, 50, 100, 104, "<color=green>+4 <SPRITE=0>"},
    {"quillora", GateProcess::subtract, 30, false, -1, 10, -20, "<color=red>-30 <SPRITE=0>"},
    // Key-item levels: good gates pay their plain amount; bad ones nothing.
    {"key_item", GateProcess::add, 20, true, 50, 100, 120, "<color=green>+20 <SPRITE=0>"},
    {"key_item", GateProcess::multiply, 2.9f, false, -1, 100, 102, "<color=green>+2.9 <SPRITE=0>"},
    {"key_item", GateProcess::subtract, 10, false, -1, 100, 100, ""},
    {"key_item", GateProcess::divide, 2, false, -1, 100, 100, ""},
    // Pet dressing pays nothing.
    {"dress_your_pet", GateProcess::add, 20, false, -1, 100, 100, ""},
};

TEST(GateMoney, AddAndMultiplyPayTheAmountSubtractAndDivideTakeItTruncated) {
  // One level per mode, holding all of that mode's rows. A row whose mode is not in this list
  // would be skipped without a failure, so a new mode must be added here too.
  for (const char* mode : {"quillora", "key_item", "dress_your_pet"}) {
    std::string gates;
    for (std::size_t i = 0; i < std::size(kMoneyCases); ++i) {
      const MoneyCase& c = kMoneyCases[i];
      if (std::string(c.mode) != mode) continue;
      // `i` counts over the whole table, so the gate names of one mode may start late (the pet row
      // is gate_15). The loop below uses the same index to find them again. Doubled braces come
      // out as single ones, and bools print as true and false, which JSON accepts.
      gates += fmt::format(
          R"(, {{"template": "track/gate", "name": "gate_{}", "set": {{"GateWidget": {{"gateType": "MONEY",
               "gateProcess": "{}", "amount": {}, "USE_HIDDEN_AMOUNT": {}, "HIDDEN_AMOUNT": {}}}}}}})",
          i, EnumText(c.process), c.amount, c.use_hidden, c.hidden);
    }
    TrackFeedbackLevel level(fmt::format(R"(, "gameMode": "{}")", mode), gates);
    ASSERT_TRUE(level.loaded);
    for (std::size_t i = 0; i < std::size(kMoneyCases); ++i) {
      const MoneyCase& c = kMoneyCases[i];
      if (std::string(c.mode) != mode) continue;
      SCOPED_TRACE(
          fmt::format("{} {} {} (hidden {} {})", c.mode, EnumText(c.process), c.amount, c.use_hidden, c.hidden));
      GateWidget* gate = level.Get<GateWidget>(fmt::format("level/gate_{}", i));
      ASSERT_NE(gate, nullptr);
      // The rows of a mode share one save, so the count is set afresh for each; otherwise a row
      // would start from what the last one left.
      level.save->save_data.coin_count = c.start;
      // Bubbles pile up over the rows of a level, so a new one is recognised by the list growing
      // by one.
      const std::size_t bubbles_before = level.Bubbles().size();
      level.runner->GateCollected(*gate);
      EXPECT_EQ(level.coins(), c.after);
      const std::vector<std::string> bubbles = level.Bubbles();
      if (*c.bubble) {
        // Fatal on purpose: `back()` below needs a list that is not empty.
        ASSERT_EQ(bubbles.size(), bubbles_before + 1);
        EXPECT_EQ(bubbles.back(), c.bubble);
      } else {
        EXPECT_EQ(bubbles.size(), bubbles_before);
      }
    }
  }
}

// Uses the money gate pair as shipped, with no fields changed. The right gate reads -30 and takes
// 30 of the starting 100 coins, which leaves 70.
TEST(GateMoney, AGateShowsItsAmountWhilePayingItsHiddenOne) {
  TrackFeedbackLevel level("", R"(, {"template": "track/money_gate_pair", "name": "pair"})");
  ASSERT_TRUE(level.loaded);
  const GateWidget* good = level.Get<GateWidget>("level/pair/gate_L");
  const GateWidget* bad = level.Get<GateWidget>("level/pair/gate_R");
  ASSERT_TRUE(good && bad);
  EXPECT_EQ(good->body_text->text, "+50");
  EXPECT_EQ(bad->body_text->text, "-30");
  EXPECT_EQ(good->gateColor, GateColor::green);
  EXPECT_EQ(bad->gateColor, GateColor::red);
  level.runner->GateCollected(*const_cast<GateWidget*>(bad));
  EXPECT_EQ(level.coins(), 70);
}

// ----------------------------------------------------------- the pair --

struct PairLevel : TrackFeedbackLevel {
  PairLevel() : TrackFeedbackLevel("", R"(, {"template": "track/money_gate_pair", "name": "pair"})") {
    // On a failed load `pair` stays null, so the tests check both `loaded` and `pair` before using
    // either.
    if (!loaded) return;
    pair = Get<MoneyGatePairWidget>("level/pair");
  }
  // The position is local, so it compares directly with the pair's two points wherever the pair
  // stands. `gate` must name an existing child.
  float X(const char* gate) { return Find(std::string("level/pair/") + gate)->transform().local_position().x; }
  MoneyGatePairWidget* pair = nullptr;
};

// The way from -0.9 to 0.9 is 1.8 long and takes 60 frames, about 0.03 a frame at an even pace. A
// tolerance of 0.04 thus forgives one frame, and 0.07 forgives two after the way back.
TEST(MoneyGatePair, TheGoodGateAloneSlidesAcrossInASecondAndBack) {
  PairLevel level;
  ASSERT_TRUE(level.loaded && level.pair);
  EXPECT_FLOAT_EQ(level.pair->point_1().x, -0.9f);
  EXPECT_FLOAT_EQ(level.pair->point_2().x, 0.9f);
  level.pair->ActivateGoodGateMoveMode();
  EXPECT_FALSE(level.Find("level/pair/gate_R")->active_self());
  EXPECT_TRUE(level.Find("level/pair/gate_L")->active_self());
  EXPECT_EQ(level.pair->selected_gate(), level.Get<GateWidget>("level/pair/gate_L"));
  // The first step runs at once; thirty frames later it is half-way.
  level.Frames(30);
  EXPECT_NEAR(level.X("gate_L"), 0.0f, 0.04f);
  level.Frames(30);
  EXPECT_NEAR(level.X("gate_L"), 0.9f, 0.04f);
  level.Frames(60);
  EXPECT_NEAR(level.X("gate_L"), -0.9f, 0.07f) << "and back";
}

TEST(MoneyGatePair, ARandomPairShowsOneGateGoodOrBadAboutHalfTheTime) {
  PairLevel level;
  ASSERT_TRUE(level.loaded && level.pair);
  int good = 0, bad = 0;
  // No frames run between the rounds, so each call has to switch the gates by itself, whatever the
  // round before left on.
  for (int round = 0; round < 40; ++round) {
    level.pair->RandomizeGateModeAndPositions();
    const bool left = level.Find("level/pair/gate_L")->active_self();
    const bool right = level.Find("level/pair/gate_R")->active_self();
    ASSERT_NE(left, right) << "exactly one gate shows";
    (left ? good : bad)++;
  }
  // An even split of 40 is 20 each. Anything from 9 to 31 passes, which leaves room for chance but
  // catches a choice that nearly always falls the same way.
  EXPECT_GT(good, 8);
  EXPECT_GT(bad, 8);
  // The one shown slides towards the bad gate's place and back.
  const char* shown = level.Find("level/pair/gate_L")->active_self() ? "gate_L" : "gate_R";
  // Kept only for the failure message. Whichever gate shows, 60 frames must bring it to 0.9.
  const float from = level.X(shown);
  level.Frames(60);
  EXPECT_NEAR(level.X(shown), 0.9f, 0.04f) << "from " << from;
}

}  // namespace
}  // namespace lumi
