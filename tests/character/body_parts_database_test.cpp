// The body parts catalogue: which model answers a slot and an id (the first
// collection of a slot decides, cover-ups are outfits), adding models, the
// level's own copy, and the id tool's creation records.
#include "character/body_parts_database.h"

#include <gtest/gtest.h>

#include "character/body_part_widget.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Splices the two names into the JSON text of a template that holds a single BodyPartWidget
// component. PartModel("hair", "bun_hair") gives a component whose bodyPartType is "hair" and
// whose bodyPartID is "bun_hair". Nothing is escaped, so the arguments must be plain names without
// quotes or backslashes.
std::string PartModel(const std::string& type, const std::string& id) {
  return R"({"components": [{"type": "BodyPartWidget", "bodyPartType": ")" + type + R"(", "bodyPartID": ")" + id +
         R"("}]})";
}

// A catalogue whose hair is split over two collections, with the cover-ups
// in the outfit collection, over real part model templates.
class Catalogue : public ::testing::Test {
 protected:
  // Templates and the catalogue are put into the content before the world is built over its root,
  // and the catalogue is fetched from that world afterwards. A new template or data entry belongs
  // above the line that makes the world.
  Catalogue() {
    content.Template("parts/hair/bun_hair", PartModel("hair", "bun_hair"));
    content.Template("parts/hair/elsa_hair", PartModel("hair", "elsa_hair"));
    content.Template("parts/outfit/elsa_outfit", PartModel("outfit", "elsa_outfit"));
    content.Template("parts/outfit/mud_coverup", PartModel("outfit", "mud_coverup"));
    content.Template("parts/outfit/goo_coverup", PartModel("outfit", "goo_coverup"));
    // This model exists so that asking for mud_coverup in the coverup slot can fail for one reason
    // only: the catalogue has no coverup collection. Without the template, a missing model would
    // explain the same answer.
    content.Template("parts/coverup/mud_coverup", PartModel("coverup", "mud_coverup"));
    // Listed under a name it does not answer to.
    content.Template("parts/hat/halo_hat", PartModel("hat", "santa_hat"));
    // golden_hat is listed here on purpose without a template, which gives the tests a part that
    // is listed but cannot be made.
    content.Data("catalogue", R"({"type": "BodyPartsDatabase_SO", "collections": [
        {"type": "hair", "parts": ["bun_hair"]},
        {"type": "outfit", "parts": ["elsa_outfit", "mud_coverup", "goo_coverup"]},
        {"type": "hat", "parts": ["halo_hat", "golden_hat"]}]})");
    world = std::make_unique<test::TestWorld>(content.root());
    database = (*world)->content().GetAsset<BodyPartsDatabase_SO>("catalogue");
    // Content may not author a second collection of a slot (`lumi check`
    // says it is never searched), but a catalogue put together in play may
    // have one.
    if (database) {
      // Inserting at position 2 gives the order 0 hair, 1 outfit, 2 second hair, 3 hat. The tests
      // below address collections by these indices, so moving the insertion or reordering the
      // catalogue text changes what they look at.
      database->collections.insert(database->collections.begin() + 2,
                                   BodyPartsCollection{BodyPartType::hair, {BodyPartID::elsa_hair}});
    }
  }
  // Goes through the world's pointer, so it is usable only once the constructor has made the
  // world.
  Content& library() { return (*world)->content(); }

  // Members are destroyed in reverse order: the asset handle is released first, then the world,
  // and the content it was built over last. Keep content declared above world.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> world;
  std::shared_ptr<BodyPartsDatabase_SO> database;
};

