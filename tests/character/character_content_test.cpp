// The character data the game ships: the catalogue holds the variety the
// track's gates choose from and names models that exist, the colour table
// has a row for every named colour with skin tones that read as skin, and
// every build can be dressed from the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "character/body_part_widget.h"
#include "character/body_parts_database.h"
#include "character/character_structure_build_data.h"
#include "character/color_manager.h"
#include "character/standard_color_data.h"
#include "platform/content.h"
#include "store/store_items_data_set.h"
#include "support/test_support.h"

namespace lumi {
namespace {

class ShippedCharacterData : public ::testing::Test {
 protected:
  // The initialiser uses world, which works because world is declared before catalogue. Members
  // are built in order of declaration, so swapping the two would read a world that does not exist
  // yet.
  ShippedCharacterData() : catalogue(world->content().GetAsset<BodyPartsDatabase_SO>("body_parts_database")) {}
  // Answers 0 both for a catalogue that did not load and for a slot without a collection, so a
  // missing slot fails its minimum with a readable message instead of a crash.
  std::size_t Count(BodyPartType type) const {
    const BodyPartsCollection* c = catalogue ? catalogue->FindCollection(type) : nullptr;
    return c ? c->parts.size() : 0;
  }
  test::TestWorld world;
  std::shared_ptr<BodyPartsDatabase_SO> catalogue;
};

TEST_F(ShippedCharacterData, TheCatalogueHasEnoughOfEverySlotForTwoWayGates) {
  ASSERT_TRUE(catalogue);
  EXPECT_TRUE(catalogue->blank_skin_material) << "the body needs a skin when an outfit brings none";
  // These are lower limits, so adding parts never breaks the test. The sums keep special parts
  // apart from the choices: 6 + 2 is six outfits and the two cover-ups, 3 + 1 is three hats and
  // the golden one.
  const std::pair<BodyPartType, std::size_t> least[] = {
      {BodyPartType::head, 1},    {BodyPartType::hair, 4},    {BodyPartType::outfit, 6 + 2}, {BodyPartType::skirt, 4},
      {BodyPartType::hat, 3 + 1}, {BodyPartType::shoes, 3},   {BodyPartType::gloves, 2},     {BodyPartType::cape, 2},
      {BodyPartType::helmet, 2},  {BodyPartType::glasses, 1}, {BodyPartType::tail, 1}};
  for (const auto& [type, count] : least) EXPECT_GE(Count(type), count) << EnumText(type);
  // The minimum for outfits could be met by eight ordinary outfits, so the two cover-ups are also
  // looked up by id.
  for (BodyPartID id : {BodyPartID::mud_coverup, BodyPartID::goo_coverup}) {
    EXPECT_TRUE(catalogue->HasBodyPart(BodyPartType::outfit, id)) << EnumText(id) << " is worn as an outfit";
  }
  EXPECT_TRUE(catalogue->HasBodyPart(BodyPartType::hat, BodyPartID::golden_hat));
  EXPECT_TRUE(catalogue->HasBodyPart(BodyPartType::head, BodyPartID::normal_head))
      << "hair brings back a removed head through the catalogue";
}

// Checks both directions: from each listed id to its model, then from each part template back to a
// listed id. Either check alone would miss a part added on one side only.
TEST_F(ShippedCharacterData, EveryListedModelExistsAndEveryPartModelIsListed) {
  ASSERT_TRUE(catalogue);
  std::vector<std::string> part_templates;
  for (const std::string& name : world->content().template_names()) {
    if (name.rfind("parts/", 0) == 0) part_templates.push_back(name);
  }
  // An empty set of templates skips the test instead of failing every listed part. As soon as one
  // part template exists, all listed parts must have theirs.
  if (part_templates.empty()) GTEST_SKIP() << "no part model templates in content/templates/parts/ yet";
  for (const BodyPartsCollection& c : catalogue->collections) {
    for (BodyPartID id : c.parts) {
      // Asks each collection itself and not the catalogue, whose look-up stops at the first
      // collection of a slot and would leave a later one untested.
      EXPECT_NE(c.GetBodyPart(world->content(), id), nullptr) << c.ModelName(id) << " is listed but not there";
    }
  }
  for (const std::string& name : part_templates) {
    // The search starts at 6, just past "parts/". In parts/hair/bun_hair the next slash is at 10,
    // so the slot is the 4 characters from 6, "hair", and everything after the slash is the id.
    std::size_t slash = name.find('/', 6);
    BodyPartType type{};
    BodyPartID id{};
    // The test for a slash comes first because the pieces are cut using its position. A deeper
    // path leaves a slash in the id part, which matches no name and fails.
    bool named = slash != std::string::npos && EnumFromName(name.substr(6, slash - 6), type) &&
                 EnumFromName(name.substr(slash + 1), id);
    EXPECT_TRUE(named) << name << " is not parts/<slot>/<part id>";
    if (named) {
      EXPECT_TRUE(catalogue->HasBodyPart(type, id)) << name << " is not in the catalogue";
    }
  }
}

TEST_F(ShippedCharacterData, EveryNamedColourHasOneRowAndTheSkinTonesReadAsSkin) {
  auto table = world->content().GetAsset<StandardColorData_SO>("standard_colors");
  ASSERT_TRUE(table);
  std::map<StandardColor, int> rows;
  // Rows are counted, not just noted, so that a colour entered twice is caught as well as one left
  // out.
  for (const ColorData& row : table->colors) ++rows[row.standardColor];
  for (const auto& entry : EnumTableOf<StandardColor>().entries()) {
    auto color = static_cast<StandardColor>(entry.value);
    // none and custom must have no row at all. For the others, indexing the map yields 0 when a
    // colour is absent, which then fails against 1.
    int expected = (color == StandardColor::none || color == StandardColor::custom) ? 0 : 1;
    EXPECT_EQ(rows[color], expected) << entry.name;
  }
  EXPECT_EQ(table->null_color, Color::White()) << "an unknown colour leaves the skin untinted";

  // Light to deep; warm (red over green over blue) and each darker than the last.
  const StandardColor tones[] = {StandardColor::skin_color_0, StandardColor::light_brown, StandardColor::skin_color_1,
                                 StandardColor::skin_color_2, StandardColor::brown,       StandardColor::skin_color_3,
                                 StandardColor::skin_color_4, StandardColor::black};
  // Starts above the luminance of white, which is 1 because the three weights add up to 1. The
  // first tone therefore passes, and each later one is measured against its predecessor.
  float previous = 2.0f;
  for (StandardColor tone : tones) {
    Color c = table->GetColor(tone);
    EXPECT_TRUE(c.r >= c.g && c.g >= c.b) << EnumText(tone) << " is not a skin tone";
    // A weighted sum in which green counts most and blue least, close to how bright a colour
    // looks. A plain average could rank two warm tones the wrong way round.
    float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    // Strictly less, so two tones of equal luminance fail too. A new tone has to be placed in the
    // array by its brightness.
    EXPECT_LT(luminance, previous) << EnumText(tone);
    previous = luminance;
  }
  EXPECT_EQ(table->CUSTOM_COLOR, table->GetColor(StandardColor::skin_color_0))
      << "a new player's own colour is the first skin tone until a level sets it";
}

TEST_F(ShippedCharacterData, EveryColourItemOfTheStoreHasItsOwnColour) {
  auto store = world->content().GetAsset<StoreItemsDataSet_SO>("store/main_store_catalogue");
  auto colors = world->content().GetAsset<CustomColorsDataSet_SO>("colors/custom_colors");
  ASSERT_TRUE(store && colors);
  const CategorizedItems* category = store->GetCategorizedItems(ItemCategoryID::color);
  ASSERT_TRUE(category);
  for (const auto& item : category->items) {
    ASSERT_TRUE(item);
    int entries = 0;
    // Empty entries in the colour list are passed over, whereas an empty store item stops the test
    // above. Exactly one match is required, so a second colour for the same item fails like a
    // missing one.
    for (const auto& c : colors->custom_colors) entries += (c && c->itemID == item->itemID) ? 1 : 0;
    EXPECT_EQ(entries, 1) << EnumText(item->itemID) << " would paint a model black";
  }
}

TEST_F(ShippedCharacterData, EveryBuildCanBeDressedFromTheCatalogue) {
  ASSERT_TRUE(catalogue);
  // The slots whose parts are copied from the catalogue; the others (torso,
  // lower-body tails, wings, smells, body hair) are built into the rig.
  const BodyPartType from_catalogue[] = {BodyPartType::hat,    BodyPartType::hair,  BodyPartType::head,
                                         BodyPartType::outfit, BodyPartType::skirt, BodyPartType::cape,
                                         BodyPartType::gloves, BodyPartType::shoes, BodyPartType::glasses,
                                         BodyPartType::helmet, BodyPartType::tail};
  // Counts the builds seen, so that the loop cannot pass by finding none: the check at the end
  // wants at least eight.
  int builds = 0;
  for (const std::string& name : world->content().asset_names()) {
    if (name.rfind("builds/", 0) != 0) continue;
    ++builds;
    auto build = world->content().GetAsset<CharacterStructureBuildData_SO>(name);
    // A build with a misspelt or misplaced part is not handed out, so it stops the test here with
    // its name.
    ASSERT_TRUE(build) << name;
    for (BodyPartType type : from_catalogue) {
      BodyPartID id = build->GetBodyPartID(type);
      // An empty slot needs nothing from the catalogue, and none is not a part that could be
      // listed.
      if (id == BodyPartID::none) continue;
      EXPECT_TRUE(catalogue->HasBodyPart(type, id)) << name << ": " << EnumText(id) << " is not in the catalogue";
    }
    EXPECT_FALSE(build->ACTIVATE_MOUNT || build->ACTIVATE_KEYITEM) << name << ": the level switches these on";
    // Matches the build with itself. The wrong count is checked and not the percentage, because a
    // build with nothing to judge scores 0 even against itself.
    PercentageMatchData self = build->PercentageMatch(*build, DressUpMode::normal);
    EXPECT_EQ(self.wrong_count, 0) << name << " matches itself";
  }
  EXPECT_GE(builds, 8);
}

}  // namespace
}  // namespace lumi
