// The scene as the renderer sees it: every shown primitive, line, particle
// emitter, light and camera in lists it walks without searching the scene,
// the active scene's render settings, and the service that turns it into
// pixels. Components join on enable and leave on disable.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/render_service.h"
#include "platform/render/render_settings.h"
#include "platform/world.h"

namespace lumi {

class Camera;
class Light;
class LineRenderer;
class ParticleEmitter;
class PrimitiveRenderer;

class RenderWorld final : public WorldService {
 public:
  explicit RenderWorld(World& world);
  ~RenderWorld() override;
  RenderWorld(const RenderWorld&) = delete;
  RenderWorld& operator=(const RenderWorld&) = delete;

  // Enabled components on active objects, in no particular order. Within a
  // frame a destroyed one may still be listed (check IsDestroyed); after the
  // frame's end, when the front end draws, it is gone.
  const std::vector<PrimitiveRenderer*>& primitive_renderers() const { return primitives_; }
  const std::vector<LineRenderer*>& line_renderers() const { return lines_; }
  const std::vector<ParticleEmitter*>& particle_emitters() const { return emitters_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // Enabled cameras in the order they draw: lower `depth` first, then the
  // older camera first.
  std::vector<Camera*> CamerasInDrawOrder() const;
  // The first enabled camera on an object tagged "MainCamera"; null if none.
  Camera* main_camera() const;

  // The active scene's render settings, to read or change while it runs
  // (the level sets its own ambient colour); defaults when no scene is
  // loaded. Changes last until that scene is unloaded.
  RenderSettings& settings();

  // The front end's drawing, or the headless one until a front end gives
  // its own (null goes back to the headless one).
  RenderService& render_service();
  void SetRenderService(std::unique_ptr<RenderService> service);

  // ---- components call these.
  void Add(PrimitiveRenderer& r);
  void Remove(PrimitiveRenderer& r);
  void Add(LineRenderer& r);
  void Remove(LineRenderer& r);
  void Add(ParticleEmitter& e);
  void Remove(ParticleEmitter& e);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Camera& c);
  void Remove(Camera& c);
  // An emitter that has particles to move or to make is stepped every frame
  // (after LateTick) until it has neither; idle emitters cost nothing.
  void Wake(ParticleEmitter& e);

 private:
  void StepEmitters();

  World& world_;
  std::vector<PrimitiveRenderer*> primitives_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<ParticleEmitter*> awake_;
  RenderSettings fallback_settings_;
  std::unique_ptr<RenderService> service_;
  int hook_ = 0;
};

}  // namespace lumi
