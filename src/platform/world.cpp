/*
 * Runs the world's frames and the life of its objects. An object is built dormant, attached to a
 * scene and then awakened, which brings OnCreate and OnEnable; OnFirstFrame follows before the
 * next physics step or tick. Destroy only marks and queues, and EndOfFrame later runs the last
 * callbacks, frees the memory and loads the scenes asked for. Flags on each component record which
 * callbacks it has had, so that overlapping changes do not repeat them. Callbacks may create,
 * switch or destroy objects at any point, which is why many loops here work on copies or by index.
 */
#include "platform/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/content.h"
#include "platform/guarded_call.h"
#include "platform/log.h"

#ifndef LUMI_CONTENT_DIR
#define LUMI_CONTENT_DIR "content"
#endif

namespace lumi {

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::input: return "input";
    case FramePhase::physics: return "physics";
    case FramePhase::tick: return "tick";
    case FramePhase::routines: return "routines";
    case FramePhase::late_tick: return "late_tick";
    case FramePhase::end_of_frame: return "end_of_frame";
    default: return "?";
  }
}

World::World(WorldOptions options)
    : options_(std::move(options)),
      routines_(time_),
      random_(options_.seed),
      storage_(options_.data_dir, options_.file_operations) {
  // Made in the body because its constructor is handed this world, whose other members in the list
  // above are set up by then.
  content_ = std::make_unique<Content>(*this, options_.content_dir.empty() ? std::string(LUMI_CONTENT_DIR)
                                                                           : options_.content_dir);
}

World::~World() {
  // Objects first (their OnDestroy may use services), then services in the
  // reverse of their creation, then the content library's templates.
  pending_loads_.clear();
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) UnloadScene(**it);
  scenes_.clear();
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) services_.erase(*it);
  content_.reset();
}

// ------------------------------------------------------------- frame --

