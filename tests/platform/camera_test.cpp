// Cameras and virtual cameras: projections worked out by hand, the brain's
// choice of shot, its blends, and how a target group is framed.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cameras/camera.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/target_group.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Compares component by component with an absolute tolerance, so eps is in the units of the
// vector: world units for positions, pixels for x and y of a screen point. Failures don't stop the
// test, and `what` tells which table row or step went wrong.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// ------------------------------------------------------------ projection --

struct ProjectionCase {
  const char* name;
  int width, height;
  float fov;
  glm::vec3 camera_position;
  glm::vec3 camera_euler;
  glm::vec3 world;
  // The third component is measured along the view axis, not as a straight line to the point: (1,
  // 0, 2) seen from the origin gives 2. It goes negative behind the camera.
  glm::vec3 screen;  // pixels from the bottom-left, distance in front
};

// With the camera looking along +z, a point (x, y, z) in camera space lands
// at ndc = (x / (z · aspect · tan(fov/2)), y / (z · tan(fov/2))) and at
// pixel ((ndc + 1) / 2 · size). At 90° tan(fov/2) = 1.
TEST(CameraProjection, WorldToScreenAgainstHandWorkedPoints) {
  const ProjectionCase cases[] = {
      {"square: straight ahead is the middle", 1000, 1000, 90, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {500, 500, 5}},
      {"square: right of centre", 1000, 1000, 90, {0, 0, 0}, {0, 0, 0}, {1, 0, 2}, {750, 500, 2}},
      {"square: lower left", 1000, 1000, 90, {0, 0, 0}, {0, 0, 0}, {-1, -1, 4}, {375, 375, 4}},
      {"square: the right edge", 1000, 1000, 90, {0, 0, 0}, {0, 0, 0}, {2, 1, 2}, {1000, 750, 2}},
      {"portrait: narrower, so further out", 1080, 1920, 90, {0, 0, 0}, {0, 0, 0}, {1, 0, 2}, {1020, 960, 2}},
      {"portrait: above centre", 1080, 1920, 90, {0, 0, 0}, {0, 0, 0}, {0, 1, 4}, {540, 1200, 4}},
      {"portrait: the bottom edge", 1080, 1920, 90, {0, 0, 0}, {0, 0, 0}, {-0.5625f, -2, 2}, {270, 0, 2}},
      // tan(30°) = 0.57735: (0.5, 1, 4) → ndc (0.5 / (4 · 0.5625 · 0.57735), 1 / (4 · 0.57735)).
      {"portrait at 60°", 1080, 1920, 60, {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 4}, {747.846f, 1375.692f, 4}},
      // Turned 90° about up it looks along +x; its right is −z.
      {"turned: ahead", 1000, 1000, 90, {0, 2, -10}, {0, 90, 0}, {5, 2, -10}, {500, 500, 5}},
      {"turned: right and up", 1000, 1000, 90, {0, 2, -10}, {0, 90, 0}, {4, 3, -11}, {625, 625, 4}},
      {"behind the camera", 1000, 1000, 90, {0, 2, -10}, {0, 90, 0}, {-3, 2, -10}, {500, 500, -3}},
  };
  for (const auto& c : cases) {
    test::TestWorld w;
    w->input().SetScreenSize(c.width, c.height);
    auto& cam = w->CreateObject("camera").AddComponent<Camera>();
    cam.field_of_view = c.fov;
    // The turned rows reduce to camera space first: (4, 3, -11) minus the camera at (0, 2, -10) is
    // (4, 1, -1), which is 4 ahead, 1 up and 1 to the right. Both ndc values are then 1 / 4, and
    // (0.25 + 1) / 2 · 1000 = 625.
    cam.transform().SetPositionAndRotation(c.camera_position, EulerDegrees(c.camera_euler));
    // The looser tolerance is in pixels and leaves room for expected values rounded to three
    // decimals. For the portrait row (1, 0, 2), ndc x = 1 / (2 · 0.5625) = 0.8889 and (1.8889 / 2)
    // · 1080 = 1020.
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, c.name, 0.01f);
    // The way back is checked only for points in front of the camera; the row behind it tests the
    // negative distance alone.
    if (c.screen.z > 0) {
      ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, std::string(c.name) + " back", 1e-3f);
    }
  }
}

