/*
 * Draws a camera's picture with OpenGL from the arrays SceneDrawList builds. Init makes the shader
 * variants, meshes and buffers once and must succeed before DrawCamera does anything. DrawCamera
 * then clears the camera's rectangle, builds the list, gathers the uniforms a frame shares and
 * runs DrawPasses, which uploads the arrays and draws opaque things, sky, shadows and see-through
 * things in that order. A pass number and the current program's id are shared by the drawing
 * methods, so a program is bound and given its frame uniforms only when it needs them. All of it,
 * the destructor included, needs the GL context to be current.
 */
#include "render/scene_renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/cameras/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/world.h"
#include "render/scene_shaders.h"

namespace lumi::render {

namespace {

// The shaders light with at most this many lights (scene_shaders.cpp).
constexpr int kMaxLights = 4;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The separate alpha factors, zero and one, leave the target's alpha as it was. Additive drawing
// adds the colour in full; otherwise a source alpha of 0.25 mixes a quarter of the new colour with
// three quarters of the old.
void UseBlend(Shading s) {
  glEnable(GL_BLEND);
  if (s == Shading::additive) {
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  }
}

// A material shines only above this gloss (as the one shader used to test).
constexpr float kGlossyFrom = 0.01f;

}  // namespace

// Init can fail only while it builds shaders, before it makes any of the objects deleted here, so
// without ready_ there is nothing to delete.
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

// Compiles the variants ahead of time, so no draw has to wait for a shader. On failure it returns
// at once with ready_ still false, and DrawCamera then draws nothing.
bool SceneRenderer::Init(GlDialect dialect, std::string& error) {
  dialect_ = dialect;
  for (int c = 0; c < 3; ++c) {
    for (int bits = 0; bits < 8; ++bits) {
      // One bit per feature: bits 5 is a main picture and gloss without a mask.
      const bool main = bits & 1, mask = bits & 2, gloss = bits & 4;
      const auto shading = ShadingClass(c);
      // Gloss exists only for lit shading, which gives 8 lit variants and 4 for each of the other
      // two classes. The slots of skipped combinations stay null.
      if (gloss && shading != ShadingClass::lit) continue;
      const std::string defines = fmt::format(
          "#define LIT {}\n#define ADDITIVE {}\n#define HAS_MAIN {}\n#define HAS_MASK {}\n#define GLOSS {}\n",
          shading == ShadingClass::lit ? 1 : 0, shading == ShadingClass::additive ? 1 : 0, int(main), int(mask),
          int(gloss));
      auto v = std::make_unique<PrimitiveVariant>();
      ShaderProgram& p = v->program;
      if (!p.Build(dialect, "primitive", kPrimitiveVertex, defines + kPrimitiveFragment, error)) return false;
      v->view_projection = p.Uniform("u_view_projection");
      v->camera_position = p.Uniform("u_camera_position");
      v->ambient = p.Uniform("u_ambient");
      v->light_count = p.Uniform("u_light_count");
      v->light_direction = p.Uniform("u_light_direction");
      v->light_color = p.Uniform("u_light_color");
      v->fog = p.Uniform("u_fog");
      v->fog_color = p.Uniform("u_fog_color");
      v->form = p.Uniform("u_form");
      v->color = p.Uniform("u_color");
      v->emission = p.Uniform("u_emission");
      v->gloss = p.Uniform("u_gloss");
      v->shading = p.Uniform("u_shading");
      v->main_tex = p.Uniform("u_main_tex");
      v->main_st = p.Uniform("u_main_st");
      v->mask_tex = p.Uniform("u_mask_tex");
      v->mask_st = p.Uniform("u_mask_st");
      v->double_sided = p.Uniform("u_double_sided");
      v->camera_forward = p.Uniform("u_camera_forward");
      // glUniform calls act on the program in use, so it must be bound first. The sampler units
      // are kept by the program and need setting only here; DrawBatch binds the main picture to
      // unit 0 and the mask to unit 1 to match.
      p.Use();
      glUniform1i(v->main_tex, 0);
      glUniform1i(v->mask_tex, 1);
      primitive_variants_[std::size_t(PrimitiveVariantIndex(shading, main, mask, gloss))] = std::move(v);
    }
  }
  for (int mode = 0; mode < 3; ++mode) {
    for (int bits = 0; bits < 4; ++bits) {
      const bool main = bits & 1, round = bits & 2;
      // Shadows are plain soft fans: no picture, not round.
      if (mode == int(ColorMode::shadow) && bits != 0) continue;
      const std::string defines = fmt::format(
          "#define ADDITIVE {}\n#define SHADOW {}\n#define HAS_MAIN {}\n#define ROUND {}\n",
          mode == int(ColorMode::additive) ? 1 : 0, mode == int(ColorMode::shadow) ? 1 : 0, int(main), int(round));
      auto v = std::make_unique<ColorVariant>();
      ShaderProgram& c = v->program;
      if (!c.Build(dialect, "colour", kColorVertex, defines + kColorFragment, error)) return false;
      v->view_projection = c.Uniform("u_view_projection");
      v->camera_position = c.Uniform("u_camera_position");
      v->fog = c.Uniform("u_fog");
      v->fog_color = c.Uniform("u_fog_color");
      v->color = c.Uniform("u_color");
      v->main_tex = c.Uniform("u_main_tex");
      v->camera_forward = c.Uniform("u_camera_forward");
      c.Use();
      glUniform1i(v->main_tex, 0);
      color_variants_[std::size_t(ColorVariantIndex(ColorMode(mode), main, round))] = std::move(v);
    }
  }
  if (!sky_program_.Build(dialect, "sky", kSkyVertex, kSkyFragment, error)) return false;
  ShaderProgram& s = sky_program_;
  // The values are matched to the struct's fields by position, so this order must stay that of the
  // declaration.
  sky_ = {s.Uniform("u_inverse_view_projection"),
          s.Uniform("u_camera_position"),
          s.Uniform("u_top"),
          s.Uniform("u_horizon"),
          s.Uniform("u_tint"),
          s.Uniform("u_sun_direction"),
          s.Uniform("u_sun_color")};
  glGenBuffers(1, &instance_buffer_);
  for (int shape = 0; shape < kMeshShapeCount; ++shape) {
    for (int detail = 0; detail < kMeshDetailCount; ++detail) {
      MeshData data = BuildMesh(MeshShape(shape), detail);
      // Meshes lie shape by shape with their details side by side: the tiny torus is 4 · 3 + 2 =
      // 14. DrawBatch finds them with the same sum.
      Mesh& m = meshes_[std::size_t(shape * kMeshDetailCount + detail)];
      glGenVertexArrays(1, &m.vao);
      // The vertex array must be bound before the index buffer and attributes, because it records
      // both.
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                   GL_STATIC_DRAW);
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      // Indices are 16 bits wide, so a mesh can address at most 65536 vertices, and DrawBatch must
      // draw with GL_UNSIGNED_SHORT.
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
      // Attributes 3 to 6 are the model's columns, 7 to 9 the normal matrix and 10 the params. The
      // divisor moves them on once per instance instead of once per vertex. Their pointers are set
      // in DrawBatch, since they depend on where the batch starts.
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
  // This binding is recorded in color_vao_, so binding that array later is enough for the indexed
  // draws.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, color_indices_);
  const auto stride = GLsizei(sizeof(ColorVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, color)));

  // The sky is drawn without vertex data, but core OpenGL still wants a vertex array bound.
  glGenVertexArrays(1, &empty_vao_);
  glBindVertexArray(0);

  // Bound wherever a material has no picture, so a unit does not keep the one from the draw
  // before.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and with a single level the texture would count
  // as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Set last, so it means that everything above exists.
  ready_ = true;
  return true;
}

// glClear ignores the viewport but obeys the scissor, so DrawCamera sets the scissor first and
// other cameras' rectangles are left alone. Clearing depth also needs depth writes on, which
// DrawPasses restores when it ends.
void SceneRenderer::Clear(World& world, const Camera& camera) {
  const RenderSettings& settings = world.Service<RenderWorld>().settings();
  switch (camera.clear) {
    case CameraClear::sky: {
      Color horizon = settings.sky_horizon_color;
      // A sky material takes the place of the settings' own colour, as it does in DrawSky.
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
    // Keeps the colours already there, so this camera's things are drawn over an earlier picture
    // whatever their depth.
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
  // With no light the sun is black, so its direction does not matter.
  glm::vec3 sun_direction(0, 1, 0), sun_color(0.0f);
  // The first light that is not destroyed serves as the sun. Its direction is reversed so that it
  // points towards the light.
  for (const Light* l : rw.lights()) {
    if (l->IsDestroyed()) continue;
    sun_direction = -l->direction();
    sun_color = Rgb(l->color) * l->intensity;
    break;
  }
  // Drawn after the opaque surfaces at the far plane, so only the pixels
  // they left uncovered pay for it.
  UseSkyProgram();
  glm::mat4 inverse = glm::inverse(view.view_projection);
  glUniformMatrix4fv(sky_.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.camera_position, 1, glm::value_ptr(view.position));
  glUniform3f(sky_.top, top.r, top.g, top.b);
  glUniform3f(sky_.horizon, horizon.r, horizon.g, horizon.b);
  glUniform3f(sky_.tint, tint.r, tint.g, tint.b);
  glUniform3fv(sky_.sun_direction, 1, glm::value_ptr(sun_direction));
  glUniform3fv(sky_.sun_color, 1, glm::value_ptr(sun_color));
  glBindVertexArray(empty_vao_);
  // One triangle with no attributes: the vertex shader has to make the three corners itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Fills frame_ without touching GL; Use and UsePrimitive upload it when a program is first needed.
// It must therefore run before DrawPasses.
void SceneRenderer::SetFrameUniforms(World& world, const ViewSetup& view) {
  RenderWorld& rw = world.Service<RenderWorld>();
  const RenderSettings& settings = rw.settings();
  FrameUniforms& f = frame_;
  f.view_projection = view.view_projection;
  f.camera_position = view.position;
  f.camera_forward = view.forward;
  f.ambient = Rgb(settings.ambient_color);
  // Packed as start, end and a switch that is 1 when the fog is on.
  f.fog = glm::vec3(settings.fog.start, settings.fog.end, settings.fog.enabled ? 1.0f : 0.0f);
  f.fog_color = Rgb(settings.fog.color);
  f.light_count = 0;
  for (const Light* l : rw.lights()) {
    // Lights beyond the first kMaxLights are left out, in the order of the list. Destroyed ones
    // leave no gap, so the arrays can be uploaded from element 0.
    if (l->IsDestroyed() || f.light_count == kMaxLights) continue;
    f.light_direction[f.light_count] = l->direction();
    f.light_color[f.light_count] = Rgb(l->color) * l->intensity;
    ++f.light_count;
  }
}

// Programs take the pass's shared uniforms the first time a pass uses them.
bool SceneRenderer::Use(PassProgram& p) {
  // Binding is skipped when the program is already in use. Every change of program here must go
  // through current_program_, or the uniforms that follow would land in the wrong one.
  if (current_program_ != p.program.id()) {
    p.program.Use();
    current_program_ = p.program.id();
  }
  // A program keeps its uniforms while others are in use, so once per pass is enough. The result
  // tells the caller whether its own shared uniforms are due as well.
  if (p.pass == pass_) return false;
  p.pass = pass_;
  const FrameUniforms& f = frame_;
  glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, glm::value_ptr(f.view_projection));
  glUniform3fv(p.camera_position, 1, glm::value_ptr(f.camera_position));
  glUniform3fv(p.camera_forward, 1, glm::value_ptr(f.camera_forward));
  glUniform3fv(p.fog, 1, glm::value_ptr(f.fog));
  glUniform3fv(p.fog_color, 1, glm::value_ptr(f.fog_color));
  return true;
}

SceneRenderer::PrimitiveVariant& SceneRenderer::UsePrimitive(int index) {
  // The index must name a variant that Init built, as the slot is used without a test for null.
  PrimitiveVariant& v = *primitive_variants_[std::size_t(index)];
  // The lights follow the same rule as the uniforms in Use: they go up only on the program's first
  // use in a pass.
  if (!Use(v)) return v;
  const FrameUniforms& f = frame_;
  glUniform3fv(v.ambient, 1, glm::value_ptr(f.ambient));
  glUniform1i(v.light_count, f.light_count);
  if (f.light_count > 0) {
    glUniform3fv(v.light_direction, f.light_count, glm::value_ptr(f.light_direction[0]));
    glUniform3fv(v.light_color, f.light_count, glm::value_ptr(f.light_color[0]));
  }
  return v;
}

SceneRenderer::ColorVariant& SceneRenderer::UseColor(int index) {
  ColorVariant& v = *color_variants_[std::size_t(index)];
  Use(v);
  return v;
}

void SceneRenderer::UseSkyProgram() {
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the far plane, where its depth equals the cleared value of 1. GL_LESS would
  // reject it; GL_LEQUAL lets it fill exactly the pixels nothing has covered.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_program_.Use();
  // Recorded so that the next Use sees a different id and binds its own program again.
  current_program_ = sky_program_.id();
}

// Returns 0 when the material has no such slot or its texture gives no GL id. In that case
// scale_offset is left alone, so callers fill in their defaults first.
GLuint SceneRenderer::TextureOf(const Material& material, int property, glm::vec4* scale_offset) {
  const TextureSlot* slot = material.FindTexture(property);
  const GLuint id = slot ? textures_.Get(slot->texture.shared()) : 0;
  if (id && scale_offset) *scale_offset = {slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y};
  return id;
}

// Draws one batch, setting its program, material, culling, winding and vertex array. Blending and
// depth state are the caller's to set beforehand.
void SceneRenderer::DrawBatch(const PrimitiveBatch& batch) {
  static const int skin = Material::PropertyId("_SkinColor");
  static const int emission = Material::PropertyId("_EmissionColor");
  static const int gloss_id = Material::PropertyId("_Glossiness");
  static const int mask = Material::PropertyId("_PaintableMask");
  static const int horizon = Material::PropertyId("_HorizonColor");
  const Material& m = *batch.material;
  // The same layout as in Init: shape times the number of details, plus the detail.
  const Mesh& mesh = meshes_[std::size_t(int(batch.shape) * kMeshDetailCount + batch.detail)];

  glm::vec4 main_st(1, 1, 0, 0), mask_st(1, 1, 0, 0);
  const GLuint main_id = TextureOf(m, Material::MainTexId(), &main_st);
  const GLuint mask_id = TextureOf(m, mask, &mask_st);
  const float gloss = std::clamp(m.GetFloat(gloss_id), 0.0f, 1.0f);
  // The variant follows from what the material really has, so a picture that gave no GL id picks
  // the plain shader and not one that samples it.
  const PrimitiveVariant& v =
      UsePrimitive(PrimitiveVariantIndex(ClassOf(m.shading), main_id != 0, mask_id != 0, gloss > kGlossyFrom));

  Color c = m.color();
  // The skin colour tints the base colour channel by channel: 0.5 under a skin of 0.8 gives 0.4.
  if (const Color* sc = m.FindColor(skin)) c = {c.r * sc->r, c.g * sc->g, c.b * sc->b, c.a * sc->a};
  // This has to come after the tint, because a sky material's horizon colour replaces the result
  // altogether.
  if (m.shading == Shading::sky) c = m.GetColor(horizon);
  glm::vec3 glow(0.0f);
  // The emission's alpha serves as its strength, so an alpha of 0 turns the glow off.
  if (const Color* e = m.FindColor(emission)) glow = Rgb(*e) * e->a;
  glUniform4f(v.color, c.r, c.g, c.b, c.a);
  glUniform3fv(v.emission, 1, glm::value_ptr(glow));
  glUniform1f(v.gloss, gloss);
  glUniform1i(v.shading, int(m.shading));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, main_id ? main_id : white_texture_);
  if (main_id) glUniform4fv(v.main_st, 1, glm::value_ptr(main_st));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, mask_id ? mask_id : white_texture_);
  if (mask_id) glUniform4fv(v.mask_st, 1, glm::value_ptr(mask_st));

  glUniform1i(v.form, int(FormOf(batch.shape)));
  const bool double_sided = IsDoubleSided(batch.shape);
  glUniform1i(v.double_sided, double_sided ? 1 : 0);
  // Set for each batch, since the one before may have left culling the other way round.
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
  // A plain instanced draw has no argument for its first instance, so the pointers are moved to it
  // instead. An instance is 128 bytes: for first = 10 the base is 1280, the normals start at 1344
  // and the params at 1392.
  const std::size_t base = std::size_t(batch.first) * sizeof(PrimitiveInstance);
  for (int col = 0; col < 4; ++col) {
    glVertexAttribPointer(GLuint(3 + col), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, model) + sizeof(glm::vec4) * col));
  }
  for (int col = 0; col < 3; ++col) {
    // Three floats are read from each four-float column; the fourth is only padding, which is why
    // the step stays a whole vec4.
    glVertexAttribPointer(
        GLuint(7 + col), 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, normal) + sizeof(glm::vec4) * col));
  }
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(PrimitiveInstance, params)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr, batch.count);
  // Counts primitives only: a mesh of 36 indices drawn 10 times adds 120. Coloured triangles and
  // the sky are not included.
  triangles_ += std::int64_t(mesh.index_count / 3) * batch.count;
}

