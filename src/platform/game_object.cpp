/*
 * Builds, switches, searches and frees scene objects and their components, finds component and
 * asset types by name, and runs event calls. A change of an active or enabled flag is stored first
 * and then handed to the World, which the object reaches through its world pointer; prototypes,
 * which have no scene, only store the flag. Types must be registered before they can be found by
 * name, and animated properties are then reached by their index in the type. Event calls go
 * through the World of their target, and failures are logged.
 */
#include "platform/game_object.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>

#include "platform/log.h"
#include "platform/data_asset.h"
#include "platform/world.h"

namespace lumi {

namespace {
// Ids start at 1 and rise by one per object, so 0 is not handed out.
std::uint64_t NextInstanceId() {
  static std::uint64_t next = 1;
  return next++;
}
}  // namespace

// The anchor is shared, so it can outlive the object; the destructor clears `alive` to let whoever
// still holds it see that the object is gone.
Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instance_id_(NextInstanceId()) {}
Object::~Object() { anchor_->alive = false; }

// ------------------------------------------------------------ GameObject --

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {
  world.CountObject(1);
}

GameObject::~GameObject() {
  MarkDestroyed();
  for (auto& c : components_) {
    // Make sure nothing can reach a component being freed.
    if (!c->IsDestroyed()) world_->routines().StopAllOf(c.get());
  }
  // Each child runs this same teardown, so a whole subtree is freed from here. The loop needs
  // children_ to stay unchanged while it runs.
  for (GameObject* child : children_) delete child;
  children_.clear();
  // transform_ is declared after components_ and would be destroyed first if this were left to the
  // members' own order. Clearing here frees the components while the transform still exists.
  components_.clear();
  world_->CountObject(-1);
}

// Sets only the object's own flag. Setting the value it already has returns early, so the World
// hears of real changes only.
void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (!is_prototype()) world_->OnActivityChanged(*this);
}

Component& GameObject::AddComponent(const ComponentType& type) {
  std::unique_ptr<Component> c = type.create();
  // The owner must be set before the World is told, since a component reaches its object and world
  // through it. `ref` stays valid after the move because the component itself does not change
  // address.
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (!is_prototype()) world_->OnComponentEnabledChanged(ref);
  return ref;
}

// Each step looks only at direct children and takes the first live match, without going back to
// try a later one of the same name. Empty and "." steps are skipped, so "./arm//hand" finds the
// same object as "arm/hand", and "" gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const GameObject* next = nullptr;
    for (GameObject* child : current->children_) {
      if (!child->IsDestroyed() && child->name_ == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name_;
  }
  return path;
}

// Returns false and leaves `out` untouched when `root` is not this object or above it. For
// "level/track/gate_3" with `level` as root the result is "track/gate_3"; for the root itself it
// is "" and true.
bool GameObject::RelativePath(const GameObject& root, std::string& out) const {
  std::vector<const GameObject*> chain;
  const GameObject* o = this;
  for (; o && o != &root; o = o->parent_) chain.push_back(o);
  if (o != &root) return false;
  out.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return true;
}

// ------------------------------------------------------------ Component --

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_->is_prototype()) owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_->active_in_hierarchy() && !IsDestroyed();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // The enabled flag is not part of this test, so a disabled component on an active object can
  // still start a routine. A refusal returns an empty handle.
  if (IsDestroyed() || owner_->is_prototype() || !owner_->active_in_hierarchy()) {
    Log::Warning("Routine not started: {} on {} is not active", Type().name, owner_->Path());
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

// The handle is taken by reference so that the caller's own copy is emptied, after it has been
// used to stop the routine.
void Component::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle.Reset();
}

void Component::StopAllRoutines() { world().routines().StopAllOf(this); }

// ------------------------------------------------------------ registries --

namespace {
// A static inside a function is built on first use, so types can register during static
// initialization in whatever order the source files run. std::less<> lets a string_view be looked
// up without building a string.
std::map<std::string, const ComponentType*, std::less<>>& ComponentRegistry() {
  static std::map<std::string, const ComponentType*, std::less<>> registry;
  return registry;
}
std::map<std::string, const DataAssetType*, std::less<>>& AssetRegistry() {
  static std::map<std::string, const DataAssetType*, std::less<>> registry;
  return registry;
}
}  // namespace

