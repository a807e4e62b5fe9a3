// Pick-ups as the Lumi and the bot run into them: coins and chest keys pay
// once, part pick-ups fly into her head and are worn (the bot wears them at
// once), mount-part pick-ups dress the mount she rides, key item rings grow
// or shrink her key item with a climbing chime, and a pick-up carrying
// several parts is good only when every part is.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "character/mount_widget.h"
#include "keyitems/key_item_widget.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "track/key_item_collectable_widget.h"
#include "track/money_item_widget.h"
#include "track/parts_item_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

// Bubble texts are compared whole, markup included, so a change of colour tag or sprite number
// breaks the tests that use this. The ten is the same reward that takes her coins from 100 to 110.
constexpr const char* kTen = "<color=green>+10 <SPRITE=0>";

TEST(CoinPickUp, PaysItsAmountOnceWithItsSoundAndStaysHidden) {
  TrackFeedbackLevel level("", R"(, {"template": "track/coin", "name": "coin"})");
  ASSERT_TRUE(level.loaded);
  MoneyItemWidget* coin = level.Get<MoneyItemWidget>("level/coin");
  ASSERT_NE(coin, nullptr);
  // The bot touches first on purpose. Her touch still pays afterwards, which shows that the bot's
  // pass neither earned anything nor used the coin up.
  coin->OnTriggerEnter(level.BodyOf("bot"));
  EXPECT_EQ(level.coins(), 100) << "the bot collects no coins";
  coin->OnTriggerEnter(level.BodyOf("lumi"));
  // The second touch must change nothing: one payment gives 100 + 5 = 105, two would give 110 and
  // a second entry in the sound list.
  coin->OnTriggerEnter(level.BodyOf("lumi"));
  level.Frames(1);
  EXPECT_EQ(level.coins(), 105);
  EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/coin@level/coin/soundx0.5"});
  EXPECT_FALSE(level.Find("level/coin/visual")->active_self());
  EXPECT_TRUE(level.Find("level/coin")->active_self()) << "the coin stays in the scene, hidden";
}

TEST(ChestKeyPickUp, AddsOneKeyWithTheRegistrysJingle) {
  TrackFeedbackLevel level("", R"(, {"template": "track/chest_key", "name": "key"})");
  ASSERT_TRUE(level.loaded);
  ChestKeyItemWidget* key = level.Get<ChestKeyItemWidget>("level/key");
  ASSERT_NE(key, nullptr);
  // The count is read before the touches and compared as a difference, so the test does not depend
  // on how many keys the save starts with.
  const int keys = level.save->save_data.chest_keys_count;
  key->OnTriggerEnter(level.BodyOf("lumi"));
  key->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_EQ(level.save->save_data.chest_keys_count, keys + 1);
  // The clip is the coin's, but it plays from the shared feedback/sounds source and not from one
  // on the pick-up, as the coin does with level/coin/sound.
  EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/coin@feedback/soundsx0.3"});
  EXPECT_FALSE(level.Find("level/key/visual")->active_self());
}

// --------------------------------------------------------- part pick-ups --

