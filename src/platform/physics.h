// Kinematic physics: trigger volumes (sphere, box, capsule) on bodies,
// overlap-sphere queries and ray casts on layer masks. Nothing is simulated;
// the game moves every object itself and the world reports overlaps.
//
// Designer-facing fields:
//   PhysicsBody    — marks the object (and its children's colliders) as a body;
//                    its object's tag is what trigger calls see ("Player", "Bot").
//   SphereCollider — "is_trigger", "center", "radius"
//   BoxCollider    — "is_trigger", "center", "size"
//   CapsuleCollider— "is_trigger", "center", "radius", "height", "direction" (0 x, 1 y, 2 z)
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/layers.h"

namespace lumi {

class Physics;

class PhysicsBody : public Component {
  LUMI_COMPONENT(PhysicsBody)
};

// A collider's shape in world space.
struct WorldShape {
  enum class Kind { sphere, box, capsule } kind = Kind::sphere;
  glm::vec3 center{0.0f};  // sphere and box centre; capsule: segment start
  glm::vec3 end{0.0f};     // capsule: segment end
  glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box
  glm::vec3 half{0.5f};    // box half extents
  float radius = 0.5f;     // sphere and capsule
};

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

class Collider : public Component {
 public:
  bool is_trigger = false;
  glm::vec3 center{0.0f};

  template <class V>
  void Fields(V& v) {
    v("is_trigger", is_trigger);
    v("center", center);
  }

  // The body this collider belongs to: the nearest one on it or its parents.
  PhysicsBody* attached_body() const;
  // The object whose tag identifies who touched a trigger.
  GameObject& body_object() const;
  virtual WorldShape ComputeWorldShape() const = 0;
  // Call after changing the shape's fields at run time (moving or scaling
  // the object needs nothing: the world notices).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  int slot_ = -1;
};

class SphereCollider : public Collider {
  LUMI_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
  }
  WorldShape ComputeWorldShape() const override;
};

class BoxCollider : public Collider {
  LUMI_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("size", size);
  }
  WorldShape ComputeWorldShape() const override;
};

class CapsuleCollider : public Collider {
  LUMI_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  template <class V>
  void Fields(V& v) {
    Collider::Fields(v);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }
  WorldShape ComputeWorldShape() const override;
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
Aabb BoundsOf(const WorldShape& s);
// The point of the shape (its surface or inside) nearest to `p`: `p` itself
// when it lies inside.
glm::vec3 ClosestPointOnShape(const WorldShape& s, const glm::vec3& p);
// Distance along the ray to the shape's surface, or false.
bool RayHitsShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float max_distance,
                  float& distance, glm::vec3& normal);

class Physics {
 public:
  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // One fixed step: refresh moved colliders, find overlapping pairs and make
  // the enter, stay and exit calls in a stable order.
  void Step();
  // Colliders overlapping the sphere on `mask`, nearest object first by
  // creation order; at most `max_results` (0: no limit).
  int OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                    bool include_triggers = true, std::size_t max_results = 0);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, LayerMask mask,
               RaycastHit& hit, bool include_triggers = true);

  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  std::size_t collider_count() const { return live_count_; }
  std::size_t pair_count() const { return pairs_.size(); }

  // Called by colliders and transforms.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void MarkMoved(GameObject& object);
  void MarkReparented(GameObject& object);

 private:
  struct Slot {
    Collider* collider = nullptr;
    Aabb bounds;
    WorldShape shape;
    glm::ivec3 cell_min{0}, cell_max{0};
    bool in_grid = false;
    bool large = false;
    bool dirty = true;
    bool has_body = false;
    bool body_known = false;  // has_body was worked out since the last reparent
    std::uint32_t query_stamp = 0;
  };
  struct Pair {
    int a, b;  // slots, ordered by collider creation
    bool operator==(const Pair&) const = default;
  };
  void Refresh(int slot);
  void UpdateBounds(int slot, const Aabb& bounds);
  void RemoveFromGrid(int slot);
  void AddToGrid(int slot);
  template <class F>
  void ForCandidates(const Aabb& box, F&& f);
  bool Qualifies(const Slot& a, const Slot& b) const;
  void FlushDirty();
  bool IsLive(int slot) const;
  // Which trigger call a pair gets this step.
  enum class TriggerKind { enter, stay, exit };
  struct Event {
    TriggerKind kind;
    Collider* a;
    Collider* b;
  };
  void Dispatch(const Event& e);

  std::vector<Slot> slots_;
  std::vector<int> free_slots_;
  std::vector<int> dirty_;
  std::vector<int> bodies_;  // slots with an attached body
  std::vector<int> large_;
  std::unordered_map<std::uint64_t, std::vector<int>> grid_;
  std::vector<Pair> pairs_;
  std::vector<Pair> scratch_;
  std::uint32_t stamp_ = 0;
  std::uint32_t layer_matrix_[32];
  std::size_t live_count_ = 0;
};

}  // namespace lumi
