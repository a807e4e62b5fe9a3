// The track layout: sections placed along a curved path at their spacing,
// the bot's lane three units to the left with its twins and choice ids, the
// bot's options worked out from the level's requirements (offsets in the
// section's own frame), sections the level may not show swapped for money
// gate pairs, and the data set's spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "bot/bot_controller_widget.h"
#include "flow/level_instance_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/spline/spline_path.h"
#include "support/test_support.h"
#include "track/gate_widget.h"
#include "track/layout_data_widget.h"
#include "track/layout_widget.h"
#include "track/money_gate_pair_widget.h"

namespace lumi {
namespace {

// A straight run-up, then a bend to the right and a straight again.
constexpr const char* kTrack = R"(
  {"name": "track", "components": [{"type": "SplinePath", "segment_type": "curved",
    "points": [{"position": [0, 0, 0], "segment": "straight"}, {"position": [0, 0, 10]}, {"position": [12, 0, 30]},
               {"position": [12, 0, 60]}]}]})";

// Two hat gates (santa_hat on the left, halo_hat on the right), a long plain
// section, a switched-off one, two hat pick-ups (halo left, santa right), a
// section that never gets a twin, a spacer and the finish.
constexpr const char* kSections = R"(
  {"name": "hats", "components": [{"type": "ChoiceMetaDataWidget", "mark_as_useable_choice_by_bot": true,
      "botChoicePair": {"name": "Gates", "botChoiceDatas": [
        {"is_good_choice": true, "choice_point": "lv/layout/hats/gate_L", "horizontal_offset": -1,
         "choiceMetaDataWidget": "lv/layout/hats"},
        {"is_good_choice": false, "choice_point": "lv/layout/hats/gate_R", "horizontal_offset": 1,
         "choiceMetaDataWidget": "lv/layout/hats"}]}}],
   "children": [
    {"name": "gate_L", "position": [-1, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
        "bodyPartType": "hat", "bodyPartID": "santa_hat"}]},
    {"name": "gate_R", "position": [1, 0, 0], "components": [{"type": "GateWidget", "gateType": "BODY_PART_SELECT",
        "bodyPartType": "hat", "bodyPartID": "halo_hat"}]}]},
  {"name": "long", "components": [{"type": "LayoutDataWidget", "section_length": 10},
                                  {"type": "ChoiceMetaDataWidget", "mark_as_useable_choice_by_bot": true}]},
  {"name": "hidden", "active": false, "components": [{"type": "ChoiceMetaDataWidget"}]},
  {"name": "picks", "children": [
    {"name": "left", "position": [-1.2, 0.5, 0], "components": [{"type": "PartsItemWidget",
        "bodyPartWidget_list": ["lv/layout/picks/left/model"]}],
     "children": [{"template": "parts/hat/halo_hat", "name": "model"}]},
    {"name": "right", "position": [1.2, 0.5, 0], "components": [{"type": "PartsItemWidget",
        "bodyPartWidget_list": ["lv/layout/picks/right/model"]}],
     "children": [{"template": "parts/hat/santa_hat", "name": "model"}]}]},
  {"name": "solo", "components": [{"type": "ChoiceMetaDataWidget", "MARK_AS_DO_NOT_COPY": true}]},
  {"name": "spacer", "tag": "EXPANDABLE_SPACER"},
  {"name": "finish", "tag": "LevelCompleteScenario"})";