// OpenGL's clip space runs from -1 at the near plane to +1 at the far one;
// a projection made for the zero-to-one convention would waste half the
// depth range and draw what is nearer than the near plane. A point at
// distance d in front lands at ndc z = (f + n) / (f - n) - 2fn / ((f - n) d):
// with near 0.5 and far 100, -1 at d = 0.5, +1 at d = 100, and at d = 2
// 100.5 / 99.5 - 100 / 199 = 1.010050 - 0.502513 = 0.507538.
TEST(CameraProjection, DepthRunsFromMinusOneAtTheNearPlaneToOneAtTheFar) {
  test::TestWorld w;
  w->input().SetScreenSize(1000, 1000);
  auto& cam = w->CreateObject("camera").AddComponent<Camera>();
  cam.near_clip = 0.5f;
  cam.far_clip = 100.0f;
  const glm::mat4 projection = cam.ProjectionMatrix();
  const std::pair<float, float> depths[] = {{0.5f, -1.0f}, {100.0f, 1.0f}, {2.0f, 0.507538f}};
  for (const auto& [distance, ndc_z] : depths) {
    // The projection is applied without a view matrix, so the point is given directly in camera
    // space, where +z is ahead. Depth is only comparable with ndc after the division by w.
    const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, distance, 1.0f);
    EXPECT_NEAR(clip.z / clip.w, ndc_z, 1e-5f) << "at " << distance;
    EXPECT_NEAR(clip.w, distance, 1e-5f) << "w is the distance in front";
  }
}

TEST(CameraProjection, ATargetTextureSetsThePictureSize) {
  test::TestWorld w;
  w->input().SetScreenSize(1080, 1920);
  auto& cam = w->CreateObject("photo").AddComponent<Camera>();
  cam.field_of_view = 90;
  // The texture is square while the screen is portrait, so an answer based on the screen would
  // differ in both size and aspect. With aspect 1, ndc x = 1 / 2 and (1.5 / 2) · 256 = 192.
  cam.target_texture = std::make_shared<RenderTexture>(256, 256);
  EXPECT_EQ(cam.pixel_width(), 256);
  EXPECT_EQ(cam.aspect(), 1.0f);
  ExpectNear(cam.WorldToScreenPoint({1, 0, 2}), {192, 128, 2}, "a quarter of the way right of centre");
}

TEST(CameraProjection, RaysFromPixelsHitWhatThePixelsShow) {
  test::TestWorld w;
  w->input().SetScreenSize(1080, 1920);
  auto& cam = w->CreateObject("camera").AddComponent<Camera>();
  // Rays start on the near plane, so a known near distance fixes how far the origin must lie in
  // front of the camera.
  cam.near_clip = 0.5f;
  cam.transform().SetPositionAndRotation({3, 4, -6}, EulerDegrees({20, -30, 0}));
  Ray centre = cam.ScreenPointToRay({540, 960});
  ExpectNear(centre.direction, cam.transform().Forward(), "the middle pixel looks straight ahead", 1e-5f);
  ExpectNear(centre.origin, cam.transform().Position() + cam.transform().Forward() * 0.5f, "from the near plane");
  // Two opposite corners and two uneven pixels, so that a swapped axis or a wrong aspect can't
  // cancel out as it could in the middle.
  for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(100, 1500), glm::vec2(777, 13)}) {
    Ray ray = cam.ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Every point along a ray must project back to the pixel it came from, whatever its depth; the
    // distances span near and far to show that.
    for (float d : {1.0f, 10.0f, 200.0f}) {
      glm::vec3 screen = cam.WorldToScreenPoint(ray.GetPoint(d));
      EXPECT_NEAR(screen.x, pixel.x, 0.05f) << d;
      EXPECT_NEAR(screen.y, pixel.y, 0.05f) << d;
    }
  }
}

TEST(CameraProjection, ClipsDriveTheFieldOfView) {
  test::TestWorld w;
  auto& cam = w->CreateObject("camera").AddComponent<Camera>();
  int fov = cam.FindAnimatedProperty("field_of_view");
  // A negative index means the name was not found. The assertion is fatal so that the index is not
  // used in that case.
  ASSERT_GE(fov, 0);
  cam.SetAnimatedProperty(fov, 20);
  EXPECT_EQ(cam.field_of_view, 20.0f);
}

// -------------------------------------------------------- virtual cameras --

// A real camera with a brain, and named virtual cameras on objects of their own.
struct Rig {
  explicit Rig(test::TestWorld& tw) : w(tw) {
    w->input().SetScreenSize(1000, 1000);
    GameObject& o = w->CreateObject("main_camera");
    o.SetTag("MainCamera");
    camera = &o.AddComponent<Camera>();
    brain = &o.AddComponent<CameraBrain>();
  }
  VirtualCamera& Add(const char* name, int priority, glm::vec3 position, float fov = 60, bool enabled = false) {
    auto& v = w->CreateObject(name).AddComponent<VirtualCamera>();
    v.priority = priority;
    v.field_of_view = fov;
    v.transform().SetPosition(position);
    // Set explicitly either way and last: a camera added without the flag stays out of the choice
    // until the test enables it, and by then its priority, position and view are in place.
    v.SetEnabled(enabled);
    return v;
  }
  test::TestWorld& w;
  Camera* camera;
  CameraBrain* brain;
};

