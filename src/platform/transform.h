// Where a scene object sits: local position, rotation and scale under its
// parent, with the world pose worked out on demand and cached until moved.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace lumi {

class GameObject;

// Turn about z, then x, then y (degrees): the order the editor shows angles in.
glm::quat EulerDegrees(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& q);
// The rotation that looks along `forward` with `up` above; identity for a
// zero direction.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int ChildCount() const;
  Transform* Child(int index) const;

  const glm::vec3& local_position() const { return local_position_; }
  const glm::quat& local_rotation() const { return local_rotation_; }
  const glm::vec3& local_scale() const { return local_scale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalPose(const glm::vec3& p, const glm::quat& q, const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const { return ToEulerDegrees(local_rotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  // Inline: the world pose is read far more often than it is worked out.
  glm::vec3 Position() const { return glm::vec3(LocalToWorld()[3]); }
  glm::quat Rotation() const {
    if (rotation_dirty_) UpdateRotation();
    return world_rotation_;
  }
  glm::vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetPositionAndRotation(const glm::vec3& world_position, const glm::quat& world_rotation);
  // Approximate world scale (the lengths of the world axes).
  glm::vec3 LossyScale() const;

  const glm::mat4& LocalToWorld() const {
    if (world_dirty_) UpdateWorld();
    return world_;
  }
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Directions turn with the rotation only; vectors also take the scale.
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 TransformVector(const glm::vec3& local) const;

  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  void LookAt(const glm::vec3& world_target, const glm::vec3& up = glm::vec3(0, 1, 0));
  void Translate(const glm::vec3& world_offset) { SetPosition(Position() + world_offset); }

  // Moves this object under `parent` (null: to the scene's top level).
  // With `keep_world_pose` the object stays where it is in the world.
  void SetParent(Transform* parent, bool keep_world_pose = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;

 private:
  friend class GameObject;
  friend class World;
  // Whatever is out of date here is out of date below too, so a transform
  // with both its matrix and its rotation stale has its subtree marked.
  void Invalidate() {
    if (world_dirty_ && rotation_dirty_) return;
    MarkSubtree();
  }
  void MarkSubtree();
  // Marks this and everything below moved even where it already was.
  void InvalidateAgain();
  // The world matrix and the world rotation are each worked out when first
  // read: most bones are read for their place only.
  void UpdateWorld() const;
  void UpdateRotation() const;

  GameObject* owner_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool world_dirty_ = true;
  mutable bool rotation_dirty_ = true;
};

}  // namespace lumi
