// The render model: what the renderer is given to draw, and the rules the
// game relies on (shared and own materials, bounds, segments, blend shapes,
// particles, scene render settings, pixels read back headless).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/cameras/camera.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/primitive_renderer.h"
#include "platform/render/render_world.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

// Absolute tolerance for coordinates and lengths worked out by hand. The values compared with it
// stay within about ten units, where float rounding is far smaller than this.
constexpr float kEps = 1e-4f;

// The three axes are checked separately and without stopping, so one failing call shows each axis
// that is off. The failure is reported at a line in here, so the caller's text in what has to name
// the case.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what, float eps = kEps) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// Compares addresses and never looks through the pointer, so it may also be asked about a renderer
// that has since been destroyed, as the render list test does.
bool Listed(const std::vector<PrimitiveRenderer*>& list, const PrimitiveRenderer* r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}

// ------------------------------------------------------------- materials --

class Materials : public ::testing::Test {
 protected:
  // Two objects name one material asset, so a test can change the look through one renderer and
  // watch the other. A constructor cannot use gtest's ASSERT macros, because they return from the
  // function, hence EXPECT_TRUE on the load.
  Materials() {
    content.Data("materials/gate", R"({"type": "Material", "shading": "transparent",
                                       "colors": {"_Color": "#FF000080"}, "floats": {"_Glow": 0.5}})");
    content.Scene("gates", R"({"objects": [
        {"name": "a", "components": [{"type": "PrimitiveRenderer", "materials": ["materials/gate"]}]},
        {"name": "b", "components": [{"type": "PrimitiveRenderer", "materials": ["materials/gate"]}]}]})");
    w = std::make_unique<test::TestWorld>(content.root());
    EXPECT_TRUE((*w)->LoadSceneNow("gates", LoadSceneMode::replace));
    a = (*w)->FindObject("a")->GetComponent<PrimitiveRenderer>();
    b = (*w)->FindObject("b")->GetComponent<PrimitiveRenderer>();
  }
  // Declared before the world so that it is destroyed after it: members go in reverse order, and
  // the world was given this content's root folder.
  test::TestContent content;
  std::unique_ptr<test::TestWorld> w;
  // Both are borrowed from the world and are valid only while w holds it and their objects live.
  PrimitiveRenderer* a = nullptr;
  PrimitiveRenderer* b = nullptr;
};

// The order matters: the shared material turns green first, and then a takes its own copy. The
// copy must therefore start green, and turning it red afterwards must leave b and the asset green.
TEST_F(Materials, SharedEditsReachEveryUserOwnCopiesOnlyTheirRenderer) {
  Material* shared = a->shared_material();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, b->shared_material()) << "both name the same asset";
  EXPECT_EQ(shared->shading, Shading::transparent);
  // The alpha byte 80 in the file is hexadecimal, so it is 128 of 255, about 0.502.
  EXPECT_NEAR(shared->color().a, 128.0f / 255.0f, 1e-6f);

  shared->SetColor(Color(0, 1, 0, 1));
  EXPECT_EQ(b->shared_material()->color(), Color(0, 1, 0, 1)) << "an edit of the shared material shows on every user";

  // material() is the write access and makes the copy, while shared_material() only looks. Calling
  // it just to read would already part this renderer from the asset.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared) << "the first write access copies";
  EXPECT_EQ(own->color(), Color(0, 1, 0, 1)) << "the copy starts as the shared material was";
  EXPECT_EQ(own->GetFloat("_Glow"), 0.5f);
  own->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(a->material(), own) << "later calls return the same copy";
  EXPECT_EQ(a->shared_material(), own) << "the renderer now draws its own copy";
  EXPECT_TRUE(a->owns_material(0));
  EXPECT_FALSE(b->owns_material(0));
  EXPECT_EQ(b->shared_material()->color(), Color(0, 1, 0, 1)) << "the other renderer keeps the shared look";
  // The renderer a has let go of the asset by now but b still uses it, so asking the content again
  // must give the very same object and not a's copy.
  auto asset = (*w)->content().GetAsset<Material>("materials/gate");
  EXPECT_EQ(asset.get(), shared) << "the asset is the shared material";
  EXPECT_EQ(asset->color(), Color(0, 1, 0, 1)) << "own copies never write back";
}

// Ownership is not carried over to an instantiated object. The copy points at a's own material
// without owning it, so its first material() call has to clone, or both objects would change
// together.
TEST_F(Materials, ACopiedObjectMakesItsOwnCopyOnItsFirstWrite) {
  Material* own_a = a->material();
  GameObject* copy = (*w)->Instantiate(a->gameObject());
  auto* c = copy->GetComponent<PrimitiveRenderer>();
  EXPECT_EQ(c->shared_material(), own_a) << "the copy starts from what the original showed";
  EXPECT_FALSE(c->owns_material(0));
  Material* own_c = c->material();
  EXPECT_NE(own_c, own_a);
  own_c->SetColor(Color::Black());
  EXPECT_NE(own_a->color(), Color::Black()) << "writing the copy's material leaves the original alone";
}

// SetMaterials marks the slots as owned, whereas SetSharedMaterial marks its slot as shared. The
// flag decides whether the next material() call returns the stored pointer or a clone of it.
TEST_F(Materials, SetMaterialsTakesTheListAsTheRenderersOwn) {
  auto fresh = std::make_shared<Material>();
  b->SetMaterials({fresh, nullptr});
  EXPECT_EQ(b->material_count(), 2);
  EXPECT_EQ(b->material(0), fresh.get()) << "no second copy of a material it was given as its own";
  EXPECT_EQ(b->material(1), nullptr) << "an empty slot stays empty";
  // Slot 0 was owned a moment ago. Setting a shared material must clear that flag, or the next
  // write would go straight into the asset that a still draws with.
  b->SetSharedMaterial(0, a->shared_materials()[0].shared());
  EXPECT_FALSE(b->owns_material(0)) << "a shared material set again is shared";
  // The call inside this check is itself the write access: it clones the shared material, so the
  // pointer it returns already differs from a's.
  EXPECT_NE(b->material(0), a->shared_material()) << "so the next write copies it";
}