// Draws one index range of the shared coloured triangles. The caller must have bound color_vao_,
// which brings the vertices and the indices with it.
void SceneRenderer::DrawColored(const ColorRange& range, bool shadow) {
  if (range.index_count == 0) return;
  Color c = Color::White();
  Shading shading = Shading::transparent;
  GLuint texture = 0;
  if (range.material) {
    c = range.material->color();
    // Only additive keeps its meaning here; any other shading on a line or particle material is
    // blended by alpha.
    shading = range.material->shading == Shading::additive ? Shading::additive : Shading::transparent;
    texture = TextureOf(*range.material, Material::MainTexId(), nullptr);
  }
  UseBlend(shading);
  // A shadow fades out in the fog rather than turning fog-coloured.
  const ColorMode mode = shadow                         ? ColorMode::shadow
                         : shading == Shading::additive ? ColorMode::additive
                                                        : ColorMode::blended;
  // Only one shadow variant exists, without a picture and not round. The shadow range fits it,
  // because it has no material and its round flag stays false.
  const ColorVariant& v = UseColor(ColorVariantIndex(mode, texture != 0, range.round));
  glUniform4f(v.color, c.r, c.g, c.b, c.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_texture_);
  // The offset is in bytes, four to an index: a range starting at index 180 begins at byte 720.
  glDrawElements(GL_TRIANGLES, range.index_count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(std::size_t(range.first_index) * sizeof(std::uint32_t)));
}