TEST(VirtualCameraChoice, HighestPriorityThenMostRecentlyEnabled) {
  test::TestWorld w;
  Rig rig(w);
  VirtualCamera& a = rig.Add("a", 10, {0, 0, 0});
  VirtualCamera& b = rig.Add("b", 10, {1, 0, 0});
  VirtualCamera& c = rig.Add("c", 20, {2, 0, 0});
  // The steps run in order on one world, each building on the state the earlier ones left, so
  // moving or removing a row changes what later rows expect.
  struct Step {
    const char* name;
    std::function<void()> act;
    VirtualCamera* live;
  };
  const Step steps[] = {
      {"nothing enabled: no shot", [] {}, nullptr},
      {"the only one", [&] { a.SetEnabled(true); }, &a},
      {"an equal enabled later wins", [&] { b.SetEnabled(true); }, &b},
      {"a higher priority wins", [&] { c.SetEnabled(true); }, &c},
      {"back to the latest of the rest", [&] { c.SetEnabled(false); }, &b},
      {"switched off and on again is the latest", [&] {
         // Off and on with no frame in between still counts as a fresh enabling: a has the same
         // priority as b, yet takes the shot from it.
         a.SetEnabled(false);
         a.SetEnabled(true);
       }, &a},
      {"priority changed while enabled", [&] { b.SetPriority(30); }, &b},
      {"an inactive object is off", [&] { b.gameObject().SetActive(false); }, &a},
      {"all off", [&] { a.SetEnabled(false); }, nullptr},
  };
  for (const auto& s : steps) {
    s.act();
    // The brain makes its choice during a frame, so one must run before the live camera is read.
    // It is also the only frame per step: each blend is still at its start when the next change
    // comes, which keeps the real camera at the origin throughout.
    w.Frames(1);
    EXPECT_EQ(rig.brain->live_camera(), s.live) << s.name;
  }
  // With nothing to show the camera stays where the last shot left it.
  ExpectNear(rig.camera->transform().Position(), {0, 0, 0}, "left alone");
}

TEST(VirtualCameraBlend, SmoothlyOverTheBlendTime) {
  test::TestWorld w;
  Rig rig(w);
  rig.brain->default_blend_time = 1.0f;
  rig.Add("wide", 10, {0, 0, 0}, 60, true);
  w.Frames(1);
  ExpectNear(rig.camera->transform().Position(), {0, 0, 0}, "the first shot is a cut");
  VirtualCamera& close = rig.Add("close", 20, {10, 0, 0}, 30);
  close.SetEnabled(true);
  // smoothstep s = 3t² − 2t³ of the share t of the second gone.
  const struct {
    // Counts add up from row to row: 0, 15, 30, 45, 60 and 90 frames, at 60 frames to the second.
    int frames;  // after the frame of the change
    // The fraction is the plain share of time, while x and fov follow the eased one. At t = 0.25,
    // s = 0.1875 − 0.03125 = 0.15625, so x = 10 · s = 1.5625 and fov = 60 − 30 · s = 55.3125.
    float fraction, x, fov;
    bool blending;
  } rows[] = {
      {0, 0.0f, 0.0f, 60.0f, true},          {15, 0.25f, 1.5625f, 55.3125f, true}, {15, 0.5f, 5.0f, 45.0f, true},
      {15, 0.75f, 8.4375f, 34.6875f, true}, {15, 1.0f, 10.0f, 30.0f, false},      {30, 1.0f, 10.0f, 30.0f, false},
  };
  // The frame that notices the new camera starts the blend at fraction 0; time counts from the
  // next frame on.
  w.Frames(1);  // the change
  for (const auto& r : rows) {
    w.Frames(r.frames);
    EXPECT_NEAR(rig.brain->blend_fraction(), r.fraction, 1e-3f) << r.fraction;
    EXPECT_NEAR(rig.camera->transform().Position().x, r.x, 1e-3f) << r.fraction;
    EXPECT_NEAR(rig.camera->field_of_view, r.fov, 1e-3f) << r.fraction;
    EXPECT_EQ(rig.brain->is_blending(), r.blending) << r.fraction;
  }
}

