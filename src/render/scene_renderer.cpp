#include "render/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/cameras/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"
#include "platform/world.h"
#include "render/scene_shaders.h"

namespace lumi::render {

namespace {

// The shaders light with at most this many lights (scene_shaders.cpp).
constexpr int kMaxLights = 4;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

void UseBlend(Shading s) {
  glEnable(GL_BLEND);
  if (s == Shading::additive) {
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  }
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (!ready_) return;
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
  glDeleteVertexArrays(1, &color_vao_);
  glDeleteBuffers(1, &color_vertices_);
  glDeleteBuffers(1, &color_indices_);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteTextures(1, &white_texture_);
}

bool SceneRenderer::Init(GlDialect dialect, std::string& error) {
  if (!primitive_program_.Build(dialect, "primitive", kPrimitiveVertex, kPrimitiveFragment, error) ||
      !color_program_.Build(dialect, "colour", kColorVertex, kColorFragment, error) ||
      !sky_program_.Build(dialect, "sky", kSkyVertex, kSkyFragment, error)) {
    return false;
  }
  ShaderProgram& p = primitive_program_;
  prim_ = {p.Uniform("u_view_projection"),
           p.Uniform("u_camera_position"),
           p.Uniform("u_ambient"),
           p.Uniform("u_light_count"),
           p.Uniform("u_light_direction"),
           p.Uniform("u_light_color"),
           p.Uniform("u_fog"),
           p.Uniform("u_fog_color"),
           p.Uniform("u_form"),
           p.Uniform("u_color"),
           p.Uniform("u_emission"),
           p.Uniform("u_gloss"),
           p.Uniform("u_shading"),
           p.Uniform("u_main_tex"),
           p.Uniform("u_main_st"),
           p.Uniform("u_has_main"),
           p.Uniform("u_mask_tex"),
           p.Uniform("u_mask_st"),
           p.Uniform("u_has_mask"),
           p.Uniform("u_double_sided"),
           p.Uniform("u_camera_forward")};
  ShaderProgram& c = color_program_;
  col_ = {c.Uniform("u_view_projection"), c.Uniform("u_camera_position"), c.Uniform("u_fog"),
          c.Uniform("u_fog_color"),       c.Uniform("u_color"),           c.Uniform("u_shading"),
          c.Uniform("u_round"),           c.Uniform("u_main_tex"),        c.Uniform("u_has_main"),
          c.Uniform("u_camera_forward")};
  ShaderProgram& s = sky_program_;
  sky_ = {s.Uniform("u_inverse_view_projection"),
          s.Uniform("u_camera_position"),
          s.Uniform("u_top"),
          s.Uniform("u_horizon"),
          s.Uniform("u_tint"),
          s.Uniform("u_sun_direction"),
          s.Uniform("u_sun_color")};
  primitive_program_.Use();
  glUniform1i(prim_.main_tex, 0);
  glUniform1i(prim_.mask_tex, 1);
  color_program_.Use();
  glUniform1i(col_.main_tex, 0);

  glGenBuffers(1, &instance_buffer_);
  for (int shape = 0; shape < kMeshShapeCount; ++shape) {
    for (int detail = 0; detail < kMeshDetailCount; ++detail) {
      MeshData data = BuildMesh(MeshShape(shape), detail);
      Mesh& m = meshes_[std::size_t(shape * kMeshDetailCount + detail)];
      glGenVertexArrays(1, &m.vao);
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                   GL_STATIC_DRAW);
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      m.index_count = GLsizei(data.indices.size());
      const auto stride = GLsizei(sizeof(MeshVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
      for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
  }

  glGenVertexArrays(1, &color_vao_);
  glBindVertexArray(color_vao_);
  glGenBuffers(1, &color_vertices_);
  glGenBuffers(1, &color_indices_);
  glBindBuffer(GL_ARRAY_BUFFER, color_vertices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, color_indices_);
  const auto stride = GLsizei(sizeof(ColorVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, color)));

  glGenVertexArrays(1, &empty_vao_);
  glBindVertexArray(0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ready_ = true;
  return true;
}

void SceneRenderer::Clear(World& world, const Camera& camera) {
  const RenderSettings& settings = world.Service<RenderWorld>().settings();
  switch (camera.clear) {
    case CameraClear::sky: {
      Color horizon = settings.sky_horizon_color;
      if (const Material* sky = settings.sky.get()) horizon = sky->GetColor("_HorizonColor");
      glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::color: {
      const Color& c = camera.background_color;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::nothing:
      break;
  }
}

void SceneRenderer::DrawSky(World& world, const ViewSetup& view) {
  RenderWorld& rw = world.Service<RenderWorld>();
  const RenderSettings& settings = rw.settings();
  Color top = settings.sky_top_color, horizon = settings.sky_horizon_color, tint = Color::White();
  if (const Material* sky = settings.sky.get()) {
    top = sky->GetColor("_TopColor");
    horizon = sky->GetColor("_HorizonColor");
    tint = sky->GetColor("_SkyTint");
  }
  glm::vec3 sun_direction(0, 1, 0), sun_color(0.0f);
  for (const Light* l : rw.lights()) {
    if (l->IsDestroyed()) continue;
    sun_direction = -l->direction();
    sun_color = Rgb(l->color) * l->intensity;
    break;
  }
  // Drawn after the opaque surfaces at the far plane, so only the pixels
  // they left uncovered pay for it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_program_.Use();
  glm::mat4 inverse = glm::inverse(view.view_projection);
  glUniformMatrix4fv(sky_.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.camera_position, 1, glm::value_ptr(view.position));
  glUniform3f(sky_.top, top.r, top.g, top.b);
  glUniform3f(sky_.horizon, horizon.r, horizon.g, horizon.b);
  glUniform3f(sky_.tint, tint.r, tint.g, tint.b);
  glUniform3fv(sky_.sun_direction, 1, glm::value_ptr(sun_direction));
  glUniform3fv(sky_.sun_color, 1, glm::value_ptr(sun_color));
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::SetFrameUniforms(World& world, const ViewSetup& view) {
  RenderWorld& rw = world.Service<RenderWorld>();
  const RenderSettings& settings = rw.settings();
  glm::vec3 fog(settings.fog.start, settings.fog.end, settings.fog.enabled ? 1.0f : 0.0f);
  glm::vec3 fog_color = Rgb(settings.fog.color);

  glm::vec3 directions[kMaxLights], colors[kMaxLights];
  int count = 0;
  for (const Light* l : rw.lights()) {
    if (l->IsDestroyed() || count == kMaxLights) continue;
    directions[count] = l->direction();
    colors[count] = Rgb(l->color) * l->intensity;
    ++count;
  }
  primitive_program_.Use();
  glUniformMatrix4fv(prim_.view_projection, 1, GL_FALSE, glm::value_ptr(view.view_projection));
  glUniform3fv(prim_.camera_position, 1, glm::value_ptr(view.position));
  glUniform3fv(prim_.camera_forward, 1, glm::value_ptr(view.forward));
  glUniform3fv(prim_.ambient, 1, glm::value_ptr(Rgb(settings.ambient_color)));
  glUniform1i(prim_.light_count, count);
  if (count > 0) {
    glUniform3fv(prim_.light_direction, count, glm::value_ptr(directions[0]));
    glUniform3fv(prim_.light_color, count, glm::value_ptr(colors[0]));
  }
  glUniform3fv(prim_.fog, 1, glm::value_ptr(fog));
  glUniform3fv(prim_.fog_color, 1, glm::value_ptr(fog_color));

  color_program_.Use();
  glUniformMatrix4fv(col_.view_projection, 1, GL_FALSE, glm::value_ptr(view.view_projection));
  glUniform3fv(col_.camera_position, 1, glm::value_ptr(view.position));
  glUniform3fv(col_.camera_forward, 1, glm::value_ptr(view.forward));
  glUniform3fv(col_.fog, 1, glm::value_ptr(fog));
  glUniform3fv(col_.fog_color, 1, glm::value_ptr(fog_color));
}

void SceneRenderer::BindTexture(int unit, const Material& material, int property, GLint has_location,
                                GLint st_location) {
  const TextureSlot* slot = material.FindTexture(property);
  GLuint id = slot ? textures_.Get(slot->texture.shared()) : 0;
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id ? id : white_texture_);
  glUniform1i(has_location, id ? 1 : 0);
  if (id && st_location >= 0) glUniform4f(st_location, slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y);
}

void SceneRenderer::ApplyMaterial(const Material& m) {
  static const int skin = Material::PropertyId("_SkinColor");
  static const int emission = Material::PropertyId("_EmissionColor");
  static const int gloss = Material::PropertyId("_Glossiness");
  static const int mask = Material::PropertyId("_PaintableMask");
  static const int horizon = Material::PropertyId("_HorizonColor");
  Color c = m.color();
  if (const Color* s = m.FindColor(skin)) c = {c.r * s->r, c.g * s->g, c.b * s->b, c.a * s->a};
  if (m.shading == Shading::sky) c = m.GetColor(horizon);
  glm::vec3 glow(0.0f);
  if (const Color* e = m.FindColor(emission)) glow = Rgb(*e) * e->a;
  glUniform4f(prim_.color, c.r, c.g, c.b, c.a);
  glUniform3fv(prim_.emission, 1, glm::value_ptr(glow));
  glUniform1f(prim_.gloss, std::clamp(m.GetFloat(gloss), 0.0f, 1.0f));
  glUniform1i(prim_.shading, int(m.shading));
  BindTexture(0, m, Material::MainTexId(), prim_.has_main, prim_.main_st);
  BindTexture(1, m, mask, prim_.has_mask, prim_.mask_st);
}

void SceneRenderer::DrawBatch(const PrimitiveBatch& batch) {
  const Mesh& mesh = meshes_[std::size_t(int(batch.shape) * kMeshDetailCount + batch.detail)];
  ApplyMaterial(*batch.material);
  glUniform1i(prim_.form, int(FormOf(batch.shape)));
  const bool double_sided = IsDoubleSided(batch.shape);
  glUniform1i(prim_.double_sided, double_sided ? 1 : 0);
  if (double_sided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  // Left-handed world: an outward face runs clockwise on the screen.
  glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  const auto stride = GLsizei(sizeof(PrimitiveInstance));
  const std::size_t base = std::size_t(batch.first) * sizeof(PrimitiveInstance);
  for (int c = 0; c < 4; ++c) {
    glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, model) + sizeof(glm::vec4) * c));
  }
  for (int c = 0; c < 3; ++c) {
    glVertexAttribPointer(GLuint(7 + c), 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, normal) + sizeof(glm::vec4) * c));
  }
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr, batch.count);
}

void SceneRenderer::DrawColored(const ColorRange& range, bool shadow) {
  if (range.index_count == 0) return;
  Color c = Color::White();
  Shading shading = Shading::transparent;
  GLuint texture = 0;
  if (range.material) {
    c = range.material->color();
    shading = range.material->shading == Shading::additive ? Shading::additive : Shading::transparent;
    if (const TextureSlot* slot = range.material->FindTexture(Material::MainTexId())) {
      texture = textures_.Get(slot->texture.shared());
    }
  }
  UseBlend(shading);
  glUniform4f(col_.color, c.r, c.g, c.b, c.a);
  // A shadow fades out in the fog rather than turning fog-coloured.
  glUniform1i(col_.shading, shadow ? 5 : int(shading));
  glUniform1i(col_.round, range.round ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_texture_);
  glUniform1i(col_.has_main, texture ? 1 : 0);
  glDrawElements(GL_TRIANGLES, range.index_count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(std::size_t(range.first_index) * sizeof(std::uint32_t)));
}

void SceneRenderer::DrawCamera(World& world, const Camera& camera, int x, int y, int width, int height) {
  if (!ready_ || width <= 0 || height <= 0) return;
  glViewport(x, y, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  view_ = ViewSetup::Of(camera, width, height);
  const ViewSetup& view = view_;
  Clear(world, camera);

  RenderWorld& rw = world.Service<RenderWorld>();
  list_.Build(rw, rw.settings(), view);
  SetFrameUniforms(world, view);

  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list_.instances.size() * sizeof(PrimitiveInstance)), list_.instances.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(color_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, color_vertices_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list_.vertices.size() * sizeof(ColorVertex)), list_.vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, color_indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list_.indices.size() * sizeof(std::uint32_t)), list_.indices.data(),
               GL_STREAM_DRAW);

  // Opaque surfaces, nearest wins.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  primitive_program_.Use();
  for (const PrimitiveBatch& batch : list_.opaque) DrawBatch(batch);
  if (camera.clear == CameraClear::sky) DrawSky(world, view);

  // Shadows lie on the ground just drawn; see-through things go over both,
  // far ones first, without hiding what is behind them.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (list_.shadows.index_count > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDepthFunc(GL_LEQUAL);
    color_program_.Use();
    glBindVertexArray(color_vao_);
    DrawColored(list_.shadows, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  for (const TransparentDraw& draw : list_.transparent) {
    if (draw.kind == TransparentDraw::Kind::primitive) {
      const PrimitiveBatch& batch = list_.transparent_batches[std::size_t(draw.index)];
      primitive_program_.Use();
      UseBlend(batch.material->shading);
      DrawBatch(batch);
    } else {
      color_program_.Use();
      glBindVertexArray(color_vao_);
      glDisable(GL_CULL_FACE);
      DrawColored(list_.colored[std::size_t(draw.index)], false);
    }
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace lumi::render
