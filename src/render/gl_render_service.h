// How the game gets real pixels: the judge podium's photo camera drawn into
// its render texture at the end of the frame and read back, in the window
// through its context and under `lumi sim` through an offscreen EGL context
// made only when a picture is first wanted, so a run that takes none costs
// nothing. Without GL anywhere, pictures are neutral and the log says so.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/render/render_service.h"

namespace lumi {
class Camera;
class World;
}  // namespace lumi

namespace lumi::render {

class EglOffscreenContext;
class GlRenderer;

// The renderer with its context current, or null when there is no GL.
using RendererSource = std::function<GlRenderer*()>;

class GlRenderService final : public RenderService {
 public:
  GlRenderService(World& world, RendererSource source);
  ~GlRenderService() override;
  GlRenderService(const GlRenderService&) = delete;
  GlRenderService& operator=(const GlRenderService&) = delete;

  void RenderOnce(Camera& camera) override;
  bool ReadPixels(const RenderTexture& source, Texture& destination) override;

 private:
  void DrawDueCameras();
  World& world_;
  RendererSource source_;
  GlRenderer* renderer_ = nullptr;  // once the source gave one
  int hook_ = 0;
  std::vector<Ref<Camera>> once_;
  // No GL after all: the headless service's neutral pictures.
  std::unique_ptr<HeadlessRenderService> fallback_;
};

// The headless run's renderer: an EGL surfaceless context and a GlRenderer
// made on the first Acquire. Keep it alive longer than the world using it.
class OffscreenRenderer {
 public:
  // `es_only` draws with an OpenGL ES 3.0 context, as the web build will.
  explicit OffscreenRenderer(bool es_only = false);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // The renderer with its context current, made now if this is the first
  // call; null (with `error()`) when this machine has no usable GL.
  GlRenderer* Acquire();
  bool made() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  // How long making the context and the shaders took, in milliseconds.
  double setup_ms() const { return setup_ms_; }

  // The screen as the world shows it now, `width` × `height` RGBA rows
  // bottom to top; false with the reason.
  bool Capture(World& world, int width, int height, std::vector<std::uint8_t>& rgba, std::string& error);

  // Where a snapshot's time went, in milliseconds.
  struct SnapshotTimes {
    double draw_ms = 0;    // drawing and reading the pixels back
    double encode_ms = 0;  // PNG compression
  };
  // A picture of the screen as the world shows it now, encoded as PNG
  // bytes; false with the reason.
  bool Snapshot(World& world, int width, int height, std::string& png, std::string& error,
                SnapshotTimes* times = nullptr);

 private:
  std::unique_ptr<EglOffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  bool es_only_ = false;
  bool tried_ = false;
  std::string error_;
  double setup_ms_ = 0;
};

}  // namespace lumi::render