int World::AddFrameHook(FramePhase phase, FrameHook hook) {
  // Hooks and move listeners draw from the same counter, so an id belongs to just one of them.
  int id = next_hook_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void World::RemoveFrameHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

int World::AddMoveListener(MoveListener listener) {
  int id = next_hook_++;
  move_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveMoveListener(int id) {
  std::erase_if(move_listeners_, [id](const auto& l) { return l.first == id; });
}

void World::CallSafely(Component& c, void (Component::*fn)(), const char* what) {
  GuardedCall([&] { (c.*fn)(); },
              [&] { return fmt::format("{}.{} on {}", c.Type().name, what, c.gameObject().Path()); });
}

void World::RunFirstFrames() {
  // Goes on until the queue stays empty, so a component made active by another's OnFirstFrame
  // still gets its own in this call. The swap lets callbacks add to the queue while the old one is
  // being read.
  while (!first_frame_queue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(first_frame_queue_);
    for (Component* c : queue) {
      // Cleared before the checks: a component that is inactive now is dropped here, and can be
      // queued again when it is next enabled.
      c->first_frame_queued_ = false;
      if (c->IsDestroyed() || c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      CallSafely(*c, &Component::OnFirstFrame, "OnFirstFrame");
    }
  }
}

template <class F>
void World::ForEachListed(std::vector<Component*>& list, F&& call, const char* what) {
  const std::size_t n = list.size();  // components added now wait for the next frame
  // Walks by index up to the old size, because a callback may add components and make the list
  // reallocate.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Components stay listed while switched off and are filtered here. The started_ test holds
    // back one enabled in the middle of a phase until its OnFirstFrame has run.
    if (!c->started_ || !c->enabled_ || !c->owner_->active_in_hierarchy_ || c->IsDestroyed()) continue;
    GuardedCall([&] { call(*c); },
                [&] { return fmt::format("{}.{} on {}", c->Type().name, what, c->gameObject().Path()); });
  }
}

void World::StepFrame(std::int64_t real_delta_ticks) {
  using Clock = std::chrono::steady_clock;
  auto mark = Clock::now();
  // Ends a phase: its hooks run, then its time is taken, so a phase's
  // figure includes the services that work in it.
  auto lap = [&](FramePhase phase) {
    // The size is read again at each turn, so a hook added for this phase by a running hook is
    // still called in the same phase.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
      if (hooks_[i].phase != phase) continue;
      // A hook may create a service that adds hooks of its own; the copy
      // keeps the running one alive while the list grows.
      FrameHook fn = hooks_[i].fn;
      fn();
    }
    auto now = Clock::now();
    double us = std::chrono::duration<double, std::micro>(now - mark).count();
    stats_.last[std::size_t(phase)] = us;
    // The sum over all frames; divided by the frame count it gives the phase's average in
    // microseconds.
    stats_.total[std::size_t(phase)] += us;
    mark = now;
  };

  // Real time is turned into a number of physics steps, which may be none; the rest of the frame
  // runs once either way.
  int steps = time_.BeginFrame(real_delta_ticks);
  input_.BeginFrame();
  lap(FramePhase::input);

  for (int s = 0; s < steps; ++s) {
    // Repeated for each step, so a component that appeared in one step has had its OnFirstFrame
    // before the next one.
    RunFirstFrames();
    ForEachListed(physics_list_, [](Component& c) { c.PhysicsStep(); }, "PhysicsStep");
    physics_.Step();
  }
  lap(FramePhase::physics);

  // Needed again here for components that appeared in the last physics step, or for a frame with
  // no steps at all.
  RunFirstFrames();
  ForEachListed(tick_list_, [](Component& c) { c.Tick(); }, "Tick");
  lap(FramePhase::tick);

  routines_.RunFrame();
  lap(FramePhase::routines);

  ForEachListed(late_tick_list_, [](Component& c) { c.LateTick(); }, "LateTick");
  lap(FramePhase::late_tick);

  EndOfFrame();
  lap(FramePhase::end_of_frame);
  ++stats_.frames;
}

// ---------------------------------------------------------- lifecycle --

void World::OnActivityChanged(GameObject& object) {
  // Prototypes are patterns for copying and get no lifecycle callbacks.
  if (object.is_prototype()) return;
  bool parent_active = object.parent_ ? object.parent_->active_in_hierarchy_ : true;
  ApplyActivity(object, parent_active);
}

namespace {
void Enlist(std::vector<Component*>& list, Component* c) { list.push_back(c); }
}  // namespace

// Carries a change of activity down a hierarchy. An object is active when it is switched on, not
// destroyed and its parent is active. If the result is the same as before, nothing below can have
// changed through it and the walk stops.
void World::ApplyActivity(GameObject& o, bool parent_active) {
  bool now = parent_active && o.active_self_ && !o.IsDestroyed();
  bool was = o.active_in_hierarchy_;
  if (now == was) return;
  // Set before the callbacks, so they see the new state, and a change made from inside one is
  // compared with it.
  o.active_in_hierarchy_ = now;
  if (now) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      // A callback may switch the object off again; the nested call has then done the disabling,
      // and the remaining components must not be enabled.
      if (!o.active_in_hierarchy_) break;
      Component* c = o.components_[i].get();
      if (c->IsDestroyed()) continue;
      if (!c->created_) {
        // The flag is set before the call, so a change of activity from inside OnCreate does not
        // run it again.
        c->created_ = true;
        unsigned cb = c->Type().callbacks;
        if (cb & kCallsTick) Enlist(tick_list_, c);
        if (cb & kCallsLateTick) Enlist(late_tick_list_, c);
        if (cb & kCallsPhysicsStep) Enlist(physics_list_, c);
        CallSafely(*c, &Component::OnCreate, "OnCreate");
      }
      // Everything is tested again because OnCreate may have disabled or destroyed the component,
      // switched off the object, or already led to OnEnable.
      if (c->enabled_ && !c->enable_seen_ && o.active_in_hierarchy_ && !c->IsDestroyed()) {
        c->enable_seen_ = true;
        // OnFirstFrame comes once in a component's life, so being enabled again later does not
        // queue it.
        if (!c->started_ && !c->first_frame_queued_) {
          c->first_frame_queued_ = true;
          first_frame_queue_.push_back(c);
        }
        CallSafely(*c, &Component::OnEnable, "OnEnable");
      }
    }
  } else {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      // OnDisable goes only to components that had OnEnable, so the two stay in pairs.
      if (c->enable_seen_) {
        c->enable_seen_ = false;
        CallSafely(*c, &Component::OnDisable, "OnDisable");
      }
      routines_.StopAllOf(c);
    }
  }
  // The children follow this object's state as it is now (a call above may
  // have changed it again).
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) {
    // The loop runs over a copy, so a child that a callback moved elsewhere meanwhile is left to
    // its new parent.
    if (child->parent_ == &o) ApplyActivity(*child, o.active_in_hierarchy_);
  }
}