// Splices the pieces into one level scene. The layout_extra text lands right behind
// "section_space": 6, so it has to begin with a comma, whereas sections fills the children's
// brackets and must have no comma at either end. The run-up of 5 and the spacing of 6 written here
// are the source of the distances the tests expect: 5, 11, 17 and so on for sections without a
// length of their own.
std::string LevelScene(bool multiplayer, const std::string& layout_extra = "",
                       const std::string& sections = kSections) {
  return std::string(R"({"objects": [{"name": "lv", "components": [{"type": "LevelInstanceManager",
      "REQUIREMENTS_characterStructureBuildData_SO": "req", "multiplayer": )") +
         (multiplayer ? "true" : "false") + R"(}], "children": [)" + kTrack + R"(,
    {"name": "bot", "components": [{"type": "BotControllerWidget", "horizontal_offset": -3}]},
    {"name": "layout", "components": [
       {"type": "LayoutWidget", "spline_computer": "lv/track", "section_space": 6)" +
         layout_extra + R"(},
       {"type": "LayoutDataWidget", "distance_from_start_on_external_spline": 5}],
     "children": [)" +
         sections + "]}]}]}";
}

// The content every test here needs: two hat models and a level asking for
// the santa hat.
void WriteBasics(const test::TestContent& content) {
  // The two template names are the ones the pick-ups in kSections use for their models, so they
  // have to be changed together.
  content.Template(
      "parts/hat/santa_hat",
      R"({"name": "santa_hat", "components": [{"type": "HatWidget", "bodyPartType": "hat", "bodyPartID": "santa_hat"}]})");
  content.Template(
      "parts/hat/halo_hat",
      R"({"name": "halo_hat", "components": [{"type": "HatWidget", "bodyPartType": "hat", "bodyPartID": "halo_hat"}]})");
  // The required hat decides which options count as good: gate_L and the right pick-up carry
  // santa_hat, gate_R and the left pick-up carry halo_hat.
  content.Data("req", R"({"type": "CharacterStructureBuildData_SO", "hat_id": "santa_hat"})");
}

// Loads the level as a game would and runs its first frame. If loading fails the constructor
// returns early and layout and path stay null, so a test has to assert loaded before it uses them.
struct LayoutLevel {
  explicit LayoutLevel(bool multiplayer) {
    WriteBasics(content);
    content.Scene("lv", LevelScene(multiplayer));
    w = std::make_unique<test::TestWorld>(content.root());
    loaded = (*w)->LoadSceneNow("lv", LoadSceneMode::replace);
    if (!loaded) return;
    // The frame has to pass before the tests read anything: they look at the state the level is in
    // after its start, with the sections placed and the lanes made.
    w->Frames(1);
    layout = Object("lv/layout")->GetComponent<LayoutWidget>();
    path = Object("lv/track")->GetComponent<SplinePath>();
  }
  GameObject* Object(const std::string& path_name) const { return (*w)->FindObject(path_name); }
  // Gives null both for a section that does not exist and for one without a choice record, so a
  // test that needs the record asserts it first.
  ChoiceMetaDataWidget* Record(const std::string& section) const {
    GameObject* o = Object("lv/layout/" + section);
    return o ? o->GetComponent<ChoiceMetaDataWidget>() : nullptr;
  }

  // Members are destroyed in reverse order, so the world goes before the content it was built on.
  // The raw pointers below point at objects in that world and own nothing.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  bool loaded = false;
  LayoutWidget* layout = nullptr;
  SplinePath* path = nullptr;
};

// Seven sections are listed but six distances are expected: "hidden" stands between "long" and
// "picks" and takes up no room. So "picks" comes at 11 + 10 = 21, straight after the long
// section's own length.
TEST(Layout, PlacesSectionsAlongACurvedPathAtTheirSpacingFromTheRunUp) {
  LayoutLevel l(/*multiplayer=*/false);
  ASSERT_TRUE(l.loaded);
  const double length = l.path->Length();
  struct Placed {
    const char* section;
    double distance;  // 5 of run-up, 6 a section, 10 for the long one
  };
  for (const Placed p : {Placed{"hats", 5}, Placed{"long", 11}, Placed{"picks", 21}, Placed{"solo", 27},
                         Placed{"spacer", 33}, Placed{"finish", 39}}) {
    const Transform& t = l.Object(std::string("lv/layout/") + p.section)->transform();
    const ChoiceMetaDataWidget* record = l.Record(p.section);
    ASSERT_NE(record, nullptr) << p.section << ": the layout gives every section a choice record";
    // The recorded place is a fraction of the path from 0 to 1; multiplied by the path's length it
    // gives units again, which can be compared with the spacing.
    EXPECT_NEAR(record->percentage_pos * length, p.distance, 1e-6) << p.section;
    const SplineSample sample = l.path->Evaluate(p.distance / length);
    EXPECT_LT(glm::distance(t.Position(), sample.position), 1e-4f) << p.section << ": on the path";
    // For two unit vectors a dot product of 0.9999 means an angle of about 0.8 degrees, so this
    // allows for rounding but not for a section left unturned in the bend.
    EXPECT_GT(glm::dot(t.Forward(), sample.forward), 0.9999f) << p.section << ": facing along it";
  }
  // "hats" lies at 5, on the first piece, which runs straight along z for 10 units. "picks" at 21
  // is beyond it, on the piece that leads from x 0 to x 12.
  EXPECT_NEAR(l.Object("lv/layout/hats")->transform().EulerAngles().y, 0.0f, 1e-3f) << "on the straight";
  const float bend_yaw = l.Object("lv/layout/picks")->transform().EulerAngles().y;
  EXPECT_GT(bend_yaw, 10.0f) << "in the bend the section is turned with the path";

  // The section's scene text sets just a length; the path, the distance and the fraction checked
  // here are written into its data by the layout.
  const LayoutDataWidget* long_data = l.Object("lv/layout/long")->GetComponent<LayoutDataWidget>();
  EXPECT_EQ(long_data->external_spline_computer.get(), l.path);
  EXPECT_FLOAT_EQ(long_data->distance_from_start_on_external_spline, 11.0f);
  EXPECT_NEAR(long_data->percentage_position_on_external_spline, 11.0 / length, 1e-9);
  EXPECT_EQ(l.Record("hidden")->percentage_pos, 0.0) << "a switched-off section is not placed";
  // Seven sections less the switched-off one.
  EXPECT_EQ(l.layout->RAW_choiceMetaDataWidgets.size(), 6u);
  // The 40 is 6 + 10 + 6 + 6 + 6 + 6, the finish included and the run-up of 5 left out, which
  // gives 16 seconds.
  EXPECT_FLOAT_EQ(l.layout->estimated_time, 40.0f / 2.5f) << "40 units of sections at 2.5 a second";
  EXPECT_EQ(l.Record("hats")->botChoicePair.botChoiceDatas.size(), 2u);
  EXPECT_EQ(l.Object("lv/layout/hats/gate_L")->GetComponent<GateWidget>()->choiceMetaDataWidget.get(), l.Record("hats"))
      << "the section's gates know its record";
}

// The layout names no path and no spacing here, so the default of 2.5 applies. The parent stands
// at x = 3, which is why local positions are compared: world ones would be shifted by 3.
TEST(Layout, WithoutAPathSectionsGoAlongLocalZ) {
  test::TestContent content;
  WriteBasics(content);
  content.Scene("lv", R"({"objects": [{"name": "lv", "components": [{"type": "LevelInstanceManager",
      "multiplayer": false}], "children": [{"name": "layout", "position": [3, 0, 0],
      "components": [{"type": "LayoutWidget"}], "children": [
        {"name": "a"},
        {"name": "b", "components": [{"type": "LayoutDataWidget", "section_length": 4, "position_offset": [1, 2, 9]}]},
        {"name": "c"}]}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("lv", LoadSceneMode::replace));
  w.Frames(1);
  // The first section starts at 0, as this layout has no run-up either.
  EXPECT_EQ(w->FindObject("lv/layout/a")->transform().local_position(), glm::vec3(0, 0, 0));
  // The 9 in position_offset has no effect: z comes from the running distance alone.
  EXPECT_EQ(w->FindObject("lv/layout/b")->transform().local_position(), glm::vec3(1, 2, 2.5f))
      << "its own x and y, at 2.5 (the default space) along z";
  // The running distance is 2.5 for a plus 4 for b, so 6.5; b's offset does not push c along.
  EXPECT_EQ(w->FindObject("lv/layout/c")->transform().local_position(), glm::vec3(0, 0, 6.5f)) << "after b's own 4";
}

