// The character gallery and the part studio as they ship: every figure of
// the gallery is dressed as authored, and the studio shows every shelf in
// turn with one Lumi per part.
#include <gtest/gtest.h>

#include "demo/character_parts_studio_widget.h"
#include "demo/character_showcase_widget.h"
#include "platform/log.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Loads two shipped demo scenes into a fresh test world and checks what stands in them. The
// gallery is read once, after 20 frames, by collecting its showcase widgets and looking at the
// character built on each one's object. The studio is followed over time: the second test steps
// frames in time with its shelf changes and compares the models on show with the authored shelf
// data.
TEST(CharacterGallery, EveryFigureIsDressedAsAuthored) {
  test::TestWorld w;
  ASSERT_TRUE(w->LoadSceneNow("character_gallery", LoadSceneMode::replace));
  w.Frames(20);
  std::vector<demo::CharacterShowcaseWidget*> shown;
  w->FindAll(shown);
  ASSERT_GE(shown.size(), 12u);
  for (auto* showcase : shown) {
    EXPECT_TRUE(showcase->dressed()) << showcase->gameObject().name();
    auto* character = showcase->gameObject().GetComponent<CharacterStructureWidget>();
    EXPECT_EQ(character->working_character_structure_build_data().head_id, BodyPartID::normal_head);
    if (showcase->mount != MountID::none) {
      ASSERT_NE(character->active_mount(), nullptr) << showcase->gameObject().name();
      EXPECT_EQ(character->active_mount()->ACTIVE_mountPartWidgets().size(), showcase->mount_parts.size());
    }
  }
  auto* rival = w->FindObject("row_3/ruined_rival")->GetComponent<CharacterStructureWidget>();
  EXPECT_TRUE(rival->IS_BOT);
  EXPECT_EQ(rival->working_character_structure_build_data().coverup_id, BodyPartID::mud_coverup);
}

TEST(CharacterGallery, TheStudioShowsEveryShelfWithOneLumiPerPart) {
  test::TestWorld w;
  ASSERT_TRUE(w->LoadSceneNow("character_parts", LoadSceneMode::replace));
  auto* studio = w->FindObject("studio")->GetComponent<demo::CharacterPartsStudioWidget>();
  LogCapture log;
  for (std::size_t i = 0; i < studio->shelves.size(); ++i) {
    // The first shelf is checked two frames in, and each later one a full frames_per_shelf after
    // the last, so every check falls just after a change rather than on it.
    w.Frames(i == 0 ? 2 : studio->frames_per_shelf);
    const demo::PartsShelfData& shelf = studio->shelves[i];
    EXPECT_EQ(studio->shown_shelf(), int(i));
    EXPECT_TRUE(log.Contains("Shelf " + shelf.name));
    // A shelf that lists mounts shows one model per mount; its parts only set the count when that
    // list is empty.
    std::size_t expected = shelf.mounts.empty() ? shelf.parts.size() : shelf.mounts.size();
    EXPECT_EQ(studio->models().size(), expected) << shelf.name;
    // On a mount shelf the loop ends at once, because there the models do not pair up with parts
    // by index.
    for (std::size_t m = 0; m < studio->models().size() && shelf.mounts.empty(); ++m) {
      BodyPartType slot = shelf.bodyPartType;
      EXPECT_EQ(studio->models()[m]->working_character_structure_build_data().GetBodyPartID(slot), shelf.parts[m])
          << shelf.name;
    }
  }
}

}  // namespace
}  // namespace lumi