// Does nothing before a successful Init or for an empty rectangle. The steps depend on their
// order: the scissor limits the clear, and both the list and the frame uniforms must be ready
// before the passes read them.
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
  // The sky is drawn only for a camera that clears with it; for the others the background is
  // whatever Clear left.
  DrawPasses(&world, view, camera.clear == CameraClear::sky);
}

// Draws what list_ and frame_ hold. A null world is allowed and only means that no sky is drawn.
void SceneRenderer::DrawPasses(World* world, const ViewSetup& view, bool sky) {
  // A new number makes the uniforms in all programs out of date, so each takes the new frame's
  // values on its next use.
  ++pass_;
  // Other code may have bound a program since the last pass, so the remembered id cannot be relied
  // on.
  current_program_ = 0;
  triangles_ = 0;
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // The whole buffer is replaced for each pass, so it can grow or shrink with the list. The
  // batches' first and count refer to this array.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list_.instances.size() * sizeof(PrimitiveInstance)), list_.instances.data(),
               GL_STREAM_DRAW);
  // The index buffer's binding belongs to the bound vertex array. Without this line the binding
  // below would change whichever array was bound last, perhaps a mesh's.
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
  for (const PrimitiveBatch& batch : list_.opaque) DrawBatch(batch);
  if (sky && world) DrawSky(*world, view);

  // Shadows lie on the ground just drawn; see-through things go over both,
  // far ones first, without hiding what is behind them.
  glEnable(GL_DEPTH_TEST);
  // See-through things test depth but do not write it, so a near one cannot block another drawn
  // after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (list_.shadows.index_count > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadow towards the camera in depth, so that it wins over the ground
    // it lies on, also at a shallow angle. Switched off again below so nothing else is shifted.
    glPolygonOffset(-1.0f, -4.0f);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(color_vao_);
    DrawColored(list_.shadows, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // The same depth test with or without shadows, so the see-through
  // shaders are built once.
  glDepthFunc(GL_LEQUAL);
  for (const TransparentDraw& draw : list_.transparent) {
    if (draw.kind == TransparentDraw::Kind::primitive) {
      const PrimitiveBatch& batch = list_.transparent_batches[std::size_t(draw.index)];
      // Blending is chosen per draw, because additive and ordinary things can alternate in the
      // sorted list.
      UseBlend(batch.material->shading);
      DrawBatch(batch);
    } else {
      // A primitive drawn just before has bound its own mesh and may have turned culling on.
      // Ribbons and quads have no fixed winding towards the camera, so culling must be off for
      // them.
      glBindVertexArray(color_vao_);
      glDisable(GL_CULL_FACE);
      DrawColored(list_.colored[std::size_t(draw.index)], false);
    }
  }

  // Depth writes must be back on, or the next camera's depth clear would have no effect. The
  // scissor is switched off too, so later drawing is not cut to this rectangle.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

// Counts the slots Init filled. Combinations it skipped are null and add nothing, and the sky's
// program is not part of the sum.
int SceneRenderer::built_variants() const {
  int n = 0;
  for (const auto& v : primitive_variants_) n += v ? 1 : 0;
  for (const auto& v : color_variants_) n += v ? 1 : 0;
  return n;
}

}  // namespace lumi::render