// An animated name is looked up once and then driven by its id. The form is material, slot number,
// property and, for a colour, one channel letter.
TEST_F(Materials, ClipsDriveAChannelOfTheRenderersOwnCopy) {
  int alpha = b->FindAnimatedProperty("material.0._Color.a");
  int glow = b->FindAnimatedProperty("material.0._Glow");
  ASSERT_GE(alpha, 0);
  ASSERT_GE(glow, 0);
  EXPECT_EQ(b->FindAnimatedProperty("material.0._Color.a"), alpha) << "one id per name";
  // In order: no slot number, a slot that is not a number, an empty property name, a channel that
  // does not exist, and a word that is no property at all. Each must give -1 and not an id that a
  // clip could write to.
  for (const char* bad : {"material._Color.a", "material.x._Color", "material.0.", "material.0._Color.q", "colour"}) {
    EXPECT_EQ(b->FindAnimatedProperty(bad), -1) << bad;
  }
  Material* shared = a->shared_material();
  // A write by id goes through the renderer's own copy just as material() does. The shared
  // material is fetched before it, so the last check can see that its alpha is still 128 of 255.
  b->SetAnimatedProperty(alpha, 0.25f);
  b->SetAnimatedProperty(glow, 2.0f);
  EXPECT_EQ(b->GetAnimatedProperty(alpha), 0.25f);
  EXPECT_EQ(b->material()->GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(b->material()->color().r, 1.0f) << "the other channels stay";
  EXPECT_NEAR(shared->color().a, 128.0f / 255.0f, 1e-6f) << "a clip on one gate must not fade every gate";
}

// Drives the same properties from a clip asset instead of by hand. An empty track path means the
// object with the ClipPlayer, and "lamp" is its child. A second gate with the same material shows
// whether the fade leaks into the asset.
TEST(MaterialClips, AClipFadesOneGateAndDimsItsLamp) {
  test::TestContent content;
  content.Data("materials/gate", R"({"type": "Material", "colors": {"_Color": "#FFFFFF"}})");
  content.Data("animations/fade", R"({"type": "AnimationClip_SO", "wrap": "hold", "tracks": [
      {"path": "", "component": "PrimitiveRenderer", "property": "material.0._Color.a", "curve": {"keys": [[0, 1], [1, 0]]}},
      {"path": "", "component": "PrimitiveRenderer", "property": "blend_shape.14", "curve": {"keys": [[0, 0], [1, 100]]}},
      {"path": "lamp", "component": "Light", "property": "intensity", "curve": {"keys": [[0, 2], [1, 0]]}}]})");
  content.Scene("s", R"({"objects": [
      {"name": "gate", "components": [
          {"type": "PrimitiveRenderer", "materials": ["materials/gate"]},
          {"type": "ClipPlayer", "clips": ["animations/fade"]}],
       "children": [{"name": "lamp", "components": [{"type": "Light"}]}]},
      {"name": "other", "components": [{"type": "PrimitiveRenderer", "materials": ["materials/gate"]}]}]})");
  test::TestWorld w(content.root());
  // Checked before the scene loads, so a misspelt track name fails here with its cause and not
  // later as a value that did not move.
  ASSERT_TRUE(w->content().CheckAll().empty()) << "the clip's renderer tracks are known names";
  ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace));
  w.Frames(70);  // past the clip's second; it holds its last pose
  auto* gate = w->FindObject("gate")->GetComponent<PrimitiveRenderer>();
  EXPECT_NEAR(gate->shared_material()->color().a, 0.0f, 1e-3f);
  // The gate declares no blend shapes, yet weight 14 is stored and read back. Weights run on a
  // scale where 100 is the full shape.
  EXPECT_NEAR(gate->GetBlendShapeWeight(14), 100.0f, 1e-2f);
  EXPECT_NEAR(w->FindObject("gate/lamp")->GetComponent<Light>()->intensity, 0.0f, 1e-3f);
  EXPECT_EQ(w->FindObject("other")->GetComponent<PrimitiveRenderer>()->shared_material()->color().a, 1.0f)
      << "the other gate keeps its look";
}

// One file holds two faults, and both must come back from a single check, each with the path of
// its value inside the file.
TEST(MaterialContent, FaultsNameTheFileAndProperty) {
  test::TestContent content;
  content.Data("materials/bad", R"({"type": "Material", "shading": "glossy", "colors": {"_Color": "pink"}})");
  test::TestWorld w(content.root());
  std::vector<FieldError> errors = w->content().CheckAll();
  // Stops the test on a wrong count, because the lines below index the list.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].pointer, "/shading");
  EXPECT_EQ(errors[1].pointer, "/colors/_Color");
}

// Content rules the field types cannot say, each reported by `lumi check`
// at the component's place.
TEST(RenderContent, FaultsFieldTypesCannotCatch) {
  // Each row is a component with a single fault and a piece of the message it must produce. A
  // piece is enough, so the wording around it may change without breaking the row.
  const struct {
    const char* name;
    const char* component;
    const char* message;
  } cases[] = {
      {"segment without ends", R"({"type": "PrimitiveRenderer", "primitive": "segment"})", "needs \"from\" and \"to\""},
      {"negative radius", R"({"type": "PrimitiveRenderer", "primitive": "sphere", "radius": -1})", "are 0 or more"},
      {"blend shape index", R"({"type": "PrimitiveRenderer", "blend_shapes": [{"index": 99}]})", "outside 0 to 63"},
      {"its own body", R"({"type": "PrimitiveRenderer", "part_of": "o"})", "not this one"},
      {"burst after the cycle", R"({"type": "ParticleEmitter", "duration": 1, "bursts": [{"time": 2, "count": 5}]})",
       "not within the cycle"},
      {"range upside down", R"({"type": "ParticleEmitter", "speed": [3, 1]})", "\"speed\" is [least, most]"},
      {"camera planes", R"({"type": "Camera", "near_clip": 10, "far_clip": 5})", "\"near_clip\" < \"far_clip\""},
      {"framing share", R"({"type": "VirtualCamera", "group_framing_size": 1.5})", "at most 1"},
      {"member without target", R"({"type": "TargetGroup", "members": [{"target": null}]})", "member 0 has no target"},
  };
  // One world serves all rows, since the scenes are only built from text and never loaded into it.
  // The built objects, settings and errors are new in each round, so no row sees what another
  // left.
  test::TestWorld w;
  for (const auto& c : cases) {
    Content::OwnedObjects roots;
    SceneSettings settings;
    std::vector<FieldError> errors;
    // The component is always the first one of the first object, which is why a single pointer
    // fits every row. The object's name "o" matters too: the row about its own body refers to it
    // in part_of.
    std::string scene = std::string(R"({"objects": [{"name": "o", "components": [)") + c.component + "]}]}";
    EXPECT_FALSE(w->content().BuildSceneFromText(scene, "fx.json", roots, settings, errors)) << c.name;
    // Exactly one error: a fault must not drag follow-on errors behind it.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_EQ(errors[0].pointer, "/objects/0/components/0") << c.name;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.name << ": " << errors[0].message;
  }
}