// Runs each case through both look-ups, GetBodyPart and HasBodyPart, which must agree for every
// slot and id here. A wrong answer in one of them alone still fails the case by name.
TEST_F(Catalogue, TheFirstCollectionOfASlotAnswersAndCoverUpsAreOutfits) {
  ASSERT_TRUE(database);
  struct Case {
    const char* name;
    BodyPartType type;
    BodyPartID id;
    bool found;
  };
  // The elsa_hair row is the telling one: the id is listed at collection 2 and its template
  // exists, yet the search stops at collection 0, the first one for hair, and answers nothing.
  const Case cases[] = {
      {"a hair of the first hair collection", BodyPartType::hair, BodyPartID::bun_hair, true},
      {"a hair only in the second hair collection is never searched", BodyPartType::hair, BodyPartID::elsa_hair, false},
      {"an outfit", BodyPartType::outfit, BodyPartID::elsa_outfit, true},
      {"the mud cover-up is worn as an outfit", BodyPartType::outfit, BodyPartID::mud_coverup, true},
      {"the goo cover-up is worn as an outfit", BodyPartType::outfit, BodyPartID::goo_coverup, true},
      {"a cover-up asked for as a cover-up has no collection", BodyPartType::coverup, BodyPartID::mud_coverup, false},
      {"an id the slot does not list", BodyPartType::outfit, BodyPartID::santa_outfit, false},
      {"a slot without a collection", BodyPartType::shoes, BodyPartID::winter_shoe, false},
  };
  // Capturing starts before the loop so that the emptiness check after it covers the look-ups that
  // find nothing as well as those that succeed.
  LogCapture log;
  for (const Case& c : cases) {
    BodyPartWidget* model = database->GetBodyPart(library(), c.type, c.id);
    EXPECT_EQ(model != nullptr, c.found) << c.name;
    EXPECT_EQ(database->HasBodyPart(c.type, c.id), c.found) << c.name;
    // Only a found model can be examined. A case that expects a model but gets null has already
    // failed above, and this guard keeps it from crashing the remaining cases.
    if (model) {
      EXPECT_EQ(model->bodyPartType, c.type) << c.name;
      EXPECT_EQ(model->bodyPartID, c.id) << c.name;
      // The object's name is compared with the id's own name, so the model from
      // parts/hair/bun_hair has to be called exactly bun_hair, with no suffix such as a copy might
      // carry.
      EXPECT_EQ(model->gameObject().name(), EnumName(c.id)) << c.name << ": the model is the template's original";
    }
  }
  EXPECT_TRUE(log.lines().empty()) << "a part that is not there is an ordinary answer, not a fault";
  // Compares addresses, not contents: two look-ups that each built a fresh model would fail here
  // even if the models were alike.
  EXPECT_EQ(database->GetBodyPart(library(), BodyPartType::outfit, BodyPartID::mud_coverup),
            database->GetBodyPart(library(), BodyPartType::outfit, BodyPartID::mud_coverup))
      << "every look-up answers the same never-live model";
}

TEST_F(Catalogue, AListedModelThatIsMissingOrMisnamedAnswersNothingAndIsLoggedOnce) {
  // Clears the record of messages that are logged only once. Otherwise a message already reported
  // earlier in the same process could be held back, and the counts of 1 below would depend on
  // which tests ran before.
  Log::ResetOnce();
  LogCapture log;
  // Two passes are needed: the first produces each message, the second shows that asking again
  // still answers null but adds no further line.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(database->GetBodyPart(library(), BodyPartType::hat, BodyPartID::halo_hat), nullptr)
        << "a model that calls itself another part would record the wrong id";
    EXPECT_EQ(database->GetBodyPart(library(), BodyPartType::hat, BodyPartID::golden_hat), nullptr)
        << "a listed model without a template";
  }
  EXPECT_EQ(log.Count("Body part model \"parts/hat/halo_hat\" says it is hat:santa_hat"), 1);
  EXPECT_EQ(log.Count("Body part model \"parts/hat/golden_hat\" is listed but cannot be made"), 1);
  // HasBodyPart answers from the list of ids alone, so it stays true where GetBodyPart answers
  // null. Code that needs the model itself has to check the pointer and not rely on this answer.
  EXPECT_TRUE(database->HasBodyPart(BodyPartType::hat, BodyPartID::golden_hat)) << "it is still listed";
}

