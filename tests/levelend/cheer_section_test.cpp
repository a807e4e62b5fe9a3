// The cheering crowd built from its shipped section: a fan on every spot in
// a random look, shirts in colours that never repeat, reactions drawn from
// the fans' table, and the camera circling the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelend/cheer_section_widget.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/primitive_renderer.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Builds the cheering crowd from its template in a test world and checks what its set-up leaves
// behind. A stage owns the world and hands it the seed, then the tests run SetUp on the section
// and read the fans back through the spots they stand on. Tests about random draws repeat this
// over a fixed range of seeds and pool the results, because one crowd is too small to show every
// outcome. The section pointer belongs to the stage's world, so it is used only while that stage
// lives.
struct CrowdStage {
  explicit CrowdStage(std::uint64_t seed = 1) : tw({}, seed) {
    GameObject* o = tw->InstantiateTemplate("levelend/cheer_section");
    section = o ? o->GetComponent<CheerSectionWidget>() : nullptr;
  }
  // Spots without a fan are skipped, so a result shorter than cheererWidgets means some spot
  // stayed empty.
  std::vector<CheererCharacter*> Fans() const {
    std::vector<CheererCharacter*> fans;
    for (const auto& spot : section->cheererWidgets) {
      if (spot && spot->character) fans.push_back(spot->character.get());
    }
    return fans;
  }
  test::TestWorld tw;
  CheerSectionWidget* section = nullptr;
};

// The colour the shown shirt of a fan was painted.
Color ShirtColor(const CheererCharacter& fan) {
  std::vector<PrimitiveRenderer*> shapes;
  // The shown shirt's index picks the variant, so the fan must already be dressed. The first
  // material of the first renderer stands for the whole shirt.
  fan.shirts[std::size_t(fan.shown_shirt())]->GetComponentsInChildren(shapes, true);
  return shapes.at(0)->material(0)->GetColor("_Color");
}

TEST(CheerSection, EverySpotGetsAFanInOneLookOfEachKindAndAShirtColourOfItsOwn) {
  CrowdStage stage;
  ASSERT_NE(stage.section, nullptr);
  ASSERT_GE(stage.section->cheererWidgets.size(), 6u);
  // Hidden first, so that finding it active afterwards proves SetUp did it.
  stage.section->gameObject().SetActive(false);
  stage.section->SetUp();
  EXPECT_TRUE(stage.section->gameObject().active_self()) << "set-up shows the section";
  EXPECT_EQ(CheerSectionWidget::instance, stage.section);

  const std::vector<CheererCharacter*> fans = stage.Fans();
  ASSERT_EQ(fans.size(), stage.section->cheererWidgets.size());
  std::vector<std::string> colors;
  for (CheererCharacter* fan : fans) {
    auto shown = [](const std::vector<Ref<GameObject>>& variants) {
      return std::count_if(variants.begin(), variants.end(), [](const Ref<GameObject>& v) { return v->active_self(); });
    };
    EXPECT_EQ(shown(fan->hairs), 1);
    EXPECT_EQ(shown(fan->shirts), 1);
    EXPECT_EQ(shown(fan->pants), 1);
    EXPECT_FALSE(fan->my_camera->active_self()) << "the camera prop waits for a picture";
    EXPECT_EQ(fan->transform().local_position(), glm::vec3(0.0f)) << "standing on the spot";
    colors.push_back(ShirtColor(*fan).ToHex());
  }
  // A set drops duplicates: six fans with two alike would leave five entries against six colours.
  std::set<std::string> distinct(colors.begin(), colors.end());
  EXPECT_EQ(distinct.size(), colors.size()) << "no two fans share a shirt colour";
  for (const std::string& c : colors) {
    EXPECT_TRUE(std::any_of(stage.section->outfit_colors.begin(), stage.section->outfit_colors.end(),
                            [&](const Color& o) { return o.ToHex() == c; }))
        << c << " is one of the section's colours";
  }

  // From here on only the size of the old fans list is used, since its pointers are to fans being
  // replaced.
  stage.section->SetUp();
  stage.tw.Frames(1);  // the replaced fans leave at the end of the frame
  std::vector<CheererCharacter*> holders;
  stage.section->gameObject().GetComponentsInChildren(holders, true);
  EXPECT_EQ(holders.size(), fans.size()) << "a second set-up replaces the fans instead of adding more";
}