// A property name maps to one id, and the id maps back to the name. FindColor tells an unset
// colour apart by returning null, while the getters give a neutral value: white for a tint, 0 for
// a float, 1 by 1 for a texture scale.
TEST(MaterialProperties, IdsAreSharedAndMissingValuesAreNeutral) {
  Material m;
  const int id = Material::PropertyId("_SkinColor");
  EXPECT_EQ(Material::PropertyId("_SkinColor"), id);
  EXPECT_EQ(Material::PropertyName(id), "_SkinColor");
  EXPECT_EQ(m.FindColor(id), nullptr);
  EXPECT_EQ(m.GetColor(id), Color::White()) << "an unset tint changes nothing";
  EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
  // Taken before the two writes and compared only as smaller, so the test does not fix how far one
  // write moves the version.
  std::uint64_t before = m.version();
  m.SetColor(id, Color(0.5f, 0.4f, 0.3f, 1));
  m.SetTextureScale("_MainTex", {1, 3});
  EXPECT_GT(m.version(), before) << "the renderer sees the change";
  ASSERT_NE(m.FindColor(id), nullptr);
  EXPECT_EQ(*m.FindColor(id), Color(0.5f, 0.4f, 0.3f, 1));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1, 3));
}

// ---------------------------------------------------------------- bounds --

struct BoundsCase {
  const char* name;
  const char* fields;  // the PrimitiveRenderer's fields
  // The pose is set on the object after loading: position, then euler angles in degrees, then
  // scale.
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec3 scale;
  // The corners of the expected box in world space, with the pose applied.
  glm::vec3 min, max;  // worked out by hand
};

