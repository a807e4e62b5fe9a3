/*
 * Turns every registered visual from a single frame hook, skipping those that are inactive, too
 * far off or behind the camera. Starting adds an entry and stopping only blanks it; the frame pass
 * later clears blank entries out, so the list may hold more entries than `live_` counts.
 */
#include "track/pick_up_spinners.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace lumi {

PickUpSpinners::PickUpSpinners(World& world) : world_(world) {
  hook_ = world_.AddFrameHook(FramePhase::tick, [this] { Turn(); });
}

// The hook calls into this object, so it must not outlast it.
PickUpSpinners::~PickUpSpinners() { world_.RemoveFrameHook(hook_); }

int PickUpSpinners::Start(Transform& visual, const glm::vec3& degrees_per_second) {
  const int id = next_id_++;
  spins_.push_back({id, Ref<Transform>(&visual), degrees_per_second});
  ++live_;
  return id;
}

void PickUpSpinners::Stop(int id) {
  if (id == 0) return;
  for (Spin& spin : spins_) {
    if (spin.id != id) continue;
    spin.id = 0;
    spin.visual = nullptr;
    --live_;
    return;
  }
}

void PickUpSpinners::Turn() {
  turned_ = 0;
  if (live_ == 0) {
    spins_.clear();
    return;
  }
  const float dt = world_.time().FrameTime();
  const Camera* camera = Camera::Main(world_);
  const glm::vec3 eye = camera ? camera->transform().Position() : glm::vec3(0.0f);
  const glm::vec3 ahead = camera ? camera->transform().Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  const float reach = kSpinDistance * kSpinDistance;
  std::size_t dead = 0;
  for (Spin& spin : spins_) {
    Transform* visual = spin.visual.get();
    if (!visual) {
      if (spin.id != 0) {
        // Its object is gone without stopping it.
        spin.id = 0;
        --live_;
      }
      ++dead;
      continue;
    }
    if (!visual->gameObject().active_in_hierarchy()) continue;
    // Where it turns: its holder's place, which the turning never moves
    // (the visual's own would be worked out afresh after every turn).
    const Transform* holder = visual->parent();
    const glm::vec3 d = (holder ? holder->Position() : visual->Position()) - eye;
    // Squared lengths are compared, which saves a root: 45 units becomes 2025. Without a main
    // camera nothing is skipped for its place.
    if (camera && (glm::dot(d, d) > reach || glm::dot(d, ahead) < -kSpinBehind)) continue;
    // `step_dt` starts at -1, so the first turn works the step out.
    if (spin.step_dt != dt) {
      spin.step = EulerDegrees(spin.rate * dt);
      spin.step_dt = dt;
    }
    visual->SetLocalRotation(visual->local_rotation() * spin.step);
    ++turned_;
  }
  // Clearing waits until more than half are blank: of 10 entries, 5 blank ones stay and 6 are
  // removed.
  if (dead > spins_.size() / 2) std::erase_if(spins_, [](const Spin& s) { return s.id == 0; });
}

}  // namespace lumi