TEST_F(Catalogue, AddingAppendsANewModelToTheFirstCollectionOfItsSlotOnly) {
  // The widgets are taken straight from the templates because the catalogue cannot supply
  // elsa_hair yet: before the add, its look-up stops at the first hair collection, which does not
  // list it.
  BodyPartWidget* elsa_hair = library().Prototype("parts/hair/elsa_hair")->GetComponent<BodyPartWidget>();
  BodyPartWidget* bun_hair = library().Prototype("parts/hair/bun_hair")->GetComponent<BodyPartWidget>();
  LogCapture log;

  EXPECT_FALSE(database->AddToCollection(*bun_hair)) << "already there";
  // An assertion rather than an expectation, since the later checks on the order of parts assume
  // the refused add left exactly one hair in place.
  ASSERT_EQ(database->collections[0].parts, std::vector<BodyPartID>{BodyPartID::bun_hair}) << "and nothing changed";

  // The add succeeds although collection 2 already lists elsa_hair. Only the first collection of
  // the slot counts as "already there", in step with the look-up, which searches no other.
  EXPECT_TRUE(database->AddToCollection(*elsa_hair));
  EXPECT_EQ(database->collections[0].parts, (std::vector<BodyPartID>{BodyPartID::bun_hair, BodyPartID::elsa_hair}))
      << "appended at the end of the first hair collection";
  // The size was 1 before the add, so an implementation that appended to every hair collection, or
  // to the last one, would show 2 here.
  EXPECT_EQ(database->collections[2].parts.size(), 1u) << "the second hair collection is left alone";
  EXPECT_NE(database->GetBodyPart(library(), BodyPartType::hair, BodyPartID::elsa_hair), nullptr) << "and is now found";
  EXPECT_FALSE(database->AddToCollection(*elsa_hair)) << "a second add finds it";
  EXPECT_TRUE(log.lines().empty());

  // No cape collection exists, and the add does not create one: it returns false and logs. This
  // call uses the overload that takes slot and id, so no cape template is needed.
  EXPECT_FALSE(database->AddToCollection(BodyPartType::cape, BodyPartID::red_cape));
  // The whole log is compared, so this must be the single line since capturing began, with its
  // text exactly as the code writes it.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"No Such Catefory found cape"});
}

TEST_F(Catalogue, ALevelsCopyListsOnlyItsOwnPartsAndLeavesTheBaselineAlone) {
  // The fields are the raw line, the slot, the marker and the starting index, filled in directly
  // without parsing. The record is there only to show that data other than collections travels
  // into the copy.
  database->bodyPartCreationDatas.push_back({"//<HAT_INSERT> 800", BodyPartType::hat, "//<HAT_INSERT>", 800});
  BodyPartsCollection level_outfits{BodyPartType::outfit, {BodyPartID::mud_coverup}};
  // The argument replaces the list of collections and is not merged into it: four collections in
  // the baseline become one in the copy.
  std::shared_ptr<BodyPartsDatabase_SO> level = database->CopyWithCollections({level_outfits});

  ASSERT_EQ(level->collections.size(), 1u);
  EXPECT_NE(level->GetBodyPart(library(), BodyPartType::outfit, BodyPartID::mud_coverup), nullptr);
  EXPECT_EQ(level->GetBodyPart(library(), BodyPartType::outfit, BodyPartID::elsa_outfit), nullptr)
      << "the level does not need it";
  // Hair has no collection in the copy, so bun_hair is not found, and the look-up does not fall
  // back to the baseline.
  EXPECT_EQ(level->GetBodyPart(library(), BodyPartType::hair, BodyPartID::bun_hair), nullptr);
  EXPECT_EQ(level->asset_name(), "catalogue");
  EXPECT_EQ(level->bodyPartCreationDatas.size(), 1u) << "everything else is copied";

  // The level lists only mud_coverup, so goo_coverup is new to it and the add succeeds even though
  // the baseline already has that part. Changing the copy afterwards is what shows that the two
  // share no lists.
  EXPECT_TRUE(level->AddToCollection(BodyPartType::outfit, BodyPartID::goo_coverup));
  // Four is the three authored collections plus the one the fixture inserts.
  EXPECT_EQ(database->collections.size(), 4u);
  EXPECT_EQ(database->collections[1].parts.size(), 3u) << "the baseline catalogue is never changed by the level";
}

