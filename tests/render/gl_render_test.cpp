// Real pixels with no display: the photo camera drawn into its render
// texture through the offscreen context, and `lumi sim --snapshot`'s picture
// of the demo, whose colours show the lawn, the runner and the hint label
// where they belong. Software rendering gives the same bytes every run.
#include <gtest/gtest.h>

#include "platform/cameras/camera.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "render/gl_render_service.h"
#include "render/gl_renderer.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using test::RunLumi;

// One offscreen renderer for the test process, as `lumi sim` has one.
render::OffscreenRenderer& Offscreen() {
  // Built on the first call and never deleted, so the tests share one context and no destructor
  // runs for it at process exit.
  static auto* offscreen = new render::OffscreenRenderer();
  return *offscreen;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on without a context.
#define SKIP_WITHOUT_GL()                                                           \
  if (!Offscreen().Acquire()) {                                                     \
    GTEST_SKIP() << "no offscreen OpenGL on this machine: " << Offscreen().error(); \
  }

struct Picture : test::PngPicture {
  bool Load(const std::string& bytes) { return test::DecodePng(bytes, *this); }
  // The share of pixels in [x0, x1) × [y0, y1) (y from the top) that pass.
  template <class Test>
  double Share(int x0, int y0, int x1, int y1, Test test) const {
    // Both ranges are half-open and must lie inside the picture, since nothing here clips them to
    // its width and height.
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Rows are packed with three bytes a pixel and no padding. In a 450 wide picture, pixel
        // (200, 470) starts at byte (470 × 450 + 200) × 3 = 635100.
        const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        hits += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
        ++all;
      }
    }
    // An empty rectangle gives 0 instead of dividing by zero, so a check for more than some share
    // fails on it.
    return all ? double(hits) / all : 0.0;
  }
};

TEST(GlRender, APhotoCameraGivesThePixelsOfWhatItSees) {
  SKIP_WITHOUT_GL();
  test::TestContent content;
  // Unlit, so the expected red does not depend on any light in the scene.
  content.Data("materials/flat_red", R"({"type": "Material", "shading": "unlit", "colors": {"_Color": "#FF0000"}})");
  content.Scene("photo", R"({"objects": [
      {"name": "photo_camera", "position": [0, 0, -5], "components": [
        {"type": "Camera", "clear": "color", "background_color": "#204080", "field_of_view": 40}]},
      {"name": "box", "components": [
        {"type": "PrimitiveRenderer", "primitive": "box", "size": [1, 1, 1], "materials": ["materials/flat_red"]}]}]})");
  test::TestWorld w(content.root());
  render::OffscreenRenderer* offscreen = &Offscreen();
  // The service is given a function that fetches the renderer, not the renderer itself, and it
  // draws through the same offscreen context as the other tests.
  w->Service<RenderWorld>().SetRenderService(
      std::make_unique<render::GlRenderService>(*w, [offscreen] { return offscreen->Acquire(); }));
  ASSERT_TRUE(w->LoadSceneNow("photo", LoadSceneMode::replace));
  auto* camera = w->FindObject("photo_camera")->GetComponent<Camera>();
  auto target = std::make_shared<RenderTexture>(256, 256);
  camera->target_texture = target;
  RenderService& service = w->Service<RenderWorld>().render_service();
  Texture photo(1, 1, TextureFormat::rgb8);
  // A target no camera has drawn is refused. The photo starts at 1 × 1 on purpose: the later read
  // has to resize it to the target.
  EXPECT_FALSE(service.ReadPixels(*target, photo)) << "nothing drawn yet";
  w.Frames(1);
  EXPECT_EQ(target->drawn_frame(), 1);
  ASSERT_TRUE(service.ReadPixels(*target, photo));
  ASSERT_EQ(photo.width(), 256);
  ASSERT_EQ(photo.height(), 256);
  EXPECT_EQ(photo.format(), TextureFormat::rgb8) << "the photo keeps its own format";
  EXPECT_EQ(photo.bytes().size(), 256u * 256u * 3u);
  // The box's near face is 4.5 from the camera, where a 40 degree view reaches about 1.64 each way
  // from the centre. Its half size of 0.5 therefore covers about 39 of 128 pixels: (128, 128)
  // falls on the box and (2, 2) well outside it.
  Color middle = photo.GetPixel(128, 128), corner = photo.GetPixel(2, 2);
  EXPECT_NEAR(middle.r, 1.0f, 0.01f);
  EXPECT_NEAR(middle.g, 0.0f, 0.01f) << "the box fills the middle";
  EXPECT_NEAR(corner.b, 0x80 / 255.0f, 0.01f) << "the clear colour round it";

  // A camera aimed between frames is drawn at the end of the next one.
  camera->target_texture.reset();
  // Switched off, so that the picture below must come from the RenderOnce request and not from the
  // camera's regular drawing.
  camera->SetEnabled(false);
  // Width and height differ here, so swapping them would show in the size checks.
  auto once = std::make_shared<RenderTexture>(64, 32);
  camera->target_texture = once;
  service.RenderOnce(*camera);
  w.Frames(1);
  Texture small;
  ASSERT_TRUE(service.ReadPixels(*once, small));
  EXPECT_EQ(small.width(), 64);
  EXPECT_EQ(small.height(), 32);
}