// Compares a section with its twin in the section's own axes and then checks the links between the
// two records.
TEST(Layout, TheBotsLaneCopiesEverySectionThreeUnitsToTheLeftAndPairsTheTwins) {
  LayoutLevel l(/*multiplayer=*/true);
  ASSERT_TRUE(l.loaded);
  for (const char* name : {"hats", "long", "picks"}) {
    SCOPED_TRACE(name);
    GameObject* copy = l.Object(std::string("lv/layout/") + name + "_bot");
    ASSERT_NE(copy, nullptr) << "a twin on the bot's lane";
    const Transform& lumi_side = l.Object(std::string("lv/layout/") + name)->transform();
    // The gap is projected on the section's right and forward axes because "picks" is turned with
    // the bend; there a shift to the left changes both world x and world z.
    const glm::vec3 apart = copy->transform().Position() - lumi_side.Position();
    // The offset constant is a width without a direction, so a twin on the left projects to its
    // negative.
    EXPECT_NEAR(glm::dot(apart, lumi_side.Right()), -kBotLaneOffset, 1e-4f) << "to her left";
    EXPECT_NEAR(glm::dot(apart, lumi_side.Forward()), 0.0f, 1e-4f) << "level with her section";
    EXPECT_GT(glm::dot(copy->transform().Forward(), lumi_side.Forward()), 0.9999f);
    ChoiceMetaDataWidget* record = l.Record(name);
    ChoiceMetaDataWidget* twin = copy->GetComponent<ChoiceMetaDataWidget>();
    ASSERT_TRUE(record && twin);
    // The link has to hold in both directions, so that either lane's record leads to the other.
    EXPECT_EQ(record->my_choice_pair.get(), twin);
    EXPECT_EQ(twin->my_choice_pair.get(), record);
    EXPECT_TRUE(twin->is_bot_choice);
    EXPECT_FALSE(record->is_bot_choice);
  }
  // Four different cases go without a twin: a switched-off section, one marked as not to be
  // copied, one tagged as a spacer and the finish.
  for (const char* name : {"hidden", "solo", "spacer", "finish"}) {
    EXPECT_EQ(l.Object(std::string("lv/layout/") + name + "_bot"), nullptr) << name << " gets no twin";
  }
  EXPECT_FALSE(l.Record("solo")->my_choice_pair) << "a do-not-copy section stays unpaired";

  struct Id {
    const char* section;
    const char* choice_id;
  };
  // The number is the section's index among the layout's children as the scene lists them.
  // "hidden" uses up 2 although it is not placed, and the spacer uses up 5, so the finish has 6.
  // The twins do not shift the count.
  for (const Id id : {Id{"hats", "choice_id-0"}, Id{"long", "choice_id-1"}, Id{"hidden", "choice_id-2"},
                      Id{"picks", "choice_id-3"}, Id{"solo", "choice_id-4"}, Id{"finish", "choice_id-6"}}) {
    EXPECT_EQ(l.Record(id.section)->choice_id, id.choice_id) << id.section << ": numbered by its place";
  }
  EXPECT_EQ(l.Record("hats_bot")->choice_id, "choice_id-0") << "the twin keeps its section's id";
}