TEST(PartPickUp, FliesIntoHerHeadOnAnArcInAQuarterSecondThenIsWorn) {
  TrackFeedbackLevel level("", R"(, {"template": "track/pick_ups/santa_hat", "name": "hat", "position": [0, 0, -3]})");
  ASSERT_TRUE(level.loaded);
  PartsItemWidget* item = level.Get<PartsItemWidget>("level/hat");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IS_GOOD) << "the level asks for the santa hat";
  // A reference to the bone, not a copy of its position: the head can move while the hat flies, so
  // the target has to be read again at the moment of the check.
  Transform& head = *level.lumi->body->head_scaler_bone;
  // Copied before the touch, because the flight moves this very transform and the arc can't be
  // worked out afterwards without its starting point.
  const glm::vec3 start = item->transform().Position();

  item->OnTriggerEnter(level.BodyOf("lumi"));
  // No frame has run since the touch, so coins, bubble and sound are given on contact. Only the
  // wearing waits for the landing.
  EXPECT_EQ(level.coins(), 110);
  EXPECT_EQ(level.Bubbles(), std::vector<std::string>{kTen});
  EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/good_gate@lumi/audiox0.6"})
      << "her own source, no registry sound";

  // Half-way through the flight (s = 0.5 at t = 0.125 s), the arc's top:
  // raised by the curve's 0.6 of the distance above the straight line.
  level.Frames(7);
  // Seven frames at 60 a second come to about 0.1167 s. This shorter step adds the remaining
  // 0.0083 s, so the check falls on exactly half of the quarter second.
  level.world().StepFrame(Time::SecondsToTicks(0.125 - 7.0 / 60.0));
  const glm::vec3 target = head.Position();
  // The height of the arc follows the distance but counts it as at least 1, so a hat 2 units away
  // rises 1.2 above the line and one 0.5 away still rises 0.6.
  const float distance = std::max(glm::length(start - target), 1.0f);
  const glm::vec3 mid = item->transform().Position();
  EXPECT_NEAR(mid.x, (start.x + target.x) / 2, 0.05f);
  EXPECT_NEAR(mid.z, (start.z + target.z) / 2, 0.05f);
  // The lift is added to y alone; x and z stay on the straight line between start and head, which
  // is why the two checks above expect a plain midpoint.
  EXPECT_NEAR(mid.y, (start.y + target.y) / 2 + 0.6f * distance, 0.05f);
  EXPECT_EQ(level.lumi->working_character_structure_build_data().hat_id, BodyPartID::none) << "not worn mid-flight";

  // Ten more frames bring the total to about 0.29 s, just past the 0.25 s flight, so the hat has
  // landed, been worn and been switched off.
  level.Frames(10);
  EXPECT_FALSE(item->gameObject().active_self());
  EXPECT_EQ(level.lumi->working_character_structure_build_data().hat_id, BodyPartID::santa_hat);
}

TEST(PartPickUp, TheBotWearsItAtOnceAndNobodyElseTakesIt) {
  TrackFeedbackLevel level("", R"(, {"template": "track/pick_ups/santa_hat", "name": "hat"})");
  ASSERT_TRUE(level.loaded);
  PartsItemWidget* item = level.Get<PartsItemWidget>("level/hat");
  ASSERT_NE(item, nullptr);
  // The stranger has to come before the bot: if this touch used the pick-up up, the bot's touch
  // below would have nothing left to take.
  item->OnTriggerEnter(level.BodyOf("stranger"));
  EXPECT_TRUE(item->gameObject().active_self());
  item->OnTriggerEnter(level.BodyOf("bot"));
  // Checked without running a frame in between, so the bot's hat has to be set inside
  // OnTriggerEnter itself, with no flight.
  EXPECT_EQ(level.bot->working_character_structure_build_data().hat_id, BodyPartID::santa_hat);
  EXPECT_FALSE(item->gameObject().active_self());
  EXPECT_EQ(level.coins(), 100);
  EXPECT_TRUE(level.Sounds().empty());
}

// Two models on one stand: the asked-for santa hat with the asked-for santa
// outfit, or with an elsa outfit the level does not want.
std::string TwoPartPickUp(const std::string& name, const std::string& outfit) {
  // The widget finds its parts by full path from the level's root, so the name is repeated in each
  // path and two pick-ups in one level need different names. The text starts with a comma so that
  // several can be joined and appended to the level's objects.
  return R"(, {"name": ")" + name + R"(", "layer": "Pickup", "components": [
      {"type": "SphereCollider", "is_trigger": true, "radius": 0.5},
      {"type": "PartsItemWidget", "bodyPartWidget_list": ["level/)" +
         name + R"(/parts/hat", "level/)" + name + R"(/parts/outfit"], "parts_holder": "level/)" + name +
         R"(/parts"}],
     "children": [{"name": "parts", "children": [{"template": "parts/hat/santa_hat", "name": "hat"},
                                                 {"template": "parts/outfit/)" +
         outfit + R"(", "name": "outfit"}]}]})";
}

