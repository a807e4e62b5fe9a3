// Gates as the Lumi and the bot run through them: what each kind and process
// changes on the character, the coins it pays or takes, the bubble over her
// head and the sound, in each game mode; the colour a gate takes from the
// level's required build and what it shows.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "keyitems/key_item_widget.h"
#include "platform/render/material.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/renderer.h"
#include "presentation/sprite_model_widget.h"
#include "track/gate_widget.h"
#include "track/track_feedback_level.h"

namespace lumi {
namespace {

using test::TrackFeedbackLevel;

// What a pass is read by on the character.
enum class Probe { nothing, head, hat, skin, torso, key_item };

// Turns the one trait a case watches into text, so that a single pair of strings in the table can
// describe any kind of change. Head size comes from the character's proportions, the hat, skin and
// torso from her working build data, and the key item from the item she holds. The `{:g}` format
// drops trailing zeros, which is why the table says "head 1" and "head 0.75"; a new row must spell
// its numbers the same way.
std::string Read(const CharacterStructureWidget& c, Probe probe) {
  const CharacterStructureBuildData_SO& build = c.working_character_structure_build_data();
  switch (probe) {
    // Gives the same empty text before and after the pass, so rows that watch only coins, bubble
    // or sound need no special path in the test.
    case Probe::nothing:
      return "";
    case Probe::head:
      return fmt::format("head {:g}", c.proportions().head_multiplier);
    case Probe::hat:
      return std::string("hat ") + EnumText(build.hat_id);
    case Probe::skin:
      return std::string("skin ") + EnumText(build.skin_standardColor_id);
    case Probe::torso:
      return std::string("torso ") + EnumText(build.torso_id);
    case Probe::key_item: {
      const KeyItemWidget* item = c.active_key_item();
      // A missing item becomes a text of its own. A key-item row then fails with a readable
      // mismatch instead of reading through a null pointer.
      return item ? fmt::format("key item {:g}", item->total_score) : "no key item";
    }
  }
  // Each listed probe has returned by now; this covers a value outside the enumeration and gives
  // every path a return.
  return "";
}

// Sounds are compared as one string: the clip, "@", the object that played it, "x" and the volume.
// This one reads as the good-gate clip from feedback/sounds at 0.3. A change to any of the three
// breaks the match, so a clip played from the wrong source is caught as well.
constexpr const char* kGood = "sounds/good_gate@feedback/soundsx0.3";
constexpr const char* kBad = "sounds/bad_gate@feedback/soundsx0.3";
// Her own source plays at 0.6.
constexpr const char* kNeutral = "sounds/whoosh@lumi/audiox0.6";
// The bubble for the flat reward of a good gate that is not a money gate. The rows that expect it
// are the rows whose coin change is 10.
constexpr const char* kTen = "<color=green>+10 <SPRITE=0>";

// One pass through one gate. The test builds a new level for each row, so rows cannot affect one
// another and may stand in any order. The text fields are pieces of JSON or exact expected
// strings, and a row states everything the pass should change as well as what it should leave
// alone.
struct GateCase {
  const char* what;
  // Names the body that enters the gate. The probe reads the bot for "bot" and the Lumi for
  // anything else, so a "stranger" row sees the Lumi's state.
  const char* passer;  // "lumi", "bot" or "stranger"
  // Spliced into the level's own fields, so a piece that isn't empty has to begin with a comma, as
  // in `, "gameMode": "key_item"`.
  const char* level;   // more level fields: the game mode, the dress-up mode
  // The inside of the `GateWidget` object without its braces and without a trailing comma; the
  // test closes the object.
  const char* gate;    // the gate's fields over the shipped gate
  Probe probe;
  // Checked before the gate is entered, so a row cannot pass merely because the character already
  // had the expected trait.
  const char* before;  // the probe before the pass
  const char* after;   // and after it
  // A signed difference, not the new total. Fractions are cut toward zero: a hidden amount of 25.9
  // pays 25, and a divide gate of 2.5 takes 2.
  int coins;           // the change to the coin count
  // The full markup of the single bubble expected. It keeps the fraction that the coin count
  // drops, so the 25.9 gate shows +25.9 while paying 25.
  const char* bubble;  // "" for none
  const char* sound;   // "" for none
  // False in two rows: the bot at a player-only gate and the stranger. In both the gate must stay
  // on for someone else.
  bool spent;          // the gate is switched off afterwards
};

// The level asks for a santa hat and skin_color_2; she starts with 100
// coins, a plain head (1) and no hat. Size, water, shaver and outfit gates
// colour themselves red; money and key-item gates by their process.
const GateCase kGateCases[] = {
    // ---- the Lumi in the main game, normal dress-up.
    {"a size gate colours itself red: it applies, but it is wrong", "lumi", "",
     R"("gateType": "head", "gateProcess": "add", "amount": 0.5)", Probe::head, "head 1", "head 1.5", 0, "", kBad,
     true},
    {"a size gate authored green pays ten coins", "lumi", "",
     R"("gateType": "head", "gateProcess": "multiply", "amount": 2,
        "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColor": "green")",
     Probe::head, "head 1", "head 2", 10, kTen, kGood, true},
    {"a blue gate is as good as a green one", "lumi", "",
     R"("gateType": "head", "gateProcess": "subtract", "amount": 0.25,
        "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColor": "blue")",
     Probe::head, "head 1", "head 0.75", 10, kTen, kGood, true},
    {"a gold gate is a bad one", "lumi", "",
     R"("gateType": "head", "gateProcess": "divide", "amount": 2,
        "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColor": "gold")",
     Probe::head, "head 1", "head 0.5", 0, "", kBad, true},
    {"the asked-for hat", "lumi", "",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "gateProcess": "none")",
     Probe::hat, "hat none", "hat santa_hat", 10, kTen, kGood, true},
    {"another hat is worn, and wrong", "lumi", "",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "halo_hat", "gateProcess": "none")",
     Probe::hat, "hat none", "hat halo_hat", 0, "", kBad, true},
    {"the asked-for skin colour", "lumi", "", R"("gateType": "skin", "extra_info_standardColor": "skin_color_2")",
     Probe::skin, "skin light_brown", "skin skin_color_2", 10, kTen, kGood, true},
    {"a strong torso the level does not ask for", "lumi", "",
     R"("gateType": "torso_select", "gateProcess": "add", "bodyPartID": "strong_male_torso")", Probe::torso,
     "torso normal_female_torso", "torso strong_male_torso", 0, "", kBad, true},
    {"a money gate pays its amount", "lumi", "", R"("gateType": "MONEY", "gateProcess": "add", "amount": 20)",
     Probe::head, "head 1", "head 1", 20, "<color=green>+20 <SPRITE=0>", kGood, true},
    {"a multiply money gate adds its amount", "lumi", "",
     R"("gateType": "MONEY", "gateProcess": "multiply", "amount": 2)", Probe::nothing, "", "", 2,
     "<color=green>+2 <SPRITE=0>", kGood, true},
    {"a subtract money gate takes its amount", "lumi", "",
     R"("gateType": "MONEY", "gateProcess": "subtract", "amount": 30)", Probe::nothing, "", "", -30,
     "<color=red>-30 <SPRITE=0>", kBad, true},
    {"a divide money gate takes its amount, truncated", "lumi", "",
     R"("gateType": "MONEY", "gateProcess": "divide", "amount": 2.5)", Probe::nothing, "", "", -2,
     "<color=red>-2.5 <SPRITE=0>", kBad, true},
    {"a money gate with a hidden amount pays that", "lumi", "",
     R"("gateType": "MONEY", "gateProcess": "add", "amount": 10, "USE_HIDDEN_AMOUNT": true, "HIDDEN_AMOUNT": 25.9)",
     Probe::nothing, "", "", 25, "<color=green>+25.9 <SPRITE=0>", kGood, true},
    {"a set money gate is red and pays its amount", "lumi", "",
     R"("gateType": "MONEY", "gateProcess": "set", "amount": 7)", Probe::nothing, "", "", 7,
     "<color=green>+7 <SPRITE=0>", kBad, true},
    {"a water gate is red and washes", "lumi", "", R"("gateType": "WATER", "gateProcess": "none")", Probe::nothing, "",
     "", 0, "", kBad, true},

    // ---- free choice: no right or wrong, only the neutral sound.
    {"free choice: a good gate gives no flash, bubble or coins", "lumi", R"(, "dress_up_mode": "freely_choose")",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "gateProcess": "none")",
     Probe::hat, "hat none", "hat santa_hat", 0, "", kNeutral, true},
    {"free choice: money gates still pay", "lumi", R"(, "dress_up_mode": "theme_based")",
     R"("gateType": "MONEY", "gateProcess": "add", "amount": 20)", Probe::nothing, "", "", 20,
     "<color=green>+20 <SPRITE=0>", kNeutral, true},

    // ---- key-item levels: only good gates say anything.
    {"key items: a good gate shows its number and pays nothing", "lumi", R"(, "gameMode": "key_item")",
     R"("gateType": "head", "gateProcess": "add", "amount": 0.5,
        "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColor": "green")",
     Probe::head, "head 1", "head 1.5", 0, "<color=green>+50", kGood, true},
    {"key items: a key-item gate feeds the item", "lumi", R"(, "gameMode": "key_item")",
     R"("gateType": "key_item", "gateProcess": "multiply", "amount": 3)", Probe::key_item, "key item 10", "key item 30",
     0, "<color=green>x3", kGood, true},
    {"key items: a good money gate pays its shown amount, never the hidden one", "lumi", R"(, "gameMode": "key_item")",
     R"("gateType": "MONEY", "gateProcess": "add", "amount": 20, "USE_HIDDEN_AMOUNT": true, "HIDDEN_AMOUNT": 50)",
     Probe::nothing, "", "", 20, "<color=green>+20 <SPRITE=0>", kGood, true},
    {"key items: a bad money gate takes nothing", "lumi", R"(, "gameMode": "key_item")",
     R"("gateType": "MONEY", "gateProcess": "divide", "amount": 2)", Probe::nothing, "", "", 0, "", kBad, true},

    // ---- pet dressing: feedback only.
    {"pet dressing: money gates pay nothing", "lumi", R"(, "gameMode": "dress_your_pet")",
     R"("gateType": "MONEY", "gateProcess": "add", "amount": 20)", Probe::nothing, "", "", 0, "", kGood, true},

    // ---- the bot: changed, but never paid, never shown, never heard.
    {"the bot wears a hat gate's hat", "bot", "",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "gateProcess": "none")",
     Probe::hat, "hat none", "hat santa_hat", 0, "", "", true},
    {"the bot keeps her proportions", "bot", "", R"("gateType": "head", "gateProcess": "add", "amount": 0.5)",
     Probe::head, "head 1", "head 1", 0, "", "", true},
    {"the bot earns nothing at a money gate", "bot", "", R"("gateType": "MONEY", "gateProcess": "add", "amount": 20)",
     Probe::nothing, "", "", 0, "", "", true},
    {"the bot runs through a player-only gate", "bot", "",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "player_only_gate": true)",
     Probe::hat, "hat none", "hat none", 0, "", "", false},
    {"a player-only gate is still the Lumi's", "lumi", "",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "player_only_gate": true)",
     Probe::hat, "hat none", "hat santa_hat", 10, kTen, kGood, true},
    {"anything else leaves the gate standing", "stranger", "",
     R"("gateType": "MONEY", "gateProcess": "add", "amount": 20)", Probe::nothing, "", "", 0, "", "", false},
};

