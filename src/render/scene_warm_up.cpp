// The warm-up of the scene renderer: every shader variant, mesh and pass
// state drawn once behind the loading screen, so that a software driver has
// compiled them all before a level's first frame.
#include <memory>

#include "platform/render/texture.h"
#include "render/gl_api.h"
#include "render/scene_renderer.h"
#include "render/scene_shaders.h"

namespace lumi::render {

void SceneRenderer::WarmUp(int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  // A picture, made into a texture as any material's is (every format goes
  // up as RGBA).
  auto picture = std::make_shared<Texture>(2, 2, TextureFormat::rgb8);
  const std::shared_ptr<Texture> pictures[] = {nullptr, picture};
  static const int mask_id = Material::PropertyId("_PaintableMask");
  static const int gloss_id = Material::PropertyId("_Glossiness");

  // Every way a material can shade, with every picture and mask and with and
  // without shine.
  std::vector<std::unique_ptr<Material>> materials;
  for (Shading shading : {Shading::lit, Shading::unlit, Shading::transparent, Shading::additive}) {
    const bool lit = ClassOf(shading) == ShadingClass::lit;
    for (const auto& main : pictures) {
      for (const auto& mask : pictures) {
        for (int shine = 0; shine < (lit ? 2 : 1); ++shine) {
          auto m = std::make_unique<Material>();
          m->shading = shading;
          m->SetColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
          if (main) m->SetTexture(Material::MainTexId(), main);
          if (mask) m->SetTexture(mask_id, mask);
          if (shine) m->SetFloat(gloss_id, 0.5f);
          materials.push_back(std::move(m));
        }
      }
    }
  }

  // One small primitive in the middle of the picture, drawn with each.
  list_ = SceneDrawList();
  PrimitiveInstance instance;
  const float size = 0.5f;
  instance.model[0] = {size, 0, 0, 0};
  instance.model[1] = {0, size, 0, 0};
  instance.model[2] = {0, 0, size, 0};
  instance.model[3] = {0, 0, 0.5f, 1};
  instance.normal[0] = {1, 0, 0, 0};
  instance.normal[1] = {0, 1, 0, 0};
  instance.normal[2] = {0, 0, 1, 0};
  instance.params = {0.5f, 0.5f, 1.0f, 0.0f};
  list_.instances.push_back(instance);
  auto batch = [](const Material* m, MeshShape shape, int detail, bool mirrored) {
    PrimitiveBatch b;
    b.shape = shape;
    b.detail = detail;
    b.material = m;
    b.mirrored = mirrored;
    b.first = 0;
    b.count = 1;
    return b;
  };
  // Every mesh kind at every detail, both windings.
  for (int shape = 0; shape < kMeshShapeCount; ++shape) {
    for (int detail = 0; detail < kMeshDetailCount; ++detail) {
      for (bool mirrored : {false, true}) {
        list_.opaque.push_back(batch(&DefaultMaterial(), MeshShape(shape), detail, mirrored));
      }
    }
  }
  for (const auto& m : materials) {
    if (m->shading == Shading::lit || m->shading == Shading::unlit) {
      list_.opaque.push_back(batch(m.get(), MeshShape::box, 0, false));
    } else {
      list_.transparent.push_back({TransparentDraw::Kind::primitive, int(list_.transparent_batches.size()), 0, 0});
      list_.transparent_batches.push_back(batch(m.get(), MeshShape::box, 0, false));
    }
  }
  // Coloured quads (lines and particles, by alpha and added, with and
  // without a picture, round and square) and a shadow.
  std::vector<std::unique_ptr<Material>> colour_materials;
  auto quad = [this](ColorRange& range) {
    const auto first = std::uint32_t(list_.vertices.size());
    for (int i = 0; i < 4; ++i) {
      ColorVertex v;
      v.position = {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, 0.25f};
      v.uv = {float(i & 1), float((i >> 1) & 1)};
      v.color = {1, 1, 1, 0.5f};
      list_.vertices.push_back(v);
    }
    range.first_index = int(list_.indices.size());
    for (std::uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u}) list_.indices.push_back(first + k);
    range.index_count = 6;
  };
  for (Shading shading : {Shading::transparent, Shading::additive}) {
    for (const auto& main : pictures) {
      for (bool round : {false, true}) {
        ColorRange range;
        range.round = round;
        if (main || shading == Shading::additive) {
          auto m = std::make_unique<Material>();
          m->shading = shading;
          if (main) m->SetTexture(Material::MainTexId(), main);
          range.material = m.get();
          colour_materials.push_back(std::move(m));
        }
        quad(range);
        list_.transparent.push_back({TransparentDraw::Kind::colored, int(list_.colored.size()), 0, 0});
        list_.colored.push_back(range);
      }
    }
  }
  const ColorRange shadow = [&] {
    ColorRange r;
    quad(r);
    return r;
  }();

  // A picture of nothing in particular: one light, fog on, from in front.
  ViewSetup view;
  view.view_projection = glm::mat4(1.0f);
  view.position = {0, 0, -1};
  view.width = width;
  view.height = height;
  frame_ = FrameUniforms();
  frame_.view_projection = view.view_projection;
  frame_.camera_position = view.position;
  frame_.fog = {0.0f, 10.0f, 1.0f};
  frame_.light_count = 1;
  frame_.light_direction[0] = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
  frame_.light_color[0] = glm::vec3(1.0f);

  auto clear = [&] { ClearRect(x, y, width, height, 0.0f, 0.0f, 0.0f); };
  // The passes as a camera draws them, and the sky after the opaque ones.
  clear();
  list_.shadows = shadow;
  DrawPasses(nullptr, view, false);
  glEnable(GL_SCISSOR_TEST);
  UseSkyProgram();
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  warm_up_draws_ = int(list_.opaque.size() + list_.transparent.size()) + 2;
  warmed_variants_ = 0;
  for (const auto& v : primitive_variants_) warmed_variants_ += v && v->pass == pass_ ? 1 : 0;
  for (const auto& v : color_variants_) warmed_variants_ += v && v->pass == pass_ ? 1 : 0;
  clear();
  glDisable(GL_SCISSOR_TEST);
  glFinish();

  list_ = SceneDrawList();
  current_program_ = 0;
  // The pictures made here go at the next sweep.
}

}  // namespace lumi::render
