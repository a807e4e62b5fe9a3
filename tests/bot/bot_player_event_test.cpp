// The rival and the level's player events: told to wait for one, she stands
// until the player completes it (and runs on at once when the player already
// has); and her lane must be the layout's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "flow/game_play_manager.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

constexpr const char* kLevel = R"({"objects": [
  {"name": "flow", "components": [{"type": "GamePlayManager"}]},
  {"name": "bot", "components": [{"type": "BotControllerWidget", "horizontal_offset": -3}]}]})";

TEST(BotPlayerEvents, SheWaitsForTheEventSheWasToldOfAndOnlyThatOne) {
  test::TestContent content;
  content.Scene("lv", kLevel);
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("lv", LoadSceneMode::replace));
  w.Frames(2);
  BotControllerWidget* bot = BotControllerWidget::instance;
  GamePlayManager* game = GamePlayManager::instance;
  ASSERT_NE(bot, nullptr);
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(bot->allowed_to_move);

  bot->WaitForPlayerEventToComplete("makeup_done", true);
  EXPECT_FALSE(bot->allowed_to_move) << "she stops";
  game->PlayerEventComplete("cannon_fired", true);
  EXPECT_FALSE(bot->allowed_to_move) << "another event leaves her waiting";
  game->PlayerEventComplete("makeup_done", false);
  EXPECT_TRUE(bot->allowed_to_move) << "the one she waits for releases her, however it went";
  EXPECT_EQ(bot->wait_for_player_event_to_complete_id, "");

  // The player finished the cannon before she reached hers: she would
  // otherwise stand there for the rest of the level.
  bot->WaitForPlayerEventToComplete("cannon_fired", true);
  EXPECT_TRUE(bot->allowed_to_move);
}

TEST(BotPlayerEvents, HerLaneIsTheOneTheLayoutCopiesHerSectionsTo) {
  test::TestContent content;
  content.Scene("lv", R"({"objects": [{"name": "bot", "components": [{"type": "BotControllerWidget"}]}]})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors;
  EXPECT_FALSE(w->LoadSceneNow("lv", LoadSceneMode::replace, &errors)) << "the default -1 runs her beside her lane";
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].ToString().find("\"horizontal_offset\" -1 puts the rival beside her lane"), std::string::npos)
      << errors[0].ToString();
}

}  // namespace
}  // namespace lumi