TEST(PartPickUp, WithSeveralPartsItIsGoodOnlyWhenEveryPartIs) {
  // Both pick-ups carry the same asked-for hat, so the outfit alone can make their verdicts
  // differ.
  TrackFeedbackLevel level("", TwoPartPickUp("right", "santa_outfit") + TwoPartPickUp("half", "elsa_outfit"));
  ASSERT_TRUE(level.loaded);
  PartsItemWidget* right = level.Get<PartsItemWidget>("level/right");
  PartsItemWidget* half = level.Get<PartsItemWidget>("level/half");
  ASSERT_TRUE(right && half);
  // One verdict for the pick-up, the shield and the dragon (detection) and
  // the bot's plan (which asks isGood of the required build).
  EXPECT_TRUE(right->IS_GOOD);
  // The stored flag, the call without arguments and the call with a given build are checked side
  // by side, because different callers read different ones and they must agree.
  EXPECT_TRUE(right->IsGood());
  EXPECT_FALSE(half->IS_GOOD) << "a right hat does not make a wrong outfit right";
  EXPECT_FALSE(half->IsGood());
  EXPECT_FALSE(
      half->isGood(*level.world().content().GetAsset<CharacterStructureBuildData_SO>("builds/santa_helper_required")));

  // And the same answer for her feedback: no coins, the bad sound.
  half->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_EQ(level.coins(), 100);
  EXPECT_TRUE(level.Bubbles().empty());
  EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/bad_gate@lumi/audiox0.6"});
  // Twenty frames are a third of a second, longer than the quarter-second flight, so both parts
  // have landed before her build is read.
  level.Frames(20);
  EXPECT_EQ(level.lumi->working_character_structure_build_data().hat_id, BodyPartID::santa_hat);
  EXPECT_EQ(level.lumi->working_character_structure_build_data().outfit, BodyPartID::elsa_outfit)
      << "every part is worn, right or wrong";
}

TEST(PartPickUp, InFreeChoiceOnlyTheNeutralSoundPlays) {
  // The first argument adds fields to the level's settings, the second adds objects. This is the
  // hat that earns ten coins in the test above, so the missing reward comes from the mode and not
  // from the choice.
  TrackFeedbackLevel level(R"(, "dress_up_mode": "freely_choose")",
                           R"(, {"template": "track/pick_ups/santa_hat", "name": "hat"})");
  ASSERT_TRUE(level.loaded);
  level.Get<PartsItemWidget>("level/hat")->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_EQ(level.coins(), 100);
  EXPECT_TRUE(level.Bubbles().empty());
  EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/whoosh@lumi/audiox0.6"});
}

// ---------------------------------------------------- mount-part pick-ups --

TEST(MountPartPickUp, DressesTheMountSheRidesAndIsLostWithoutOne) {
  for (const bool riding : {true, false}) {
    SCOPED_TRACE(riding ? "riding the alpaca" : "on foot");
    TrackFeedbackLevel level("", R"(, {"template": "track/pick_ups/alpaca_cowboi_hat", "name": "hat"})");
    ASSERT_TRUE(level.loaded);
    if (riding) level.lumi->SetMount(MountID::alpaca);
    level.Frames(1);
    // Mounting her and the first frame may play sounds of their own. Clearing the record here
    // leaves just what the touches below cause, in both rounds of the loop.
    level.world().Service<Audio>().ClearPlays();
    MountPartsItemWidget* item = level.Get<MountPartsItemWidget>("level/hat");
    ASSERT_NE(item, nullptr);
    item->OnTriggerEnter(level.BodyOf("bot"));
    // Stops the round if the bot took the hat, since the checks on her touch would mean nothing
    // after that.
    ASSERT_TRUE(item->gameObject().active_self()) << "only the Lumi takes mount parts";
    item->OnTriggerEnter(level.BodyOf("lumi"));
    EXPECT_FALSE(item->gameObject().active_self()) << "consumed either way";
    EXPECT_EQ(level.Sounds(), std::vector<std::string>{"sounds/good_gate@feedback/soundsx0.3"});
    // Null when she is on foot, so the parts are looked at only behind the check below. Her hat is
    // gone in that round although nothing wears it.
    MountWidget* mount = level.lumi->active_mount();
    EXPECT_EQ(mount != nullptr, riding);
    if (mount) {
      ASSERT_EQ(mount->ACTIVE_mountPartWidgets().size(), 1u);
      EXPECT_EQ(mount->ACTIVE_mountPartWidgets()[0]->mountPartID, MountPartID::alpaca_cowboi_hat);
    }
  }
}