// The scene text ties the options of "hats" to that section's gates by full path. A plain copy
// would therefore leave the bot's options aimed at the Lumi's lane, which is what the first half
// of this test guards against.
TEST(Layout, TheBotsTwinOptionsPointAtTheTwinsOwnGatesAndOnlyRealOptionsReachHerPlan) {
  Log::ResetOnce();
  // The capture has to exist before the level does: the messages looked for below are logged while
  // LayoutLevel's constructor loads the scene and runs its frame.
  LogCapture log;
  LayoutLevel l(/*multiplayer=*/true);
  ASSERT_TRUE(l.loaded);
  ChoiceMetaDataWidget* twin = l.Record("hats_bot");
  ASSERT_NE(twin, nullptr);
  ASSERT_EQ(twin->botChoicePair.botChoiceDatas.size(), 2u);
  for (const BotChoiceData& option : twin->botChoicePair.botChoiceDatas) {
    EXPECT_EQ(option.choiceMetaDataWidget.get(), twin);
    ASSERT_TRUE(option.choice_point);
    // The parent is compared by address because the gates have the same names in both lanes, so a
    // name check would pass for the wrong gate too.
    EXPECT_EQ(option.choice_point->gameObject().parent(), &twin->gameObject()) << "the twin's own gate";
  }
  // Making the twin must leave the original's options alone; a list shared between the two records
  // would fail here.
  EXPECT_EQ(l.Record("hats")->botChoicePair.botChoiceDatas[0].choiceMetaDataWidget.get(), l.Record("hats"))
      << "the Lumi's side keeps its own";

  // "long" is marked for the bot but lists nothing: she would have no
  // option there, so it is left out rather than read.
  ASSERT_EQ(l.layout->choiceMetaDataWidgets.size(), 1u);
  // Three sections have twins, yet one record is left. "long" is dropped for its empty list, and
  // "picks" is not marked for the bot, because this test does not generate the listing that would
  // mark it.
  EXPECT_EQ(l.layout->choiceMetaDataWidgets[0].get(), twin);
  EXPECT_TRUE(log.Contains("\"long\" is marked for the bot but has no options"));
  BotControllerWidget* bot = BotControllerWidget::instance;
  ASSERT_NE(bot, nullptr);
  // The bot's path has to match the layout's filtered list, so the section without options must be
  // missing here as well.
  ASSERT_EQ(bot->calc_bot_choice_path.size(), 1u);
  EXPECT_EQ(bot->calc_bot_choice_path[0].choiceMetaDataWidget.get(), twin) << "handed to the bot";
  EXPECT_TRUE(log.Contains("LayoutWidget: the finish \"finish\" has no LevelCompleteTrigger"))
      << "the lanes stop at the finish, which would hand the level its trigger";
}