// Covers the three rules the content check applies to a catalogue. mud_coverup at index 1 draws no
// message, because cover-ups are accepted in the outfit slot.
TEST(CatalogueContent, ACollectionListsOnlyItsSlotsPartsOnceAndEachSlotOnce) {
  test::TestContent content;
  content.Data("catalogue", R"({"type": "BodyPartsDatabase_SO", "collections": [
      {"type": "outfit", "parts": ["elsa_outfit", "mud_coverup", "elsa_skirt", "elsa_outfit"]},
      {"type": "hair", "parts": ["bun_hair"]},
      {"type": "outfit", "parts": []}]})");
  test::TestWorld world(content.root());
  std::vector<std::string> messages;
  for (const FieldError& e : world->content().CheckAll()) messages.push_back(e.message);
  // Positions count from zero. elsa_skirt is part 2 of collection 0, and the duplicate is reported
  // at index 3, where elsa_outfit appears again, not at its first place. Collection 2 is reported
  // even though it is empty.
  EXPECT_EQ(messages, (std::vector<std::string>{"collections/0/parts/2: elsa_skirt is not a part of the outfit slot",
                                                "collections/0/parts/3: elsa_outfit is listed twice",
                                                "collections/2: a second outfit collection is never searched"}));
}

// BodyPartTypeOfBlock derives a slot from the number of an id. The last two cases are numbers cast
// to the enumeration that belong to no block, and they must answer none instead of the nearest
// slot.
TEST(CatalogueContent, EveryIdBlockBelongsToOneSlot) {
  struct Case {
    BodyPartID id;
    BodyPartType type;
  };
  const Case cases[] = {{BodyPartID::none, BodyPartType::none},
                        {BodyPartID::bun_hair, BodyPartType::hair},
                        {BodyPartID::dragon_lady_v_1_hair, BodyPartType::hair},
                        {BodyPartID::normal_head, BodyPartType::head},
                        {BodyPartID::medusa_tail_legs, BodyPartType::lower_body},
                        {BodyPartID::golden_outfit, BodyPartType::outfit},
                        {BodyPartID::hawaiian_gloves, BodyPartType::gloves},
                        {BodyPartID::giraffe_tail, BodyPartType::tail},
                        {BodyPartID::nurse_shoes, BodyPartType::shoes},
                        {BodyPartID::goo_coverup, BodyPartType::coverup},
                        {BodyPartID::full_bodyhair, BodyPartType::body_hair},
                        {static_cast<BodyPartID>(1801), BodyPartType::none},
                        {static_cast<BodyPartID>(-101), BodyPartType::none}};
  for (const Case& c : cases) EXPECT_EQ(BodyPartTypeOfBlock(c.id), c.type) << static_cast<int>(c.id);
  // FitsSlot is wider than the block test, but in one direction: a cover-up fits the outfit slot,
  // while an outfit does not fit the coverup slot.
  EXPECT_TRUE(FitsSlot(BodyPartType::outfit, BodyPartID::mud_coverup));
  EXPECT_FALSE(FitsSlot(BodyPartType::coverup, BodyPartID::elsa_outfit));
  // Goes through every named id, so an id added outside the known blocks fails here by name. The
  // comparison works both ways: none must have no slot, and every other id must have one.
  for (const auto& entry : EnumTableOf<BodyPartID>().entries()) {
    auto id = static_cast<BodyPartID>(entry.value);
    EXPECT_EQ(BodyPartTypeOfBlock(id) == BodyPartType::none, id == BodyPartID::none) << entry.name;
  }
}