// Brings one component in line with its enabled flag. Awaken also calls it for each component of a
// new object, so OnCreate and OnEnable of one component run before those of the next. A component
// that starts disabled gets OnCreate here but not OnEnable.
void World::OnComponentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  // On an inactive object nothing happens yet: ApplyActivity reads the flag when the object
  // becomes active.
  if (o.is_prototype() || !o.active_in_hierarchy_ || c.IsDestroyed()) return;
  if (!c.created_) {
    c.created_ = true;
    unsigned cb = c.Type().callbacks;
    if (cb & kCallsTick) Enlist(tick_list_, &c);
    if (cb & kCallsLateTick) Enlist(late_tick_list_, &c);
    if (cb & kCallsPhysicsStep) Enlist(physics_list_, &c);
    CallSafely(c, &Component::OnCreate, "OnCreate");
  }
  if (c.enabled_ && !c.enable_seen_ && o.active_in_hierarchy_) {
    c.enable_seen_ = true;
    if (!c.started_ && !c.first_frame_queued_) {
      c.first_frame_queued_ = true;
      first_frame_queue_.push_back(&c);
    }
    CallSafely(c, &Component::OnEnable, "OnEnable");
  } else if (!c.enabled_ && c.enable_seen_) {
    c.enable_seen_ = false;
    CallSafely(c, &Component::OnDisable, "OnDisable");
  }
}

void World::AttachDormant(GameObject& root, Scene* scene, GameObject* parent) {
  // The scene is the one given, else the parent's, else the active one; if there is none, a scene
  // called "main" is made and becomes active.
  if (!scene) scene = parent ? parent->scene_ : nullptr;
  if (!scene) {
    if (!active_scene_) {
      scenes_.push_back(std::make_unique<Scene>("main", false));
      active_scene_ = scenes_.back().get();
    }
    scene = active_scene_;
  }
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    // The whole hierarchy starts as inactive, so that waking it is seen as a change.
    o->active_in_hierarchy_ = false;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
  root.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&root);
  } else {
    scene->roots_.push_back(&root);
  }
  // The place in the world depends on the parent, so it is marked as outdated once the parent is
  // set and before any callback can ask for it.
  root.transform_.InvalidateAgain();
  Awaken(root);
}

void World::Awaken(GameObject& root) {
  // Two passes, so every object of the hierarchy already counts as active
  // when the first OnCreate looks for its neighbours.
  bool parent_active = root.parent_ ? root.parent_->active_in_hierarchy_ : true;
  std::vector<std::pair<GameObject*, bool>> stack{{&root, parent_active}};
  std::vector<GameObject*> order;
  while (!stack.empty()) {
    auto [o, pa] = stack.back();
    stack.pop_back();
    o->active_in_hierarchy_ = false;
    bool active = pa && o->active_self_;
    if (active) order.push_back(o);
    // Pushed in reverse because the stack hands back the last one first: children A and B are
    // pushed as B, A and visited as A, B. Parents come before their children in the order.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back({*it, active});
  }
  for (GameObject* o : order) o->active_in_hierarchy_ = true;
  for (GameObject* o : order) {
    // An earlier callback may have switched off or destroyed this object since the order was made.
    if (!o->active_in_hierarchy_ || o->IsDestroyed()) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      if (!o->active_in_hierarchy_) break;
      OnComponentEnabledChanged(*o->components_[i]);
    }
  }
}

// ------------------------------------------------------------ objects --

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto* o = new GameObject(*this, std::move(name));
  AttachDormant(*o, nullptr, parent ? &parent->gameObject() : nullptr);
  return *o;
}