// Runs each row through the same steps: build the level, let one frame pass, record the starting
// state, enter the gate, wait for the changes to ease in, then compare trait, coins, bubble, sound
// and the gate's own state. The trace carries the row's description, so a failure names its case.
TEST(GatePassing, EachKindAndProcessChangesThePasserPaysShowsAndSoundsAsItShould) {
  for (const GateCase& c : kGateCases) {
    SCOPED_TRACE(c.what);
    // The level's fields go in first and the gate second, as one more object after a leading
    // comma. The three closing braces end `GateWidget`, `set` and the object itself, which is why
    // a row's gate text must not bring its own.
    TrackFeedbackLevel level(c.level, std::string(R"(, {"template": "track/gate", "name": "gate", "position": [0, 0, 5],
                                    "set": {"GateWidget": {)") +
                                          c.gate + "}}}");
    // The assertions stop the whole test, not just this row, because the code below uses these
    // pointers. The rows after a level that fails to load are therefore not run.
    ASSERT_TRUE(level.loaded);
    ASSERT_NE(level.lumi, nullptr);
    ASSERT_NE(level.bot, nullptr);
    // Has to come before the "before" reading: a key-item gate works on an item already held. The
    // multiply row expects 10 to become 30 with an amount of 3.
    if (c.probe == Probe::key_item) level.lumi->SetKeyItem(KeyItemID::dragon_egg);
    level.Frames(1);
    // Forgets what was played while the level was set up and ran its first frame. Without this,
    // such a sound would be listed beside the gate's, and the comparison with exactly one sound
    // would fail.
    level.world().Service<Audio>().ClearPlays();
    GateWidget* gate = level.Get<GateWidget>("level/gate");
    ASSERT_NE(gate, nullptr);
    CharacterStructureWidget& passer = std::string(c.passer) == "bot" ? *level.bot : *level.lumi;
    EXPECT_EQ(Read(passer, c.probe), c.before);
    // Read after the first frame and just before the pass, so the difference holds what the gate
    // did and not the starting coins.
    const int coins_before = level.coins();

    // Calls the trigger directly, which leaves positions and collisions out of these cases. The
    // way through the physics world has its own test further down.
    gate->OnTriggerEnter(level.BodyOf(c.passer));
    level.Frames(20);  // a third of a second: every change has eased in

    EXPECT_EQ(Read(passer, c.probe), c.after);
    // The exact difference also separates the money processes. A multiply gate with amount 2 adds
    // 2 coins to the starting 100 and does not double them, and a subtract gate with 30 gives -30.
    EXPECT_EQ(level.coins() - coins_before, c.coins);
    const std::vector<std::string> bubbles = level.Bubbles();
    // Looks at the first character, so an empty string means that no bubble may appear. Otherwise
    // the list must hold exactly this one text, and a second bubble fails the row too.
    if (*c.bubble) {
      EXPECT_EQ(bubbles, std::vector<std::string>{c.bubble});
    } else {
      // The message is evaluated only when the check fails, and then the list has a first element
      // to print. The same holds for the sounds below.
      EXPECT_TRUE(bubbles.empty()) << bubbles.front();
    }
    const std::vector<std::string> sounds = level.Sounds();
    if (*c.sound) {
      EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    } else {
      EXPECT_TRUE(sounds.empty()) << sounds.front();
    }
    // A gate that was used up has switched its object off, so the state is negated to line up with
    // `spent`.
    EXPECT_EQ(!gate->gameObject().active_self(), c.spent);
  }
}

// Sends the bot through a hat gate first and then puts the Lumi where it stood. Both could wear
// the hat, so the outcome shows that the first pass used the gate up for everyone.
TEST(GatePassing, TheFirstCharacterThroughAGateTakesIt) {
  TrackFeedbackLevel level(
      "", R"(, {"template": "track/gate", "name": "gate", "set": {"GateWidget": {"gateType": "BODY_PART_SELECT",
                 "bodyPartType": "hat", "bodyPartID": "santa_hat"}}})");
  ASSERT_TRUE(level.loaded);
  GateWidget* gate = level.Get<GateWidget>("level/gate");
  ASSERT_NE(gate, nullptr);
  // The gate is switched off by this but not destroyed, so its transform can still be read for the
  // Lumi's position below.
  gate->OnTriggerEnter(level.BodyOf("bot"));
  // A switched-off gate is out of the physics world: the Lumi's trigger
  // never comes, and she runs through where it stood.
  level.Find("lumi")->transform().SetPosition(gate->transform().Position());
  // Gives the physics world several steps in which it could report the overlap. Checking right
  // after the move would pass without having tested anything.
  level.Frames(3);
  EXPECT_EQ(level.bot->working_character_structure_build_data().hat_id, BodyPartID::santa_hat);
  // The hat she would have gained is the gate's own, so "none" means that no second pass took
  // place.
  EXPECT_EQ(level.lumi->working_character_structure_build_data().hat_id, BodyPartID::none);
}

