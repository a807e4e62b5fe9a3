// Coins, chest keys and key item rings turn slowly on the track so they
// catch the eye. One service turns them all, and only those near the camera:
// a long track holds hundreds, and a coin turning out of sight costs a frame
// for nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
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
  // Pick-ups are kept in square cells of the ground this wide, by where
  // their holders stand, so a frame looks only at the cells round the
  // camera however long the track.
  static constexpr float kCellSize = 32.0f;

  explicit PickUpSpinners(World& world);
  ~PickUpSpinners() override;

  // Turns `visual` by `degrees_per_second` about its own axes every frame
  // (game time) while near the camera and in front of it. Returns the id to stop it with.
  int Start(Transform& visual, const glm::vec3& degrees_per_second);
  // Stops one; 0 or an id already stopped does nothing.
  void Stop(int id);
  std::size_t count() const { return live_; }
  // The spins turned last frame, and those looked at to find them (for
  // tests and benchmarks).
  std::size_t turned_last_frame() const { return turned_; }
  std::size_t visited_last_frame() const { return visited_; }

 private:
  struct Spin {
    int id = 0;
    Ref<Transform> visual;
    glm::vec3 rate{0.0f};
    // One frame's turn, worked out again only when the frame time changes.
    glm::quat step{1.0f, 0.0f, 0.0f, 0.0f};
    float step_dt = -1.0f;
    // Where it is filed: the object whose place it turns at (its holder, or
    // the visual itself at the top of a scene) and that place's cell.
    const GameObject* filed_by = nullptr;
    std::int64_t cell = 0;
    bool filed = false;
  };
  void Turn();
  // Files a spin in the cell of where its holder stands now.
  void File(std::uint32_t index);
  void Unfile(std::uint32_t index);
  void Moved(const GameObject& object);
  // False (and forgotten) when its object went without stopping it.
  bool Alive(Spin& spin);
  // Turns one spin if it is near and in front of the camera.
  void TurnOne(Spin& spin, Transform& visual, const Transform& place, bool have_camera, const glm::vec3& eye,
               const glm::vec3& ahead, float dt);
  static std::int64_t CellKey(std::int64_t x, std::int64_t z) { return (x << 32) ^ (z & 0xffffffffLL); }
  void Compact();

  World& world_;
  std::vector<Spin> spins_;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
  // The spins each watched holder carries (usually one).
  std::unordered_map<const GameObject*, std::vector<std::uint32_t>> by_holder_;
  std::vector<std::uint32_t> to_file_;
  // The cells round the camera last frame (x0, x1, z0, z1), kept while the
  // camera stays over the same ones and no cell is added.
  std::int64_t range_[4] = {0, -1, 0, -1};
  bool range_valid_ = false;
  std::vector<std::vector<std::uint32_t>*> range_cells_;
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
  std::size_t turned_ = 0;
  std::size_t visited_ = 0;
  int next_id_ = 1;
  int hook_ = 0;
  int move_listener_ = 0;
};

}  // namespace lumi