// The same scene as above with multiplayer off, so the differences come from that one setting.
TEST(Layout, ALevelWithoutAnOpponentMakesNoCopiesAndSendsTheBotAway) {
  LayoutLevel l(/*multiplayer=*/false);
  ASSERT_TRUE(l.loaded);
  // Walks the children instead of asking for known names, so a copy of an unexpected section is
  // caught too.
  for (GameObject* child : l.Object("lv/layout")->children()) {
    EXPECT_EQ(child->name().find("_bot"), std::string::npos) << child->name();
  }
  EXPECT_FALSE(l.Object("lv/bot")->active_self());
  EXPECT_TRUE(l.layout->choiceMetaDataWidgets.empty());
  EXPECT_EQ(l.Record("hats")->choice_id, "") << "ids are given when lanes are made";
}

// The listing `lumi bake` stores: built from the level without playing it.
struct BuiltLevel {
  // Builds the objects from text without loading them as the world's scene, and no frame runs.
  // Nothing is laid out by itself, so the two layout steps are called by hand. A content error
  // becomes a test failure with its place in the text.
  BuiltLevel() {
    WriteBasics(content);
    w = std::make_unique<test::TestWorld>(content.root());
    SceneSettings settings;
    std::vector<FieldError> errors;
    ok = (*w)->content().BuildSceneFromText(LevelScene(true), "lv.json", roots, settings, errors);
    for (const FieldError& e : errors) ADD_FAILURE() << e.pointer << ": " << e.message;
    if (!ok) return;
    layout = roots[0]->FindChild("layout")->GetComponent<LayoutWidget>();
    // The layout has to come before the listing: it gives "picks" the choice record that the
    // options are stored in, and it sets the place along the path that the listing copies into the
    // pair.
    layout->UpdateLayout();
    layout->GenerateBotChoiceListing((*w)->content().GetAsset<CharacterStructureBuildData_SO>("req").get());
  }
  // Takes a section that is known to exist and is used after ok has been asserted; with a failed
  // build there may be no root to look under.
  ChoiceMetaDataWidget* Record(const std::string& section) const {
    return roots[0]->FindChild("layout/" + section)->GetComponent<ChoiceMetaDataWidget>();
  }
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  // Declared after the world and the content, so the built objects are destroyed before both.
  Content::OwnedObjects roots;
  bool ok = false;
  LayoutWidget* layout = nullptr;
};

// Checks the listing against the required santa_hat. "hats" comes with two options already in the
// scene text and still has two afterwards, so the listing replaces what was there instead of
// adding to it. "picks" comes with none and gets its pair from the pick-ups found in it.
TEST(BotChoiceListing, GatesAndPickUpsBecomeOptionsGoodByTheRequiredBuild) {
  BuiltLevel b;
  ASSERT_TRUE(b.ok);
  struct Option {
    const char* point;
    bool good;
    float offset;
  };
  struct Listed {
    const char* section;
    const char* pair;
    std::vector<Option> options;
  };
  // The good side differs between the two rows: santa_hat is on the left in "hats" and on the
  // right in "picks", so an answer that went by side alone would fail one of them.
  const Listed listed[] = {
      {"hats", "Gates", {{"gate_L", true, -1.0f}, {"gate_R", false, 1.0f}}},
      {"picks", "PartsItemWidgets", {{"left", false, -1.2f}, {"right", true, 1.2f}}},
  };
  for (const Listed& l : listed) {
    SCOPED_TRACE(l.section);
    const ChoiceMetaDataWidget* record = b.Record(l.section);
    EXPECT_TRUE(record->mark_as_useable_choice_by_bot);
    EXPECT_EQ(record->botChoicePair.name, l.pair);
    // An exact comparison is right here, since the pair's place is a copy of the record's and not
    // worked out a second time.
    EXPECT_EQ(record->botChoicePair.percentage_pos_along_spline, record->percentage_pos);
    ASSERT_EQ(record->botChoicePair.botChoiceDatas.size(), l.options.size());
    // Options are compared by index, so their order counts: it follows the order of the children
    // in the section, left before right.
    for (std::size_t i = 0; i < l.options.size(); ++i) {
      const BotChoiceData& option = record->botChoicePair.botChoiceDatas[i];
      EXPECT_EQ(option.choice_point->gameObject().name(), l.options[i].point);
      EXPECT_EQ(option.is_good_choice, l.options[i].good) << l.options[i].point;
      EXPECT_NEAR(option.horizontal_offset, l.options[i].offset, 1e-4f) << l.options[i].point;
      EXPECT_EQ(option.choiceMetaDataWidget.get(), record);
    }
  }
  EXPECT_EQ(b.roots[0]->FindChild("layout/hats/gate_L")->GetComponent<GateWidget>()->gateColor, GateColor::green)
      << "recoloured from the requirements";
  // "long" is marked for the bot in the scene text, so for that section this shows the listing
  // taking a mark away when it finds no options.
  for (const char* nothing : {"long", "solo", "finish"}) {
    EXPECT_FALSE(b.Record(nothing)->mark_as_useable_choice_by_bot) << nothing << " has nothing to choose";
    EXPECT_TRUE(b.Record(nothing)->botChoicePair.botChoiceDatas.empty()) << nothing;
  }
}

