/*
 * Files registered colliders in a uniform grid of cells, which narrows down the candidates for
 * trigger overlaps, sphere queries and ray casts before the exact shape tests run. Enabling a
 * collider gives it a slot, and the grid, the pair list and the work lists all refer to it by slot
 * index. Moving one only marks its slot dirty, so Step, OverlapSphere and Raycast each begin with
 * FlushDirty to bring shapes and cells up to date. Step then compares the new trigger pairs with
 * the last step's and makes the calls last, because those calls may register or unregister
 * colliders.
 */
#include "platform/physics.h"

#include <glm/geometric.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(PhysicsBody)
LUMI_REGISTER_COMPONENT(SphereCollider)
LUMI_REGISTER_COMPONENT(BoxCollider)
LUMI_REGISTER_COMPONENT(CapsuleCollider)

namespace {

// Cell edge in world units. Changing it also changes the length of a ray piece in Raycast and the
// size at which a collider counts as large.
constexpr float kCellSize = 4.0f;
constexpr int kMaxCellsPerCollider = 512;  // larger colliders are tested against everything

float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

std::uint64_t CellKey(int x, int y, int z) {
  auto u = [](int v) { return std::uint64_t(std::uint32_t(v + (1 << 20))) & 0x1FFFFFu; };
  return (u(x) << 42) | (u(y) << 21) | u(z);
}

// Uses floor because a plain cast rounds towards zero: x = -1 must land in cell -1, not share cell
// 0 with x = 1.
glm::ivec3 CellOf(const glm::vec3& p) {
  return {int(std::floor(p.x / kCellSize)), int(std::floor(p.y / kCellSize)), int(std::floor(p.z / kCellSize))};
}

}  // namespace

// --------------------------------------------------------- colliders --

PhysicsBody* Collider::attached_body() const { return gameObject().GetComponentInParent<PhysicsBody>(true); }

// Falls back to the collider's own object when no body is found, so callers get an object in
// either case.
GameObject& Collider::body_object() const {
  PhysicsBody* body = attached_body();
  return body ? body->gameObject() : gameObject();
}

void Collider::OnEnable() { world().physics().Register(*this); }
void Collider::Refresh() {
  // A collider without a slot needs no mark, since Register queues it for a fresh shape anyway.
  // The mark covers every registered collider on the same object.
  if (slot_ >= 0) world().physics().MarkMoved(gameObject());
}
void Collider::OnDisable() { world().physics().Unregister(*this); }

WorldShape SphereCollider::ComputeWorldShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::sphere;
  const Transform& t = transform();
  s.center = t.TransformPoint(center);
  // A sphere stays a sphere under uneven scale by taking the largest axis: scale (1, -3, 2)
  // multiplies the radius by 3.
  s.radius = radius * MaxAbs(t.LossyScale());
  return s;
}

WorldShape BoxCollider::ComputeWorldShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::box;
  const Transform& t = transform();
  s.center = t.TransformPoint(center);
  glm::quat r = t.Rotation();
  glm::vec3 scale = glm::abs(t.LossyScale());
  s.axes[0] = r * glm::vec3(1, 0, 0);
  s.axes[1] = r * glm::vec3(0, 1, 0);
  s.axes[2] = r * glm::vec3(0, 0, 1);
  // Absolute values keep the half extents non-negative under mirrored scale, which the clamps and
  // interval tests on boxes rely on. Size 2 with scale -3 gives a half extent of 3.
  s.half = glm::abs(size) * scale * 0.5f;
  return s;
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::capsule;
  const Transform& t = transform();
  glm::vec3 scale = glm::abs(t.LossyScale());
  // An out-of-range direction is clamped so that the indexing of scale and dir below stays within
  // the vector.
  int axis = std::clamp(direction, 0, 2);
  float axis_scale = scale[axis];
  float other = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  s.radius = radius * other;
  // The height includes both round caps, so the radius is taken off each half: height 2 and radius
  // 0.5 at scale 1 leave a half segment of 0.5. A height shorter than the diameter gives 0, and
  // the capsule becomes a sphere with equal end points.
  float half_segment = std::max(0.0f, height * axis_scale * 0.5f - s.radius);
  glm::vec3 dir(0);
  dir[axis] = 1;
  glm::vec3 c = t.TransformPoint(center);
  glm::vec3 w = glm::normalize(t.Rotation() * dir);
  s.center = c - w * half_segment;
  s.end = c + w * half_segment;
  return s;
}