// Copies a hierarchy without attaching it or running callbacks. The copies are made first, with
// references still aimed at the originals, and a second pass redirects them, since a field may
// refer to an object that is copied later.
GameObject* World::CloneDormant(const GameObject& original) {
  // Each original object and component beside its copy, sorted once all
  // are made so references can be looked up; a level's opening copies
  // thousands of objects, so no map node is made per entry.
  std::vector<std::pair<const Object*, Object*>> map;
  std::vector<Component*> made;
  std::vector<std::pair<const GameObject*, GameObject*>> stack;
  auto clone_one = [&](const GameObject& src) {
    auto* copy = new GameObject(*this, src.name_);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->active_self_ = src.active_self_;
    copy->transform_.local_position_ = src.transform_.local_position_;
    copy->transform_.local_rotation_ = src.transform_.local_rotation_;
    copy->transform_.local_scale_ = src.transform_.local_scale_;
    copy->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
      // Components and children waiting to be freed are not carried over into the copy.
      if (c->IsDestroyed()) continue;
      std::unique_ptr<Component> cc = c->Type().create();
      cc->owner_ = copy;
      cc->enabled_ = c->enabled_;
      cc->CopyFieldsFrom(*c);
      map.emplace_back(c.get(), cc.get());
      made.push_back(cc.get());
      copy->components_.push_back(std::move(cc));
    }
    map.emplace_back(&src, copy);
    return copy;
  };
  GameObject* root = clone_one(original);
  stack.push_back({&original, root});
  while (!stack.empty()) {
    auto [src, dst] = stack.back();
    stack.pop_back();
    dst->children_.reserve(src->children_.size());
    for (GameObject* child : src->children_) {
      if (child->IsDestroyed()) continue;
      GameObject* cc = clone_one(*child);
      cc->parent_ = dst;
      dst->children_.push_back(cc);
      stack.push_back({child, cc});
    }
  }
  // References into the copied hierarchy now point at the copies.
  std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
  RefVisitor remap([&](RefBase& ref) {
    Object* target = ref.target();
    if (!target) return;
    auto it = std::lower_bound(map.begin(), map.end(), static_cast<const Object*>(target),
                               [](const auto& entry, const Object* key) { return std::less<>()(entry.first, key); });
    // A target outside the copied hierarchy is not in the map, so its reference stays as it is: a
    // copied door with a reference to the player still means the same player.
    if (it != map.end() && it->first == target) ref.BindExact(it->second);
  });
  for (Component* c : made) c->VisitFields(remap);
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  if (original.IsDestroyed()) {
    Log::Warning("Instantiate: {} is destroyed", original.name());
    return nullptr;
  }
  GameObject* copy = CloneDormant(original);
  AttachDormant(*copy, nullptr, parent ? &parent->gameObject() : nullptr);
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  if (original.IsDestroyed()) return nullptr;
  GameObject* copy = CloneDormant(original);
  // The parent is set only for the moment, so that the world position and rotation are turned into
  // local ones under it. Both dirty flags make sure that no outdated value is used in doing so.
  copy->parent_ = parent ? &parent->gameObject() : nullptr;
  copy->transform_.world_dirty_ = true;
  copy->transform_.rotation_dirty_ = true;
  copy->transform_.SetPositionAndRotation(position, rotation);
  // Undone before attaching, which sets the link and the parent's list of children together. The
  // place is final by then, so OnCreate already sees it.
  copy->parent_ = nullptr;
  AttachDormant(*copy, nullptr, parent ? &parent->gameObject() : nullptr);
  return copy;
}

GameObject* World::InstantiateTemplate(std::string_view name, Transform* parent) {
  std::vector<FieldError> errors;
  GameObject* prototype = content_->Prototype(name, &errors);
  if (!prototype) {
    Log::Once(LogSeverity::error, fmt::format("template:{}", name),
              fmt::format("Template \"{}\" cannot be made", name));
    for (const auto& e : errors) Log::Write(LogSeverity::error, e.ToString());
    return nullptr;
  }
  // The prototype stays with the content library; the caller gets a copy of it.
  return Instantiate(*prototype, parent);
}

void World::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  if (object->is_prototype()) {
    Log::Warning("Destroy: {} is not in a scene", object->name());
    return;
  }
  // The whole hierarchy is marked at once, so the rest of the frame passes over it, while its
  // memory stays valid until EndOfFrame for those still holding pointers.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) {
      routines_.StopAllOf(c.get());
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
    for (GameObject* child : o->children_) stack.push_back(child);
  }
  // Only the top object is queued; its descendants are reached from it when the callbacks run.
  object->destroy_queued_ = true;
  pending_destroy_.push_back(object);
  lists_dirty_ = true;
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  routines_.StopAllOf(component);
  component->MarkDestroyed();
  pending_component_destroy_.push_back(component);
  lists_dirty_ = true;
}