// Covers what the table leaves out by calling the trigger itself: that moving the Lumi into a gate
// makes the physics world report the contact. It also checks where the effect of a good pass
// appears.
TEST(GatePassing, RunningIntoAGateThroughThePhysicsWorldPassesIt) {
  TrackFeedbackLevel level(
      "", R"(, {"template": "track/gate", "name": "gate", "position": [0, 0, -4], "set": {"GateWidget": {
                 "gateType": "MONEY", "gateProcess": "add", "amount": 15}}})");
  ASSERT_TRUE(level.loaded);
  // Ends as soon as the gate goes off. The limit of 30 frames, 3 units at 0.1 each, makes a gate
  // that never triggers fail the check below instead of looping forever.
  for (int frame = 0; frame < 30 && level.Find("level/gate")->active_self(); ++frame) {
    Transform& lumi = level.Find("lumi")->transform();
    // Small steps with a frame after each let the physics world see her at every position on the
    // way. One large jump could carry her past the gate without an overlap.
    lumi.SetPosition(lumi.Position() + glm::vec3(0, 0, 0.1f));
    level.Frames(1);
  }
  EXPECT_FALSE(level.Find("level/gate")->active_self());
  // The 100 coins she starts with and the gate's 15. A second trigger during the approach would
  // show here as 130.
  EXPECT_EQ(level.coins(), 115);
  // The burst of a passed gate, from the registry, at the gate's centre.
  const GameObject* burst = level.Find("feedback/effects/gate_collected_good");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->GetComponent<ParticleEmitter>()->IsAlive());
  // Read after the pass: the switched-off gate and its children can still be found by path.
  const glm::vec3 centre = level.Find("level/gate/center")->transform().Position();
  // The length of the difference covers all three axes in one check, with a small tolerance for
  // the float arithmetic behind the two positions.
  EXPECT_NEAR(glm::length(burst->transform().Position() - centre), 0.0f, 1e-4f);
}