TEST(VirtualCameraBlend, BlendTimesCutsAndClocks) {
  struct Case {
    const char* name;
    // A negative value falls back to the brain's default of 1 second; zero is a real value and
    // means no blend at all.
    float camera_blend_time;  // the incoming camera's own
    bool real_time;
    double time_scale;
    int frames;
    float fraction;
  };
  const Case cases[] = {
      {"a camera's own time", 2.0f, false, 1, 60, 0.5f},
      {"zero is a cut", 0.0f, false, 1, 0, 1.0f},
      {"game time all but stops with the game", -1.0f, false, 0.0001, 60, 0.0001f},
      {"real time goes on", -1.0f, true, 0.0001, 30, 0.5f},
  };
  for (const auto& c : cases) {
    test::TestWorld w;
    Rig rig(w);
    rig.brain->default_blend_time = 1.0f;
    rig.brain->real_time = c.real_time;
    rig.Add("a", 10, {0, 0, 0}, 60, true);
    w.Frames(1);
    // Changed after the first shot is settled and before b is enabled, so the whole blend runs
    // under the new scale.
    w->time().SetTimeScale(c.time_scale);
    VirtualCamera& b = rig.Add("b", 20, {10, 0, 0});
    b.blend_time = c.camera_blend_time;
    b.SetEnabled(true);
    // One frame for the change, then the counted ones. With a 2 second blend 60 frames are one
    // second, so 0.5; at scale 0.0001 the same 60 frames add only 0.0001 of game time.
    w.Frames(1 + c.frames);
    EXPECT_NEAR(rig.brain->blend_fraction(), c.fraction, 1e-4f) << c.name;
  }
}

TEST(VirtualCameraBlend, AChangeDuringABlendStartsFromWhatIsShown) {
  test::TestWorld w;
  Rig rig(w);
  rig.Add("a", 10, {0, 0, 0}, 60, true);
  w.Frames(1);
  rig.Add("b", 20, {10, 0, 0}, 60, true);
  // One frame for the change and 30 for half a second of the default one-second blend; smoothstep
  // of 0.5 is 0.5.
  w.Frames(31);  // half way: x = 5
  glm::vec3 shown = rig.camera->transform().Position();
  ExpectNear(shown, {5, 0, 0}, "half way");
  // Takes over while b is still coming in. Starting this blend from either a's or b's own position
  // would make the picture jump from x = 5 to 0 or 10.
  rig.Add("c", 30, {0, 10, 0}, 60, true);
  w.Frames(1);
  ExpectNear(rig.camera->transform().Position(), shown, "no jump at the change");
  EXPECT_EQ(rig.brain->blend_fraction(), 0.0f);
  w.Frames(60);
  ExpectNear(rig.camera->transform().Position(), {0, 10, 0}, "arrived");
}

TEST(VirtualCameraBlend, TheOutgoingShotGoesOnMoving) {
  test::TestWorld w;
  Rig rig(w);
  GameObject& runner = w->CreateObject("runner");
  VirtualCamera& follow = rig.Add("follow", 10, {0, 0, 0}, 60, true);
  follow.follow = &runner.transform();
  follow.follow_offset = {0, 4, -7};
  w.Frames(1);
  rig.Add("still", 20, {0, 0, 100}, 60, true);
  w.Frames(1);
  for (int i = 0; i < 30; ++i) {
    // The runner moves one unit before each frame of the blend. A shot frozen at the change would
    // stay at z −7 and give a midpoint of 46.5, not 61.5.
    runner.transform().Translate({0, 0, 1});
    w.Frames(1);
  }
  // Half way between the follow shot (runner at z 30, minus 7) and z 100.
  ExpectNear(rig.camera->transform().Position(), {0, 2, (23.0f + 100.0f) / 2}, "blended with the moving shot", 1e-2f);
}

// ------------------------------------------------------------ shot rules --

TEST(VirtualCameraShot, FollowAndLookAt) {
  test::TestWorld w;
  GameObject& target = w->CreateObject("target");
  target.transform().SetPositionAndRotation({1, 0, 5}, EulerDegrees({0, 90, 0}));
  auto& v = w->CreateObject("shot").AddComponent<VirtualCamera>();
  // The shot is computed directly, with no brain and no frame run; the argument of ComputeState is
  // the picture's aspect.
  v.follow = &target.transform();
  v.follow_offset = {0, 4, -7};
  ExpectNear(v.ComputeState(1).position, {1, 4, -2}, "world offset");
  // The target faces +x, so 7 behind it is x = 1 − 7 = −6, with z unchanged at 5.
  v.follow_space = FollowSpace::target;
  ExpectNear(v.ComputeState(1).position, {-6, 4, 5}, "offset turned with the target (behind it)");

  v.follow = nullptr;
  GameObject& head = w->CreateObject("head");
  head.transform().SetPosition({0, 0, 10});
  v.look_at = &head.transform();
  // The point looked at is head plus offset, (0, 10, 10), so the view rises at 45°.
  v.look_at_offset = {0, 10, 0};
  CameraState s = v.ComputeState(1);
  ExpectNear(s.position, {0, 0, 0}, "without follow it stays where its object is");
  ExpectNear(s.rotation * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(0, 10, 10)), "looks at the point");
}

