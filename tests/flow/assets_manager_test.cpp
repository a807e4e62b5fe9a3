// The scene registry's services in a booted level: timed scaling (a time of
// nothing applies at once), a text bubble's rise and shrink, and photos,
// which always answer once and never leave the photo camera on.
#include "flow/assets_manager.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "flow/boot_run.h"
#include "flow/flow_sim.h"
#include "persistence/save_data_manager.h"
#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"

namespace lumi {
namespace {

// The game booted into its first level, the loading screen lifted.
struct LevelRun : test::BootRun {
  // The settings go in before Start, so the boot runs with no ready delay. The level has up to 300
  // frames to log its attach line, then 30 more pass before a test looks at anything. EXPECT is
  // used because ASSERT cannot return from a constructor, so a failed boot is reported and the
  // test body still runs.
  LevelRun() {
    Configure([](LocalSdkSettings& s) { s.ready_delay_seconds = 0; });
    Start();
    EXPECT_TRUE(RunUntilLogged("AttachLevelInstanceManager", 300));
    Frames(30);
  }
  // Follows the static pointer unchecked, so call it only once the boot has set it.
  AssetsManager& assets() { return *AssetsManager::MyAssets; }
};

// Saves fail: the data folder cannot be written.
class WritesFail : public FileOperations {
 public:
  // O_RDONLY is zero on the usual platforms and cannot be tested as a bit, so the access mode is
  // masked out and compared. Reads still reach the real files; an open for writing gets -1 and an
  // error text.
  int Open(const std::string& path, int flags, int mode, std::string& error) override {
    if ((flags & O_ACCMODE) == O_RDONLY) return FileOperations::Open(path, flags, mode, error);
    error = "read-only file system";
    return -1;
  }
};

TEST(ScaleTo, ScalesLinearlyOnTheGameClockAndCallsBackOnce) {
  struct Case {
    const char* name;
    float duration;
    int frames_to_half;  // -1: applied at once
  };
  const Case cases[] = {
      {"half a second", 0.5f, 15},
      {"no time: at once", 0.0f, -1},
      {"a negative time: at once, not a division by it", -1.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that no scale or pending callback carries over from the one
    // before.
    LevelRun run;
    GameObject& thing = run.w->CreateObject("thing");
    int calls = 0;
    run.assets().ScaleTo(thing.transform(), glm::vec3(3.0f), c.duration, [&] { ++calls; });
    if (c.frames_to_half < 0) {
      EXPECT_EQ(thing.transform().local_scale(), glm::vec3(3.0f));
      EXPECT_EQ(calls, 1) << "called back at once";
    } else {
      EXPECT_EQ(calls, 0);
      // Half a second is 30 frames of 1/60 s. After 15 of them the scale is 1 + (3 - 1) × 0.5 = 2.
      run.Frames(c.frames_to_half);
      EXPECT_NEAR(thing.transform().local_scale().x, 2.0f, 1e-4f) << "halfway from 1 to 3 at half the time";
      EXPECT_EQ(calls, 0);
      // 15 + 16 = 31 frames, one more than the half second needs, so rounding in the summed frame
      // times cannot leave the last step undone. The end scale can then be compared exactly.
      run.Frames(c.frames_to_half + 1);
      EXPECT_EQ(thing.transform().local_scale(), glm::vec3(3.0f));
      EXPECT_EQ(calls, 1);
    }
    // Extra frames after the end, to catch a callback that comes a second time.
    run.Frames(30);
    EXPECT_EQ(calls, 1);
  }
}

TEST(ScaleTo, AnObjectGoneMeanwhileEndsItAndTheCallbackStillComes) {
  LevelRun run;
  GameObject& thing = run.w->CreateObject("thing");
  int calls = 0;
  run.assets().ScaleTo(thing.transform(), glm::vec3(0.0f), 1.0f, [&] { ++calls; });
  run.Frames(5);
  run.w->Destroy(&thing);
  // Only 10 of the second's 60 frames have passed by now, so the callback counted below came from
  // the object's end and not from the time running out.
  run.Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST(TextBubble, RisesForAThirdOfASecondThenShrinksAndStays) {
  LevelRun run;
  GameObject* bubble = run.assets().GenerateTextBubbleUI("<color=green>+10 <sprite=0>", glm::vec3(300, 400, 0));
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->parent(), &run.assets().main_canvas->gameObject()) << "on the main canvas";
  Label* label = bubble->GetComponentInChildren<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "<color=green>+10 <sprite=0>");
  RectLayout* rect = bubble->GetComponent<RectLayout>();
  ASSERT_NE(rect, nullptr);
  // 500 pixels a second for 0.35 s: 21 frames of 1/60 s (the one it was
  // made in and 20 more while less than 0.35 s has passed), 175 pixels.
  run.Frames(21);
  EXPECT_NEAR(rect->ScreenPosition().x, 300.0f, 1e-3f);
  // 400 + 175 = 575; x keeps its starting 300.
  EXPECT_NEAR(rect->ScreenPosition().y, 575.0f, 1e-2f);
  EXPECT_FLOAT_EQ(bubble->transform().local_scale().x, 1.0f) << "still full size while it rises";
  // Half a second, twice the quarter second the shrink takes, so a bubble that went on rising or
  // shrinking would show here.
  run.Frames(30);
  EXPECT_NEAR(rect->ScreenPosition().y, 575.0f, 1e-2f) << "it rises no further";
  EXPECT_FLOAT_EQ(bubble->transform().local_scale().x, 0.01f) << "shrunk to a hundredth in a quarter second";
  EXPECT_TRUE(bubble->active_self()) << "and stays until the scene closes";
}

TEST(Photo, ASavedPhotoIsAPictureFileAndTheCameraIsPutAway) {
  LevelRun run;
  Camera* view = Camera::Main(*run.w);
  ASSERT_NE(view, nullptr);
  Camera& photo_camera = *run.assets().camera_to_take_saveable_pictures_with;
  // Noted before the photo is asked for, because the call moves the camera under the view and the
  // test must know where it belongs.
  Transform* home = photo_camera.transform().parent();
  int answers = 0;
  bool saved = false;
  run.assets().TakeSaveablePhoto(view, "photo_1.dat", [&](bool ok) {
    ++answers;
    saved = ok;
  });
  // No frame has been stepped since the call, so the camera is switched on, moved and matched to
  // the view within the call itself.
  EXPECT_TRUE(photo_camera.gameObject().active_self()) << "on while it takes the picture";
  EXPECT_EQ(photo_camera.transform().parent(), &view->transform()) << "it sits on the camera it copies";
  EXPECT_FLOAT_EQ(photo_camera.field_of_view, view->field_of_view);
  run.Frames(5);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(photo_camera.gameObject().active_self());
  EXPECT_EQ(photo_camera.target_texture, nullptr) << "the render target is let go";
  EXPECT_EQ(photo_camera.transform().parent(), home) << "back where it waits";
  EXPECT_EQ(run.w.data.Read("photo_1.dat").size(), SaveDataManager::kPictureBytes) << "256 × 256 × 3 bytes";
}

TEST(Photo, WithTheDataFolderUnwritableItAnswersFalseAndPutsTheCameraAway) {
  LevelRun run;
  // Swapped in after the boot, so only what is written from here on fails.
  run.w->storage().SetOperations(std::make_shared<WritesFail>());
  Camera& photo_camera = *run.assets().camera_to_take_saveable_pictures_with;
  // A list keeps both the number of answers and their values: a second answer, or a true one,
  // makes it differ from {false}.
  std::vector<bool> answers;
  run.assets().TakeSaveablePhoto(Camera::Main(*run.w), "photo_1.dat", [&](bool ok) { answers.push_back(ok); });
  run.Frames(5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(photo_camera.gameObject().active_self()) << "no photo camera stays on";
  EXPECT_EQ(photo_camera.target_texture, nullptr);

  // A bad file name is refused the same way.
  answers.clear();
  // Ordinary file access is back, so a refusal now can only come from the name, which points out
  // of the data folder.
  run.w->storage().SetOperations(std::make_shared<FileOperations>());
  run.assets().TakeSaveablePhoto(Camera::Main(*run.w), "../outside.dat", [&](bool ok) { answers.push_back(ok); });
  run.Frames(5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_FALSE(photo_camera.gameObject().active_self());
}

TEST(Photo, UnderLumiSimTheScriptHookTakesOne) {
  test::FlowSim sim;
  sim.Run(R"({"steps": [{"wait_log": "AttachLevelInstanceManager"}, {"wait_frames": 30},
                        {"hook": "take_photo", "argument": "photo_7.dat"}, {"wait_frames": 5}]})");
  ASSERT_EQ(sim.result.exit_code, 0) << sim.result.out << sim.result.err;
  EXPECT_GE(sim.Find("Photo \"photo_7.dat\" saved"), 0) << sim.result.out;
  const std::string picture = test::ReadText(sim.data() + "/photo_7.dat");
  // 256 × 256 × 3 = 196608 bytes. This is checked ahead of the skip below, so the file's size is
  // tested even where nothing draws.
  ASSERT_EQ(picture.size(), 196608u);
  if (sim.Find("No OpenGL here") >= 0 || sim.Find("No renderer in this run") >= 0) {
    GTEST_SKIP() << "nothing draws in this build or on this machine: the photo is the backdrop alone";
  }
  // The level seen by the photo camera, drawn over its pink backdrop
  // (#F9B7D3): the Lumi, the road and the meadow fill far more than 5 %.
  int differing = 0;
  // Three bytes to a pixel. The cast matters where char is signed: 0xF9 would otherwise read as -7
  // and never match the backdrop.
  for (std::size_t i = 0; i + 2 < picture.size(); i += 3) {
    const int r = std::uint8_t(picture[i]), g = std::uint8_t(picture[i + 1]), b = std::uint8_t(picture[i + 2]);
    // Each channel may be off by 2 and still count as backdrop: a red of 247 passes for 0xF9
    // (249), while 246 makes the pixel differ.
    if (std::abs(r - 0xF9) > 2 || std::abs(g - 0xB7) > 2 || std::abs(b - 0xD3) > 2) ++differing;
  }
  // Integer division: 65536 / 20 gives 3276 pixels as the least that must differ.
  EXPECT_GE(differing, 256 * 256 / 20) << differing << " of 65536 pixels differ from the backdrop";
  const auto* photo_camera = sim.Object("level/photo_camera");
  ASSERT_NE(photo_camera, nullptr);
  EXPECT_EQ((*photo_camera)["active"], false);
}

}  // namespace
}  // namespace lumi
