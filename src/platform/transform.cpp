/*
 * Keeps each object's local position, rotation and scale, and derives its world matrix and world
 * rotation from them through the chain of parents. The setters store a local value and mark the
 * node and its subtree dirty; UpdateWorld and UpdateRotation later rebuild the two cached results,
 * each clearing its own flag. World-space setters convert into the parent's space first and then
 * go through the local ones. The tree links themselves live in the owning GameObject and Scene,
 * and SetParent and SetSiblingIndex edit those lists directly.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/matrix_math.h"
#include "platform/scene.h"
#include "platform/world.h"

namespace lumi {

namespace {
// A turn about one axis. No turn at all skips the sine and cosine, whose
// answers for a zero angle are known (the zero keeps its sign), so the
// poses that leave most of a bone's axes alone cost less and turn the same.
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
  if (radians == 0.0f) return glm::quat(1.0f, axis * (radians * 0.5f));
  return glm::angleAxis(radians, axis);
}
}  // namespace

// Applied to a vector, the turn about z comes first, then x, then y. ToEulerDegrees depends on
// this order.
glm::quat EulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return AxisTurn(r.y, glm::vec3(0, 1, 0)) * AxisTurn(r.x, glm::vec3(1, 0, 0)) * AxisTurn(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 ToEulerDegrees(const glm::quat& q) {
  // Inverse of EulerDegrees: R = Ry * Rx * Rz.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];  // row 1, column 2 of R in column-major storage
  // Rounding can leave the sine just past 1, for which asin would give NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line and only their combination
    // can be recovered. All of it goes to y: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (e[i] < 0) e[i] += 360.0f;
    // Not an else: a tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a
    // float, and this brings it to 0, keeping the result in [0, 360).
    if (e[i] >= 360.0f) e[i] -= 360.0f;
  }
  return e;
}

// Turns +z onto `forward`, with +y as near to `up` as that allows. `up` need not be unit length or
// at right angles to `forward`, since the up axis is rebuilt from the other two. A `forward`
// shorter than 1e-6 gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: pick any right direction.
    r = glm::cross(glm::vec3(0, 0, 1), f);
    // Reached when `forward` lies along z as well, where the first substitute also gives a zero
    // cross product.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

int Transform::ChildCount() const { return int(owner_->children().size()); }

Transform* Transform::Child(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || index >= int(c.size())) return nullptr;
  return &c[std::size_t(index)]->transform();
}

// Physics and watchers are told only when the node goes from clean to dirty, so several changes
// before the next UpdateWorld produce one notice.
void Transform::MarkSubtree() {
  const bool moved = !world_dirty_;
  world_dirty_ = true;
  rotation_dirty_ = true;
  if (moved && !owner_->colliders_.empty()) owner_->world().physics().MarkMoved(*owner_);
  if (moved && owner_->moves_watched_) owner_->world().NotifyMoved(*owner_);
  for (GameObject* child : owner_->children_) child->transform_.Invalidate();
}

// Clearing the flags first makes a node that was already dirty count as moved again, so
// MarkSubtree does not hold back its notices.
void Transform::InvalidateAgain() {
  world_dirty_ = false;
  rotation_dirty_ = false;
  Invalidate();
}

namespace {
// The same bits: a value written again leaves the world pose worked out from
// it as it is (a signed zero or a NaN counts as a change, so whatever follows
// from the new value is what would have followed).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (SameBits(p, local_position_)) return;
  local_position_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalised before the comparison because the stored rotation is normalised too; a scaled copy
  // of the same quaternion is then normally seen as no change.
  const glm::quat n = glm::normalize(q);
  if (SameBits(n, local_rotation_)) return;
  local_rotation_ = n;
  Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (SameBits(s, local_scale_)) return;
  local_scale_ = s;
  Invalidate();
}

// Sets all three parts with a single invalidation of the subtree, where the separate setters could
// cause three.
void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  const glm::quat n = glm::normalize(q);
  if (SameBits(p, local_position_) && SameBits(n, local_rotation_) && SameBits(s, local_scale_)) return;
  local_position_ = p;
  local_rotation_ = n;
  local_scale_ = s;
  Invalidate();
}

void Transform::UpdateWorld() const {
  // The local matrix without its constant terms, to the bits of the general
  // product (for finite numbers; anything else multiplies the matrices).
  glm::mat4 local;
  if (!matrix::Compose(local_position_, local_rotation_, local_scale_, local)) {
    local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
            glm::scale(glm::mat4(1.0f), local_scale_);
  }
  if (Transform* p = parent()) {
    world_ = matrix::Multiply(p->LocalToWorld(), local);
  } else {
    world_ = local;
  }
  world_dirty_ = false;
}

void Transform::UpdateRotation() const {
  if (Transform* p = parent()) {
    // Renormalised at each level so rounding errors do not build up down a deep hierarchy.
    world_rotation_ = glm::normalize(p->Rotation() * local_rotation_);
  } else {
    world_rotation_ = local_rotation_;
  }
  rotation_dirty_ = false;
}

glm::mat4 Transform::WorldToLocal() const { return matrix::Inverse(LocalToWorld()); }

// Reads the diagonal left after the rotation is undone, so a scale of -2 on x stays -2 where a
// column length would give 2. Any shear from a rotated child under an unevenly scaled parent is
// dropped.
glm::vec3 Transform::LossyScale() const {
  const glm::mat4& m = LocalToWorld();
  glm::quat r = Rotation();
  // Undo the rotation so each axis keeps its sign.
  glm::mat3 unrotated = glm::mat3_cast(glm::inverse(r)) * glm::mat3(m);
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetPosition(const glm::vec3& world) {
  if (Transform* p = parent()) {
    SetLocalPosition(matrix::InversePoint(p->LocalToWorld(), world));
  } else {
    SetLocalPosition(world);
  }
}

void Transform::SetRotation(const glm::quat& world) {
  if (Transform* p = parent()) {
    SetLocalRotation(glm::inverse(p->Rotation()) * world);
  } else {
    SetLocalRotation(world);
  }
}

void Transform::SetPositionAndRotation(const glm::vec3& world_position, const glm::quat& world_rotation) {
  SetPosition(world_position);
  SetRotation(world_rotation);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(matrix::Multiply(LocalToWorld(), glm::vec4(local, 1.0f)));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return matrix::InversePoint(LocalToWorld(), world);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

// The zero w leaves out the translation but keeps the scale, whereas TransformDirection only
// rotates.
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
  return glm::vec3(matrix::Multiply(LocalToWorld(), glm::vec4(local, 0.0f)));
}

void Transform::LookAt(const glm::vec3& world_target, const glm::vec3& up) {
  glm::vec3 d = world_target - Position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

// A transform counts as a child of itself, which SetParent relies on to refuse being its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::SetParent(Transform* new_parent, bool keep_world_pose) {
  GameObject& self = *owner_;
  GameObject* target = new_parent ? &new_parent->gameObject() : nullptr;
  if (target == self.parent_) return;
  if (new_parent && new_parent->IsChildOf(*this)) return;  // never under itself
  // Read before the links change, because these values depend on the old parent chain.
  glm::vec3 world_pos = Position();
  glm::quat world_rot = Rotation();
  glm::vec3 world_scale = LossyScale();

  // Leave the old place.
  if (self.parent_) {
    auto& siblings = self.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &self), siblings.end());
  } else if (self.scene_) {
    auto& roots = self.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &self), roots.end());
  }
  // Take the new one.
  Scene* scene = target ? target->scene_ : self.scene_;
  self.parent_ = target;
  if (target) {
    target->children_.push_back(&self);
  } else if (scene) {
    scene->roots_.push_back(&self);
  }
  if (scene != self.scene_) {
    // Every descendant carries its own scene pointer, so the whole subtree is walked.
    std::vector<GameObject*> stack{&self};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->scene_ = scene;
      for (GameObject* c : o->children_) stack.push_back(c);
    }
  }
  InvalidateAgain();
  if (keep_world_pose) {
    if (new_parent) {
      glm::quat pr = new_parent->Rotation();
      glm::vec3 ps = new_parent->LossyScale();
      local_position_ = matrix::InversePoint(new_parent->LocalToWorld(), world_pos);
      local_rotation_ = glm::normalize(glm::inverse(pr) * world_rot);
      // A parent scale near zero cannot be divided out, so the world value is kept: 6 under 2
      // gives 3, 6 under 0 stays 6.
      auto safe = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
      local_scale_ = {safe(world_scale.x, ps.x), safe(world_scale.y, ps.y), safe(world_scale.z, ps.z)};
    } else {
      local_position_ = world_pos;
      local_rotation_ = world_rot;
      local_scale_ = world_scale;
    }
    // The local fields were written directly, past the setters that would have invalidated them.
    InvalidateAgain();
  }
  if (!self.is_prototype()) {
    self.world().physics().MarkReparented(self);
    self.world().OnActivityChanged(self);
  }
}

int Transform::SiblingIndex() const {
  const std::vector<GameObject*>* list = nullptr;
  if (owner_->parent_) {
    list = &owner_->parent_->children_;
  } else if (owner_->scene_) {
    list = &owner_->scene_->roots_;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), owner_);
  return it == list->end() ? 0 : int(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<GameObject*>* list = nullptr;
  if (owner_->parent_) {
    list = &owner_->parent_->children_;
  } else if (owner_->scene_) {
    list = &owner_->scene_->roots_;
  }
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), owner_);
  if (it == list->end()) return;
  list->erase(it);
  // Clamped after the removal, so `index` is the final place: moving A to 2 in A, B, C gives B, C,
  // A.
  index = std::clamp(index, 0, int(list->size()));
  list->insert(list->begin() + index, owner_);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace lumi