TEST(PrimitiveBounds, EachShapeInTheWorld) {
  // The box with size 2, 4, 6 at x = 1 reaches 1 - 1 = 0 to 1 + 1 = 2 along x. A capsule of height
  // 1 and radius 1 cannot be shorter than its two caps, so it reaches 1 each way. The torus
  // reaches 1 + 0.25 = 1.25 sideways and 0.25 up. Weight 100 is the fifteenth number, index 14,
  // and widen 0.5 makes the fat sphere 0.5 * 1.5 = 0.75 wide but leaves its height at 0.5.
  const BoundsCase cases[] = {
      {"box", R"("primitive": "box", "size": [2, 4, 6])", {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, -2, -3}, {2, 2, 3}},
      {"sphere as an ellipsoid", R"("primitive": "sphere", "radius": 0.5)", {0, 0, 0}, {0, 0, 0}, {2, 1, 1},
       {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},
      {"capsule", R"("primitive": "capsule", "radius": 0.5, "height": 3)", {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
       {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
      {"capsule shorter than its caps", R"("primitive": "capsule", "radius": 1, "height": 1)", {0, 0, 0}, {0, 0, 0},
       {1, 1, 1}, {-1, -1, -1}, {1, 1, 1}},
      {"cylinder laid along x", R"("primitive": "cylinder", "radius": 0.5, "height": 4)", {0, 0, 0}, {0, 0, 90},
       {1, 1, 1}, {-2, -0.5f, -0.5f}, {2, 0.5f, 0.5f}},
      {"cone off centre", R"("primitive": "cone", "radius": 1, "top_radius": 0.25, "height": 2, "center": [0, 1, 0])",
       {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-1, 0, -1}, {1, 2, 1}},
      {"torus", R"("primitive": "torus", "radius": 1, "tube_radius": 0.25)", {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
       {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
      {"plane", R"("primitive": "plane", "size": [10, 1, 4])", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, {-5, 0, 3},
       {5, 0, 7}},
      {"quad", R"("primitive": "quad", "size": [2, 3, 1])", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-1, -1.5f, 0},
       {1, 1.5f, 0}},
      {"disc turned to face up", R"("primitive": "disc", "radius": 0.5)", {0, 0, 0}, {90, 0, 0}, {1, 1, 1},
       {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {"fat sphere", R"("primitive": "sphere", "radius": 0.5, "blend_shapes": [{"index": 14, "widen": 0.5}],
                        "blend_shape_weights": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100])",
       {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-0.75f, -0.5f, -0.75f}, {0.75f, 0.5f, 0.75f}},
  };
  for (const auto& c : cases) {
    test::TestContent content;
    // The shape goes through scene text rather than being set on the fields, so the names and
    // values a level writes are tested along with the box.
    content.Scene("s", std::string(R"({"objects": [{"name": "p", "components": [{"type": "PrimitiveRenderer", )") +
                           c.fields + "}]}]}");
    test::TestWorld w(content.root());
    std::vector<FieldError> errors;
    // errors[0] is read only when the load fails, because gtest evaluates the streamed message
    // only then.
    ASSERT_TRUE(w->LoadSceneNow("s", LoadSceneMode::replace, &errors)) << c.name << ": " << errors[0].ToString();
    GameObject* p = w->FindObject("p");
    // Set after loading, with no frame run in between, so the bounds must follow the transform as
    // it stands when they are asked for.
    p->transform().SetLocalPose(c.position, EulerDegrees(c.euler), c.scale);
    Bounds b = p->GetComponent<PrimitiveRenderer>()->WorldBounds();
    ASSERT_FALSE(b.empty) << c.name;
    ExpectNear(b.min, c.min, std::string(c.name) + " min");
    ExpectNear(b.max, c.max, std::string(c.name) + " max");
  }
}

// The kind none is for a body that holds materials and weights for its parts but draws nothing
// itself, as in the blend shape test. An empty box keeps it from adding a point at its position.
TEST(PrimitiveBounds, ABodyWithoutShapeHasNone) {
  test::TestWorld w;
  auto& r = w->CreateObject("body").AddComponent<PrimitiveRenderer>();
  r.primitive = PrimitiveKind::none;
  EXPECT_TRUE(r.WorldBounds().empty);
  EXPECT_FALSE(r.IsDrawn());
}

// -------------------------------------------------------------- segments --

TEST(Segment, StretchesBetweenItsTwoTransformsEveryFrame) {
  test::TestWorld w;
  GameObject& hip = w->CreateObject("hip");
  GameObject& knee = w->CreateObject("knee");
  hip.transform().SetPosition({0, 1, 0});
  knee.transform().SetPosition({0, 3, 0});
  GameObject& thigh = w->CreateObject("thigh");
  auto& seg = thigh.AddComponent<PrimitiveRenderer>();
  seg.primitive = PrimitiveKind::segment;
  // The radius also lengthens the capsule, because a round cap sticks out past each joint: a
  // distance of 2 gives a height of 2 + 2 * 0.1 = 2.2.
  seg.radius = 0.1f;
  seg.from = &hip.transform();
  seg.to = &knee.transform();

  struct Step {
    const char* name;
    glm::vec3 knee;
    // Uniform scale of the object that carries the segment. It acts on the thickness and not on
    // the distance between the joints.
    float object_scale;
    glm::vec3 mid, axis;
    // The height is the full length with both caps.
    float radius, height;
  };
  // The hip stays at (0, 1, 0). With the knee at (0, 5, 0) the distance is 4, so the middle is at
  // y = 3 and the height is 4.2. In the last step scale 2 doubles the radius to 0.2 while the
  // joints stay 2 apart, giving 2 + 0.4 = 2.4.
  const Step steps[] = {
      {"standing", {0, 3, 0}, 1, {0, 2, 0}, {0, 1, 0}, 0.1f, 2.2f},
      {"the knee placed further lengthens it", {0, 5, 0}, 1, {0, 3, 0}, {0, 1, 0}, 0.1f, 4.2f},
      {"turned sideways", {2, 1, 0}, 1, {1, 1, 0}, {1, 0, 0}, 0.1f, 2.2f},
      {"a bigger object thickens it", {2, 1, 0}, 2, {1, 1, 0}, {1, 0, 0}, 0.2f, 2.4f},
  };
  for (const auto& s : steps) {
    // Only the knee and the scale are touched here. The segment itself gets no call, so it has to
    // read its two transforms again.
    knee.transform().SetPosition(s.knee);
    thigh.transform().SetLocalScale(glm::vec3(s.object_scale));
    w.Frames(1);
    PrimitiveShape shape = seg.Shape();
    EXPECT_EQ(shape.kind, PrimitiveKind::capsule) << s.name;
    EXPECT_NEAR(shape.radius, s.radius, kEps) << s.name;
    EXPECT_NEAR(shape.height, s.height, kEps) << s.name << ": the caps round both joints";
    // glm matrices are stored by columns: column 3 is the place and column 1 is where the shape's
    // y axis points, along which a capsule is long. That axis carries scale, so it is normalized
    // before the check.
    ExpectNear(glm::vec3(shape.model[3]), s.mid, std::string(s.name) + " middle");
    ExpectNear(glm::normalize(glm::vec3(shape.model[1])), s.axis, std::string(s.name) + " axis");
    Bounds b = seg.WorldBounds();
    // The box of a capsule is the box around its two cap spheres, so the joints' corners grown by
    // the radius are exact in any direction.
    ExpectNear(b.min, glm::min(glm::vec3(0, 1, 0), s.knee) - glm::vec3(s.radius), std::string(s.name) + " min");
    ExpectNear(b.max, glm::max(glm::vec3(0, 1, 0), s.knee) + glm::vec3(s.radius), std::string(s.name) + " max");
  }
}

// Only "from" is set and "to" stays null. The segment is asked twice, for its bounds and for its
// shape, and both must answer with nothing while the log gets one line.
TEST(Segment, WithoutAnEndItIsNotDrawnAndSaysSoOnce) {
  test::TestWorld w;
  // Must exist before the first question, or the single message would be missed.
  LogCapture log;
  auto& seg = w->CreateObject("neck").AddComponent<PrimitiveRenderer>();
  seg.primitive = PrimitiveKind::segment;
  seg.from = &w->CreateObject("neck_bone").transform();
  EXPECT_TRUE(seg.WorldBounds().empty);
  EXPECT_EQ(seg.Shape().kind, PrimitiveKind::none);
  EXPECT_EQ(log.Count("a segment needs \"from\" and \"to\""), 1);
}

// --------------------------------------------------------- blend shapes --

TEST(BlendShapes, PartsReadTheirBodysWeights) {
  test::TestContent content;
  // The body has no shape of its own. The torso draws with material slot 1 through submesh, while
  // the arm names no submesh and takes slot 0. Only the torso declares shape 14, so only it may
  // widen.
  content.Scene("lumi", R"({"objects": [{"name": "rig", "children": [
      {"name": "body", "components": [{"type": "PrimitiveRenderer", "primitive": "none"}]},
      {"name": "torso", "components": [{"type": "PrimitiveRenderer", "primitive": "sphere", "radius": 1,
        "part_of": "rig/body", "submesh": 1, "blend_shapes": [{"index": 14, "widen": 0.6}]}]},
      {"name": "arm", "components": [{"type": "PrimitiveRenderer", "primitive": "capsule", "part_of": "rig/body"}]}]}]})");
  test::TestWorld w(content.root());
  ASSERT_TRUE(w->LoadSceneNow("lumi", LoadSceneMode::replace));
  auto* body = w->FindObject("rig/body")->GetComponent<PrimitiveRenderer>();
  auto* torso = w->FindObject("rig/torso")->GetComponent<PrimitiveRenderer>();
  auto* arm = w->FindObject("rig/arm")->GetComponent<PrimitiveRenderer>();
  auto outfit = std::make_shared<Material>();
  auto skin = std::make_shared<Material>();
  // The materials are given to the body alone; the parts must find them through part_of.
  body->SetSharedMaterials({outfit, skin});
  EXPECT_EQ(torso->DrawMaterial(), skin.get()) << "a part draws with its body's slot";
  EXPECT_EQ(arm->DrawMaterial(), outfit.get());

  const struct {
    float fatness;  // weight 14 of the body
    // A factor, and with the sphere's radius of 1 also its half width, so one number checks both.
    // It is 1 + 0.6 * weight / 100: weight 50 gives 1.3, and 150 gives 1.9, as weights above 100
    // are not cut off.
    float torso_width;
  } rows[] = {{0, 1}, {50, 1.3f}, {100, 1.6f}, {150, 1.9f}};
  for (const auto& row : rows) {
    body->SetBlendShapeWeight(14, row.fatness);
    EXPECT_NEAR(torso->Widening(), row.torso_width, kEps) << row.fatness;
    EXPECT_NEAR(torso->WorldBounds().extents().x, row.torso_width, kEps) << row.fatness;
    EXPECT_NEAR(torso->WorldBounds().extents().y, 1.0f, kEps) << "fatness widens, never lengthens";
    EXPECT_EQ(arm->Widening(), 1.0f) << "a part without the shape keeps its size";
  }
  int clip_weight = body->FindAnimatedProperty("blend_shape.14");
  ASSERT_GE(clip_weight, 0);
  // The loop left the weight at 150, so a width of exactly 1 shows that the write by id reached
  // the weight the torso reads.
  body->SetAnimatedProperty(clip_weight, 0);
  EXPECT_EQ(torso->Widening(), 1.0f) << "a clip drives the weight too";
  // Only the body's renderer is switched off; the torso stays enabled and still must not be drawn.
  body->SetEnabled(false);
  EXPECT_FALSE(torso->IsDrawn()) << "hiding the body hides its parts";
}

// ------------------------------------------------------------- particles --

GameObject& MakeEmitter(test::TestWorld& w, const std::function<void(ParticleEmitter&)>& set_up) {
  GameObject& o = w->CreateObject("fx");
  // Switched off before the component is added, so that it does not awake, and start playing, with
  // default settings.
  o.SetActive(false);
  set_up(o.AddComponent<ParticleEmitter>());
  o.SetActive(true);  // plays on awake, with its settings
  return o;
}

TEST(Particles, TheSameSeedMakesTheSameParticles) {
  // Builds a new world for each run and flattens its particles to five numbers each, so two runs
  // compare with one exact equality and no tolerance.
  auto run = [](std::uint64_t seed) {
    test::TestWorld w({}, seed);
    GameObject& o = MakeEmitter(w, [](ParticleEmitter& e) {
      // The burst gives 25 at once. Thirty frames are half a second, so a rate of 20 adds 10. The
      // shortest life is 2 seconds, so none has died and the count is exact: 35 particles of five
      // numbers.
      e.bursts = {{0.0f, 25}};
      e.rate = 20;
      e.spread_angle = 70;
      e.speed = {1, 3};
      e.lifetime = {2, 3};
      e.size = {0.1f, 0.3f};
      e.emit_radius = 0.5f;
      e.gravity = 0.5f;
    });
    o.transform().SetPosition({1, 2, 3});
    w.Frames(30);
    std::vector<float> out;
    for (const Particle& p : o.GetComponent<ParticleEmitter>()->particles()) {
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime, p.start_size});
    }
    return out;
  };
  std::vector<float> first = run(7);
  EXPECT_EQ(first.size(), (25u + 10u) * 5u);
  // Exact equality holds only if the random draws come from the world's seed and in the same
  // order. A draw added or moved in the emitter changes the particles but must keep this true.
  EXPECT_EQ(run(7), first) << "identical runs";
  EXPECT_NE(run(8), first) << "another seed, other particles";
}

