// What the renderer is handed for one camera, worked out with no GPU:
// what is culled and why, how primitives group into instanced draws, the
// order of see-through things, shadows under the characters, and how each
// shape becomes a mesh and its parameters.
#include "render/scene_draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cameras/camera.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/render_world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

using render::MeshShape;
using render::SceneDrawList;
using render::ViewSetup;

// A camera at the origin looking along +z, 100 units deep, over a 450 × 800
// picture, and a scene to fill in front of it.
class DrawList : public ::testing::Test {
 protected:
  // The order matters: the materials and the scene are written first, then the world opens their
  // folder, then the camera is made in the loaded scene, since loading with replace comes before
  // anything is added.
  DrawList() {
    content.Data("materials/red", R"({"type": "Material", "colors": {"_Color": "#FF0000"}})");
    content.Data("materials/blue", R"({"type": "Material", "colors": {"_Color": "#0000FF"}})");
    // The alpha 0x80 is about half, and the transparent shading is what sends these objects to the
    // see-through lists.
    content.Data("materials/glass",
                 R"({"type": "Material", "shading": "transparent", "colors": {"_Color": "#FFFFFF80"}})");
    content.Scene("empty", R"({"objects": []})");
    w = std::make_unique<test::TestWorld>(content.root());
    // EXPECT and not ASSERT, because ASSERT returns from its function and GoogleTest does not
    // allow that in a constructor.
    EXPECT_TRUE((*w)->LoadSceneNow("empty", LoadSceneMode::replace));
    (*w)->input().SetScreenSize(450, 800);
    GameObject& eye = (*w)->CreateObject("eye");
    camera = &eye.AddComponent<Camera>();
    camera->far_clip = 100;
  }

  // Makes an object with one primitive and hands back the renderer, so a test can still change its
  // radius, height or sorting order before Build. Names may repeat. Passing nullptr as the
  // material leaves the slot unset.
  PrimitiveRenderer& Add(const std::string& name, PrimitiveKind kind, glm::vec3 at, const char* material = "red") {
    GameObject& o = (*w)->CreateObject(name);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<PrimitiveRenderer>();
    r.primitive = kind;
    if (material) r.SetSharedMaterial(0, (*w)->content().GetAsset<Material>(std::string("materials/") + material));
    return r;
  }

  // Works from the scene as it stands and into a new list, so a test can change a setting and
  // build again without running a frame. The size matches the screen set in the constructor.
  SceneDrawList Build() {
    SceneDrawList list;
    RenderWorld& rw = (*w)->Service<RenderWorld>();
    list.Build(rw, rw.settings(), ViewSetup::Of(*camera, 450, 800));
    return list;
  }

  // Declared before the world so that it is destroyed after it: the content folder outlasts the
  // world that reads from it.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  Camera* camera = nullptr;
};

TEST_F(DrawList, OnlyWhatTheCameraCanSeeIsDrawn) {
  // One box and whether it should survive culling; the name also becomes the object's name.
  struct Case {
    const char* name;
    glm::vec3 at;
    bool drawn;
  };
  // The box centred at 100.3 lies past the far plane at 100 yet is drawn, so culling has to go by
  // an object's extent and not its centre. The side and upper cases stand 60 and 40 units off the
  // axis at depth 10, some 80 and 76 degrees out.
  const Case cases[] = {
      {"in front", {0, 0, 10}, true},
      {"behind the camera", {0, 0, -10}, false},
      {"far off to the side", {60, 0, 10}, false},
      {"beyond the far plane", {0, 0, 130}, false},
      {"across the far plane", {0, 0, 100.3f}, true},
      {"above the view", {0, 40, 10}, false},
  };
  for (const Case& c : cases) Add(c.name, PrimitiveKind::box, c.at);
  SceneDrawList list = Build();
  // Culled objects still count as listed, so here 6 listed = 2 visible + 4 culled.
  EXPECT_EQ(list.stats.listed, int(std::size(cases)));
  int drawn = 0;
  // Expected numbers come from the table, so a new row needs no other change.
  for (const Case& c : cases) drawn += c.drawn;
  EXPECT_EQ(list.stats.visible, drawn);
  EXPECT_EQ(list.stats.culled, int(std::size(cases)) - drawn);
  EXPECT_EQ(int(list.instances.size()), drawn);
}

// Five spheres, each but the first hidden for its own reason, so a broken rule raises the visible
// count above 1.
TEST_F(DrawList, FogEndLayersAndSwitchedOffRenderersHideThings) {
  Add("near", PrimitiveKind::sphere, {0, 0, 10});
  Add("in the fog", PrimitiveKind::sphere, {0, 0, 60});
  Add("other layer", PrimitiveKind::sphere, {0, 0, 12}).gameObject().SetLayer(5);
  Add("off", PrimitiveKind::sphere, {0, 0, 14}).SetEnabled(false);
  Add("nothing to draw", PrimitiveKind::none, {0, 0, 16});
  // A reference to the live settings that Build reads, which is why switching the fog off further
  // down affects the second list.
  RenderSettings& s = (*w)->Service<RenderWorld>().settings();
  s.fog.enabled = true;
  s.fog.start = 20;
  s.fog.end = 50;
  // Clears bit 5 of the mask and keeps the others, so objects on layer 5 disappear for this camera
  // alone.
  camera->culling_mask.bits &= ~(1u << 5);
  SceneDrawList list = Build();
  EXPECT_EQ(list.stats.visible, 1) << "only the near sphere: the far one is all fog, one layer is not shown";
  s.fog.enabled = false;
  // The near and far spheres; the layer, the switch and the empty primitive still hide the other
  // three.
  EXPECT_EQ(Build().stats.visible, 2) << "without fog the far sphere shows";
}

TEST_F(DrawList, OneInstancedDrawPerMeshAndMaterial) {
  // A grid of 5 columns and 6 rows: i = 7 gives x = 7 % 5 - 2 = 0 and y = 7 / 5 - 2 = -1, with
  // whole-number division.
  for (int i = 0; i < 30; ++i) Add("red box", PrimitiveKind::box, {float(i % 5) - 2, float(i / 5) - 2, 20});
  for (int i = 0; i < 10; ++i) Add("blue box", PrimitiveKind::box, {float(i) - 5, 4, 25}, "blue");
  for (int i = 0; i < 10; ++i) Add("red ball", PrimitiveKind::sphere, {float(i) - 5, -4, 25});
  // Same shape as the red boxes but no material of its own, so it must not join their draw.
  Add("bare", PrimitiveKind::box, {0, 6, 20}, nullptr);
  SceneDrawList list = Build();
  // 30 + 10 + 10 + 1, all placed inside the view so that culling doesn't change the batch sizes.
  EXPECT_EQ(list.stats.visible, 51);
  std::vector<int> counts;
  for (const auto& b : list.opaque) counts.push_back(b.count);
  // Sorted because the test fixes the sizes of the batches, not the order they come in.
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<int>{1, 10, 10, 30})) << "red boxes, blue boxes, red balls, the unlit one";
  for (const auto& b : list.opaque) {
    EXPECT_NE(b.material, nullptr) << "a renderer without material draws with the default one";
    // A batch is a run of the shared instance array, from first for count entries, and must not
    // reach past its end.
    for (int i = b.first; i < b.first + b.count; ++i) EXPECT_LT(i, int(list.instances.size()));
  }
}

TEST_F(DrawList, SeeThroughThingsDrawFarFirstAndBySortingOrder) {
  // Added out of depth order, so a list that kept the order of creation would fail.
  Add("near glass", PrimitiveKind::quad, {0, 0, 5}, "glass");
  Add("far glass", PrimitiveKind::quad, {0, 0, 40}, "glass");
  Add("middle glass", PrimitiveKind::quad, {0, 0, 20}, "glass");
  // The farthest of the four, yet expected last: sorting order is compared before distance.
  Add("on top", PrimitiveKind::quad, {0, 0, 60}, "glass").sorting_order = 1;
  Add("wall", PrimitiveKind::box, {0, 0, 80});
  SceneDrawList list = Build();
  ASSERT_EQ(list.transparent.size(), 4u);
  std::vector<float> distances;
  // The quads stand on the camera's axis at whole distances, so the floats can be compared
  // exactly.
  for (const auto& t : list.transparent) distances.push_back(t.distance);
  EXPECT_EQ(distances, (std::vector<float>{40, 20, 5, 60})) << "back to front, then the higher sorting order";
  EXPECT_EQ(list.opaque.size(), 1u) << "the opaque wall is not among them";
}

TEST_F(DrawList, CharactersCastASoftShadowWhereTheyStand) {
  // The tag is on the root, which has no renderer; body and head hang below it one under the
  // other. Their shadow has to be gathered under the tagged ancestor, or there would be two.
  GameObject& lumi = (*w)->CreateObject("lumi");
  lumi.SetTag("Player");
  lumi.transform().SetPosition({1, 0, 12});
  GameObject& body = (*w)->CreateObject("body", &lumi.transform());
  body.transform().SetLocalPosition({0, 1, 0});
  body.AddComponent<PrimitiveRenderer>().primitive = PrimitiveKind::capsule;
  GameObject& head = (*w)->CreateObject("head", &body.transform());
  head.transform().SetLocalPosition({0, 0.8f, 0});
  head.AddComponent<PrimitiveRenderer>().primitive = PrimitiveKind::sphere;
  Add("prop", PrimitiveKind::box, {-2, 0.5f, 12});
  GameObject& bot = (*w)->CreateObject("bot");
  bot.SetTag("Bot");
  bot.transform().SetPosition({-4, 0, 14});
  auto& bot_body = bot.AddComponent<PrimitiveRenderer>();
  bot_body.primitive = PrimitiveKind::capsule;
  // Tagged like a character, so this flag is the one reason it has no shadow.
  bot_body.cast_shadows = false;

  SceneDrawList list = Build();
  EXPECT_EQ(list.stats.shadows, 1)
      << "one for the Lumi (her two parts together); not for props or a bot that casts none";
  // An ASSERT because the next line reads the first shadow index, which must exist.
  ASSERT_GT(list.shadows.index_count, 0);
  // The shadow's middle is the first vertex of its fan: on the ground under her.
  const auto& centre = list.vertices[std::size_t(list.indices[std::size_t(list.shadows.first_index)])];
  EXPECT_NEAR(centre.position.x, 1, 1e-4);
  EXPECT_NEAR(centre.position.z, 12, 1e-4);
  // Looser than x and z, leaving room for a shadow drawn slightly above the ground.
  EXPECT_NEAR(centre.position.y, 0, 0.05);
  EXPECT_GT(centre.color.w, 0.3f) << "dark in the middle";
}

TEST_F(DrawList, EachShapeBecomesItsMeshAndParameters) {
  // The shape and colour pairs are all different, because the lookup below finds a batch by that
  // pair alone.
  auto& cylinder = Add("cylinder", PrimitiveKind::cylinder, {-3, 0, 10});
  cylinder.radius = 0.4f;
  cylinder.height = 2;
  auto& cone = Add("cone", PrimitiveKind::cone, {-1, 0, 10}, "blue");
  cone.radius = 0.5f;
  cone.top_radius = 0.1f;
  cone.height = 1.5f;
  auto& capsule = Add("capsule", PrimitiveKind::capsule, {1, 0, 10}, "glass");
  capsule.radius = 0.3f;
  capsule.height = 2;
  auto& ring = Add("ring", PrimitiveKind::torus, {3, 0, 10});
  ring.radius = 0.6f;
  ring.tube_radius = 0.1f;
  auto& mirror = Add("mirror", PrimitiveKind::box, {0, 3, 10}, "blue");
  mirror.transform().SetLocalScale({-1, 1, 1});

  SceneDrawList list = Build();
  // Searches opaque and see-through batches, since the glass capsule is in the second group.
  // Colours are written with eight digits because ToHex adds the alpha. The pointer leads into
  // list and is good while that list is unchanged.
  auto find = [&](MeshShape shape, const char* material_colour) -> const render::PrimitiveBatch* {
    for (const auto* group : {&list.opaque, &list.transparent_batches}) {
      for (const auto& b : *group) {
        if (b.shape == shape && b.material->color().ToHex() == material_colour) return &b;
      }
    }
    return nullptr;
  };
  const auto* c = find(MeshShape::cone, "#FF0000FF");
  ASSERT_NE(c, nullptr) << "a cylinder is a cone with equal radii";
  EXPECT_EQ(list.instances[std::size_t(c->first)].params, glm::vec4(0.4f, 0.4f, 2, 0));
  const auto* k = find(MeshShape::cone, "#0000FFFF");
  ASSERT_NE(k, nullptr);
  // Bottom radius, top radius, height, which is why equal radii make a cylinder.
  EXPECT_EQ(list.instances[std::size_t(k->first)].params, glm::vec4(0.5f, 0.1f, 1.5f, 0));
  const auto* p = find(MeshShape::capsule, "#FFFFFF80");
  ASSERT_NE(p, nullptr);
  // The height includes both round ends: (2 - 2 * 0.3) / 2 = 0.7.
  EXPECT_EQ(list.instances[std::size_t(p->first)].params, glm::vec4(0.3f, 0.7f, 0, 0))
      << "radius, half the straight part";
  const auto* t = find(MeshShape::torus, "#FF0000FF");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(list.instances[std::size_t(t->first)].params, glm::vec4(0.1f, 0.6f, 0, 0))
      << "tube radius across the tube normal, ring radius along the ring";
  const auto* m = find(MeshShape::box, "#0000FFFF");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->mirrored) << "a negative scale turns its faces inside out";
}

