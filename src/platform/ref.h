// Checked references between scene objects. A `Ref<T>` reads empty from the
// moment its target is destroyed, so a missing reference is skipped instead
// of crashing; owning pointers live only in the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace lumi {

class GameObject;
class Transform;

namespace detail {
struct Anchor {
  bool alive = true;
};
}  // namespace detail

// Base of everything a Ref can point at: scene objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsDestroyed() const { return destroyed_; }
  const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }
  // Creation order across the run; stable, used to order physics pairs.
  std::uint64_t InstanceId() const { return instance_id_; }

 protected:
  void MarkDestroyed() {
    destroyed_ = true;
    anchor_->alive = false;
  }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  std::uint64_t instance_id_;
  bool destroyed_ = false;
};

// The type-independent part of a reference: what the field visitors see.
class RefBase {
 public:
  virtual ~RefBase() = default;
  RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase& operator=(const RefBase&) = default;

  // The referenced object (a GameObject or a Component), or null.
  Object* target() const { return (anchor_ && anchor_->alive) ? target_ : nullptr; }
  bool IsSet() const { return target() != nullptr; }
  // Points at exactly `object` if it has the referenced type; false if not.
  virtual bool BindExact(Object* object) = 0;
  // Points at what this reference's type finds on `object`: the object, its
  // transform, or its first component of the type. False if none.
  virtual bool BindOn(GameObject* object) = 0;
  virtual const char* TypeName() const = 0;
  void Clear() {
    target_ = nullptr;
    anchor_.reset();
    ClearTyped();
  }

 protected:
  virtual void ClearTyped() = 0;
  void SetTarget(Object* o) {
    target_ = o;
    anchor_ = o ? o->anchor() : nullptr;
  }

 private:
  Object* target_ = nullptr;
  std::shared_ptr<detail::Anchor> anchor_;
};

namespace detail {
// The Object that owns a referenced T (a transform belongs to its object).
template <class T>
Object* OwnerOf(T* p);
template <class T>
const char* RefTypeName();
}  // namespace detail

template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* p) { Set(p); }   // NOLINT(google-explicit-constructor)
  Ref& operator=(T* p) {
    Set(p);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Clear();
    return *this;
  }

  T* get() const { return target() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

  void Set(T* p) {
    ptr_ = p;
    SetTarget(p ? detail::OwnerOf(p) : nullptr);
  }
  bool BindExact(Object* object) override;
  bool BindOn(GameObject* object) override;
  const char* TypeName() const override { return detail::RefTypeName<T>(); }

 protected:
  void ClearTyped() override { ptr_ = nullptr; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace lumi