// ------------------------------------------------------------ colouring --

struct ColourCase {
  const char* what;
  // The inside of `GateWidget`, as in the passing cases. Some rows author a colour that differs
  // from the expected one to show that it gets replaced: the mount-part gate is written red and
  // must come out blue.
  const char* gate;
  // The colour after the gate has settled it against the required build, which need not be the one
  // written in the row.
  GateColor color;
};

// The santa helper level: a santa hat, skin_color_2, a normal torso.
const ColourCase kColourCases[] = {
    {"the asked-for part", R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat")",
     GateColor::green},
    {"another part", R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "halo_hat")",
     GateColor::red},
    {"the asked-for torso", R"("gateType": "torso_select", "bodyPartID": "normal_female_torso")", GateColor::green},
    {"another torso", R"("gateType": "torso_select", "bodyPartID": "strong_male_torso")", GateColor::red},
    {"the asked-for skin", R"("gateType": "skin", "extra_info_standardColor": "skin_color_2")", GateColor::green},
    {"another skin", R"("gateType": "skin", "extra_info_standardColor": "skin_color_0")", GateColor::red},
    {"money add", R"("gateType": "MONEY", "gateProcess": "add")", GateColor::green},
    {"money multiply", R"("gateType": "MONEY", "gateProcess": "multiply")", GateColor::green},
    {"money subtract", R"("gateType": "MONEY", "gateProcess": "subtract")", GateColor::red},
    {"key item divide", R"("gateType": "key_item", "gateProcess": "divide")", GateColor::red},
    {"key item set", R"("gateType": "key_item", "gateProcess": "set")", GateColor::red},
    {"a mount gate keeps its colour", R"("gateType": "mount", "mountID": "alpaca", "gateColor": "gold")",
     GateColor::gold},
    {"a mount part gate is blue", R"("gateType": "MOUNT_PART_SELECT", "gateColor": "red")", GateColor::blue},
    {"size gates are red", R"("gateType": "legs", "gateProcess": "add", "gateColor": "green")", GateColor::red},
    {"shaver gates are red", R"("gateType": "SHAVER", "gateColor": "green")", GateColor::red},
    {"an authored colour stands when the gate does not colour itself",
     R"("gateType": "ears", "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": false, "gateColor": "blue")", GateColor::blue},
};