TEST_F(DrawList, FarSmallThingsUseCoarserMeshes) {
  Add("near coin", PrimitiveKind::sphere, {0, 0, 3});
  Add("far coin", PrimitiveKind::sphere, {0, 0, 90});
  Add("speck", PrimitiveKind::sphere, {0, 1, 60}).radius = 0.1f;
  SceneDrawList list = Build();
  // Same shape and same material, yet three batches: the level of detail is part of what groups a
  // draw.
  ASSERT_EQ(list.opaque.size(), 3u);
  std::vector<int> details;
  for (const auto& b : list.opaque) details.push_back(b.detail);
  // Sorting asks for one sphere at each level without saying which sphere has which.
  std::sort(details.begin(), details.end());
  EXPECT_EQ(details, (std::vector<int>{0, 1, 2})) << "fine near, coarse far, tiny for a few pixels";
}

TEST_F(DrawList, LinesAndParticlesBecomeCameraFacingStrips) {
  GameObject& rope = (*w)->CreateObject("rope");
  auto& line = rope.AddComponent<LineRenderer>();
  line.SetPositions({{-2, 0, 10}, {0, 1, 10}, {2, 0, 10}});
  line.start_width = 0.2f;
  line.end_width = 0.2f;
  GameObject& fx = (*w)->CreateObject("fx");
  fx.transform().SetPosition({0, 0, 8});
  auto& emitter = fx.AddComponent<ParticleEmitter>();
  // Emits at once, so the particles are there for Build without a frame being run.
  emitter.Emit(12);
  SceneDrawList list = Build();
  EXPECT_EQ(list.stats.lines, 1);
  EXPECT_EQ(list.stats.particles, 12);
  ASSERT_EQ(list.colored.size(), 2u);
  int indices = 0;
  for (const auto& r : list.colored) indices += r.index_count;
  // Three points make two segments, and a quad is two triangles or 6 indices: 12 + 72 = 84.
  EXPECT_EQ(indices, 2 * 6 + 12 * 6) << "two quads of ribbon, a quad a particle";
  // The ribbon is as wide as asked, across the view.
  const auto& a = list.vertices[0];
  // The first two vertices are the two edges of the ribbon at its start, so their distance is the
  // line's width.
  const auto& b = list.vertices[1];
  EXPECT_NEAR(glm::length(a.position - b.position), 0.2f, 1e-4);
  // The camera is at the origin, so the way to it from the edge pair's middle is that middle
  // negated. A dot product of 0 means the width lies square to it.
  glm::vec3 to_camera = -(a.position + b.position) * 0.5f;
  EXPECT_NEAR(glm::dot(a.position - b.position, to_camera), 0, 1e-4) << "it faces the camera, across its view";
}

}  // namespace
}  // namespace lumi
