// Coins, chest keys and key item rings turn slowly on the track so they
// catch the eye. One service turns them all, and only those near the camera:
// a long track holds hundreds, and a coin turning out of sight costs a frame
// for nothing.
#pragma once

#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace lumi {

class PickUpSpinners final : public WorldService {
 public:
  // Pick-ups this far from the main camera (world units) keep still, and
  // so do those behind it (more than `kSpinBehind` behind the plane it
  // looks out of): the ones she has run past.
  static constexpr float kSpinDistance = 45.0f;
  static constexpr float kSpinBehind = 1.0f;

  explicit PickUpSpinners(World& world);
  ~PickUpSpinners() override;

  // Turns `visual` by `degrees_per_second` about its own axes every frame
  // (game time) while near the camera and in front of it. Returns the id to stop it with.
  int Start(Transform& visual, const glm::vec3& degrees_per_second);
  // Stops one; 0 or an id already stopped does nothing.
  void Stop(int id);
  std::size_t count() const { return live_; }
  // The spins turned last frame (for tests and benchmarks).
  std::size_t turned_last_frame() const { return turned_; }

 private:
  struct Spin {
    int id = 0;
    Ref<Transform> visual;
    glm::vec3 rate{0.0f};
    // One frame's turn, worked out again only when the frame time changes.
    glm::quat step{1.0f, 0.0f, 0.0f, 0.0f};
    float step_dt = -1.0f;
  };
  void Turn();

  World& world_;
  std::vector<Spin> spins_;
  std::size_t live_ = 0;
  std::size_t turned_ = 0;
  int next_id_ = 1;
  int hook_ = 0;
};

}  // namespace lumi