// ------------------------------------------------------------ world --

Physics::Physics() {
  // Every layer pair collides until SetLayersCollide clears its bits.
  for (auto& row : layer_matrix_) row = 0xFFFFFFFFu;
}

Physics::~Physics() = default;

// Writes both rows so the matrix stays symmetric, which lets LayersCollide read just one: for
// layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change together. Layers outside 0..31 are
// ignored, as shifting by them would be undefined. Switching a pair off while its colliders
// overlap makes it drop out of the next step's list, which counts as an exit.
void Physics::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (collide) {
    layer_matrix_[a] |= 1u << b;
    layer_matrix_[b] |= 1u << a;
  } else {
    layer_matrix_[a] &= ~(1u << b);
    layer_matrix_[b] &= ~(1u << a);
  }
}

bool Physics::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (layer_matrix_[a] >> b) & 1u;
}

// Takes a freed slot if there is one, otherwise grows slots_. Growing can move the slots in
// memory, so a Slot reference must not be held across this call. A collider that already has a
// slot is left alone.
void Physics::Register(Collider& c) {
  if (c.slot_ >= 0) return;
  int slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = int(slots_.size());
    slots_.emplace_back();
  }
  // The fresh Slot starts with dirty set, matching the entry pushed to dirty_ below. MarkMoved
  // relies on that match to avoid queueing a slot twice.
  slots_[std::size_t(slot)] = Slot{};
  slots_[std::size_t(slot)].collider = &c;
  c.slot_ = slot;
  c.gameObject().colliders_.push_back(&c);
  ++live_count_;
  // The shape is worked out at the next step or query, so fields set right
  // after the collider was added are seen.
  dirty_.push_back(slot);
}

void Physics::Unregister(Collider& c) {
  int slot = c.slot_;
  if (slot < 0) return;
  // Must come before the slot is reset, because it needs the stored cell range to find the grid
  // entries.
  RemoveFromGrid(slot);
  Slot& s = slots_[std::size_t(slot)];
  if (s.has_body) bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), slot), bodies_.end());
  if (s.large) large_.erase(std::remove(large_.begin(), large_.end(), slot), large_.end());
  s = Slot{};
  c.slot_ = -1;
  auto& list = c.gameObject().colliders_;
  list.erase(std::remove(list.begin(), list.end(), &c), list.end());
  --live_count_;
  // From here the index can be handed to another collider, so every list that mentions it has to
  // be purged before this function returns. A leftover pair would otherwise be taken for the new
  // owner's.
  free_slots_.push_back(slot);
  // A switched-off volume gets no exit call: its pairs simply end.
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [slot](const Pair& p) { return p.a == slot || p.b == slot; }),
               pairs_.end());
  dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), slot), dirty_.end());
}

void Physics::MarkMoved(GameObject& object) {
  for (Collider* c : object.colliders_) {
    if (c->slot_ < 0) continue;
    Slot& s = slots_[std::size_t(c->slot_)];
    // The flag keeps a slot in dirty_ at most once, however often the object moves between two
    // flushes.
    if (!s.dirty) {
      s.dirty = true;
      dirty_.push_back(c->slot_);
    }
  }
}

void Physics::RemoveFromGrid(int slot) {
  Slot& s = slots_[std::size_t(slot)];
  if (!s.in_grid) return;
  for (int x = s.cell_min.x; x <= s.cell_max.x; ++x) {
    for (int y = s.cell_min.y; y <= s.cell_max.y; ++y) {
      for (int z = s.cell_min.z; z <= s.cell_max.z; ++z) {
        auto it = grid_.find(CellKey(x, y, z));
        if (it == grid_.end()) continue;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), slot), v.end());
        // Dropping emptied cells keeps the map from growing as colliders travel through the world.
        if (v.empty()) grid_.erase(it);
      }
    }
  }
  s.in_grid = false;
}