// Keeps a pointer, so `type` must outlive its registration. A name already taken returns false and
// the first type stays.
bool ComponentTypes::Register(const ComponentType& type) {
  return ComponentRegistry().emplace(type.name, &type).second;
}

const ComponentType* ComponentTypes::Find(std::string_view name) {
  auto& r = ComponentRegistry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentTypes::All() {
  std::vector<const ComponentType*> all;
  for (auto& [name, type] : ComponentRegistry()) all.push_back(type);
  return all;
}

bool DataAssetTypes::Register(const DataAssetType& type) { return AssetRegistry().emplace(type.name, &type).second; }

const DataAssetType* DataAssetTypes::Find(std::string_view name) {
  auto& r = AssetRegistry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// The index returned is the id that GetAnimatedProperty and SetAnimatedProperty take, and it holds
// only for this type. The -1 for an unknown name is turned away by their range checks: reading
// gives 0 and writing does nothing.
int ComponentType::FindProperty(std::string_view property) const {
  for (std::size_t i = 0; i < properties.size(); ++i) {
    if (properties[i].name == property) return int(i);
  }
  return -1;
}

float Component::GetAnimatedProperty(int id) const {
  const auto& props = Type().properties;
  if (id < 0 || id >= int(props.size())) return 0.0f;
  return props[std::size_t(id)].get(*this);
}

void Component::SetAnimatedProperty(int id, float value) {
  const auto& props = Type().properties;
  if (id < 0 || id >= int(props.size())) return;
  props[std::size_t(id)].set(*this, value);
}

const Operation* ComponentType::FindOperation(std::string_view op) const {
  auto it = operations.find(op);
  return it == operations.end() ? nullptr : &it->second;
}

// An integer is accepted where a number is wanted, but not the reverse: 2.5 for an integer
// operation fails with "takes an integer, given a number". `why` is written only on failure.
bool Operation::Accepts(const EventArg& argument, std::string& why) const {
  std::size_t held = argument.value.index();  // 0 none, 1 bool, 2 int, 3 float, 4 text
  bool ok = false;
  switch (arg) {
    case Arg::none: ok = true; break;  // an argument given to a plain call is ignored
    case Arg::boolean: ok = held == 1; break;
    case Arg::integer: ok = held == 2; break;
    case Arg::number: ok = held == 2 || held == 3; break;
    case Arg::text: ok = held == 4; break;
  }
  if (!ok) {
    // Indexed by `arg`, so the order must follow the Arg enumerators.
    static const char* kNames[] = {"no argument", "a bool", "an integer", "a number", "a text"};
    why = fmt::format("takes {}, given {}", kNames[int(arg)], held == 0   ? "nothing"
                                                               : held == 1 ? "a bool"
                                                               : held == 2 ? "an integer"
                                                               : held == 3 ? "a number"
                                                                           : "a text");
  }
  return ok;
}

std::string EventArg::ToString() const {
  switch (value.index()) {
    case 1: return std::get<bool>(value) ? "true" : "false";
    case 2: return std::to_string(std::get<int>(value));
    case 3: return fmt::format("{}", std::get<float>(value));
    case 4: return std::get<std::string>(value);
    default: return "";
  }
}

// Calls run in list order, and a skipped or failed one does not stop the rest. Each target is
// looked up just before its own call. The list must not change during the loop.
void EventList::Invoke() const {
  for (const EventCall& call : *this) {
    GameObject* target = call.target.get();
    if (!target) {
      Log::Warning("Event call {} skipped: its target is gone", call.operation);
      continue;
    }
    std::string error;
    if (!target->world().Call(*target, call.operation, call.argument, error)) Log::Write(LogSeverity::error, error);
  }
}

// The target goes to on_ref_ first, so on_event_ sees the call with any remapping already done.
// on_event_ is optional, and calling an empty std::function would throw.
void RefVisitor::Visit(EventCall& call) {
  Visit(call.target);
  if (on_event_) on_event_(call);
}

}  // namespace lumi