// ------------------------------------------------------- key item rings --

// The level's rings: type_zero grows the item, type_one shrinks it,
// type_three is a kind the level's manager forgot.
constexpr const char* kRings = R"(,
  {"name": "key_items", "components": [{"type": "KeyItemManager", "reference_material": "materials/key_items/ring",
    "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": true, "color": "#FFD000"},
             {"keyItemCollectableID": "type_one", "IS_GOOD": false, "color": "#6000FF"}]}]},
  {"template": "track/key_item_ring", "name": "good_1", "position": [0, 0, 2]},
  {"template": "track/key_item_ring", "name": "good_2", "position": [0, 0, 3]},
  {"template": "track/key_item_ring", "name": "good_3", "position": [0, 0, 4]},
  {"template": "track/key_item_ring", "name": "bad", "position": [1, 0, 4],
   "set": {"KeyItemCollectableWidget": {"keyItemCollectableID": "type_one"}}},
  {"template": "track/key_item_ring", "name": "forgotten", "position": [-1, 0, 4],
   "set": {"KeyItemCollectableWidget": {"keyItemCollectableID": "type_three"}}})";

// The level the ring tests share, built in key item mode with all the rings of kRings. Its
// constructor can't report a failed load, so a test has to assert loaded before it touches lumi or
// a ring.
struct RingLevel : TrackFeedbackLevel {
  explicit RingLevel(bool carrying = true)
      : TrackFeedbackLevel(R"(, "gameMode": "key_item")", kRings, "egg_carrier_start") {
    if (!loaded) return;
    // The item is given before the frame and the clearing, so whatever picking it up sounds like
    // stays out of the lists the tests compare.
    if (carrying) lumi->SetKeyItem(KeyItemID::dragon_egg);
    Frames(1);
    world().Service<Audio>().ClearPlays();
  }
  KeyItemCollectableWidget* Ring(const std::string& name) { return Get<KeyItemCollectableWidget>("level/" + name); }
  // Gives -1 when she carries nothing, so a lost item shows up as a wrong score and not as a null
  // pointer being read.
  float Score() const { return lumi->active_key_item() ? lumi->active_key_item()->total_score : -1.0f; }
};

TEST(KeyItemRing, ShowsTheLevelsKeyItemInItsKindsColour) {
  // Has to exist before the level is built: the line about the forgotten kind is logged while the
  // rings are being set up.
  LogCapture log;
  RingLevel level;
  ASSERT_TRUE(level.loaded);
  KeyItemCollectableWidget* good = level.Ring("good_1");
  KeyItemCollectableWidget* bad = level.Ring("bad");
  ASSERT_TRUE(good && bad);
  EXPECT_TRUE(good->IS_GOOD);
  EXPECT_FALSE(bad->IS_GOOD);
  EXPECT_TRUE(level.Find("level/good_1/visual/egg")->active_self()) << "an egg level shows eggs";
  EXPECT_FALSE(level.Find("level/good_1/visual/ring")->active_self());
  Color gold, violet;
  ASSERT_TRUE(Color::FromHex("#FFD000", gold) && Color::FromHex("#6000FF", violet));
  EXPECT_EQ(good->MY_MAIN_COLOR, gold);
  EXPECT_EQ(bad->MY_MAIN_COLOR, violet);
  // A kind the level forgot is skipped with a line, never read: the ring
  // keeps the look and verdict it was authored with.
  EXPECT_TRUE(log.Contains("the level's KeyItemManager has no ring kind type_three"));
  EXPECT_TRUE(level.Find("level/forgotten/visual/ring")->active_self());
  EXPECT_FALSE(level.Find("level/forgotten/visual/egg")->active_self());
}