// Counts the living particles after a number of frames, at 60 frames a second, and whether the
// emitter still plays. The two answers are separate: an emitter that has stopped may still have
// living particles.
TEST(Particles, EmissionRatesBurstsAndCycles) {
  struct Case {
    const char* name;
    std::function<void(ParticleEmitter&)> set_up;
    int frames;
    int alive;
    bool playing;
  };
  // Rows that leave the rate alone count on a default of 10 a second: 10 after 63 frames, and 5 in
  // a cycle of half a second. Those 63 frames go a little past the full second, so rounding at its
  // edge does not decide the result. Forty frames are 0.67 seconds, which holds the bursts at 0
  // and at 0.5 and so makes 10.
  const Case cases[] = {
      {"rate over a second", [](ParticleEmitter& e) { e.lifetime = {5, 5}; }, 63, 10, true},
      {"one burst", [](ParticleEmitter& e) { e.rate = 0; e.looping = false; e.bursts = {{0, 20}}; }, 30, 20, true},
      {"a burst again every cycle",
       [](ParticleEmitter& e) { e.rate = 0; e.duration = 0.5f; e.bursts = {{0, 5}}; e.lifetime = {5, 5}; }, 40, 10,
       true},
      {"a burst later in the cycle", [](ParticleEmitter& e) { e.rate = 0; e.bursts = {{0.5f, 4}}; }, 20, 0, true},
      {"stops after one cycle",
       [](ParticleEmitter& e) { e.looping = false; e.duration = 0.5f; e.lifetime = {5, 5}; }, 63, 5, false},
      {"short lives end",
       [](ParticleEmitter& e) {
         // The cycle and the lives both last 0.25 seconds, so after 30 frames, half a second,
         // nothing lives and nothing plays.
         e.rate = 0;
         e.looping = false;
         e.duration = 0.25f;
         e.bursts = {{0, 10}};
         e.lifetime = {0.25f, 0.25f};
       },
       30, 0, false},
      {"never more than the cap", [](ParticleEmitter& e) { e.rate = 0; e.bursts = {{0, 20}}; e.max_particles = 7; }, 5, 7,
       true},
      {"not playing on awake", [](ParticleEmitter& e) { e.play_on_awake = false; }, 30, 0, false},
  };
  for (const auto& c : cases) {
    // A new world for each row, so the frames count from the emitter's own start.
    test::TestWorld w;
    auto* e = MakeEmitter(w, c.set_up).GetComponent<ParticleEmitter>();
    w.Frames(c.frames);
    EXPECT_EQ(e->particle_count(), c.alive) << c.name;
    EXPECT_EQ(e->IsPlaying(), c.playing) << c.name;
  }
}