// Puts a gate for every row into one level, which works because nothing passes through them: each
// gate depends on its own fields and the shared required build. It then checks the colour, whether
// that counts as good, and the tint on the frame.
TEST(GateColouring, GatesTakeTheirColourFromTheRequiredBuildAndTintTheirFrame) {
  std::string objects;
  for (std::size_t i = 0; i < std::size(kColourCases); ++i) {
    // Doubled braces come out as single ones and the lone pair takes the row's fields. Row 0
    // becomes an object named "gate_0" whose `GateWidget` holds the santa hat fields. The index in
    // the name is what the second loop uses to find the gate again.
    objects += fmt::format(R"(, {{"template": "track/gate", "name": "gate_{}", "set": {{"GateWidget": {{{}}}}}}})", i,
                           kColourCases[i].gate);
  }
  TrackFeedbackLevel level("", objects);
  ASSERT_TRUE(level.loaded);
  for (std::size_t i = 0; i < std::size(kColourCases); ++i) {
    SCOPED_TRACE(kColourCases[i].what);
    const GateWidget* gate = level.Get<GateWidget>(fmt::format("level/gate_{}", i));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->gateColor, kColourCases[i].color);
    // Blue and green count as good, red and gold as bad. The passing cases rely on the same split
    // when a blue gate pays ten coins and a gold one pays none.
    EXPECT_EQ(gate->IsGood(), kColourCases[i].color == GateColor::blue || kColourCases[i].color == GateColor::green);
    // The gold row is checked for its colour and for being bad, but not for a tint.
    if (kColourCases[i].color != GateColor::gold) {
      const Material* frame = gate->gate_color_renderer->material(0);
      ASSERT_NE(frame, nullptr);
      const Color tint = GateTint(kColourCases[i].color);
      // Compared exactly, without a tolerance: the frame must carry the very values `GateTint`
      // returns. The check covers the red and green channels.
      EXPECT_EQ(frame->color().r, tint.r);
      EXPECT_EQ(frame->color().g, tint.g);
    }
  }
}

