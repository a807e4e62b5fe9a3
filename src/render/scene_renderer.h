// Draws what a camera sees: the sky's gradient, the primitives lit by the
// sun and the level's ambient colour, soft shadows under the characters,
// see-through gates, line ribbons and particle bursts, all fading into the
// fog towards the far end of the track. Draws into whatever framebuffer is
// bound, so the window, render textures and offscreen pictures share it.
#pragma once

#include <array>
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
  // Frees the graphics memory of pictures nobody uses any more.
  void ReleaseUnused() { textures_.ReleaseUnused(); }

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei index_count = 0;
  };
  struct MaterialLook;
  void Clear(World& world, const Camera& camera);
  void DrawSky(World& world, const ViewSetup& view);
  void SetFrameUniforms(World& world, const ViewSetup& view);
  void DrawBatch(const PrimitiveBatch& batch);
  void DrawColored(const ColorRange& range, bool shadow);
  void ApplyMaterial(const Material& material);
  void BindTexture(int unit, const Material& material, int property, GLint has_location, GLint st_location);

  bool ready_ = false;
  ShaderProgram primitive_program_;
  ShaderProgram color_program_;
  ShaderProgram sky_program_;
  std::array<Mesh, kMeshShapeCount * kMeshDetailCount> meshes_{};
  GLuint instance_buffer_ = 0;
  GLuint color_vao_ = 0, color_vertices_ = 0, color_indices_ = 0;
  GLuint empty_vao_ = 0;
  GLuint white_texture_ = 0;
  GpuTextures textures_;
  SceneDrawList list_;
  ViewSetup view_;

  // Uniform locations, found once.
  struct {
    GLint view_projection, camera_position, ambient, light_count, light_direction, light_color, fog, fog_color;
    GLint form, color, emission, gloss, shading, main_tex, main_st, has_main, mask_tex, mask_st, has_mask, double_sided,
        camera_forward;
  } prim_{};
  struct {
    GLint view_projection, camera_position, fog, fog_color, color, shading, round, main_tex, has_main, camera_forward;
  } col_{};
  struct {
    GLint inverse_view_projection, camera_position, top, horizon, tint, sun_direction, sun_color;
  } sky_{};
};

}  // namespace lumi::render