TEST(Particles, OperationsAndClockFollowTheGame) {
  test::TestWorld w;
  auto* e = MakeEmitter(w, [](ParticleEmitter& p) {
              // Not playing, so the five particles from Emit are the only ones until Play is
              // called.
              p.play_on_awake = false;
              p.lifetime = {1, 1};
            }).GetComponent<ParticleEmitter>();
  std::string error;
  ASSERT_TRUE(w->Call("fx", "Emit", EventArg{5}, error)) << error;
  EXPECT_EQ(e->particle_count(), 5) << "at once, playing or not";
  // At this scale 120 frames, two real seconds, are only 0.0002 seconds of game time, far from the
  // particles' life of one second.
  w->time().SetTimeScale(0.0001);
  w.Frames(120);
  EXPECT_EQ(e->particle_count(), 5) << "game-time particles wait while the game is all but stopped";
  // Switched while the particles live. They now age by the real clock, and 61 frames take them
  // just past their second although the game's time still hardly moves.
  e->real_time = true;
  w.Frames(61);
  EXPECT_EQ(e->particle_count(), 0) << "real-time ones live out their second";
  w->time().SetTimeScale(1);
  e->real_time = false;
  ASSERT_TRUE(w->Call("fx", "Play", {}, error)) << error;
  // These 15 frames and the 10 after Stop make about 0.42 seconds, less than one life. No particle
  // can die in that time, so a changed count could only come from new ones.
  w.Frames(15);
  ASSERT_TRUE(w->Call("fx", "Stop", {}, error)) << error;
  int after_stop = e->particle_count();
  EXPECT_GT(after_stop, 0);
  w.Frames(10);
  EXPECT_EQ(e->particle_count(), after_stop) << "stopped: no new ones, the living stay";
  EXPECT_FALSE(e->WorldBounds().empty);
  // Checked with no frame in between: the particles are dropped at the moment the object is
  // switched off.
  e->gameObject().SetActive(false);
  EXPECT_EQ(e->particle_count(), 0) << "an inactive effect shows nothing";
}

// -------------------------------------------------------- render settings --

TEST(RenderSettingsTest, ComeFromTheSceneFileAndChangeAtRunTime) {
  test::TestContent content;
  content.Data("materials/sky", R"({"type": "Material", "shading": "sky",
                                    "colors": {"_TopColor": "#102030", "_HorizonColor": "#405060", "_SkyTint": "#FFFFFF"}})");
  content.Scene("level", R"({"settings": {"ambient_color": "#336699", "sky_top_color": [0, 0, 1],
      "sky_horizon_color": "#FFFFFF", "sky": "materials/sky",
      "fog": {"enabled": true, "color": "#808080", "start": 40, "end": 150}}, "objects": []})");
  content.Scene("plain", R"({"objects": []})");
  test::TestWorld w(content.root());
  // Fetched once and used across both scene loads. The service belongs to the world, and
  // settings() gives those of the scene that is active when it is called.
  RenderWorld& rw = w->Service<RenderWorld>();
  EXPECT_EQ(rw.settings().ambient_color, RenderSettings{}.ambient_color) << "defaults before any scene";

  ASSERT_TRUE(w->LoadSceneNow("level", LoadSceneMode::replace));
  // Refers to the level's own settings, so it is not used again once the next scene has replaced
  // the level. The later checks call settings() anew.
  const RenderSettings& s = rw.settings();
  // The file gives six digits. The hex form always carries the alpha as well, and a colour without
  // one is opaque, hence the FF.
  EXPECT_EQ(s.ambient_color.ToHex(), "#336699FF");
  EXPECT_EQ(s.sky_top_color, Color(0, 0, 1, 1));
  ASSERT_TRUE(s.sky);
  EXPECT_EQ(s.sky->shading, Shading::sky);
  EXPECT_TRUE(s.fog.enabled);
  EXPECT_EQ(s.fog.start, 40.0f);
  EXPECT_EQ(s.fog.end, 150.0f);

  rw.settings().ambient_color = Color(1, 0.5f, 0.5f, 1);  // the level's own ambient
  EXPECT_EQ(w->active_scene()->settings.render.ambient_color, Color(1, 0.5f, 0.5f, 1));

  // The ambient colour was changed at run time just above. The plain scene gives none, so it must
  // show the default and neither the level's value nor the changed one.
  ASSERT_TRUE(w->LoadSceneNow("plain", LoadSceneMode::replace));
  EXPECT_EQ(rw.settings().ambient_color, RenderSettings{}.ambient_color) << "a new scene, its own settings";
  EXPECT_FALSE(rw.settings().fog.enabled);

  Content::OwnedObjects roots;
  SceneSettings bad;
  std::vector<FieldError> errors;
  // Two faults of different kinds: a word where a number belongs, and a key that settings do not
  // have. Both must be reported in one pass.
  EXPECT_FALSE(w->content().BuildSceneFromText(R"({"settings": {"fog": {"start": "near"}, "sun": 1}})", "bad.json",
                                               roots, bad, errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].pointer, "/settings/fog/start");
  EXPECT_EQ(errors[1].pointer, "/settings/sun");
}

// ------------------------------------------------------ what gets listed --