TEST(CheerSection, TheCrowdCanWearEveryLookItsTemplatesCarry) {
  // Three or more of each kind in every fan template, and, over enough
  // crowds, each of them drawn: a draw that never reached the last variant
  // would show here.
  std::map<std::string, std::array<std::set<int>, 3>> seen;
  // Both maps are keyed by fan name, with index 0 for hairs, 1 for shirts and 2 for pants.
  std::map<std::string, std::array<std::size_t, 3>> counts;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    CrowdStage stage(seed);
    stage.section->SetUp();
    for (CheererCharacter* fan : stage.Fans()) {
      // Fans are grouped by object name, so fans of one template must share a name; a name per fan
      // would break the count of three kinds below.
      const std::string kind = fan->gameObject().name();
      seen[kind][0].insert(fan->shown_hair());
      seen[kind][1].insert(fan->shown_shirt());
      seen[kind][2].insert(fan->shown_pants());
      counts[kind] = {fan->hairs.size(), fan->shirts.size(), fan->pants.size()};
    }
  }
  EXPECT_EQ(seen.size(), 3u) << "every template makes fans";
  for (const auto& [kind, sets] : seen) {
    SCOPED_TRACE(kind);
    const char* names[] = {"hairs", "shirts", "pants"};
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(counts[kind][std::size_t(k)], 3u) << names[k];
      // The set holds distinct indexes: with three variants, drawing only 0 and 1 gives a size of
      // 2 and fails.
      EXPECT_EQ(sets[std::size_t(k)].size(), counts[kind][std::size_t(k)]) << "every one of the " << names[k] << " drawn";
    }
  }
}

TEST(CheerSection, FewerColoursThanSpotsRepeatThemAndAreAContentFault) {
  CrowdStage stage;
  // Replaced before SetUp, which deals the shirts from this list: two colours cannot cover six
  // spots without repeats.
  stage.section->outfit_colors = {Color(1, 0, 0), Color(0, 0, 1)};
  std::vector<std::string> problems;
  stage.section->CheckContent(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("2 outfit_colors for 6 spots"), std::string::npos) << problems[0];
  // Capturing starts before SetUp so the message is caught; a count of 1 means once for the crowd,
  // not once for each spot.
  LogCapture log;
  stage.section->SetUp();
  EXPECT_EQ(stage.Fans().size(), 6u) << "every fan is still dressed";
  EXPECT_EQ(log.Count("cheer_section: 2 outfit colours for 6 spots; colours repeat"), 1);
}

TEST(CheerSection, FansReactFromTheirTableAndTheStartCameraGoesLive) {
  int pictures = 0;
  for (bool flag : CheererCharacter::kReactionTable) pictures += flag ? 1 : 0;
  EXPECT_EQ(pictures, 5) << "5 of the 9 entries take a picture";

  // Totals run across all ten crowds, 60 fans at six a crowd, so no single crowd has to contain
  // both reactions.
  int took = 0, cheered = 0;
  std::set<int> versions;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    CrowdStage stage(seed);
    stage.section->SetUp();
    // Checked while still off, so the enabled state below can only come from the routine.
    EXPECT_FALSE(stage.section->start_camera->enabled());
    stage.section->ActivateLevelCompleteRoutine();
    EXPECT_TRUE(stage.section->start_camera->enabled());
    stage.tw.Frames(2);
    for (CheererCharacter* fan : stage.Fans()) {
      Animator& a = *fan->my_animator;
      if (a.IsInState("take_picture")) {
        ++took;
        EXPECT_TRUE(fan->my_camera->active_self()) << "a photographer holds a camera";
      } else {
        EXPECT_TRUE(a.IsInState("cheer")) << a.CurrentStateName();
        EXPECT_FALSE(fan->my_camera->active_self());
        // Read only from cheering fans. The final comparison is exact, so a version other than 0
        // or 1 fails just as a missing one does.
        versions.insert(a.GetInteger("cheer_version"));
        ++cheered;
      }
    }
  }
  EXPECT_GT(took, 0);
  EXPECT_GT(cheered, 0);
  EXPECT_EQ(versions, (std::set<int>{0, 1})) << "both cheers";
}

TEST(CheerSection, HidingItEndsTheInstanceAndTheOrbitCirclesAtItsSpeed) {
  CrowdStage stage;
  stage.section->SetUp();
  stage.section->cam_rotation_speed = 0.25f;  // a quarter turn a second
  stage.section->RotateCamera();
  EXPECT_TRUE(stage.section->orbit_vcam->enabled());
  stage.tw.Frames(60);
  const float yaw = stage.section->camera_holder->LocalEulerAngles().y;
  // Adding 360 before fmod folds a negative angle into range: -270 becomes 90. One frame turns 90
  // / 60 = 1.5 degrees, so the 0.5 tolerance catches an orbit that is even one frame off.
  EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), 90.0f, 0.5f) << "0.25 turns a second × 1 s × 360 degrees";

  // Hidden while the orbit is running; the shared instance pointer must be cleared as well as the
  // object deactivated.
  stage.section->Show(false);
  EXPECT_EQ(CheerSectionWidget::instance, nullptr) << "the rewards screen then skips the orbit";
  EXPECT_FALSE(stage.section->gameObject().active_self());
}

}  // namespace
}  // namespace lumi