// The demo's first moments at the window's size: the hint label over the
// sky, the runner in the middle of the track, the lawn round it.
TEST(GlRender, TheDemoSnapshotShowsLawnRunnerAndLabel) {
  SKIP_WITHOUT_GL();
  test::TempDir dir;
  auto run = [&](const std::string& name) {
    // Both runs use the same data folder, so the second starts with whatever the first left there
    // and must still give the same picture.
    return RunLumi({"sim", "--scene", "demo", "--frames", "60", "--screen", "450x800", "--data-dir", dir.File("d"),
                    "--snapshot", dir.File(name)});
  };
  auto first = run("demo.png");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  Picture p;
  ASSERT_TRUE(p.Load(dir.Read("demo.png")));
  ASSERT_EQ(p.width, 450);
  ASSERT_EQ(p.height, 800);
  // The tests compare channels with each other, so shading may vary a little without failing them.
  // White (255, 255, 255) is neither sky nor lawn, as no channel leads; (240, 120, 170) counts as
  // pink.
  auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
  auto sky = [](int r, int, int b) { return b > 200 && b > r + 20; };
  auto lawn = [](int r, int g, int b) { return g > r + 30 && g > b + 30; };
  auto pink = [](int r, int g, int b) { return r > 190 && g < r - 60 && b > 110; };
  // These rectangles are pixels of the 450 × 800 screen asked for above; another size or a moved
  // layout needs new ones.
  EXPECT_GT(p.Share(0, 0, 450, 60, sky), 0.95) << "sky at the top";
  // Thin letters fill little of their box: 8 per cent of 410 × 35 is 1148 pixels.
  EXPECT_GT(p.Share(20, 70, 430, 105, white), 0.08) << "the hint label's white letters";
  EXPECT_LT(p.Share(20, 20, 430, 60, white), 0.01) << "and none above it";
  EXPECT_GT(p.Share(200, 470, 250, 530, pink), 0.8) << "the runner's pink body in the middle";
  EXPECT_GT(p.Share(0, 600, 40, 660, lawn), 0.95) << "lawn beside the track";
  EXPECT_GT(p.Share(395, 460, 450, 500, lawn), 0.95);
  EXPECT_GT(p.Share(130, 680, 165, 710, pink), 0.95) << "the start button";

  auto again = run("again.png");
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(dir.Read("demo.png"), dir.Read("again.png")) << "the same picture every run";
}

// The web build draws with OpenGL ES 3.0: the same shaders under the other
// version header give the same picture.
TEST(GlRender, OpenGlEsDrawsTheSamePicture) {
  SKIP_WITHOUT_GL();
  static auto* es = new render::OffscreenRenderer(true);
  if (!es->Acquire()) GTEST_SKIP() << "no OpenGL ES 3.0 offscreen context here: " << es->error();
  // Without this check a desktop context could stand in for the ES one, and the comparison would
  // prove nothing.
  EXPECT_EQ(es->Acquire()->context().dialect, render::GlDialect::es_300) << es->Acquire()->context().version;
  test::TestWorld w;
  // Set before the scene loads and equal to the snapshot size below, so the interface is laid out
  // for the picture being taken.
  w->input().SetScreenSize(225, 400);
  ASSERT_TRUE(w->LoadSceneNow("demo", LoadSceneMode::replace));
  w.Frames(30);
  std::string desktop_png, es_png, error;
  // No frame runs between the two snapshots, so the world is the same in both and a difference
  // comes from the drawing.
  ASSERT_TRUE(Offscreen().Snapshot(*w, 225, 400, desktop_png, error)) << error;
  ASSERT_TRUE(es->Snapshot(*w, 225, 400, es_png, error)) << error;
  Picture desktop, mobile;
  ASSERT_TRUE(desktop.Load(desktop_png));
  ASSERT_TRUE(mobile.Load(es_png));
  ASSERT_EQ(desktop.rgb.size(), mobile.rgb.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < desktop.rgb.size(); i += 3) {
    int most = 0;
    // A pixel is judged by its worst channel: (200, 100, 50) against (203, 90, 50) gives 10, which
    // is over 8 and counts as different. Smaller gaps are accepted as rounding between the two
    // dialects.
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(desktop.rgb[i + c]) - int(mobile.rgb[i + c])));
    differ += most > 8 ? 1 : 0;
  }
  // Of 225 × 400 = 90000 pixels, fewer than 900 may differ.
  EXPECT_LT(double(differ) / double(desktop.rgb.size() / 3), 0.01);
}