// Parsing fills three fields from one line, and they can succeed separately: the marker is kept
// even when the index fails, and an unknown slot name still yields an index. Each case therefore
// checks all of them along with the return value.
TEST(BodyPartCreationData, TheIdToolsLinesGiveMarkerStartingIndexAndSlot) {
  struct Case {
    const char* raw_text;
    bool parsed;
    BodyPartType type;
    const char* marker;
    int index;
  };
  // Every record starts as a wings record with index -1.
  const Case cases[] = {
      {"//<HAT_INSERT> 800", true, BodyPartType::hat, "//<HAT_INSERT>", 800},
      {"//<LOWER_BODY_INSERT> 400", true, BodyPartType::lower_body, "//<LOWER_BODY_INSERT>", 400},
      {"//<BODY_HAIR_INSERT> 1700 trailing words", true, BodyPartType::body_hair, "//<BODY_HAIR_INSERT>", 1700},
      {"//<HAT 800", true, BodyPartType::hat, "//<HAT", 800},
      {"//<hat_INSERT> 800", true, BodyPartType::wings, "//<hat_INSERT>", 800},  // names are matched upper-cased
      {"//<CROWN_INSERT> 2000", true, BodyPartType::wings, "//<CROWN_INSERT>", 2000},
      {"//<HAT_INSERT>", false, BodyPartType::wings, "//<HAT_INSERT>", -1},
      {"//<HAT_INSERT> eight", false, BodyPartType::wings, "//<HAT_INSERT>", -1},
      {"//<HAT_INSERT>  800", false, BodyPartType::wings, "//<HAT_INSERT>", -1},  // split at single spaces
      {"", true, BodyPartType::wings, "", -1},
  };
  // Three groups of results are worth knowing. An unknown name such as CROWN parses but leaves the
  // slot alone. A missing or non-numeric second word fails and leaves slot and index alone. Empty
  // text counts as success with nothing derived.
  for (const Case& c : cases) {
    BodyPartCreationData record;
    record.raw_text = c.raw_text;
    // Wings appears in no line above, so a record still holding it afterwards shows that Parse
    // left the slot untouched, while hat or lower_body shows that it was derived.
    record.bodyPartType = BodyPartType::wings;
    EXPECT_EQ(record.Parse(), c.parsed) << c.raw_text;
    EXPECT_EQ(record.bodyPartType, c.type) << c.raw_text;
    EXPECT_EQ(record.id_entry_insert_markup, c.marker) << c.raw_text;
    EXPECT_EQ(record.category_starting_index, c.index) << c.raw_text;
  }
}

TEST(BodyPartCreationData, ValidationParsesEveryRecordAndTheFirstOfASlotIsFound) {
  // Built directly, without a world or content, because validation and this look-up work only on
  // the records held in the object.
  BodyPartsDatabase_SO database;
  for (const char* text : {"//<HAIR_INSERT> 100", "//<SKIRT_INSERT> x", "//<HAIR_INSERT> 150"}) {
    database.bodyPartCreationDatas.emplace_back();
    // Only the raw text is given. The slot and index stay at their defaults until OnValidate
    // derives them, which is why the look-up just below finds nothing.
    database.bodyPartCreationDatas.back().raw_text = text;
  }
  EXPECT_EQ(database.GetBodyPartCreationData(BodyPartType::hair), nullptr) << "nothing is derived before validation";
  LogCapture log;
  // One bad line makes the overall result false, but the good lines are still parsed: the hair
  // look-up below succeeds despite the failed skirt line.
  EXPECT_FALSE(database.OnValidate()) << "the skirt line has no starting index";
  EXPECT_EQ(log.lines().front(), "BodyPartsDatabase_SO.OnValidate");
  EXPECT_TRUE(log.Contains("\"//<SKIRT_INSERT> x\""));
  const BodyPartCreationData* hair = database.GetBodyPartCreationData(BodyPartType::hair);
  // Must stop the test on null, since the next line reads through the pointer.
  ASSERT_NE(hair, nullptr);
  // Both hair lines name the same slot, with 100 and then 150. Getting 100 shows that the earlier
  // record wins.
  EXPECT_EQ(hair->category_starting_index, 100) << "the first record of the slot";
  EXPECT_EQ(database.GetBodyPartCreationData(BodyPartType::skirt), nullptr) << "its slot was never derived";
}

}  // namespace
}  // namespace lumi