TEST(RenderLists, OnlyShownThingsAreListed) {
  test::TestWorld w;
  RenderWorld& rw = w->Service<RenderWorld>();
  GameObject& parent = w->CreateObject("parent");
  GameObject& child = w->CreateObject("child", &parent.transform());
  auto& r = child.AddComponent<PrimitiveRenderer>();
  auto& other = w->CreateObject("other").AddComponent<PrimitiveRenderer>();
  // No frame has run yet: a renderer is listed as soon as it is added to an active object.
  EXPECT_TRUE(Listed(rw.primitive_renderers(), &r));

  r.SetEnabled(false);
  EXPECT_FALSE(Listed(rw.primitive_renderers(), &r)) << "a disabled renderer is not drawn";
  r.SetEnabled(true);
  parent.SetActive(false);
  EXPECT_FALSE(Listed(rw.primitive_renderers(), &r)) << "nor one under an inactive object";
  parent.SetActive(true);
  EXPECT_TRUE(Listed(rw.primitive_renderers(), &r));
  EXPECT_TRUE(Listed(rw.primitive_renderers(), &other)) << "the others keep their places";

  // One frame is run before the list is looked at again. After it the parent, the child and r are
  // gone, so r may serve only as an address from here on.
  w->Destroy(&parent);
  w.Frames(1);
  EXPECT_FALSE(Listed(rw.primitive_renderers(), &r)) << "gone by the time the front end draws";
  EXPECT_EQ(rw.primitive_renderers().size(), 1u);

  auto& line = w->CreateObject("aim").AddComponent<LineRenderer>();
  line.points = {{0, 0, 0}, {0, 2, 4}};
  // Half the width pads the line on each side: the points reach from 0 to (0, 2, 4), so the box
  // runs from -0.1 to 0.1, 2.1 and 4.1. The object sits at the origin, so the points are world
  // positions too.
  line.start_width = 0.2f;
  EXPECT_EQ(rw.line_renderers().size(), 1u);
  ExpectNear(line.WorldBounds().min, {-0.1f, -0.1f, -0.1f}, "line min");
  ExpectNear(line.WorldBounds().max, {0.1f, 2.1f, 4.1f}, "line max");
  auto& sun = w->CreateObject("sun").AddComponent<Light>();
  // A quarter turn about x takes the forward axis, +z, to -y, so the light points straight down.
  sun.transform().SetRotation(EulerDegrees({90, 0, 0}));
  EXPECT_EQ(rw.lights().size(), 1u);
  ExpectNear(sun.direction(), {0, -1, 0}, "the sun shines down");
  int intensity = sun.FindAnimatedProperty("intensity");
  ASSERT_GE(intensity, 0);
  // The animated property writes the plain intensity field, so code that reads the field sees what
  // a clip does.
  sun.SetAnimatedProperty(intensity, 0.5f);
  EXPECT_EQ(sun.intensity, 0.5f);
}

// The cameras are made in another order than they draw in, so creation order cannot pass for
// sorting. The main one keeps its default depth, which lies between -1 and 5.
TEST(RenderLists, CamerasDrawByDepthAndTheMainOneIsTagged) {
  test::TestWorld w;
  RenderWorld& rw = w->Service<RenderWorld>();
  auto& ui = w->CreateObject("ui").AddComponent<Camera>();
  ui.depth = 5;
  auto& photo = w->CreateObject("photo").AddComponent<Camera>();
  photo.depth = -1;
  GameObject& main_object = w->CreateObject("main");
  main_object.SetTag("MainCamera");
  auto& main = main_object.AddComponent<Camera>();
  EXPECT_EQ(rw.CamerasInDrawOrder(), (std::vector<Camera*>{&photo, &main, &ui}));
  EXPECT_EQ(Camera::Main(*w), &main);
  // With the tagged camera off there is no main camera at all; the two untagged ones do not stand
  // in for it, so callers must expect null.
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(*w), nullptr);
}

// ----------------------------------------------------------------- pixels --

TEST(Pixels, AHeadlessPhotoIsThePictureOfTheCamerasClearColour) {
  test::TestWorld w;
  Log::ResetOnce();  // another test of this process may have said it already
  LogCapture log;
  // No front end is attached in this run, so the service itself fills the targets with the clear
  // colour at the end of a frame.
  RenderService& render = w->Service<RenderWorld>().render_service();
  GameObject& cam_object = w->CreateObject("photo_camera");
  auto& cam = cam_object.AddComponent<Camera>();
  cam.clear = CameraClear::color;
  cam.background_color = Color(0.2f, 0.4f, 0.6f, 1);
  auto target = std::make_shared<RenderTexture>(256, 256, 32);
  Texture photo(256, 256, TextureFormat::rgb8);
  cam.target_texture = target;
  EXPECT_FALSE(render.ReadPixels(*target, photo)) << "nothing drawn before the frame's end";
  // -1 marks a target that has never been drawn, and a read from it fails instead of giving blank
  // pixels.
  EXPECT_EQ(target->drawn_frame(), -1);

  w.Frames(1);  // aim, wait a frame
  EXPECT_EQ(target->drawn_frame(), 1);
  ASSERT_TRUE(render.ReadPixels(*target, photo));
  EXPECT_EQ(photo.width(), 256);
  EXPECT_EQ(photo.format(), TextureFormat::rgb8) << "the photo keeps its own format";
  // Three bytes for each pixel and no padding between rows: 256 * 256 * 3 = 196,608.
  EXPECT_EQ(photo.bytes().size(), 256u * 256u * 3u);
  Color px = photo.GetPixel(17, 200);
  // One step of an 8-bit channel is 1/255, about 0.0039, and rounding loses at most half of that,
  // about 0.002. The tolerance lies just above it, so a colour a full step off fails.
  EXPECT_NEAR(px.r, 0.2f, 0.003f);
  EXPECT_NEAR(px.g, 0.4f, 0.003f);
  EXPECT_NEAR(px.b, 0.6f, 0.003f);

  // A switched-off camera is drawn once when asked.
  auto second = std::make_shared<RenderTexture>(8, 8);
  // Switched off first, so that RenderOnce is the only reason for the camera to draw into the new
  // target.
  cam.SetEnabled(false);
  cam.target_texture = second;
  render.RenderOnce(cam);
  w.Frames(1);
  // Wrong in size on purpose: reading resizes the texture to the target's 8 by 8.
  Texture small(1, 1, TextureFormat::rgba8);
  EXPECT_TRUE(render.ReadPixels(*second, small));
  EXPECT_EQ(small.width(), 8);
  // A third frame with no new request. The target must still say 2, the frame in which it was
  // drawn.
  w.Frames(1);
  EXPECT_EQ(second->drawn_frame(), 2) << "once means once";
  EXPECT_EQ(log.Count("No renderer in this run"), 1) << "said once, not per picture";
}

