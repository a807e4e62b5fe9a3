// Scene objects: a name, a tag ("Player" and "Bot" tell the characters
// apart), a layer, an active flag, a transform, ordered children and the
// components that give the object its behaviour.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/transform.h"

namespace lumi {

class Scene;
class World;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Activating runs OnCreate (the first time) and OnEnable of the components
  // now active; deactivating runs OnDisable and stops their routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  // Objects of a template kept in the content library: never live.
  bool is_prototype() const { return scene_ == nullptr; }

  template <class T>
  T& AddComponent();
  Component& AddComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first component of type T (a class or an interface) on this object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;

  // While watched, the world's move listeners hear of this object each time
  // its world pose goes out of date (it or something above it moved after
  // its pose was last read), so a service can keep a place it looked up.
  void SetMovesWatched(bool watched) { moves_watched_ = watched; }
  bool moves_watched() const { return moves_watched_; }

  // A descendant by a path of names, "arm/hand"; "" is this object.
  GameObject* FindChild(std::string_view path) const;
  // Names from the top of the scene down, "level/track/gate_3".
  std::string Path() const;
  // Path relative to `root` ("" for root itself), or empty optional.
  bool RelativePath(const GameObject& root, std::string& out) const;

 private:
  friend class Transform;
  friend class World;
  friend class Scene;
  friend class Content;
  friend class Physics;
  void UpdateActiveInHierarchy(bool parent_active);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_queued_ = false;
  bool moves_watched_ = false;
  std::vector<Collider*> colliders_;  // registered with the physics world
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;  // owned; freed by the world
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

// ------------------------------------------------------ template bodies --

template <class T>
T& GameObject::AddComponent() {
  return static_cast<T&>(AddComponent(T::StaticType()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  if (IsDestroyed()) return nullptr;
  if (!include_inactive && !active_in_hierarchy_ && !is_prototype()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (IsDestroyed()) return;
  if (!include_inactive && !active_in_hierarchy_ && !is_prototype()) return;
  GetComponents<T>(out);
  for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, include_inactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool include_inactive) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!include_inactive && !o->active_in_hierarchy_ && !o->is_prototype()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return owner_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent(bool include_inactive) const {
  return owner_->GetComponentInParent<T>(include_inactive);
}

inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }

// ------------------------------------------------------------ references --

namespace detail {
template <class T>
Object* OwnerOf(T* p) {
  if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
    return &p->gameObject();
  } else if constexpr (std::is_base_of_v<Object, T>) {
    return const_cast<std::remove_const_t<T>*>(p);
  } else {
    return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
  }
}
template <class T>
const char* RefTypeName() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return "GameObject";
  } else if constexpr (std::is_same_v<T, Transform>) {
    return "Transform";
  } else if constexpr (requires { T::StaticType(); }) {
    return T::StaticType().name.c_str();
  } else {
    return "component";
  }
}
}  // namespace detail

template <class T>
bool Ref<T>::BindExact(Object* object) {
  if (!object) {
    Clear();
    return true;
  }
  if constexpr (std::is_same_v<T, Transform>) {
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) return false;
    Set(&go->transform());
  } else {
    T* t = dynamic_cast<T*>(object);
    if (!t) return false;
    Set(t);
  }
  return true;
}

template <class T>
bool Ref<T>::BindOn(GameObject* object) {
  if (!object) return false;
  if constexpr (std::is_same_v<T, GameObject>) {
    Set(object);
  } else if constexpr (std::is_same_v<T, Transform>) {
    Set(&object->transform());
  } else {
    T* t = object->GetComponent<T>();
    if (!t) return false;
    Set(t);
  }
  return true;
}

}  // namespace lumi
