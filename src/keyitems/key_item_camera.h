// Key items that make the Lumi bigger (a strong body, a sunflower, a money
// roll or a snowball she rides) pull the level camera back as they grow, so
// the bigger Lumi stays in the picture.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace lumi {

class CameraController;
class CharacterStructureWidget;

// One key item's pull-back, with the camera's speed kept from frame to
// frame.
class KeyItemCameraPullBack {
 public:
  // Critically damped, settling in about this long.
  static constexpr float kSmoothTime = 0.3f;
  // The camera turns this share of the way a second.
  static constexpr float kTurnRate = 4.0f;

  // Where the camera is headed at `progress`: from the rig's default shot
  // to its strong pull-back shot by the progress within 0..limit. None
  // without a rig or either shot.
  static std::optional<glm::vec3> Target(const CameraController& rig, float progress, float limit);

  // One frame: the level camera moves towards the target and turns towards
  // the pull-back shot, only while `owner` is the character the player
  // plays and no shot of the finish has taken the camera over.
  void Step(const CharacterStructureWidget* owner, float progress, float limit, float dt);

  const glm::vec3& velocity() const { return velocity_; }

 private:
  glm::vec3 velocity_{0.0f};
};

}  // namespace lumi
