/*
 * Keeps all spins in one vector and refers to them by index from the ground cells, the holder map
 * and the filing queue. `Start` and `Moved` only queue an index; `Turn`, run every tick, files the
 * queue, gathers the cells round the camera and turns what is near. Stopped spins stay as dead
 * slots until `Compact` removes them, since removing one renumbers those after it.
 */
#include "track/pick_up_spinners.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/cameras/camera.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace lumi {

PickUpSpinners::PickUpSpinners(World& world) : world_(world) {
  // Both callbacks capture `this`, so the destructor has to remove them.
  hook_ = world_.AddFrameHook(FramePhase::tick, [this] { Turn(); });
  move_listener_ = world_.AddMoveListener([this](GameObject& o) { Moved(o); });
}

PickUpSpinners::~PickUpSpinners() {
  world_.RemoveFrameHook(hook_);
  world_.RemoveMoveListener(move_listener_);
}

namespace {
// Where a spin turns: its holder's place, which the turning never moves
// (the visual's own would be worked out afresh after every turn).
const Transform& PlaceOf(const Transform& visual) {
  const Transform* holder = visual.parent();
  return holder ? *holder : visual;
}
}  // namespace

int PickUpSpinners::Start(Transform& visual, const glm::vec3& degrees_per_second) {
  const int id = next_id_++;
  spins_.push_back({id, Ref<Transform>(&visual), degrees_per_second});
  to_file_.push_back(std::uint32_t(spins_.size() - 1));
  ++live_;
  return id;
}

void PickUpSpinners::Stop(int id) {
  // Dead slots carry id 0, so without this a `Stop(0)` could match one and lower `live_` a second
  // time.
  if (id == 0) return;
  for (std::uint32_t i = 0; i < spins_.size(); ++i) {
    Spin& spin = spins_[i];
    if (spin.id != id) continue;
    // The slot is only marked, because erasing it would shift the indexes held elsewhere.
    spin.id = 0;
    spin.visual = nullptr;
    --live_;
    ++dead_;
    return;
  }
}

void PickUpSpinners::File(std::uint32_t index) {
  Spin& spin = spins_[index];
  // Leaving the old cell first means an index queued twice is still filed once. A spin whose
  // visual is gone stays out.
  Unfile(index);
  Transform* visual = spin.visual.get();
  if (!visual) return;
  const Transform& place = PlaceOf(*visual);
  GameObject& holder = place.gameObject();
  holder.SetMovesWatched(true);
  const glm::vec3 p = place.Position();
  // Rounding down keeps cells equal in width across zero: x = -5 gives cell -1, where plain
  // truncation would give 0 and merge it with x = 5.
  const auto cx = std::int64_t(std::floor(p.x / kCellSize)), cz = std::int64_t(std::floor(p.z / kCellSize));
  spin.cell = CellKey(cx, cz);
  spin.filed_by = &holder;
  spin.filed = true;
  // Growing the map leaves the vectors in `range_cells_` where they are, but a new cell is missing
  // from that list, so it must be gathered again.
  auto [cell, added] = cells_.try_emplace(spin.cell);
  if (added) range_valid_ = false;
  cell->second.push_back(index);
  by_holder_[&holder].push_back(index);
}

void PickUpSpinners::Unfile(std::uint32_t index) {
  Spin& spin = spins_[index];
  if (!spin.filed) return;
  auto drop = [index](std::vector<std::uint32_t>& list) {
    for (std::size_t k = 0; k < list.size(); ++k) {
      if (list[k] != index) continue;
      // Order within a list doesn't matter, so the last entry fills the gap.
      list[k] = list.back();
      list.pop_back();
      return;
    }
  };
  // An emptied cell is kept, as `range_cells_` may still point to it.
  if (auto it = cells_.find(spin.cell); it != cells_.end()) drop(it->second);
  if (auto it = by_holder_.find(spin.filed_by); it != by_holder_.end()) {
    drop(it->second);
    if (it->second.empty()) by_holder_.erase(it);
  }
  spin.filed = false;
}

void PickUpSpinners::Moved(const GameObject& object) {
  auto it = by_holder_.find(&object);
  if (it == by_holder_.end()) return;
  // Filed again at the next turn, where it will stand then.
  for (std::uint32_t index : it->second) to_file_.push_back(index);
}

bool PickUpSpinners::Alive(Spin& spin) {
  if (spin.visual) return true;
  // A spin already stopped has id 0 and was counted then, so the totals change once per spin.
  if (spin.id != 0) {
    // Its object is gone without stopping it.
    spin.id = 0;
    --live_;
    ++dead_;
  }
  return false;
}