TEST(KeyItemRing, GoodRingsGrowTheItemWithAChimeThatClimbsInAQuickRun) {
  RingLevel level;
  ASSERT_TRUE(level.loaded);
  // The starting score the later numbers rest on: three good rings take it to 25, which is 5 a
  // ring, while a bad one takes 5 away. The +1 in the bubble is not the step of the score.
  ASSERT_FLOAT_EQ(level.Score(), 10.0f);
  for (const char* name : {"good_1", "good_2", "good_3"}) {
    level.Ring(name)->OnTriggerEnter(level.BodyOf("lumi"));
    level.Frames(6);  // a tenth of a second apart
  }
  EXPECT_FLOAT_EQ(level.Score(), 25.0f);
  EXPECT_EQ(level.Bubbles(), (std::vector<std::string>{"<color=green>+1", "<color=green>+1", "<color=green>+1"}));
  std::vector<std::string> chimes;
  std::vector<float> pitches;
  for (const SoundPlayRecord& play : level.world().Service<Audio>().plays()) {
    // Stop records share the list with the plays and would shift the positions. Without them, even
    // places hold the chimes and odd ones the gate sounds, which the pitch checks below rely on.
    if (play.kind == SoundPlayRecord::Kind::stop) continue;
    chimes.push_back(play.clip + "@" + play.source);
    pitches.push_back(play.pitch);
  }
  // Each ring: its chime, then the good gate sound of her feedback.
  EXPECT_EQ(chimes, (std::vector<std::string>{"sounds/coin@feedback/sounds", "sounds/good_gate@feedback/sounds",
                                              "sounds/coin@level/good_2/sound", "sounds/good_gate@feedback/sounds",
                                              "sounds/coin@level/good_3/sound", "sounds/good_gate@feedback/sounds"}));
  ASSERT_EQ(pitches.size(), 6u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  // Each ring of the run adds 0.1 to the pitch: 1.0, 1.1, 1.2. The places in between are gate
  // sounds and are not checked for pitch.
  EXPECT_NEAR(pitches[2], 1.1f, 1e-5f);
  EXPECT_NEAR(pitches[4], 1.2f, 1e-5f);
}

TEST(KeyItemRing, ABadRingShrinksTheItemWithALowChimeAndNoBubble) {
  RingLevel level;
  ASSERT_TRUE(level.loaded);
  level.Ring("bad")->OnTriggerEnter(level.BodyOf("lumi"));
  // The same ring again: one touch leaves 10 - 5 = 5, a second one that counted would leave 0.
  level.Ring("bad")->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_FLOAT_EQ(level.Score(), 5.0f) << "once only";
  EXPECT_TRUE(level.Bubbles().empty());
  const auto& plays = level.world().Service<Audio>().plays();
  ASSERT_EQ(plays.size(), 1u) << "no gate sound with the bad feedback";
  EXPECT_EQ(plays[0].clip, "sounds/coin");
  EXPECT_EQ(plays[0].source, "level/bad/sound");
  EXPECT_FLOAT_EQ(plays[0].pitch, 0.2f);
}

TEST(KeyItemRing, WithoutAKeyItemARingDoesNothingAtAll) {
  RingLevel level(/*carrying=*/false);
  ASSERT_TRUE(level.loaded);
  level.Ring("good_1")->OnTriggerEnter(level.BodyOf("lumi"));
  EXPECT_TRUE(level.Bubbles().empty());
  EXPECT_TRUE(level.Sounds().empty());
  // A ring she has not touched yet, so the result says something about the bot and not about what
  // her own touch did to good_1.
  level.Ring("good_2")->OnTriggerEnter(level.BodyOf("bot"));
  EXPECT_TRUE(level.Find("level/good_2/visual")->active_self()) << "the bot never takes rings";
}

}  // namespace
}  // namespace lumi
