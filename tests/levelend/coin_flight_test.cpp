// The coin flight: how a grant is split into pieces, that the whole grant is
// in the save the moment the flight starts (whatever happens to the show),
// how the counter counts the coins in as they land, and flights that reuse
// the pool or overlap.
#include <gtest/gtest.h>

#include <numeric>

#include "levelend/after_level_run.h"
#include "levelend/coin_particle_system.h"
#include "store/money_count_display_widget.h"

namespace lumi {
namespace {

TEST(CoinFlight, ThePiecesSplitTheAmountAndTheLastTakesTheRemainder) {
  struct Case {
    int amount, pieces;
    int share, last;  // worked by hand: amount / (pieces − 1) and amount mod (pieces − 1)
  };
  const Case cases[] = {
      {100, 20, 5, 5},    // 19 × 5 = 95, 100 mod 19 = 5
      {730, 20, 38, 8},   // 19 × 38 = 722, 730 mod 19 = 8
      {500, 60, 8, 28},   // 59 × 8 = 472, 500 mod 59 = 28
      {350, 25, 14, 14},  // 24 × 14 = 336, 350 mod 24 = 14
      {7, 1, 7, 7},       // one piece carries it all
      {3, 5, 0, 3},       // fewer coins than shares: the last piece brings them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " in " << c.pieces);
    int sum = 0;
    for (int i = 0; i < c.pieces; ++i) {
      const int value = CoinParticleSystem::PieceValue(c.amount, c.pieces, i);
      EXPECT_EQ(value, i + 1 < c.pieces || c.pieces == 1 ? c.share : c.last) << "piece " << i;
      sum += value;
    }
    EXPECT_EQ(sum, c.amount) << "the pieces add up to the grant";
  }
}

// A flight on the rewards screen's own flight, to the level's coin counter.
struct FlightRun : test::AfterLevelRun {
  FlightRun() {
    Open([](SaveData& s) { s.coin_count = 1000; });
    flight = Rewards()->coinParticleSystem.get();
    counter = AssetsManager::MyAssets->main_money_count_display.get();
    Rewards()->my_main_transform->SetActive(true);
  }
  Transform* Destination() { return &counter->money_text_display->transform(); }
  CoinParticleSystem* flight = nullptr;
  MoneyCountDisplayWidget* counter = nullptr;
};

TEST(CoinFlight, TheGrantIsSavedAtTheStartAndTheCounterCountsItInAsThePiecesLand) {
  FlightRun run;
  int completed = 0;
  std::vector<float> landed;
  run.flight->SetUp(
      100, 20, [&](float value) { landed.push_back(value); }, [&] { ++completed; }, nullptr, run.Destination(), true);
  EXPECT_EQ(run.Save().coin_count, 1100) << "credited at once";
  EXPECT_EQ(run.OnDisk().coin_count, 1100) << "and written at once";
  EXPECT_EQ(run.counter->shown_count(), 1000) << "the counter still shows the old total";

  // Piece 0 lands about 1.2 s after the start, piece 19 about 0.76 s later.
  run.Frames(70);
  EXPECT_TRUE(landed.empty()) << "nothing lands before the pieces have grown (1.17 s)";
  run.Frames(6);
  ASSERT_FALSE(landed.empty()) << "the first piece is in by 1.27 s";
  EXPECT_EQ(run.counter->shown_count(), 1000 + int(landed.size()) * 5);
  run.Frames(60);
  EXPECT_EQ(landed.size(), 20u);
  EXPECT_EQ(std::accumulate(landed.begin(), landed.end(), 0.0f), 100.0f);
  EXPECT_EQ(run.counter->shown_count(), 1100);
  EXPECT_EQ(completed, 1);
  run.Frames(60);
  EXPECT_EQ(completed, 1) << "the completion comes once";
  EXPECT_EQ(run.Save().coin_count, 1100) << "the pieces credit nothing more";
}

TEST(CoinFlight, FlightsReuseThePoolAndOverlappingFlightsAddUpExactly) {
  FlightRun run;
  int completed_a = 0, completed_b = 0, completed_c = 0;
  run.flight->SetUp(
      300, 30, {}, [&] { ++completed_a; }, nullptr, run.Destination(), true);
  run.Frames(200);
  ASSERT_EQ(completed_a, 1);
  EXPECT_EQ(run.flight->pool_size(), 30);
  // A second flight of 25 after one of 30 reuses 25 pieces of the pool.
  run.flight->SetUp(
      250, 25, {}, [&] { ++completed_b; }, nullptr, run.Destination(), true);
  EXPECT_EQ(run.flight->pool_size(), 30);
  run.Frames(20);
  // A third starts while the second is in the air: it takes the idle five
  // and makes the rest.
  run.flight->SetUp(
      275, 25, {}, [&] { ++completed_c; }, nullptr, run.Destination(), true);
  EXPECT_EQ(run.flight->pool_size(), 50);
  EXPECT_EQ(run.flight->flights_in_progress(), 2);
  run.Frames(240);
  EXPECT_EQ(completed_b, 1);
  EXPECT_EQ(completed_c, 1);
  EXPECT_EQ(run.Save().coin_count, 1000 + 300 + 250 + 275);
  EXPECT_EQ(run.counter->shown_count(), 1825);
  EXPECT_EQ(run.counter->coins_arriving(), 0);
}

TEST(CoinFlight, AFlightOfNoPiecesCompletesAtOnceAndOneCutShortLosesNothing) {
  FlightRun run;
  int completed = 0;
  run.flight->SetUp(
      40, 0, {}, [&] { ++completed; }, nullptr, run.Destination(), true);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(run.counter->shown_count(), 1040);

  run.flight->SetUp(
      200, 40, {}, [&] { ++completed; }, nullptr, run.Destination(), true);
  run.Frames(80);  // some pieces in
  ASSERT_GT(run.counter->shown_count(), 1040);
  ASSERT_LT(run.counter->shown_count(), 1240);
  run.flight->gameObject().SetActive(false);  // the screen closes mid-flight
  EXPECT_EQ(run.counter->shown_count(), 1240) << "every coin shows: they were all in the save already";
  EXPECT_EQ(run.OnDisk().coin_count, 1240);
  EXPECT_EQ(completed, 1) << "a flight cut short calls nobody back";
}

TEST(CoinFlight, WithoutSavingTheFlightOnlyShowsItsCoins) {
  FlightRun run;
  float heard = 0;
  run.flight->SetUp(
      60, 4, [&](float v) { heard += v; }, {}, nullptr, run.Destination(), false);
  run.Frames(120);
  EXPECT_EQ(heard, 60.0f);
  EXPECT_EQ(run.Save().coin_count, 1000);
  EXPECT_EQ(run.counter->shown_count(), 1000);
}

}  // namespace
}  // namespace lumi