// Takes a photo the way the judge podium does: aim, wait a frame, read,
// and in all cases put the camera away again.
class PhotoTakerWidget : public Component {
  LUMI_COMPONENT(PhotoTakerWidget)
 public:
  // Set by the test before the first frame, since the routine reads it as soon as it starts and
  // uses the camera unchecked.
  Ref<Camera> photo_camera;
  bool ok = false;
  bool done = false;
  Texture photo{256, 256, TextureFormat::rgb8};
  // Starts the routine in the first tick only. Without the flag each frame would start another
  // one, and they would fight over the camera.
  void Tick() override {
    if (!started_) StartRoutine(TakePhotoRoutine());
    started_ = true;
  }
  Routine TakePhotoRoutine() {
    // Held by the routine as well as by the camera. It lives in the coroutine's frame, so it is
    // still there after the wait even if the camera's target was changed meanwhile.
    auto target = std::make_shared<RenderTexture>(256, 256, 32);
    Camera* cam = photo_camera.get();
    // Cleans up from its destructor, so the camera is put away however the routine ends: after a
    // failed read, or when it is destroyed while waiting. It holds plain pointers to the camera
    // and to the component's flag, so both must outlive the routine.
    struct PutAway {
      Camera* cam;
      bool* done;
      ~PutAway() {
        cam->SetEnabled(false);
        cam->target_texture.reset();
        *done = true;
      }
    } put_away{cam, &done};
    cam->target_texture = target;
    cam->SetEnabled(true);
    // The picture is drawn at the end of this frame. Reading before the wait would find a target
    // that was never drawn, and ok would be false.
    co_await NextFrame();
    // Runs before the camera is put away: the target is read while the camera still has it, and
    // the cleanup follows when the routine returns.
    ok = world().Service<RenderWorld>().render_service().ReadPixels(*target, photo);
  }

 private:
  bool started_ = false;
};
LUMI_REGISTER_COMPONENT(PhotoTakerWidget)

TEST(Pixels, APhotoRoutineAimsWaitsAFrameAndReads) {
  test::TestWorld w;
  auto& cam = w->CreateObject("photo_camera").AddComponent<Camera>();
  cam.clear = CameraClear::sky;
  // Off from the start, so the routine has to switch it on, and the check that it is off at the
  // end covers the way back.
  cam.SetEnabled(false);
  w->active_scene()->settings.render.sky_horizon_color = Color(1, 0.5f, 0, 1);
  auto& taker = w->CreateObject("podium").AddComponent<PhotoTakerWidget>();
  taker.photo_camera = &cam;
  // The first frame starts the routine and draws, the second reads and puts the camera away, and
  // the third is to spare.
  w.Frames(3);
  EXPECT_TRUE(taker.done);
  EXPECT_TRUE(taker.ok) << "drawn at the end of the frame it was aimed in";
  // Half of 255 is 127.5, so the stored byte is 127 or 128, either about 0.002 from 0.5 and within
  // the tolerance.
  EXPECT_NEAR(taker.photo.GetPixel(128, 128).g, 0.5f, 0.003f) << "a sky-cleared camera shows the horizon";
  EXPECT_FALSE(cam.enabled());
  EXPECT_EQ(cam.target_texture, nullptr);
}

// ---------------------------------------------------------------- textures --

TEST(Textures, PatternsFromContentRowsFromTheBottom) {
  test::TestContent content;
  content.Data("textures/stripes", R"({"type": "Texture", "width": 4, "height": 2, "format": "rgb8",
                                       "pattern": "stripes", "color_a": "#FF0000", "color_b": "#0000FF", "period": 1})");
  content.Data("textures/checker", R"({"type": "Texture", "width": 2, "height": 2, "pattern": "checker",
                                       "color_a": "#FFFFFF", "color_b": "#00000000", "period": 1})");
  // Wider than a texture may be. It is never asked for here; only the check of all content at the
  // end meets it, and the other two textures load in spite of it.
  content.Data("textures/huge", R"({"type": "Texture", "width": 100000, "height": 1})");
  test::TestWorld w(content.root());
  auto stripes = w->content().GetAsset<Texture>("textures/stripes");
  ASSERT_TRUE(stripes);
  // 4 * 2 pixels of three bytes, 24 in all, so rows are packed without padding.
  EXPECT_EQ(stripes->bytes().size(), 4u * 2u * 3u);
  // With period 1 the stripes change with each column: column 0 has the first colour and column 1
  // the second.
  EXPECT_EQ(stripes->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(stripes->GetPixel(1, 1), Color(0, 0, 1, 1));
  auto checker = w->content().GetAsset<Texture>("textures/checker");
  ASSERT_TRUE(checker);
  // With period 1 the first colour lies where x + y is even, so (0, 0) is white and its neighbours
  // to the right and above are clear.
  EXPECT_EQ(checker->GetPixel(0, 0), Color::White());
  EXPECT_EQ(checker->GetPixel(1, 0), Color::Clear());
  EXPECT_EQ(checker->GetPixel(0, 1), Color::Clear());
  // Tells clear from wrapping round: wrapped into 2 by 2, the pixel (5, 5) would be (1, 1), which
  // is white.
  EXPECT_EQ(checker->GetPixel(5, 5), Color::Clear()) << "outside the picture";

  Texture t(3, 2, TextureFormat::rgba8);
  t.SetPixel(2, 0, Color(1, 1, 1, 1));
  // The byte index is (row * width + column) * 4 = (0 * 3 + 2) * 4 = 8, the red of the third
  // pixel. Were the top row stored first, this pixel would start at byte 20.
  EXPECT_EQ(t.bytes()[(0 * 3 + 2) * 4], 255) << "row 0 is the bottom row, first in the bytes";
  std::vector<FieldError> errors = w->content().CheckAll();
  // A single error also says that the stripes and the checker pass the check.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].message.find("1 to 4096 pixels"), std::string::npos) << errors[0].message;
}

}  // namespace
}  // namespace lumi
