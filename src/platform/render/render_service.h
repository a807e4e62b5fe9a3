// Where the game gets pixels: the judge podium's photo is a camera drawn
// into a render texture and read back. A front end provides the drawing
// (the window with its GL context); with no renderer, pictures are neutral.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/color.h"
#include "platform/ref.h"

namespace lumi {

class Camera;
class RenderTexture;
class Texture;
class World;

// The drawing side, as the game sees it. Every enabled camera with a target
// texture is drawn into it at the end of every frame; `RenderOnce` adds one
// camera for the end of this frame only, switched on or not (a camera
// without a target is skipped). A photo routine:
//   camera.target_texture = target; enable the camera;
//   co_await NextFrame();            // drawn at the end of this frame
//   render.ReadPixels(*target, photo);
// Aimed between frames (a script's call), the camera is drawn at the end of
// the next frame, so such a caller waits until `target->drawn_frame() >= 0`.
class RenderService {
 public:
  virtual ~RenderService() = default;
  // Draws `camera` into its target texture at the end of this frame.
  virtual void RenderOnce(Camera& camera) = 0;
  // Copies the picture last drawn into `source` into `destination`, which
  // takes the source's size and keeps its own format; rows bottom to top.
  // False (and `destination` untouched) when nothing was drawn into it yet.
  virtual bool ReadPixels(const RenderTexture& source, Texture& destination) = 0;
};

// The render service of a run with no renderer (`lumi sim`, tests): at the
// end of each frame it "draws" each due camera by filling its target with
// the camera's clear colour, so a photo taken headless is a plain picture of
// that colour, and says so once in the log.
class HeadlessRenderService final : public RenderService {
 public:
  explicit HeadlessRenderService(World& world);
  ~HeadlessRenderService() override;
  HeadlessRenderService(const HeadlessRenderService&) = delete;
  HeadlessRenderService& operator=(const HeadlessRenderService&) = delete;

  void RenderOnce(Camera& camera) override;
  bool ReadPixels(const RenderTexture& source, Texture& destination) override;

 private:
  void DrawDueCameras();
  World& world_;
  int hook_ = 0;
  std::vector<Ref<Camera>> once_;
  std::unordered_map<std::uint64_t, Color> pictures_;  // by render texture id
};

}  // namespace lumi
