// Components: the behaviour and data attached to scene objects. A component
// type describes its authored fields once (`Fields`), may register operations
// that content can call (`Operations`), and receives the lifecycle calls of
// the frame in a fixed order:
//   OnCreate, OnEnable, OnFirstFrame (before its first Tick), PhysicsStep,
//   trigger calls, Tick, LateTick, OnDisable, OnDestroy.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/event_list.h"
#include "platform/fields.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace lumi {

class Collider;
class Component;
class GameObject;
class Transform;
class World;

// Which lifecycle calls a type overrides, so the frame loop only walks the
// components that have work to do.
enum ComponentCallbacks : unsigned {
  kCallsTick = 1u << 0,
  kCallsLateTick = 1u << 1,
  kCallsPhysicsStep = 1u << 2,
  kCallsTriggers = 1u << 3,
};

// A registered operation: what an event list entry or a script step calls.
struct Operation {
  enum class Arg { none, boolean, integer, number, text };
  Arg arg = Arg::none;
  std::function<void(Component&, const EventArg&)> call;
  // Whether `argument` fits; false with the reason.
  bool Accepts(const EventArg& argument, std::string& why) const;
};

// A float property that animation clips may drive ("fill_amount",
// "color.a"). Its id is its index in the type's list.
struct AnimatedProperty {
  std::string name;
  std::function<float(const Component&)> get;
  std::function<void(Component&, float)> set;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  unsigned callbacks = 0;
  std::map<std::string, Operation, std::less<>> operations;
  std::vector<AnimatedProperty> properties;
  const Operation* FindOperation(std::string_view op) const;
  int FindProperty(std::string_view property) const;
};

// All registered component types, by name.
class ComponentTypes {
 public:
  static bool Register(const ComponentType& type);
  static const ComponentType* Find(std::string_view name);
  static std::vector<const ComponentType*> All();
};

template <class T>
class OperationTable {
 public:
  explicit OperationTable(ComponentType& type) : type_(type) {}
  void Add(std::string name, void (T::*fn)()) {
    Put(std::move(name), Operation::Arg::none, [fn](Component& c, const EventArg&) { (static_cast<T&>(c).*fn)(); });
  }
  void Add(std::string name, void (T::*fn)(bool)) {
    Put(std::move(name), Operation::Arg::boolean,
        [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a.value)); });
  }
  void Add(std::string name, void (T::*fn)(int)) {
    Put(std::move(name), Operation::Arg::integer,
        [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a.value)); });
  }
  void Add(std::string name, void (T::*fn)(float)) {
    Put(std::move(name), Operation::Arg::number, [fn](Component& c, const EventArg& a) {
      float v = a.value.index() == 2 ? float(std::get<int>(a.value)) : std::get<float>(a.value);
      (static_cast<T&>(c).*fn)(v);
    });
  }
  void Add(std::string name, void (T::*fn)(const std::string&)) {
    Put(std::move(name), Operation::Arg::text,
        [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a.value)); });
  }
  void Add(std::string name, void (T::*fn)(std::string)) {
    Put(std::move(name), Operation::Arg::text,
        [fn](Component& c, const EventArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a.value)); });
  }

 private:
  void Put(std::string name, Operation::Arg arg, std::function<void(Component&, const EventArg&)> call) {
    type_.operations[std::move(name)] = Operation{arg, std::move(call)};
  }
  ComponentType& type_;
};

template <class T>
class PropertyTable {
 public:
  explicit PropertyTable(ComponentType& type) : type_(type) {}
  void Add(std::string name, float T::*member) {
    type_.properties.push_back({std::move(name), [member](const Component& c) { return static_cast<const T&>(c).*member; },
                                [member](Component& c, float v) { static_cast<T&>(c).*member = v; }});
  }
  void Add(std::string name, std::function<float(const T&)> get, std::function<void(T&, float)> set) {
    type_.properties.push_back({std::move(name), [get](const Component& c) { return get(static_cast<const T&>(c)); },
                                [set](Component& c, float v) { set(static_cast<T&>(c), v); }});
  }