// -------------------------------------------------------------- display --

struct DisplayCase {
  // Used as the trace text, so a failing check names its row and not just an index.
  const char* what;
  const char* gate;
  // Compared even when the title is hidden. The "number only" row still expects "head" here,
  // because hiding a label does not clear its text.
  const char* title;   // the title label's text
  // Add and subtract show a hundred times the amount, so 0.5 gives "+50" and 0.3 gives "-30".
  // Multiply and divide show the amount as it is, so 2 gives "x2".
  const char* number;  // the number label's text
  // Compared whether or not the icon is visible, so the "number only" row still names its head
  // icon.
  const char* icon;    // the icon's sprite
  // What shows: banner, number, title, icon.
  bool banner, shows_number, shows_title, shows_icon;
};

// Rows where the gate writes no number of its own expect "+50" to stay: the set gate has an amount
// of 3, and that 3 never appears. A new row for such a gate needs the same text, not one worked
// out from its amount.
const DisplayCase kDisplayCases[] = {
    {"add shows a hundred times the amount", R"("gateType": "head", "gateProcess": "add", "amount": 0.5)", "head",
     "+50", "track/icons/head_up", true, true, true, true},
    {"subtract too", R"("gateType": "neck", "gateProcess": "subtract", "amount": 0.3)", "neck", "-30",
     "track/icons/neck_down", true, true, true, true},
    {"multiply shows the factor", R"("gateType": "arms", "gateProcess": "multiply", "amount": 2)", "arms", "x2",
     "track/icons/arms_up", true, true, true, true},
    {"divide shows the divide sign", R"("gateType": "legs", "gateProcess": "divide", "amount": 2.5)", "legs",
     "<sprite=1>2.5", "track/icons/legs_down", true, true, true, true},
    {"set keeps its number and its icon", R"("gateType": "ears", "gateProcess": "set", "amount": 3)", "ears", "+50", "",
     true, true, true, true},
    {"a part gate shows the part's own title and icon",
     R"("gateType": "BODY_PART_SELECT", "bodyPartType": "hat", "bodyPartID": "santa_hat", "gateProcess": "none")",
     "Santa Hat", "+50", "track/icons/santa_hat", true, true, true, true},
    {"a mount gate is titled with the mount", R"("gateType": "mount", "mountID": "alpaca", "gateProcess": "none")",
     "alpaca", "+50", "track/icons/alpaca", true, true, true, true},
    {"a key-item gate shows its item",
     R"("gateType": "key_item", "gateProcess": "multiply", "amount": 2, "keyItemID": "dragon_egg")", "key_item", "x2",
     "track/icons/key_item_egg", true, true, true, true},
    {"a key-item gate of an item with no icon keeps the one it has",
     R"("gateType": "key_item", "gateProcess": "divide", "amount": 2)", "key_item", "<sprite=1>2", "", true, true, true,
     true},
    {"images only overrides the mode",
     R"("gateType": "head", "gateProcess": "add", "show_image_only": true, "gateDisplayMode": "normal")", "head", "+50",
     "track/icons/head_up", false, false, false, true},
    {"main image only", R"("gateType": "head", "gateDisplayMode": "main_image_only")", "head", "+50",
     "track/icons/head_up", false, false, false, true},
    {"image and title bar", R"("gateType": "head", "gateDisplayMode": "main_image_and_title_bar_with_text")", "head",
     "+50", "track/icons/head_up", true, false, true, true},
    {"image and number", R"("gateType": "head", "gateDisplayMode": "main_image_and_main_text_only")", "head", "+50",
     "track/icons/head_up", false, true, false, true},
    {"number only", R"("gateType": "head", "gateDisplayMode": "main_text_only")", "head", "+50", "track/icons/head_up",
     false, true, false, false},
    {"nothing", R"("gateType": "head", "gateDisplayMode": "none")", "head", "+50", "track/icons/head_up", false, false,
     false, false},
    {"a skin gate never shows its number", R"("gateType": "skin", "extra_info_standardColor": "skin_color_1")", "skin",
     "+50", "track/icons/skin", true, false, true, true},
};

