#include "keyitems/key_item_camera.h"

#include <algorithm>
#include <glm/common.hpp>

#include "character/character_structure_widget.h"
#include "keyitems/smooth_damp.h"
#include "platform/cameras/camera.h"
#include "platform/cameras/camera_brain.h"
#include "platform/game_object.h"
#include "player/camera_controller.h"

namespace lumi {

std::optional<glm::vec3> KeyItemCameraPullBack::Target(const CameraController& rig, float progress, float limit) {
  const VirtualCamera* from = rig.default_virtual_camera_point.get();
  const VirtualCamera* to = rig.strong_pullback_virtual_camera.get();
  if (!from || !to) return std::nullopt;
  const float share = std::clamp(progress, 0.0f, std::max(limit, 0.0f));
  return glm::mix(from->transform().Position(), to->transform().Position(), share);
}

void KeyItemCameraPullBack::Step(const CharacterStructureWidget* owner, float progress, float limit, float dt) {
  if (!owner || !owner->IS_ACTIVE_PLAYABLE_CHARACTER) return;
  const CameraController* rig = CameraController::instance;
  if (!rig) return;
  Camera* camera = rig->my_camera.get();
  const VirtualCamera* pull_back = rig->strong_pullback_virtual_camera.get();
  // A shot of the finish has the camera: it frames her, not the run.
  if (const CameraBrain* brain = rig->camera_brain.get(); brain && brain->live_camera()) return;
  const std::optional<glm::vec3> target = Target(*rig, progress, limit);
  if (!camera || !pull_back || !target) return;
  Transform& cam = camera->transform();
  // In the rig's own space: the rig runs after her, and the camera eases
  // only towards where it should sit within it, never behind the run.
  const Transform* parent = cam.parent();
  const glm::vec3 local_target = parent ? parent->InverseTransformPoint(*target) : *target;
  cam.SetLocalPosition(SmoothDamp(cam.local_position(), local_target, velocity_, kSmoothTime, dt));
  const glm::quat to_rotation = pull_back->transform().Rotation();
  const glm::quat local_to = parent ? glm::inverse(parent->Rotation()) * to_rotation : to_rotation;
  cam.SetLocalRotation(glm::slerp(cam.local_rotation(), local_to, std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
}

}  // namespace lumi