// Runs the closing callbacks of an object before those of its children. OnDisable precedes
// OnDestroy, and a component that never had OnCreate gets no OnDestroy.
void World::RunDestroyCallbacks(GameObject& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->enable_seen_) {
      c->enable_seen_ = false;
      CallSafely(*c, &Component::OnDisable, "OnDisable");
    }
    if (c->created_) CallSafely(*c, &Component::OnDestroy, "OnDestroy");
    // Cleared so that a second pass over the component cannot run OnDestroy again.
    c->created_ = false;
  }
  std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) RunDestroyCallbacks(*child);
}

// The lists hold plain pointers, so this has to run after components are marked and before they
// are freed.
void World::RemoveFromLists() {
  auto gone = [](Component* c) { return c->IsDestroyed(); };
  tick_list_.erase(std::remove_if(tick_list_.begin(), tick_list_.end(), gone), tick_list_.end());
  late_tick_list_.erase(std::remove_if(late_tick_list_.begin(), late_tick_list_.end(), gone), late_tick_list_.end());
  physics_list_.erase(std::remove_if(physics_list_.begin(), physics_list_.end(), gone), physics_list_.end());
  first_frame_queue_.erase(std::remove_if(first_frame_queue_.begin(), first_frame_queue_.end(), gone),
                           first_frame_queue_.end());
}

void World::FreeObject(GameObject* o) {
  // The object is taken out of its parent's children or its scene's roots first, so neither keeps
  // a pointer to freed memory.
  if (o->parent_) {
    auto& siblings = o->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
  } else if (o->scene_) {
    auto& roots = o->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), o), roots.end());
  }
  delete o;
}

void World::EndOfFrame() {
  // The closing callbacks may destroy more things, which land in the swapped-out, now empty queues
  // and are handled by another turn of this loop.
  while (!pending_component_destroy_.empty() || !pending_destroy_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pending_component_destroy_);
    std::vector<GameObject*> objects;
    objects.swap(pending_destroy_);
    std::vector<Component*> free_comps;
    for (Component* c : comps) {
      if (c->gameObject().IsDestroyed()) continue;  // goes with its object
      if (c->enable_seen_) {
        c->enable_seen_ = false;
        CallSafely(*c, &Component::OnDisable, "OnDisable");
      }
      if (c->created_) CallSafely(*c, &Component::OnDestroy, "OnDestroy");
      free_comps.push_back(c);
    }
    std::vector<GameObject*> free_objects;
    for (GameObject* o : objects) {
      bool under_destroyed = false;
      for (GameObject* p = o->parent_; p; p = p->parent_) {
        // If a child and later its parent were destroyed in one frame, both are queued. The child
        // is left out here, because handling the parent covers it; otherwise it would be dealt
        // with twice.
        if (p->destroy_queued_) under_destroyed = true;
      }
      if (under_destroyed) continue;
      RunDestroyCallbacks(*o);
      free_objects.push_back(o);
    }
    RemoveFromLists();
    for (Component* c : free_comps) {
      auto& list = c->gameObject().components_;
      // The object's list owns its components, so erasing the entry also frees the component.
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    for (GameObject* o : free_objects) FreeObject(o);
  }
  if (lists_dirty_) {
    RemoveFromLists();
    lists_dirty_ = false;
  }
  // Scenes load after the freeing above, so a new scene does not meet objects destroyed in this
  // frame.
  while (!pending_loads_.empty()) {
    PendingLoad load = pending_loads_.front();
    // Taken off the queue before loading, so that a request made during the load can be added
    // without disturbing this one.
    pending_loads_.erase(pending_loads_.begin());
    std::vector<FieldError> errors;
    // A failed load does not hold up the ones behind it; its name and errors are kept in
    // failed_loads_.
    if (!LoadSceneNow(load.name, load.mode, &errors)) failed_loads_.push_back({load.name, std::move(errors)});
  }
}

}  // namespace lumi