// The warm-up at boot draws every shader variant the scene can use, and
// leaves nothing of itself in the next picture.
TEST(GlRender, AWarmUpDrawsEveryShaderAndChangesNoPicture) {
  SKIP_WITHOUT_GL();
  test::TestWorld w;
  w->input().SetScreenSize(225, 400);
  ASSERT_TRUE(w->LoadSceneNow("demo", LoadSceneMode::replace));
  w.Frames(30);
  std::string before, after, error;
  ASSERT_TRUE(Offscreen().Snapshot(*w, 225, 400, before, error)) << error;
  render::GlRenderer& renderer = *Offscreen().Acquire();
  renderer.WarmUp(0, 0, 225, 400);
  // Guards the next check, which would also hold with no variants built, as 0 equals 0.
  EXPECT_GT(renderer.scene().built_variants(), 20);
  EXPECT_EQ(renderer.scene().warmed_variants(), renderer.scene().built_variants());
  ASSERT_TRUE(Offscreen().Snapshot(*w, 225, 400, after, error)) << error;
  // Compared byte for byte with no tolerance, since the same context draws both and no frame runs
  // between them.
  EXPECT_EQ(before, after) << "the same picture after a warm-up";
}

TEST(GlRender, SnapshotsDuringARunAndTheirFaults) {
  SKIP_WITHOUT_GL();
  test::TempDir dir;
  // One --snapshot-at takes several FRAME:FILE pairs, and the run goes on to frame 30 after the
  // last of them.
  auto r = RunLumi({"sim", "--scene", "demo", "--frames", "30", "--screen", "90x160", "--data-dir", dir.File("d"),
                    "--snapshot-at", "10:" + dir.File("a.png"), "20:" + dir.File("b.png"), "--stats"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  Picture a, b;
  ASSERT_TRUE(a.Load(dir.Read("a.png")));
  ASSERT_TRUE(b.Load(dir.Read("b.png")));
  EXPECT_EQ(a.width, 90);
  EXPECT_NE(a.rgb, b.rgb) << "the coins turned between frames 10 and 20";
  // The report goes to the error stream even when the run succeeds, and its numbering starts at 1.
  EXPECT_NE(r.err.find("snapshot 2 (90 × 160)"), std::string::npos) << r.err;
  // Pictures are written beside the run; the same file twice holds the later.
  auto twice = RunLumi({"sim", "--scene", "demo", "--frames", "30", "--screen", "90x160", "--data-dir", dir.File("d"),
                        "--snapshot-at", "10:" + dir.File("c.png"), "20:" + dir.File("c.png")});
  ASSERT_EQ(twice.exit_code, 0) << twice.err;
  // Matching b.png proves two things: the frame 20 picture replaced the frame 10 one, and a
  // separate run reaches the same picture at frame 20.
  EXPECT_EQ(dir.Read("c.png"), dir.Read("b.png"));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Exit code 2 means the arguments were refused; 1 means they were accepted but the snapshot
    // could not be delivered.
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"no frame number", {"--snapshot-at", "shot.png"}, 2, "is not FRAME:FILE.png"},
      {"frame 0", {"--snapshot-at", "0:shot.png"}, 2, "is not FRAME:FILE.png"},
      {"after the run",
       {"--frames", "5", "--snapshot-at", "9:" + dir.File("late.png")},
       1,
       "the run ended at frame 5, before the snapshot at frame 9"},
      {"a folder that is not there",
       {"--frames", "2", "--snapshot", dir.File("missing/x.png")},
       1,
       "cannot write the snapshot"},
      {"a screen of no size", {"--screen", "0x100", "--snapshot", dir.File("x.png")}, 2, "1 to 8192 each way"},
      {"not a size", {"--screen", "wide", "--snapshot", dir.File("x.png")}, 2, "is not a size like 450x800"},
  };
  for (const Case& c : cases) {
    // The shared arguments are valid by themselves, so the failure comes from what the case
    // appends.
    std::vector<std::string> args = {"sim", "--scene", "demo", "--data-dir", dir.File("d")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto bad = RunLumi(args);
    EXPECT_EQ(bad.exit_code, c.code) << c.name << ": " << bad.err;
    // Only a part of the message is looked for, which leaves the rest of the wording free to
    // change.
    EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.name << ": " << bad.err;
  }
}

}  // namespace
}  // namespace lumi
