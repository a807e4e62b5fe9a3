// Draws what a camera sees: the sky's gradient, the primitives lit by the
// sun and the level's ambient colour, soft shadows under the characters,
// see-through gates, line ribbons and particle bursts, all fading into the
// fog towards the far end of the track. Draws into whatever framebuffer is
// bound, so the window, render textures and offscreen pictures share it.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "render/gl_api.h"
#include "render/gl_shader.h"
#include "render/gpu_textures.h"
#include "render/primitive_meshes.h"
#include "render/scene_draw_list.h"

namespace lumi {
class Camera;
class Material;
class World;
}  // namespace lumi

namespace lumi::render {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current context; false with the reason when a shader fails.
  bool Init(GlDialect dialect, std::string& error);

  // Draws `camera` into the bound framebuffer's rect (x, y, width, height),
  // starting from the camera's clear.
  void DrawCamera(World& world, const Camera& camera, int x, int y, int width, int height);
  // What the last camera drawn saw, and from where.
  const DrawListStats& last_stats() const { return list_.stats; }
  const ViewSetup& last_view() const { return view_; }
  // The primitives' triangles the last camera drew.
  std::int64_t last_triangles() const { return triangles_; }
  // Frees the graphics memory of pictures nobody uses any more.
  void ReleaseUnused() { textures_.ReleaseUnused(); }

  // Draws every shader variant, every mesh kind and every pass's state once
  // into the bound framebuffer's rect, so the driver compiles them all now
  // (a software driver compiles a shader on its first draw) and no frame of
  // the game pays for it later. Leaves the rect cleared.
  void WarmUp(int x, int y, int width, int height);
  // The shader variants (primitive and coloured) and the draws a warm-up
  // makes, for tests.
  static constexpr int kPrimitiveVariants = 24;  // 3 shading classes × 8
  static constexpr int kColorVariants = 12;      // 3 blend modes × 4
  int warm_up_draws() const { return warm_up_draws_; }
  // The shader variants built, and how many of them the last warm-up drew.
  int built_variants() const;
  int warmed_variants() const { return warmed_variants_; }

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  // A variant's program and the uniforms every program of a camera pass takes.
  struct PassProgram {
    ShaderProgram program;
    GLint view_projection, camera_position, camera_forward, fog, fog_color;
    std::uint64_t pass = 0;  // the camera pass whose frame uniforms it holds
  };
  // A primitive fragment variant: lights and the material's uniforms too.
  struct PrimitiveVariant : PassProgram {
    GLint ambient, light_count, light_direction, light_color;
    GLint form, color, emission, gloss, shading, main_tex, main_st, mask_tex, mask_st, double_sided;
  };
  struct ColorVariant : PassProgram {
    GLint color, main_tex;
  };
  // What every program of a camera pass shares.
  struct FrameUniforms {
    glm::mat4 view_projection{1.0f};
    glm::vec3 camera_position{0.0f}, camera_forward{0.0f, 0.0f, 1.0f}, ambient{0.0f}, fog{0.0f}, fog_color{0.0f};
    int light_count = 0;
    glm::vec3 light_direction[4]{}, light_color[4]{};
  };
  void Clear(World& world, const Camera& camera);
  void DrawSky(World& world, const ViewSetup& view);
  void SetFrameUniforms(World& world, const ViewSetup& view);
  // The passes over `list_`: opaque, sky, shadows, see-through.
  void DrawPasses(World* world, const ViewSetup& view, bool sky);
  void DrawBatch(const PrimitiveBatch& batch);
  void DrawColored(const ColorRange& range, bool shadow);
  PrimitiveVariant& UsePrimitive(int variant);
  ColorVariant& UseColor(int variant);
  // Makes `p`'s program current; true when it has just taken this pass's
  // shared uniforms (the first use in the pass).
  bool Use(PassProgram& p);
  // The sky's program and the depth and blend state it is drawn with: at the
  // far plane, behind everything drawn before it.
  void UseSkyProgram();
  GLuint TextureOf(const Material& material, int property, glm::vec4* scale_offset);

  bool ready_ = false;
  GlDialect dialect_ = GlDialect::desktop_330;
  std::array<std::unique_ptr<PrimitiveVariant>, kPrimitiveVariants> primitive_variants_{};
  std::array<std::unique_ptr<ColorVariant>, kColorVariants> color_variants_{};
  ShaderProgram sky_program_;
  GLuint current_program_ = 0;
  std::uint64_t pass_ = 0;
  FrameUniforms frame_;
  std::array<Mesh, kMeshShapeCount * kMeshDetailCount> meshes_{};
  GLuint instance_buffer_ = 0;
  GLuint color_vao_ = 0, color_vertices_ = 0, color_indices_ = 0;
  GLuint empty_vao_ = 0;
  GLuint white_texture_ = 0;
  GpuTextures textures_;
  SceneDrawList list_;
  ViewSetup view_;
  int warm_up_draws_ = 0;
  int warmed_variants_ = 0;
  std::int64_t triangles_ = 0;

  struct {
    GLint inverse_view_projection, camera_position, top, horizon, tint, sun_direction, sun_color;
  } sky_{};
};

}  // namespace lumi::render