// The offsets must be measured in the section's own frame, which shows only where the section is
// turned; the assertion on the yaw makes sure this one is.
TEST(BotChoiceListing, ARotatedSectionGivesTheSamePickUpOffsetAsAnUnrotatedOne) {
  BuiltLevel b;
  ASSERT_TRUE(b.ok);
  GameObject* picks = b.roots[0]->FindChild("layout/picks");
  ASSERT_GT(picks->transform().EulerAngles().y, 10.0f) << "the pick-ups lie in the bend";
  const BotChoicePair& pair = b.Record("picks")->botChoicePair;
  ASSERT_EQ(pair.botChoiceDatas.size(), 2u);
  EXPECT_NEAR(pair.botChoiceDatas[0].horizontal_offset, -1.2f, 1e-4f);
  EXPECT_NEAR(pair.botChoiceDatas[1].horizontal_offset, 1.2f, 1e-4f);
  // Turned by a yaw, the right pick-up stands 1.2 times the cosine of that yaw from the section in
  // world x. The difference from 1.2 passes 0.1 at about 24 degrees, so this check also needs a
  // bend of at least that much where "picks" lies.
  const float world_x_apart = picks->FindChild("right")->transform().Position().x - picks->transform().Position().x;
  EXPECT_GT(std::abs(world_x_apart - 1.2f), 0.1f) << "the world x difference would have put the bot off her mark";
}

// ----------------------------------------------------- swaps and spacing --

// A container with the scene registry (its money gate pair template) and the
// level catalogue that adds the level "lv".
void WriteContainer(const test::TestContent& content, const std::string& set_fields, const std::string& entry) {
  // One gate adds 10 and the other takes 10 away, and the pair refers to them by child name, so
  // renaming a child means changing good_gate or bad_gate too.
  content.Template("money_pair", R"({"name": "money_pair",
    "components": [{"type": "MoneyGatePairWidget", "good_gate": "good", "bad_gate": "bad"}],
    "children": [
      {"name": "good", "position": [-1, 0, 0], "components": [{"type": "GateWidget", "gateType": "MONEY", "amount": 10}]},
      {"name": "bad", "position": [1, 0, 0], "components": [{"type": "GateWidget", "gateType": "MONEY",
          "gateProcess": "subtract", "amount": 10}]}]})");
  // The entry goes inside the list's brackets and set_fields follows behind a comma that is
  // already written here, so set_fields must hold at least one field and must not start with a
  // comma.
  content.Data("levels/set",
               R"({"type": "LevelIndexDataSet_SO", "levelIndexDatas": [)" + entry + "], " + set_fields + "}");
  // The tests load this scene and not the level: the level manager reads the data set and adds
  // "lv" itself.
  content.Scene("c", R"({"objects": [{"name": "container", "components": [
      {"type": "AssetsManager", "moneyGatePairWidget_template": "money_pair"},
      {"type": "LevelManager", "levelIndexDataSet_SO": "levels/set"}]}]})");
}