TEST(VirtualCameraShot, TargetGroupFraming) {
  struct Member {
    glm::vec3 position;
    float weight, radius;
  };
  struct Case {
    const char* name;
    std::vector<Member> members;
    float aspect;
    glm::vec3 center;
    // Reaches from the weighted centre to the far side of the outermost counted member: 2 + 1 = 3
    // in the first row. In the weights row the centre is (0 · 3 + 4 · 1) / 4 = 1, and the member
    // at x = 4 is 3 away.
    float radius;
    // With a 60° view the half view's tangent is 0.57735; times 0.8 that is 0.46188, the sine of
    // its angle is 0.41931, and 3 / 0.41931 = 7.15454. At aspect 0.5 the width is the narrower
    // side and its tangent halves, which pushes the camera back to 13.33229.
    float distance;  // r / sin(atan(0.8 · tan(narrower half view)))
  };
  const Case cases[] = {
      {"two side by side", {{{-2, 0, 10}, 1, 1}, {{2, 0, 10}, 1, 1}}, 1.0f, {0, 0, 10}, 3, 7.15454f},
      {"portrait: the width is narrower", {{{-2, 0, 10}, 1, 1}, {{2, 0, 10}, 1, 1}}, 0.5f, {0, 0, 10}, 3, 13.33229f},
      {"weights pull the centre", {{{0, 0, 0}, 3, 0}, {{4, 0, 0}, 1, 0}}, 1.0f, {1, 0, 0}, 3, 7.15454f},
      {"a weight of 0 does not count", {{{0, 0, 0}, 1, 1}, {{100, 0, 0}, 0, 5}}, 1.0f, {0, 0, 0}, 1, 2.38485f},
      {"never nearer than the minimum", {{{0, 0, 5}, 1, 0}}, 1.0f, {0, 0, 5}, 0, 1.0f},
  };
  for (const auto& c : cases) {
    test::TestWorld w;
    auto& group = w->CreateObject("group").AddComponent<TargetGroup>();
    for (const Member& m : c.members) {
      GameObject& o = w->CreateObject("member");
      o.transform().SetPosition(m.position);
      group.AddMember(o.transform(), m.weight, m.radius);
    }
    GroupSphere sphere = group.Sphere();
    ASSERT_FALSE(sphere.empty) << c.name;
    ExpectNear(sphere.center, c.center, c.name);
    EXPECT_NEAR(sphere.radius, c.radius, 1e-4f) << c.name;
    auto& v = w->CreateObject("frame").AddComponent<VirtualCamera>();
    v.target_group = &group;
    // The camera is not rotated and looks along +z, so backing away from the centre means
    // subtracting the distance from z.
    ExpectNear(v.ComputeState(c.aspect).position, c.center - glm::vec3(0, 0, c.distance), c.name);
  }
}

TEST(VirtualCameraShot, GroupMembersAreAddedOnce) {
  test::TestWorld w;
  auto& group = w->CreateObject("pets").AddComponent<TargetGroup>();
  auto& v = w->CreateObject("frame").AddComponent<VirtualCamera>();
  v.target_group = &group;
  v.transform().SetPosition({3, 3, 3});
  ExpectNear(v.ComputeState(1).position, {3, 3, 3}, "an empty group frames nothing");
  GameObject& pet = w->CreateObject("pet");
  group.AddMember(pet.transform(), 1, 4);
  // Adding the same transform again changes nothing, neither weight nor radius.
  group.AddMember(pet.transform(), 2, 6);
  ASSERT_EQ(group.members.size(), 1u);
  EXPECT_EQ(group.members[0].radius, 4.0f) << "the first addition stands";
  // The sphere is read without a frame in between, so the group must leave out a destroyed member
  // at once.
  w->Destroy(&pet);
  EXPECT_TRUE(group.Sphere().empty) << "a destroyed member no longer counts";
}

}  // namespace
}  // namespace lumi