 private:
  ComponentType& type_;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;

  virtual const ComponentType& Type() const = 0;
  virtual void VisitFields(FieldReader& v) = 0;
  virtual void VisitFields(FieldWriter& v) = 0;
  virtual void VisitFields(RefVisitor& v) = 0;
  virtual void CopyFieldsFrom(const Component& other) = 0;

  // Properties animation clips may drive: found by name once, then set by
  // id every frame. The defaults use the type's `Properties` table; a
  // component with properties of its own making (a renderer's material
  // channels) overrides all three. -1: no such property.
  virtual int FindAnimatedProperty(std::string_view name) const { return Type().FindProperty(name); }
  virtual float GetAnimatedProperty(int id) const;
  virtual void SetAnimatedProperty(int id, float value);

  // Rules of authored content that field types cannot say (a path needs two
  // points): one message per fault, each reported by strict reading as an
  // error at the component's place in its file.
  virtual void CheckContent(std::vector<std::string>& /*problems*/) const {}

  // Lifecycle calls (the frame loop makes them; game code rarely should).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void PhysicsStep() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Starts a routine owned by this component. Refused (empty handle, one log
  // line) when the object is not active in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const;

  // The empty field list of a component that authors nothing.
  template <class V>
  void Fields(V&) {}

 private:
  friend class GameObject;
  friend class World;
  friend class Routines;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate has run
  bool enable_seen_ = false; // OnEnable has run and OnDisable not since
  bool started_ = false;     // OnFirstFrame has run
  bool first_frame_queued_ = false;
  int routine_count_ = 0;
};

namespace detail {
template <class T>
constexpr unsigned CallbacksOf() {
  unsigned c = 0;
  if constexpr (!std::is_same_v<decltype(&T::Tick), void (Component::*)()>) c |= kCallsTick;
  if constexpr (!std::is_same_v<decltype(&T::LateTick), void (Component::*)()>) c |= kCallsLateTick;
  if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), void (Component::*)()>) c |= kCallsPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>) {
    c |= kCallsTriggers;
  }
  return c;
}
template <class T>
concept HasOperations = requires(OperationTable<T>& t) { T::Operations(t); };
template <class T>
concept HasProperties = requires(PropertyTable<T>& t) { T::Properties(t); };
}  // namespace detail

template <class T>
ComponentType MakeComponentType(std::string name) {
  ComponentType type;
  type.name = std::move(name);
  type.create = [] { return std::unique_ptr<Component>(new T()); };
  type.callbacks = detail::CallbacksOf<T>();
  if constexpr (detail::HasOperations<T>) {
    OperationTable<T> table(type);
    T::Operations(table);
  }
  if constexpr (detail::HasProperties<T>) {
    PropertyTable<T> table(type);
    T::Properties(table);
  }
  return type;
}

}  // namespace lumi

// Inside a component class: its type and its field visitors.
#define LUMI_COMPONENT(T)                                                                  \
 public:                                                                                   \
  static const ::lumi::ComponentType& StaticType();                                        \
  const ::lumi::ComponentType& Type() const override { return StaticType(); }              \
  void VisitFields(::lumi::FieldReader& v) override { Fields(v); }                         \
  void VisitFields(::lumi::FieldWriter& v) override { Fields(v); }                         \
  void VisitFields(::lumi::RefVisitor& v) override { Fields(v); }                          \
  void CopyFieldsFrom(const ::lumi::Component& other) override {                           \
    ::lumi::CopyFields(*this, static_cast<const T&>(other));                               \
  }

// In the component's .cpp, inside its namespace: registers the type by name.
#define LUMI_REGISTER_COMPONENT(T)                                                         \
  const ::lumi::ComponentType& T::StaticType() {                                           \
    static const ::lumi::ComponentType type = ::lumi::MakeComponentType<T>(#T);            \
    return type;                                                                           \
  }                                                                                        \
  [[maybe_unused]] static const bool lumi_registered_##T = ::lumi::ComponentTypes::Register(T::StaticType());