TEST(Layout, SectionsTheLevelMayNotShowBecomeMoneyGatePairsInTheirPlace) {
  test::TestContent content;
  WriteBasics(content);
  WriteContainer(content, R"("mini_games_allowed": false)", R"({"level_name": "lv"})");
  // The entry says just "lv", while the scene is stored under the folder in which level names are
  // looked up. Under another path the container would find no level to add.
  content.Scene("Quillora/_Scenes/LEVEL_INSTANCES/lv", LevelScene(false, "", R"(
    {"name": "plain"},
    {"name": "makeup", "components": [{"type": "ChoiceMetaDataWidget", "choiceCategoryType": "mini_game"}]},
    {"name": "event", "components": [{"type": "ChoiceMetaDataWidget", "choiceCategoryType": "special_event_entity"}]},
    {"name": "last"})"));
  test::TestWorld w(content.root());
  Log::ResetOnce();
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("c", LoadSceneMode::replace));
  // More than the single frame of the other tests, because the container has to start first and
  // then bring the level in.
  w.Frames(3);
  GameObject* layout = w->FindObject("lv/layout");
  ASSERT_NE(layout, nullptr);
  std::vector<std::string> order;
  // Switched-off children are listed with a mark, which shows that a replaced section stays in the
  // scene right behind its pair and is not removed.
  for (GameObject* child : layout->children()) order.push_back(child->name() + (child->active_self() ? "" : " (off)"));
  EXPECT_EQ(order,
            (std::vector<std::string>{"plain", "money_pair", "makeup (off)", "money_pair", "event (off)", "last"}))
      << "each pair at its section's sibling index";

  // Both pairs have the same name, so a lookup by path could not tell them apart; they are taken
  // by their index in the order just checked.
  GameObject* static_pair = layout->children()[1];
  GameObject* sliding_pair = layout->children()[3];
  const LayoutWidget* l = layout->GetComponent<LayoutWidget>();
  ASSERT_EQ(l->RAW_choiceMetaDataWidgets.size(), 4u) << "the pairs are laid out instead";
  const double length = w->FindObject("lv/track")->GetComponent<SplinePath>()->Length();
  // The pairs take over the places of the sections they replace: "plain" at 5, then 5 + 6 = 11 and
  // 17. The switched-off sections add no distance.
  EXPECT_NEAR(static_pair->GetComponent<ChoiceMetaDataWidget>()->percentage_pos * length, 11.0, 1e-6);
  EXPECT_NEAR(sliding_pair->GetComponent<ChoiceMetaDataWidget>()->percentage_pos * length, 17.0, 1e-6);

  const MoneyGatePairWidget* still = static_pair->GetComponent<MoneyGatePairWidget>();
  const MoneyGatePairWidget* slides = sliding_pair->GetComponent<MoneyGatePairWidget>();
  // With no gate selected both stay in play, so the bad gate must still be active; the sliding
  // pair below selects the good gate and switches the bad one off.
  EXPECT_EQ(still->selected_gate(), nullptr) << "a mini-game's stand-in stands still";
  EXPECT_TRUE(still->bad_gate->gameObject().active_self());
  EXPECT_EQ(slides->selected_gate(), slides->good_gate.get()) << "a special event's stand-in slides its good gate";
  EXPECT_FALSE(slides->bad_gate->gameObject().active_self());
  EXPECT_TRUE(log.Contains("Special events are not in the game yet"));
}

// The layout's own spacing is 6 and the data set's is 4. With a run-up of 5 the second section
// shows which one was used: 9 for the data set's, 11 for the layout's.
TEST(Layout, TheDataSetsSpacingReplacesTheLayoutsUnlessTheLevelKeepsItsOwn) {
  struct Case {
    const char* rule;
    const char* entry;
    double second_section_at;
  };
  // The same data set serves the three cases; the level's entry alone decides, either by its flag
  // or by noting a water section.
  const Case cases[] = {
      {"the data set's custom space", R"({"level_name": "lv"})", 5 + 4},
      {"a level that keeps the default space", R"({"level_name": "lv", "use_default_section_space": true})", 5 + 6},
      {"a level with a water section", R"({"level_name": "lv", "notedWidgets": ["water_section"]})", 5 + 6},
  };
  for (const Case& c : cases) {
    // The content is written anew for a case because the entry is part of the data set, which has
    // to be in place before the world loads the container.
    test::TestContent content;
    WriteBasics(content);
    WriteContainer(content, R"("use_custom_level_layout_properties": true, "custom_section_space": 4)", c.entry);
    content.Scene("Quillora/_Scenes/LEVEL_INSTANCES/lv", LevelScene(false, "", R"({"name": "a"}, {"name": "b"})"));
    test::TestWorld w(content.root());
    ASSERT_TRUE(w->LoadSceneNow("c", LoadSceneMode::replace)) << c.rule;
    w.Frames(3);
    GameObject* b = w->FindObject("lv/layout/b");
    ASSERT_NE(b, nullptr) << c.rule;
    const double length = w->FindObject("lv/track")->GetComponent<SplinePath>()->Length();
    EXPECT_NEAR(b->GetComponent<ChoiceMetaDataWidget>()->percentage_pos * length, c.second_section_at, 1e-6) << c.rule;
  }
}

