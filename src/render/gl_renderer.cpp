/*
 * Draws a world's cameras and interface into a rectangle of the bound framebuffer, or one camera
 * into a framebuffer of its own, and reads pixels back. Init must succeed first, and a GL context
 * must be current throughout. The framebuffers for camera pictures are kept in targets_ by render
 * texture id: DrawToTarget fills them, while the interface and ReadTarget look them up. DrawScreen
 * runs the frame in order: old targets freed, pictures, interface layout, cameras, then the
 * interface on top.
 */
#include "render/gl_renderer.h"

#include <fmt/format.h>

#include <cstring>

#include "platform/cameras/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_service.h"
#include "platform/world.h"

namespace lumi::render {

namespace {
// Render textures nobody holds are freed this often (in frames drawn).
constexpr std::int64_t kSweepEveryFrames = 120;
}  // namespace

// Deletes GL objects, so the context must still be current. Without a successful Init no
// framebuffers are kept, as the drawing methods stop at ready_.
GlRenderer::~GlRenderer() {
  if (!ready_) return;
  for (auto& [id, target] : targets_) Free(target.buffer);
  Free(offscreen_);
}

bool GlRenderer::Init(std::string& error) {
  context_ = QueryContext();
  if (!context_.usable()) {
    error = fmt::format("the graphics driver offers {} ({}); the game needs OpenGL 3.3 or OpenGL ES 3.0",
                        context_.version.empty() ? "no OpenGL version" : context_.version, context_.renderer);
    return false;
  }
  if (!scene_.Init(context_.dialect, error) || !ui_.Init(context_.dialect, error)) return false;
  // Looked up by id at drawing time, so the interface gets the texture that belongs to the picture
  // now. An unknown or never drawn picture gives 0, GL's name for no texture.
  ui_.SetPictureSource([this](std::uint64_t id) -> GLuint {
    auto it = targets_.find(id);
    return it != targets_.end() && it->second.drawn ? it->second.buffer.color : 0;
  });
  ready_ = true;
  return true;
}

void GlRenderer::WarmUp(int x, int y, int width, int height) {
  if (!ready_) return;
  ui_.WarmUp(x, y, width, height);
  scene_.WarmUp(x, y, width, height);
  // Camera targets (a photo) are framebuffer objects of their own format.
  GLint bound = 0;
  // The caller's framebuffer is put back afterwards; it need not be 0.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  Framebuffer target;
  if (Resize(target, 16, 16)) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    ui_.WarmUp(0, 0, 16, 16);
    scene_.WarmUp(0, 0, 16, 16);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
  Free(target);
}

// Gives `f` storage of the wanted size, at least 1 × 1, and does nothing when the size already
// fits. It leaves `f` bound only when it had to allocate, so callers bind it themselves. False
// means GL finds the framebuffer incomplete.
bool GlRenderer::Resize(Framebuffer& f, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (f.fbo && f.width == width && f.height == height) return true;
  // The names are made once and a new size only replaces their storage.
  if (!f.fbo) {
    glGenFramebuffers(1, &f.fbo);
    glGenTextures(1, &f.color);
    glGenRenderbuffers(1, &f.depth);
  }
  glBindTexture(GL_TEXTURE_2D, f.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter wants mipmaps; with only level 0 present the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, f.depth);
  f.width = width;
  f.height = height;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlRenderer::Free(Framebuffer& f) {
  if (!f.fbo) return;
  glDeleteFramebuffers(1, &f.fbo);
  glDeleteTextures(1, &f.color);
  glDeleteRenderbuffers(1, &f.depth);
  // Zeroed names make a second Free harmless and let Resize start afresh.
  f = {};
}

// Adds one camera's numbers to the totals that DrawScreen zeroes at its start. Transparent draws
// count as batches: 10 batches and 4 transparent ones add 14.
void GlRenderer::Count(const DrawListStats& s) {
  ++last_frame_.cameras;
  last_frame_.visible_primitives += s.visible;
  last_frame_.culled_primitives += s.culled;
  last_frame_.draw_batches += s.batches + s.transparent;
  last_frame_.particles += s.particles;
}

void GlRenderer::ReleaseUnusedTargets() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    // The entry does not keep its texture alive; an expired source means nobody can ask for this
    // picture any more.
    if (it->second.source.expired()) {
      Free(it->second.buffer);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
  scene_.ReleaseUnused();
}

void GlRenderer::DrawCamera(World& world, Camera& camera, int x, int y, int width, int height) {
  scene_.DrawCamera(world, camera, x, y, width, height);
  // Uses the view the scene has just drawn with, so it must follow the scene's DrawCamera; the
  // counts below are that same draw's.
  ui_.DrawWorldText(world, scene_.last_view());
  Count(scene_.last_stats());
  last_frame_.triangles += scene_.last_triangles();
}

void GlRenderer::DrawToTarget(World& world, Camera& camera, std::int64_t frame) {
  if (!ready_ || !camera.target_texture) return;
  const std::shared_ptr<RenderTexture>& texture = camera.target_texture;
  // Creates the entry the first time a texture is drawn, and finds it again afterwards.
  Target& target = targets_[texture->id()];
  target.source = texture;
  if (!Resize(target.buffer, texture->width(), texture->height())) return;
  glBindFramebuffer(GL_FRAMEBUFFER, target.buffer.fbo);
  DrawCamera(world, camera, 0, 0, target.buffer.width, target.buffer.height);
  // Binds 0, not what was bound before; a caller drawing elsewhere must restore its own
  // framebuffer, as DrawScreen does.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target.drawn = true;
  texture->MarkDrawn(frame);
}

// Copies a picture into `destination`, which takes the picture's size but keeps its own pixel
// format. False when the texture has not been drawn yet.
bool GlRenderer::ReadTarget(const RenderTexture& source, Texture& destination) {
  auto it = targets_.find(source.id());
  if (it == targets_.end() || !it->second.drawn) return false;
  const Framebuffer& f = it->second.buffer;
  std::vector<std::uint8_t> rgba;
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  ReadRect(0, 0, f.width, f.height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  destination.Reset(f.width, f.height, destination.format());
  const int bpp = BytesPerPixel(destination.format());
  auto& out = destination.mutable_bytes();
  const std::size_t pixels = std::size_t(f.width) * std::size_t(f.height);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* p = &rgba[i * 4];
    switch (bpp) {
      case 4:
        std::memcpy(&out[i * 4], p, 4);
        // The copy is made opaque, whatever alpha the drawing left behind.
        out[i * 4 + 3] = 255;
        break;
      case 3:
        std::memcpy(&out[i * 3], p, 3);
        break;
      default:  // a single channel keeps the grey of the picture
        // The weights add up to 256, so the shift by 8 divides by their sum: white stays 255, and
        // pure red gives 255 × 77 >> 8 = 76.
        out[i] = std::uint8_t((int(p[0]) * 77 + int(p[1]) * 150 + int(p[2]) * 29) >> 8);
        break;
    }
  }
  destination.Apply();
  return true;
}

void GlRenderer::DrawScreen(World& world, int x, int y, int width, int height) {
  last_frame_ = {};
  if (!ready_ || width <= 0 || height <= 0) return;
  if (++frames_since_sweep_ >= kSweepEveryFrames) {
    frames_since_sweep_ = 0;
    ReleaseUnusedTargets();
  }
  // Pictures the interface shows are drawn now, before the screen that
  // shows them.
  GLint screen_buffer = 0;
  bool drew_pictures = false;
  for (Camera* camera : world.Service<RenderWorld>().CamerasInDrawOrder()) {
    if (camera->IsDestroyed() || !camera->target_texture || !camera->draw_with_screen) continue;
    // A frozen camera is still drawn until it has a first picture to keep.
    if (camera->freeze_picture) {
      auto it = targets_.find(camera->target_texture->id());
      if (it != targets_.end() && it->second.drawn) continue;  // kept as last drawn
    }
    // Saved once, before the first picture, because DrawToTarget leaves 0 bound. Under
    // DrawScreenOffscreen the screen is itself a framebuffer object, and without this the rest of
    // the frame would miss it.
    if (!drew_pictures) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen_buffer);
    drew_pictures = true;
    DrawToTarget(world, *camera, world.time().FrameCount());
  }
  if (drew_pictures) glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen_buffer));
  // The interface is laid out first: when it hides the whole picture (the
  // loading screen while a level opens), the cameras are not drawn at all.
  const std::vector<UiElement>& elements = world.Service<UiService>().BuildElements();
  const bool covered = UiRenderer::CoversScreen(elements, width, height);
  last_frame_.covered = covered;
  bool any = false;
  // The game's picture in the dark of an empty screen.
  auto clear_to_dark = [&] {
    ClearRect(x, y, width, height, 0.05f, 0.06f, 0.09f);
    // Otherwise what is drawn next could still be clipped to a scissor rectangle.
    glDisable(GL_SCISSOR_TEST);
  };
  for (Camera* camera : world.Service<RenderWorld>().CamerasInDrawOrder()) {
    if (covered) break;
    // Cameras with a target texture draw into that, not onto the screen.
    if (camera->IsDestroyed() || camera->target_texture) continue;
    // The first camera keeps nothing of an old frame.
    if (!any && (camera->clear == CameraClear::depth || camera->clear == CameraClear::nothing)) clear_to_dark();
    DrawCamera(world, *camera, x, y, width, height);
    any = true;
  }
  // Reached without a camera drawn when the world has none for the screen, and also when the
  // interface covers it.
  if (!any) clear_to_dark();
  ui_.DrawElements(elements, x, y, width, height);
  last_frame_.interface_elements = ui_.last_element_count();
}

// Runs the ordinary DrawScreen into a framebuffer of its own, kept for the next call. Sizes below
// 1 become 1, so `rgba` may hold more than was asked for: 0 × 0 gives one pixel, 4 bytes.
bool GlRenderer::DrawScreenOffscreen(World& world, int width, int height, std::vector<std::uint8_t>& rgba) {
  if (!ready_ || !Resize(offscreen_, width, height)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen_.fbo);
  DrawScreen(world, 0, 0, offscreen_.width, offscreen_.height);
  ReadRect(0, 0, offscreen_.width, offscreen_.height, rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlRenderer::ReadRect(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
  // Sized before the read, as glReadPixels writes straight into it: 3 × 2 pixels need 24 bytes.
  // The bottom row comes first.
  rgba.resize(std::size_t(std::max(0, width)) * std::size_t(std::max(0, height)) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

}  // namespace lumi::render
