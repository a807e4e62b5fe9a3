// No part is a placeholder: every part of the catalogue, worn alone on the
// bare Lumi and photographed at 256 × 256 through the renderer, changes at
// least 3 % of the picture, and differs as much from every other part of its
// slot. Each slot is photographed where it is worn (the head close up, the
// hands, the feet, the whole body; a cape and a tail from behind).
#include <gtest/gtest.h>

#if __has_include("render/gl_render_service.h")

#include <map>
#include <string>
#include <vector>

#include "character/lumi_fixture.h"
#include "platform/cameras/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "render/gl_render_service.h"

namespace lumi {
namespace {

render::OffscreenRenderer& Offscreen() {
  static auto* offscreen = new render::OffscreenRenderer();
  return *offscreen;
}

struct Framing {
  glm::vec3 eye;
  glm::vec3 target;
};

// Where a slot's part is seen best, the Lumi standing at the origin facing +z.
Framing FramingOf(BodyPartType type) {
  switch (type) {
    case BodyPartType::hair:
    case BodyPartType::hat:
    case BodyPartType::helmet:
    case BodyPartType::glasses:
    case BodyPartType::head:
      return {{0.5f, 1.95f, 1.55f}, {0, 1.82f, 0}};
    case BodyPartType::gloves:
      return {{0.2f, 0.85f, 1.2f}, {0, 0.72f, 0}};
    case BodyPartType::shoes:
      return {{0.3f, 0.35f, 0.9f}, {0, 0.06f, 0}};
    case BodyPartType::skirt:
      return {{0.3f, 0.95f, 1.7f}, {0, 0.72f, 0}};
    case BodyPartType::tail:
      return {{0.9f, 1.1f, -1.6f}, {0, 0.85f, -0.2f}};
    case BodyPartType::cape:
    case BodyPartType::wings:
      return {{1.2f, 1.4f, -2.6f}, {0, 1.0f, 0}};
    default:
      return {{0.5f, 1.1f, 3.1f}, {0, 0.95f, 0}};
  }
}

struct Studio {
  Studio() {
    render::OffscreenRenderer* offscreen = &Offscreen();
    w->Service<RenderWorld>().SetRenderService(
        std::make_unique<render::GlRenderService>(*w, [offscreen] { return offscreen->Acquire(); }));
    GameObject& sun = w->CreateObject("sun");
    sun.transform().SetLocalEulerAngles({40, 160, 0});
    sun.AddComponent<Light>();
    GameObject& eye = w->CreateObject("camera");
    camera = &eye.AddComponent<Camera>();
    camera->clear = CameraClear::color;
    camera->background_color = Color(0.55f, 0.6f, 0.7f);
    camera->field_of_view = 40;
    target = std::make_shared<RenderTexture>(256, 256);
    camera->target_texture = target;
    catalogue = w->content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
    bare = w->content().GetAsset<CharacterStructureBuildData_SO>("builds/bare_lumi");
  }

  // The bare Lumi wearing `type`/`id` (nothing when `id` is none; a
  // headless one for the head's own picture).
  Texture Photo(BodyPartType type, BodyPartID id, bool headless = false) {
    Framing f = FramingOf(type);
    camera->transform().SetPosition(f.eye);
    camera->transform().LookAt(f.target);
    GameObject* lumi = w->InstantiateTemplate("lumi");
    auto* structure = lumi->GetComponent<CharacterStructureWidget>();
    auto build = CloneAsset(*bare);
    if (headless) build->head_id = BodyPartID::none;
    structure->SetUp(build, catalogue);
    if (id != BodyPartID::none) structure->BodyPartSelect(type, id);
    w.Frames(24);
    Texture photo(1, 1, TextureFormat::rgb8);
    EXPECT_TRUE(w->Service<RenderWorld>().render_service().ReadPixels(*target, photo));
    w->Destroy(lumi);
    w.Frames(1);
    return photo;
  }

  test::TestWorld w;
  Camera* camera = nullptr;
  std::shared_ptr<RenderTexture> target;
  std::shared_ptr<BodyPartsDatabase_SO> catalogue;
  std::shared_ptr<CharacterStructureBuildData_SO> bare;
};

double Differs(const Texture& a, const Texture& b) {
  if (a.bytes().size() != b.bytes().size() || a.bytes().empty()) return 0;
  int differ = 0;
  const int n = a.width() * a.height();
  for (int i = 0; i < n; ++i) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.bytes()[i * 3 + c]) - int(b.bytes()[i * 3 + c])));
    differ += most > 12 ? 1 : 0;
  }
  return double(differ) / n;
}

TEST(CharacterPresence, EveryPartShowsOnTheBareLumiAndDiffersFromTheOthersOfItsSlot) {
  if (!Offscreen().Acquire()) GTEST_SKIP() << "no offscreen OpenGL on this machine: " << Offscreen().error();
  Studio studio;
  ASSERT_NE(studio.catalogue, nullptr);
  for (const BodyPartsCollection& slot : studio.catalogue->collections) {
    Texture base = studio.Photo(slot.type, BodyPartID::none, slot.type == BodyPartType::head);
    std::vector<std::pair<BodyPartID, Texture>> worn;
    for (BodyPartID id : slot.parts) {
      BodyPartType type =
          slot.type == BodyPartType::outfit && (id == BodyPartID::mud_coverup || id == BodyPartID::goo_coverup)
              ? BodyPartType::coverup
              : slot.type;
      worn.emplace_back(id, studio.Photo(type, id));
      double share = Differs(worn.back().second, base);
      EXPECT_GE(share, 0.03) << EnumText(id) << " changes " << share * 100 << " % of the bare Lumi's picture";
    }
    for (std::size_t i = 0; i < worn.size(); ++i) {
      for (std::size_t j = i + 1; j < worn.size(); ++j) {
        double share = Differs(worn[i].second, worn[j].second);
        EXPECT_GE(share, 0.03) << EnumText(worn[i].first) << " and " << EnumText(worn[j].first) << " differ in "
                               << share * 100 << " %";
      }
    }
  }
}

}  // namespace
}  // namespace lumi

#else  // a build without the renderer takes no photos

TEST(CharacterPresence, EveryPartShowsOnTheBareLumiAndDiffersFromTheOthersOfItsSlot) {
  GTEST_SKIP() << "this build has no renderer to photograph the parts with";
}

#endif
