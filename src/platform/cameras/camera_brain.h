// The real camera's director: each frame, after everything has moved, it
// picks the live virtual camera and puts the real camera where that one
// looks, blending smoothly over the blend time when the shot changes.
#pragma once

#include <vector>

#include "platform/cameras/virtual_camera.h"
#include "platform/component.h"
#include "platform/world.h"

namespace lumi {

class CameraBrain;

// Every enabled virtual camera and brain; updates the brains after LateTick.
class VirtualCameras final : public WorldService {
 public:
  explicit VirtualCameras(World& world);
  ~VirtualCameras() override;
  VirtualCameras(const VirtualCameras&) = delete;
  VirtualCameras& operator=(const VirtualCameras&) = delete;

  const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
  // The enabled virtual camera of highest priority, the one enabled last
  // among equals; null when none is enabled.
  VirtualCamera* Best() const;

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

 private:
  void UpdateBrains();
  World& world_;
  std::vector<VirtualCamera*> cameras_;
  std::vector<CameraBrain*> brains_;
  std::uint64_t next_activation_ = 1;
  int hook_ = 0;
};

// On the object of the real camera (a `Camera`, whose field of view it
// sets). Fields:
//   "default_blend_time": 1   seconds, for cameras without their own; 0 cuts
//   "real_time": false        blend on real time instead of game time
// With no virtual camera enabled it leaves the camera alone. The first shot
// it ever shows is a cut.
class CameraBrain : public Component {
  LUMI_COMPONENT(CameraBrain)
 public:
  float default_blend_time = 1.0f;
  bool real_time = false;

  template <class V>
  void Fields(V& v) {
    v("default_blend_time", default_blend_time);
    v("real_time", real_time);
  }

  void OnEnable() override;
  void OnDisable() override;

  VirtualCamera* live_camera() const { return live_.get(); }
  bool is_blending() const { return blending_; }
  // The share of the blend time gone, 0 when the shot changes to 1 when
  // the blend is over (1 when not blending). The view moves by its
  // smoothstep, 3t² − 2t³, so it eases out and in.
  float blend_fraction() const;
  float blend_duration() const { return blending_ ? blend_duration_ : 0.0f; }
  // What the real camera was given last.
  const CameraState& state() const { return output_; }

  // One frame of directing, `dt` seconds on the brain's clock. The
  // VirtualCameras service calls it after LateTick.
  void UpdateCameras(float dt);

 private:
  friend class VirtualCameras;
  CameraState CurrentView() const;
  float Aspect() const;

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_camera_;  // the shot blended away from, while it lives
  CameraState from_state_;          // ... else the view at the change
  CameraState output_;
  float blend_elapsed_ = 0.0f;
  float blend_duration_ = 0.0f;
  bool blending_ = false;
  bool had_live_ = false;
  int slot_ = -1;
};

}  // namespace lumi
