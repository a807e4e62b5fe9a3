// The level camera rig: it runs after the Lumi along the track, keeps to
// the track's middle rather than her sideways steering, eases its turn to
// the track's direction, and picks the level's sky colour.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/cameras/camera.h"
#include "platform/cameras/camera_brain.h"
#include "platform/cameras/virtual_camera.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/data_asset.h"
#include "platform/render/material.h"

namespace lumi {

// On the rig's root; the level camera is a child of the rig, so moving the
// rig carries it, and `MoveLocalCamera` moves it within the rig. During the
// run no virtual camera is on and the brain leaves the camera to the rig;
// key items and scenarios switch the rig's virtual cameras on to take it
// over. Authored fields:
//   "my_camera": "rig/camera"           the level camera (child of the rig)
//   "camera_brain": "rig/camera"        its virtual-camera brain
//   "virtual_camera", "strong_pullback_virtual_camera",
//   "default_virtual_camera_point":     the rig's shots, off during the run
//   "frame_podium_camera_spot", "strong_body_pullback_camera": poses the
//                                       scenarios move the camera to
//   "X_TARGET": ""                      what the rig follows sideways (the
//                                       runner gives it her path follower;
//                                       empty: an "X_TARGET" at the origin)
//   "MAIN_SKYBOX_MAT": ""               the sky to tint (empty: the scene's)
//   "background_colors": ["#9AD0FF", ...]   tints, one picked per level
//   "SKYBOX_MATS": ["materials/sky_dusk"]   skies of the later levels
// Run-time state: "TARGET" (what it follows in height and depth: the
// Lumi's character structure), "default_camera_point" (a hidden object at
// the camera's starting pose, made on creation).
class CameraController : public Component {
  LUMI_COMPONENT(CameraController)
 public:
  // From the 15th level of the list on, the level's sky is one of the
  // alternatives.
  static constexpr int kFirstLevelWithAlternativeSky = 15;

  static CameraController* instance;

  Ref<Camera> my_camera;
  Ref<CameraBrain> camera_brain;
  Ref<VirtualCamera> virtual_camera;
  Ref<VirtualCamera> strong_pullback_virtual_camera;
  Ref<VirtualCamera> default_virtual_camera_point;
  Ref<Transform> frame_podium_camera_spot;
  Ref<Transform> strong_body_pullback_camera;
  Ref<Transform> default_camera_point;
  Ref<Transform> TARGET;
  Ref<Transform> X_TARGET;
  Asset<Material> MAIN_SKYBOX_MAT;
  std::vector<Color> background_colors;
  std::vector<Asset<Material>> SKYBOX_MATS;

  template <class V>
  void Fields(V& v) {
    v("my_camera", my_camera, kFieldRequired);
    v("camera_brain", camera_brain);
    v("virtual_camera", virtual_camera);
    v("strong_pullback_virtual_camera", strong_pullback_virtual_camera);
    v("default_virtual_camera_point", default_virtual_camera_point);
    v("frame_podium_camera_spot", frame_podium_camera_spot);
    v("strong_body_pullback_camera", strong_body_pullback_camera);
    v("default_camera_point", default_camera_point, kFieldWriteOnly);
    v("TARGET", TARGET, kFieldWriteOnly);
    v("X_TARGET", X_TARGET);
    v("MAIN_SKYBOX_MAT", MAIN_SKYBOX_MAT);
    v("background_colors", background_colors);
    v("SKYBOX_MATS", SKYBOX_MATS);
  }
  static void Operations(OperationTable<CameraController>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
  // The follow rule: sideways with `X_TARGET`, in height and depth with
  // `TARGET`, turning towards the Lumi's lead point at 4 a second.
  void LateTick() override;

  // What the rig follows sideways (the runner's path follower).
  void SetHorizontalTarget(Transform* x_target) { X_TARGET = x_target; }
  // Eases the camera within the rig to a local pose over `duration` seconds
  // of game clock (at once for 0 or less); a new move replaces one under way.
  void MoveLocalCamera(const glm::vec3& local_pos, const glm::quat& local_rotaion, float duration);
  // The level's sky: a tint from `background_colors` on the level's own
  // copy of the sky material, or from the 15th level on one of
  // `SKYBOX_MATS`. `level_list_position` is the level's place in the level
  // list (-1: unknown, which keeps the tinted sky). The rig picks once,
  // in its first frame.
  void PickSky(int level_list_position);
  // A section's own shot (the spiral's camera) takes the camera from the
  // rig: the brain blends to it from the rig's view (the default point
  // stands where the camera is and is shown for a frame first, as the
  // brain cuts to the first shot it shows).
  void TakeOverWith(VirtualCamera& shot);
  // That shot is over: the brain blends back to the rig's view, and once
  // there the rig has the camera again at its starting pose.
  void HandBackFrom(VirtualCamera& shot);

 private:
  Routine TakeOverRoutine(Ref<VirtualCamera> shot);
  Routine HandBackRoutine();
  RoutineHandle shot_handover_;
  Routine MoveLocalCameraRoutine(glm::vec3 local_pos, glm::quat local_rotation, float duration);
  // Scripts: "x y z pitch yaw roll duration".
  void MoveLocalCameraOperation(const std::string& arguments);
  void TakeLumiAsTarget();

  RoutineHandle local_move_;
};

}  // namespace lumi