// The recorded places are a at 5, the ride at 11, b at 17 and the drop-off point at 23. The later
// checks start from these numbers.
TEST(Layout, AdjustableSectionsMoveAlongThePathWithoutChangingTheirRecordedPlace) {
  test::TestContent content;
  WriteBasics(content);
  content.Scene("lv", LevelScene(false, "", R"(
    {"name": "a"},
    {"name": "ride", "components": [{"type": "LayoutDataWidget", "section_length": 6,
                                     "MARK_EVERYTHING_AFTER_ME_AS_POSITION_ADJUSTABLE": true}]},
    {"name": "b"},
    {"name": "drop", "tag": "UNICORN_DROP_OFF_POINT"})"));
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("lv", LoadSceneMode::replace));
  w.Frames(1);
  LayoutWidget* layout = w->FindObject("lv/layout")->GetComponent<LayoutWidget>();
  const SplinePath* path = w->FindObject("lv/track")->GetComponent<SplinePath>();
  const double length = path->Length();
  ASSERT_EQ(layout->POSITION_ADJUSTABLE_WIDGETS.size(), 2u) << "the sections after the ride, not the ride";
  const ChoiceMetaDataWidget* b = w->FindObject("lv/layout/b")->GetComponent<ChoiceMetaDataWidget>();
  // A place on the path cannot lie beyond its end, so 17 + 100 = 117 counts only where the path is
  // that long; otherwise the end itself is expected.
  EXPECT_NEAR(b->EXPANDED_DESTINATION_PERCENTAGE_POSITION * length, std::min(117.0, length), 1e-6)
      << "100 units further on, within the path";
  // The shift is added to the recorded places: b goes from 17 to 27, and the drop-off point to 23
  // + 10 - 5 = 28, as its tag makes it stop 5 short.
  layout->OffsetPositionAdjustableWidgets(10.0f);
  EXPECT_LT(glm::distance(w->FindObject("lv/layout/b")->transform().Position(),
                          path->EvaluatePosition((17.0 + 10.0) / length)),
            1e-4f);
  EXPECT_LT(glm::distance(w->FindObject("lv/layout/drop")->transform().Position(),
                          path->EvaluatePosition((23.0 + 5.0) / length)),
            1e-4f)
      << "the drop-off point 5 units short";
  EXPECT_LT(glm::distance(w->FindObject("lv/layout/a")->transform().Position(), path->EvaluatePosition(5.0 / length)),
            1e-4f)
      << "sections before the ride stay";
  // The object has moved but its record has not, so code that reads percentage_pos after a shift
  // gets the original place and not where the section now stands.
  EXPECT_NEAR(b->percentage_pos * length, 17.0, 1e-6) << "the recorded place is kept";
}

}  // namespace
}  // namespace lumi

namespace lumi {
namespace {

// Every shipped level: its sections along its path at the level's spacing
// from the run-up, every one a choice record, the finish last; the longest
// one has forty sections before the finish.
TEST(Layout, TheShippedLevelsLaySectionsAtTheirSpacingWithTheFinishLast) {
  // No content root is passed, so this world works on the shipped content and the test depends on
  // the level files themselves.
  test::TestWorld w;
  std::size_t longest = 0;
  for (const char* level : {"meadow_run", "frost_bend", "candy_lane"}) {
    SCOPED_TRACE(level);
    Content::OwnedObjects roots;
    SceneSettings settings;
    std::vector<FieldError> errors;
    ASSERT_TRUE(
        w->content().BuildScene(std::string("Quillora/_Scenes/LEVEL_INSTANCES/") + level, roots, settings, errors));
    GameObject* layout_object = roots[0]->FindChild("layout");
    ASSERT_NE(layout_object, nullptr);
    LayoutWidget* layout = layout_object->GetComponent<LayoutWidget>();
    const SplinePath* path = layout->spline_computer.get();
    ASSERT_NE(path, nullptr);
    // The run-up is read from the level instead of being fixed here, so a level may change it
    // without breaking the test.
    const float run_up = layout_object->GetComponent<LayoutDataWidget>()->distance_from_start_on_external_spline;
    layout->UpdateLayout();
    const auto& records = layout->RAW_choiceMetaDataWidgets;
    // This holds only if no section of a shipped level is switched off, since such a section gets
    // no place in the list.
    ASSERT_EQ(records.size(), layout_object->children().size()) << "every section is placed";
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The plain multiple of the spacing also means that a section with a differing length of its
      // own would put the ones after it out of place and fail here.
      EXPECT_NEAR(records[i]->percentage_pos * path->Length(), run_up + double(i) * layout->section_space, 1e-3) << i;
    }
    EXPECT_TRUE(records.back()->gameObject().CompareTag("LevelCompleteScenario")) << "the finish comes last";
    EXPECT_LT(records.back()->percentage_pos, 1.0) << "and lies on the path, before its end";
    // The finish is a record too and is taken off the count, so 41 records make 40 sections.
    longest = std::max(longest, records.size() - 1);
  }
  // The maximum has to be exactly 40, so a longer shipped level fails this as well as a shortened
  // one.
  EXPECT_EQ(longest, 40u) << "the benchmark level";
}

}  // namespace
}  // namespace lumi