// Files the slot under each cell its bounds touch, or in large_ when there are too many. Bounds
// from 0 to 10 on all axes cover cells 0 to 2, so 3 * 3 * 3 = 27 entries. The slot must not be in
// the grid already, or it would be entered twice.
void Physics::AddToGrid(int slot) {
  Slot& s = slots_[std::size_t(slot)];
  s.cell_min = CellOf(s.bounds.min);
  s.cell_max = CellOf(s.bounds.max);
  glm::ivec3 span = s.cell_max - s.cell_min + glm::ivec3(1);
  // Multiplied as long long because the product of three int spans can overflow: 2000 cells a side
  // is already 8 billion.
  long long cells = (long long)span.x * span.y * span.z;
  bool large = cells > kMaxCellsPerCollider;
  if (large != s.large) {
    if (large) {
      large_.push_back(slot);
    } else {
      large_.erase(std::remove(large_.begin(), large_.end(), slot), large_.end());
    }
    s.large = large;
  }
  // The cell range was stored above for large slots too, so UpdateBounds can tell when nothing
  // changed. in_grid stays false for them, and RemoveFromGrid then skips them.
  if (large) return;
  for (int x = s.cell_min.x; x <= s.cell_max.x; ++x) {
    for (int y = s.cell_min.y; y <= s.cell_max.y; ++y) {
      for (int z = s.cell_min.z; z <= s.cell_max.z; ++z) grid_[CellKey(x, y, z)].push_back(slot);
    }
  }
  s.in_grid = true;
}

void Physics::Refresh(int slot) {
  Slot& s = slots_[std::size_t(slot)];
  Collider* c = s.collider;
  s.dirty = false;
  s.shape = c->ComputeWorldShape();
  Aabb bounds = BoundsOf(s.shape);
  // Looking for a body walks up the parents, so the answer is kept until MarkReparented clears
  // body_known. An ordinary move takes this short path.
  if (s.body_known) {
    UpdateBounds(slot, bounds);
    return;
  }
  s.body_known = true;
  bool has_body = c->attached_body() != nullptr;
  if (has_body != s.has_body) {
    if (has_body) {
      bodies_.push_back(slot);
    } else {
      bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), slot), bodies_.end());
    }
    s.has_body = has_body;
  }
  UpdateBounds(slot, bounds);
}

void Physics::UpdateBounds(int slot, const Aabb& bounds) {
  Slot& s = slots_[std::size_t(slot)];
  glm::ivec3 cmin = CellOf(bounds.min), cmax = CellOf(bounds.max);
  s.bounds = bounds;
  // The grid is touched only when the cell range changes, so small moves within the same cells
  // just store new bounds. The in_grid and large test keeps a new slot, whose range is still all
  // zeros, from passing as already filed in cell 0.
  if ((s.in_grid || s.large) && cmin == s.cell_min && cmax == s.cell_max) return;
  RemoveFromGrid(slot);
  AddToGrid(slot);
}

void Physics::MarkReparented(GameObject& object) {
  // The body a collider belongs to may have changed: look again.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (Collider* c : o->colliders_) {
      // Clearing the flag makes the next Refresh of the slot look up its body again and correct
      // bodies_.
      if (c->slot_ >= 0) slots_[std::size_t(c->slot_)].body_known = false;
    }
    for (GameObject* child : o->children()) stack.push_back(child);
  }
  MarkMoved(object);
}

void Physics::FlushDirty() {
  // Refreshing can mark nothing new, so one pass empties the list.
  std::vector<int> dirty;
  dirty.swap(dirty_);
  for (int slot : dirty) {
    Slot& s = slots_[std::size_t(slot)];
    if (s.collider && s.dirty) Refresh(slot);
  }
}

bool Physics::IsLive(int slot) const {
  const Slot& s = slots_[std::size_t(slot)];
  return s.collider && s.collider->IsActiveAndEnabled();
}

// Calls f once for each slot that may touch the box. A slot filed in several cells is stamped on
// first sight and skipped after that. Candidates come from whole cells, so f has to do its own
// bounds, layer and liveness checks. f must not register or unregister colliders, since the lists
// it would change are being walked here.
template <class F>
void Physics::ForCandidates(const Aabb& box, F&& f) {
  ++stamp_;
  glm::ivec3 cmin = CellOf(box.min), cmax = CellOf(box.max);
  glm::ivec3 span = cmax - cmin + glm::ivec3(1);
  // Beyond 512 * 8 = 4096 cells, such as a box more than 16 cells a side, probing the map costs
  // more than a plain walk over the slots. That walk meets each slot once and needs no stamps.
  if ((long long)span.x * span.y * span.z > kMaxCellsPerCollider * 8) {
    // A huge query: every collider.
    for (int i = 0; i < int(slots_.size()); ++i) {
      if (slots_[std::size_t(i)].collider) f(i);
    }
    return;
  }
  for (int x = cmin.x; x <= cmax.x; ++x) {
    for (int y = cmin.y; y <= cmax.y; ++y) {
      for (int z = cmin.z; z <= cmax.z; ++z) {
        auto it = grid_.find(CellKey(x, y, z));
        if (it == grid_.end()) continue;
        for (int slot : it->second) {
          Slot& s = slots_[std::size_t(slot)];
          if (s.query_stamp == stamp_) continue;
          s.query_stamp = stamp_;
          f(slot);
        }
      }
    }
  }
  for (int slot : large_) {
    Slot& s = slots_[std::size_t(slot)];
    if (s.query_stamp == stamp_) continue;
    s.query_stamp = stamp_;
    f(slot);
  }
}

