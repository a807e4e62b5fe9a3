/*
 * Draws cameras into their render textures at the end of the frame and hands the pixels back, and
 * makes the windowless renderer that headless runs use. RenderOnce only queues a camera; the frame
 * hook later draws the queue along with the cameras due every frame, asking the source for a
 * renderer the first time anything is due. If there is none, a HeadlessRenderService takes over
 * for good. OffscreenRenderer sets up its context and renderer in Acquire, on which Capture and
 * then Snapshot build.
 */
#include "render/gl_render_service.h"

#include <fmt/format.h>

#include <chrono>

#include "platform/cameras/camera.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/world.h"
#include "render/egl_offscreen_context.h"
#include "render/gl_renderer.h"
#include "render/png_file.h"

namespace lumi::render {

GlRenderService::GlRenderService(World& world, RendererSource source) : world_(world), source_(std::move(source)) {
  hook_ = world_.AddFrameHook(FramePhase::end_of_frame, [this] { DrawDueCameras(); });
}

// The hook's callback holds `this`, so it must go before the service does, and the world must
// still be alive here.
GlRenderService::~GlRenderService() { world_.RemoveFrameHook(hook_); }

// The picture is not there when this returns: it is drawn at the end of the frame. The queue holds
// Refs, tested again before drawing, as the camera may be gone by then.
void GlRenderService::RenderOnce(Camera& camera) {
  if (fallback_) {
    fallback_->RenderOnce(camera);
  } else {
    once_.emplace_back(&camera);
  }
}

void GlRenderService::DrawDueCameras() {
  if (fallback_) return;  // it draws through its own hook
  RenderWorld& rw = world_.Service<RenderWorld>();
  bool any_target = false;
  for (const Camera* c : rw.cameras()) any_target = any_target || (c->DrawnEveryFrame() && !c->IsDestroyed());
  // Leaves before the source is asked, since asking may create a whole GL context.
  if (!any_target && once_.empty()) return;
  // Once the source has given a renderer it is not asked again, so later frames count on its
  // context still being current.
  if (!renderer_) renderer_ = source_ ? source_() : nullptr;
  if (!renderer_) {
    Log::Once("render:no-gl", "No OpenGL here: a picture taken by a camera is its clear colour");
    fallback_ = std::make_unique<HeadlessRenderService>(world_);
    // Requests already queued are passed on, so the pictures asked for before GL proved absent are
    // still answered.
    for (const Ref<Camera>& c : once_) {
      if (c) fallback_->RenderOnce(*c);
    }
    once_.clear();
    return;
  }
  const std::int64_t frame = world_.time().FrameCount();
  if (any_target) {
    for (Camera* c : rw.CamerasInDrawOrder()) {
      if (!c->IsDestroyed() && c->DrawnEveryFrame()) renderer_->DrawToTarget(world_, *c, frame);
    }
  }
  std::vector<Ref<Camera>> once;
  // The queue is emptied before drawing, so a RenderOnce made meanwhile waits for the next frame
  // instead of changing the list being walked.
  once.swap(once_);
  for (const Ref<Camera>& c : once) {
    if (c) renderer_->DrawToTarget(world_, *c, frame);
  }
}

bool GlRenderService::ReadPixels(const RenderTexture& source, Texture& destination) {
  if (fallback_) return fallback_->ReadPixels(source, destination);
  return renderer_ && renderer_->ReadTarget(source, destination);
}

// ------------------------------------------------------------ offscreen --

OffscreenRenderer::OffscreenRenderer(bool es_only) : es_only_(es_only) {}

OffscreenRenderer::~OffscreenRenderer() {
  // The renderer frees its GL objects while its context is still there.
  if (context_ && context_->valid()) context_->MakeCurrent();
  renderer_.reset();
  context_.reset();
}

// Setup is tried once. A failure is remembered through tried_, so later calls return null at once
// and error_ keeps the reason.
GlRenderer* OffscreenRenderer::Acquire() {
  if (renderer_) return context_->MakeCurrent() ? renderer_.get() : nullptr;
  if (tried_) return nullptr;
  tried_ = true;
  auto start = std::chrono::steady_clock::now();
  context_ = std::make_unique<EglOffscreenContext>();
  std::string error;
  if (!context_->Create(error,
                        es_only_ ? EglOffscreenContext::Api::es_only : EglOffscreenContext::Api::desktop_then_es)) {
    error_ = fmt::format("no offscreen OpenGL context: {}", error);
    context_.reset();
    return nullptr;
  }
  // Held locally until Init succeeds, so made() does not report a renderer that cannot draw.
  auto renderer = std::make_unique<GlRenderer>();
  if (!renderer->Init(error)) {
    error_ = error;
    return nullptr;
  }
  renderer_ = std::move(renderer);
  setup_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return renderer_.get();
}

bool OffscreenRenderer::Capture(World& world, int width, int height, std::vector<std::uint8_t>& rgba,
                                std::string& error) {
  GlRenderer* renderer = Acquire();
  if (!renderer) {
    error = error_;
    return false;
  }
  if (!renderer->DrawScreenOffscreen(world, width, height, rgba)) {
    error = fmt::format("the {} × {} picture could not be drawn", width, height);
    return false;
  }
  return true;
}

bool OffscreenRenderer::Snapshot(World& world, int width, int height, std::string& png, std::string& error,
                                 SnapshotTimes* times) {
  using Clock = std::chrono::steady_clock;
  // On the first call draw_ms also includes making the context and the shaders, because Capture
  // goes through Acquire. The times are written only on success.
  auto start = Clock::now();
  std::vector<std::uint8_t> rgba;
  if (!Capture(world, width, height, rgba, error)) return false;
  auto drawn = Clock::now();
  if (!EncodePng(width, height, rgba, png)) {
    error = "the picture could not be encoded as PNG";
    return false;
  }
  if (times) {
    times->draw_ms = std::chrono::duration<double, std::milli>(drawn - start).count();
    times->encode_ms = std::chrono::duration<double, std::milli>(Clock::now() - drawn).count();
  }
  return true;
}

}  // namespace lumi::render
