// The level camera rig: what it follows and how it turns, its set-up on
// creation, its local camera moves and the level's sky.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/content.h"
#include "platform/render/render_world.h"
#include "player/camera_controller.h"
#include "player/lumi_character_controller_widget.h"
#include "player/runner_fixture.h"

namespace lumi {
namespace {

using test::RunnerScene;
using test::RunnerWorld;

// A yaw above 180 is brought down by 360, so a small turn to the negative side reads as -2 rather
// than 358.
float YawOf(const glm::quat& q) {
  float yaw = ToEulerDegrees(q).y;
  return yaw > 180.0f ? yaw - 360.0f : yaw;
}

TEST(LevelCamera, FollowsTheTracksMiddleAtHerDepthAndTurnsSoftlyToHerLeadPoint) {
  RunnerWorld r;
  ASSERT_TRUE(r.loaded);
  auto* lumi = r.Get<LumiCharacterControllerWidget>("lumi");
  auto* rig = r.Get<CameraController>("level_camera");
  ASSERT_EQ(CameraController::instance, rig);
  EXPECT_EQ(rig->TARGET.get(), &lumi->characterStructureWidget->transform()) << "she is what it follows";
  lumi->StartSplineMovement();  // the follower becomes its sideways target
  EXPECT_EQ(rig->X_TARGET.get(), &lumi->path_follower->transform());
  // She is put 3 units off the track's middle while the follower stays on it, so the rig's x of 0
  // comes from the follower. The position is taken over within one frame; only the turn is eased.
  lumi->SetPositionManually({3, 1, 7}, glm::quat(1, 0, 0, 0));
  lumi->pure_point->SetRotation(EulerDegrees({0, 30, 0}));
  r.Frames(1);
  const glm::vec3 at = rig->transform().Position();
  EXPECT_NEAR(glm::length(at - glm::vec3(0, 1, 7)), 0.0f, 1e-5f)
      << "x of the follower on the track's middle, height and depth hers";
  EXPECT_NEAR(YawOf(rig->transform().Rotation()), 2.0f, 1e-3f) << "4 × 1/60 of the 30° turn";
  // 28° are left after the first frame, so this one adds 28/15 = 1.867 and the yaw becomes 3.867;
  // a turn at constant speed would give 4.
  r.Frames(1);
  EXPECT_NEAR(YawOf(rig->transform().Rotation()), 2.0f + 28.0f / 15.0f, 1e-3f) << "then 1/15 of what is left";
}

TEST(LevelCamera, KeepsTheCamerasStartingPoseAndAnXTargetAndLeavesItsParent) {
  test::TestContent content;
  // The level stands at x = 5 with the rig at its local origin, so a rig that left its parent
  // without keeping its world position would show up at x = 0.
  content.Scene("s", R"({"objects": [{"name": "level", "position": [5, 0, 0], "children": [
      {"name": "rig", "components": [{"type": "CameraController", "my_camera": "level/rig/camera"}],
       "children": [{"name": "camera", "position": [0, 4, -7], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]}]}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  auto* rig = w->FindObject("level/rig")->GetComponent<CameraController>();
  // The scene names neither this point nor an X_TARGET, so the rig makes both during loading,
  // before any frame has run.
  Transform* point = rig->default_camera_point.get();
  ASSERT_NE(point, nullptr);
  Transform& camera = rig->my_camera->transform();
  EXPECT_FALSE(point->gameObject().active_self()) << "hidden";
  EXPECT_EQ(point->parent(), camera.parent()) << "beside the camera";
  EXPECT_EQ(point->local_position(), camera.local_position());
  EXPECT_NEAR(glm::dot(point->local_rotation(), camera.local_rotation()), 1.0f, 1e-6f);
  ASSERT_NE(rig->X_TARGET.get(), nullptr);
  EXPECT_EQ(rig->X_TARGET->gameObject().name(), "X_TARGET");
  EXPECT_EQ(rig->X_TARGET->Position(), glm::vec3(0.0f)) << "at the origin";
  w.Frames(1);
  EXPECT_EQ(rig->transform().parent(), nullptr) << "the rig moves in the world";
  EXPECT_EQ(rig->transform().Position(), glm::vec3(5, 0, 0)) << "from where it was";
}

TEST(LevelCamera, MovesTheCameraWithinTheRigOverTheGivenTime) {
  RunnerWorld r;
  ASSERT_TRUE(r.loaded);
  auto* rig = r.Get<CameraController>("level_camera");
  Transform& camera = rig->my_camera->transform();
  rig->MoveLocalCamera({0, 2, -3}, EulerDegrees({0, 0, 0}), 0.5f);
  // 15 frames are half of the 0.5 s. From the fixture's default pose, (0, 4, -7) pitched 20°, the
  // linear midpoint is (0, 3, -5) at 10°.
  r.Frames(15);
  EXPECT_NEAR(glm::length(camera.local_position() - glm::vec3(0, 3, -5)), 0.0f, 1e-4f) << "halfway at 0.25 s";
  EXPECT_NEAR(camera.LocalEulerAngles().x, 10.0f, 1e-3f) << "turned halfway";
  r.Frames(15);
  EXPECT_NEAR(glm::length(camera.local_position() - glm::vec3(0, 2, -3)), 0.0f, 1e-5f);
  // This 2 s move runs for one frame, so the zero-time call has something to replace. The position
  // is checked before another frame runs, then ten frames later, when a leftover move would have
  // pulled the camera away.
  rig->MoveLocalCamera({1, 1, 1}, EulerDegrees({0, 45, 0}), 2.0f);
  r.Frames(1);
  rig->MoveLocalCamera({0, 5, -9}, EulerDegrees({0, 0, 0}), 0.0f);
  EXPECT_EQ(camera.local_position(), glm::vec3(0, 5, -9)) << "no time: at once";
  r.Frames(10);
  EXPECT_EQ(camera.local_position(), glm::vec3(0, 5, -9)) << "and the move it replaced is over";
}

TEST(LevelCamera, TintsTheLevelsOwnSkyAndFromTheFifteenthLevelPicksAnother) {
  RunnerScene scene;
  scene.camera_rig_extra = R"(, "background_colors": ["#FF0000", "#00FF00", "#0000FF"],
      "SKYBOX_MATS": ["materials/test_sky_dusk"])";
  scene.settings = R"({"sky": "materials/sky_day"})";
  RunnerWorld r(scene, {{"data/materials/test_sky_dusk.json",
                         R"({"type": "Material", "shading": "sky", "colors": {"_TopColor": "#302050"}})"}});
  ASSERT_TRUE(r.loaded);
  RenderSettings& settings = r.world().Service<RenderWorld>().settings();
  // The asset fetched by name is the shared material: a differing pointer proves the copy, and its
  // white tint proves that only the copy was coloured.
  auto shared_sky = r.world().content().GetAsset<Material>("materials/sky_day");
  ASSERT_TRUE(settings.sky);
  EXPECT_NE(settings.sky.get(), shared_sky.get()) << "the level tints its own copy";
  const Color tint = settings.sky->GetColor("_SkyTint");
  EXPECT_TRUE(tint == Color(1, 0, 0, 1) || tint == Color(0, 1, 0, 1) || tint == Color(0, 0, 1, 1))
      << "one of the level's colours";
  EXPECT_EQ(shared_sky->GetColor("_SkyTint"), Color::White()) << "the shared sky stays as authored";
  auto* rig = r.Get<CameraController>("level_camera");
  // PickSky counts levels from 0, so 13 means level 14. It is tried before 14, since the dusk sky
  // could otherwise already be in place.
  rig->PickSky(13);
  EXPECT_NE(settings.sky->asset_name(), "materials/test_sky_dusk") << "level 14 keeps the tinted sky";
  // SKYBOX_MATS holds a single entry here, so the pick has only one possible outcome.
  rig->PickSky(14);
  EXPECT_EQ(settings.sky->asset_name(), "materials/test_sky_dusk") << "level 15 has one of the alternatives";
}

}  // namespace
}  // namespace lumi