// A pair counts when at least one side is a trigger, at least one has a body, both do not belong
// to the same body object, and their layers collide.
bool Physics::Qualifies(const Slot& a, const Slot& b) const {
  if (!a.collider->is_trigger && !b.collider->is_trigger) return false;
  if (!a.has_body && !b.has_body) return false;
  if (a.has_body && b.has_body && &a.collider->body_object() == &b.collider->body_object()) return false;
  return LayersCollide(a.collider->gameObject().layer(), b.collider->gameObject().layer());
}

void Physics::Step() {
  FlushDirty();
  scratch_.clear();
  // Starting from slots with a body is enough, because Qualifies rejects pairs in which neither
  // side has one.
  for (int bslot : bodies_) {
    if (!IsLive(bslot)) continue;
    const Slot& bs = slots_[std::size_t(bslot)];
    ForCandidates(bs.bounds, [&](int other) {
      if (other == bslot) return;
      const Slot& os = slots_[std::size_t(other)];
      if (!os.bounds.Overlaps(bs.bounds)) return;
      if (!IsLive(other) || !Qualifies(bs, os)) return;
      if (!ShapesOverlap(bs.shape, os.shape)) return;
      Pair p{bslot, other};
      // Ordering the two sides by InstanceId makes a pair look the same from either side. Two
      // bodies that touch are found twice, and unique can then drop the second copy.
      if (os.collider->InstanceId() < bs.collider->InstanceId()) std::swap(p.a, p.b);
      scratch_.push_back(p);
    });
  }
  auto order = [this](const Pair& x, const Pair& y) {
    auto xa = slots_[std::size_t(x.a)].collider->InstanceId(), ya = slots_[std::size_t(y.a)].collider->InstanceId();
    if (xa != ya) return xa < ya;
    return slots_[std::size_t(x.b)].collider->InstanceId() < slots_[std::size_t(y.b)].collider->InstanceId();
  };
  std::sort(scratch_.begin(), scratch_.end(), order);
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());

  // Compare with the pairs of the last step: both lists are in the same order.
  std::vector<Pair> previous;
  previous.swap(pairs_);
  // Stored before any call goes out, so an Unregister made by a callback edits the current list
  // and the next step sees no stale slot.
  pairs_ = scratch_;
  // Calls may switch colliders off or make new ones, so the events hold the
  // colliders themselves (their memory lives until the end of the frame).
  std::vector<Event> events;
  auto add = [&](TriggerKind kind, const Pair& p) {
    events.push_back({kind, slots_[std::size_t(p.a)].collider, slots_[std::size_t(p.b)].collider});
  };
  // Merges the two sorted lists: a pair only in the old one is an exit, only in the new one an
  // enter, in both a stay. With old 1-2, 1-3 and new 1-3, 2-3 the result is exit 1-2, stay 1-3,
  // enter 2-3.
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < pairs_.size()) {
    if (j >= pairs_.size() || (i < previous.size() && order(previous[i], pairs_[j]))) {
      add(TriggerKind::exit, previous[i++]);
    } else if (i >= previous.size() || order(pairs_[j], previous[i])) {
      add(TriggerKind::enter, pairs_[j++]);
    } else {
      add(TriggerKind::stay, pairs_[j]);
      ++i;
      ++j;
    }
  }
  for (const Event& e : events) Dispatch(e);
}