void PickUpSpinners::TurnOne(Spin& spin, Transform& visual, const Transform& place, bool have_camera,
                             const glm::vec3& eye, const glm::vec3& ahead, float dt) {
  if (!visual.gameObject().active_in_hierarchy()) return;
  const glm::vec3 d = place.Position() - eye;
  const float reach = kSpinDistance * kSpinDistance;
  // Distances are compared squared: 45 units gives a limit of 2025, so a holder 30 across and 40
  // along (2500) keeps still.
  if (have_camera && (glm::dot(d, d) > reach || glm::dot(d, ahead) < -kSpinBehind)) return;
  // `step_dt` starts at -1, so the first turn works the step out. At 90 degrees per second a 0.02
  // s frame gives 1.8 degrees.
  if (spin.step_dt != dt) {
    spin.step = EulerDegrees(spin.rate * dt);
    spin.step_dt = dt;
  }
  visual.SetLocalRotation(visual.local_rotation() * spin.step);
  ++turned_;
}

// Erasing renumbers the spins, so every structure holding an index is emptied and refilled through
// the queue. Clearing `cells_` also leaves the pointers in `range_cells_` dangling, hence the
// invalid range.
void PickUpSpinners::Compact() {
  // Stopped and vanished spins go; the rest are filed again.
  std::erase_if(spins_, [](const Spin& s) { return s.id == 0 || !s.visual; });
  live_ = spins_.size();
  dead_ = 0;
  cells_.clear();
  range_valid_ = false;
  by_holder_.clear();
  to_file_.clear();
  for (std::uint32_t i = 0; i < spins_.size(); ++i) {
    spins_[i].filed = false;
    to_file_.push_back(i);
  }
}

void PickUpSpinners::Turn() {
  turned_ = 0;
  visited_ = 0;
  if (live_ == 0) {
    spins_.clear();
    cells_.clear();
    range_valid_ = false;
    by_holder_.clear();
    to_file_.clear();
    dead_ = 0;
    return;
  }
  // Ten slots are compacted at six dead, not at five. This comes before filing because it replaces
  // the queue.
  if (dead_ > spins_.size() / 2) Compact();
  // New spins and those whose holders moved, filed where they stand now.
  for (std::size_t k = 0; k < to_file_.size(); ++k) File(to_file_[k]);
  to_file_.clear();

  const float dt = world_.time().FrameTime();
  const Camera* camera = Camera::Main(world_);
  if (!camera) {
    // Nothing decides what is near: every spin turns.
    for (Spin& spin : spins_) {
      if (!Alive(spin)) continue;
      Transform& visual = *spin.visual.get();
      TurnOne(spin, visual, PlaceOf(visual), false, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), dt);
    }
    visited_ = spins_.size();
    return;
  }
  const glm::vec3 eye = camera->transform().Position();
  const glm::vec3 ahead = camera->transform().Forward();
  // Every cell a holder within reach can be filed in (with a margin for
  // rounding at the edge).
  const float r = kSpinDistance + 1.0f;
  // With the eye at x = 10 and a reach of 46, the columns run from floor(-36 / 32) = -2 to
  // floor(56 / 32) = 1.
  const auto x0 = std::int64_t(std::floor((eye.x - r) / kCellSize)),
             x1 = std::int64_t(std::floor((eye.x + r) / kCellSize));
  const auto z0 = std::int64_t(std::floor((eye.z - r) / kCellSize)),
             z1 = std::int64_t(std::floor((eye.z + r) / kCellSize));
  if (!range_valid_ || range_[0] != x0 || range_[1] != x1 || range_[2] != z0 || range_[3] != z1) {
    range_cells_.clear();
    for (std::int64_t x = x0; x <= x1; ++x) {
      for (std::int64_t z = z0; z <= z1; ++z) {
        if (auto it = cells_.find(CellKey(x, z)); it != cells_.end()) range_cells_.push_back(&it->second);
      }
    }
    range_[0] = x0, range_[1] = x1, range_[2] = z0, range_[3] = z1;
    range_valid_ = true;
  }
  for (const std::vector<std::uint32_t>* cell : range_cells_) {
    for (std::uint32_t index : *cell) {
      Spin& spin = spins_[index];
      ++visited_;
      if (!Alive(spin)) continue;
      Transform& visual = *spin.visual.get();
      // A changed holder is only queued, since filing now would alter the lists this loop is
      // walking.
      const Transform& place = PlaceOf(visual);
      // A visual moved under another holder is filed again by it.
      if (&place.gameObject() != spin.filed_by) to_file_.push_back(index);
      TurnOne(spin, visual, place, true, eye, ahead, dt);
    }
  }
}

}  // namespace lumi
