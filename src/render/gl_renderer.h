// Everything the game shows, drawn with OpenGL: the cameras' views of the
// track, the interface over them, the pictures cameras take into render
// textures (the judge podium's photo), and pixels read back for screenshots
// and offscreen snapshots. It draws into whatever context is current; the
// window and the EGL offscreen context each make one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/gl_api.h"
#include "render/gl_shader.h"
#include "render/scene_renderer.h"
#include "render/ui_renderer.h"

namespace lumi {
class Camera;
class RenderTexture;
class Texture;
class World;
}  // namespace lumi

namespace lumi::render {

// What one drawn frame cost and held, for the stats overlay and benchmarks.
struct FrameDrawStats {
  int cameras = 0;
  int visible_primitives = 0;
  int culled_primitives = 0;
  int draw_batches = 0;
  int particles = 0;
  int interface_elements = 0;
  std::int64_t triangles = 0;  // of the primitives
  bool covered = false;        // the interface hid the whole picture; no camera drawn
};

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // With the context current: checks it is GL 3.3 / ES 3.0 or better and
  // builds the shaders. False with the reason.
  bool Init(std::string& error);
  const GlContextInfo& context() const { return context_; }
  // Draws every shader, state and mesh kind the game can draw once into the
  // bound framebuffer's rect and into a render target, then clears the rect:
  // a software driver compiles each on its first draw, so doing it here (at
  // boot, behind the loading screen) keeps that out of the game's frames.
  void WarmUp(int x, int y, int width, int height);
  int warm_up_draws() const { return scene_.warm_up_draws(); }
  const SceneRenderer& scene() const { return scene_; }

  // ---- render textures.
  // Draws `camera` into its target texture (made or resized on the card as
  // needed) and marks the target drawn in `frame`.
  void DrawToTarget(World& world, Camera& camera, std::int64_t frame);
  // The picture last drawn into `source`, into `destination` (its size, its
  // own format, rows bottom to top); false when none was drawn.
  bool ReadTarget(const RenderTexture& source, Texture& destination);

  // ---- the screen: every enabled camera without a target, in depth order,
  // into the rect (x, y, width, height) of the bound framebuffer (0: the
  // window's), then the interface. With no camera the rect is cleared dark.
  void DrawScreen(World& world, int x, int y, int width, int height);

  // ---- offscreen pictures: the screen as DrawScreen draws it, `width` ×
  // `height`, into RGBA rows bottom to top.
  bool DrawScreenOffscreen(World& world, int width, int height, std::vector<std::uint8_t>& rgba);
  // Reads the rect of the bound framebuffer as RGBA rows bottom to top.
  static void ReadRect(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);

  const FrameDrawStats& last_frame() const { return last_frame_; }
  // The interface's drawing, for the front end's overlays.
  UiRenderer& ui() { return ui_; }

 private:
  struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct Target {
    std::weak_ptr<RenderTexture> source;
    Framebuffer buffer;
    bool drawn = false;
  };
  static bool Resize(Framebuffer& f, int width, int height);
  static void Free(Framebuffer& f);
  void ReleaseUnusedTargets();
  void Count(const DrawListStats& s);

  bool ready_ = false;
  GlContextInfo context_;
  void DrawCamera(World& world, Camera& camera, int x, int y, int width, int height);

  SceneRenderer scene_;
  UiRenderer ui_;
  std::unordered_map<std::uint64_t, Target> targets_;  // by render texture id
  Framebuffer offscreen_;
  FrameDrawStats last_frame_;
  std::int64_t frames_since_sweep_ = 0;
};

}  // namespace lumi::render