// Builds all the gates in one level as the colouring test does, and steps no frames itself. What a
// gate holds and what it shows are checked apart, so a mode that hides a label and one that
// changes its text fail on different lines.
TEST(GateDisplay, TitleNumberIconAndWhatShowsFollowTheGatesSettings) {
  std::string objects;
  for (std::size_t i = 0; i < std::size(kDisplayCases); ++i) {
    objects += fmt::format(R"(, {{"template": "track/gate", "name": "gate_{}", "set": {{"GateWidget": {{{}}}}}}})", i,
                           kDisplayCases[i].gate);
  }
  TrackFeedbackLevel level("", objects);
  ASSERT_TRUE(level.loaded);
  for (std::size_t i = 0; i < std::size(kDisplayCases); ++i) {
    const DisplayCase& c = kDisplayCases[i];
    SCOPED_TRACE(c.what);
    const GateWidget* gate = level.Get<GateWidget>(fmt::format("level/gate_{}", i));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->title_text->text, c.title);
    EXPECT_EQ(gate->body_text->text, c.number);
    EXPECT_EQ(gate->main_sprite_renderer->sprite.name, c.icon);
    // The four switches are independent. The mode with image and title bar expects banner, title
    // and icon on and the number off, while "number only" turns everything but the number off.
    EXPECT_EQ(gate->title_banner->gameObject().active_self(), c.banner);
    EXPECT_EQ(gate->body_text->gameObject().active_self(), c.shows_number);
    EXPECT_EQ(gate->title_text->gameObject().active_self(), c.shows_title);
    EXPECT_EQ(gate->main_sprite_renderer->gameObject().active_self(), c.shows_icon);
  }
}

}  // namespace
}  // namespace lumi