void Physics::Dispatch(const Event& e) {
  const TriggerKind kind = e.kind;
  auto call = [kind](GameObject& target, Collider& other) {
    // Copy: a call may add components.
    std::vector<Component*> comps;
    for (const auto& c : target.components()) {
      if ((c->Type().callbacks & kCallsTriggers) && c->IsActiveAndEnabled()) comps.push_back(c.get());
    }
    for (Component* c : comps) {
      // Checked again before every call, since the previous component's callback may have
      // destroyed or disabled this one or the other collider.
      if (c->IsDestroyed() || !c->IsActiveAndEnabled() || other.IsDestroyed() || other.slot_ < 0 ||
          !other.IsActiveAndEnabled()) {
        continue;
      }
      GuardedCall(
          [&] {
            switch (kind) {
              case TriggerKind::enter: c->OnTriggerEnter(other); break;
              case TriggerKind::stay: c->OnTriggerStay(other); break;
              case TriggerKind::exit: c->OnTriggerExit(other); break;
            }
          },
          [&] {
            // Indexed by the enum value, so the names must stay in the order of TriggerKind.
            const char* calls[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
            return fmt::format("{}.{} on {}", c->Type().name, calls[int(kind)], c->gameObject().Path());
          });
    }
  };
  // A collider switched off during this step gets no further calls.
  auto live = [](Collider* c) { return !c->IsDestroyed() && c->slot_ >= 0 && c->IsActiveAndEnabled(); };
  Collider* a = e.a;
  Collider* b = e.b;
  if (!live(a) || !live(b)) return;
  auto deliver = [&](Collider& self, Collider& other) {
    GameObject& own = self.gameObject();
    call(own, other);
    if (!live(&self) || !live(&other)) return;
    // Looked up only after the collider's own object has been called, as those calls may have
    // changed its parents. A collider on a child thus notifies the child first and then the body's
    // object, while one on the body's object notifies it once.
    GameObject& body = self.body_object();
    if (&body != &own && !body.IsDestroyed()) call(body, other);
  };
  deliver(*a, *b);
  // The first side's calls may switch either collider off.
  if (live(a) && live(b)) deliver(*b, *a);
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                           bool include_triggers, std::size_t max_results) {
  FlushDirty();
  WorldShape probe;
  probe.kind = WorldShape::Kind::sphere;
  probe.center = center;
  probe.radius = radius;
  Aabb box = BoundsOf(probe);
  std::vector<Collider*> found;
  ForCandidates(box, [&](int slot) {
    const Slot& s = slots_[std::size_t(slot)];
    if (!IsLive(slot) || !s.bounds.Overlaps(box)) return;
    if (!mask.Contains(s.collider->gameObject().layer())) return;
    if (!include_triggers && s.collider->is_trigger) return;
    if (ShapesOverlap(probe, s.shape)) found.push_back(s.collider);
  });
  // Candidates arrive in grid order, which varies with how colliders were filed. Sorting before
  // the cut makes max_results keep the lowest ids. Results are appended to out, whose earlier
  // contents stay, and the return value counts only the new ones.
  std::sort(found.begin(), found.end(), [](Collider* x, Collider* y) { return x->InstanceId() < y->InstanceId(); });
  if (max_results > 0 && found.size() > max_results) found.resize(max_results);
  out.insert(out.end(), found.begin(), found.end());
  return int(found.size());
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
                      RaycastHit& hit, bool include_triggers) {
  FlushDirty();
  float len = glm::length(direction);
  // A direction without length cannot be normalised, so it counts as a miss. On a miss, hit is
  // left as the caller passed it.
  if (len < 1e-9f || max_distance <= 0) return false;
  glm::vec3 d = direction / len;
  float best = max_distance;
  bool any = false;
  // Walk the ray in pieces of a few cells so a short ray stays cheap.
  const float piece = kCellSize * 4;
  for (float start = 0; start < max_distance && !any; start += piece) {
    float end = std::min(max_distance, start + piece);
    glm::vec3 p0 = origin + d * start, p1 = origin + d * end;
    Aabb box{glm::min(p0, p1), glm::max(p0, p1)};
    ForCandidates(box, [&](int slot) {
      const Slot& s = slots_[std::size_t(slot)];
      if (!IsLive(slot)) return;
      if (!mask.Contains(s.collider->gameObject().layer())) return;
      if (!include_triggers && s.collider->is_trigger) return;
      float t;
      glm::vec3 n;
      // The !any part accepts a first hit at exactly max_distance, where t equals best and the
      // plain comparison would refuse it.
      if (RayHitsShape(s.shape, origin, d, best, t, n) && (t < best || !any)) {
        best = t;
        any = true;
        hit.collider = s.collider;
        hit.distance = t;
        hit.point = origin + d * t;
        hit.normal = n;
      }
    });
  }
  return any;
}

}  // namespace lumi
