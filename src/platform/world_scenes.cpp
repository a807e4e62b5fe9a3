// The world's scenes: loading one by name, replacing the loaded ones or
// added beside them, unloading, keeping an object alive across loads; and
// finding objects and calling their operations by path. The frame loop and
// the objects' lives are world.cpp.
#include <fmt/format.h>

#include <algorithm>

#include "platform/content.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

// ------------------------------------------------------------- scenes --

void World::LoadScene(std::string_view name, LoadSceneMode mode) {
  // Only queues the request, so a script that asks for a scene goes on running in its own. The
  // name is copied because the caller's view may not outlive the frame.
  pending_loads_.push_back({std::string(name), mode});
}

bool World::IsSceneRegistered(std::string_view name) const { return content_->HasScene(name); }

std::string World::ActiveSceneName() const { return active_scene_ ? active_scene_->name() : std::string(); }

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

void World::UnloadScene(Scene& scene) {
  // A copy, because destroy callbacks can add to or take from the scene's own root list while
  // these loops run.
  std::vector<GameObject*> roots = scene.roots_;
  for (GameObject* root : roots) {
    if (!root->IsDestroyed()) Destroy(root);
  }
  // Every root is marked destroyed before the first callback runs, so a callback that looks at
  // another object of this scene already finds it gone. Roots that were marked earlier in the
  // frame are skipped above but still get their callbacks here.
  for (GameObject* root : roots) RunDestroyCallbacks(*root);
  RemoveFromLists();
  // The end of the frame walks these queues, so entries of this scene must go before their objects
  // are deleted below. The component filter asks each component for its object and so also needs
  // them still alive.
  pending_destroy_.erase(std::remove_if(pending_destroy_.begin(), pending_destroy_.end(),
                                        [&](GameObject* o) { return o->scene_ == &scene; }),
                         pending_destroy_.end());
  pending_component_destroy_.erase(
      std::remove_if(pending_component_destroy_.begin(), pending_component_destroy_.end(),
                     [&](Component* c) { return c->gameObject().scene_ == &scene; }),
      pending_component_destroy_.end());
  // Objects a callback moved into this scene meanwhile go too.
  while (!scene.roots_.empty()) {
    GameObject* root = scene.roots_.back();
    // Taken off the list before any callback runs, so each pass shortens the list and a root added
    // meanwhile is met by a later pass.
    scene.roots_.pop_back();
    if (!root->IsDestroyed()) {
      Destroy(root);
      RunDestroyCallbacks(*root);
      RemoveFromLists();
      pending_destroy_.erase(std::remove(pending_destroy_.begin(), pending_destroy_.end(), root),
                             pending_destroy_.end());
    }
    root->parent_ = nullptr;
    root->scene_ = nullptr;
    delete root;
  }
}

bool World::LoadSceneNow(std::string_view name, LoadSceneMode mode, std::vector<FieldError>* errors) {
  if (!content_->HasScene(name)) {
    Log::Error("Scene \"{}\" is not registered", name);
    if (errors) errors->push_back({content_->ScenePath(name), "", "no such scene"});
    return false;
  }
  Content::OwnedObjects roots;
  SceneSettings settings;
  std::vector<FieldError> found;
  // The new scene is built completely before anything is unloaded: if the build fails, the loaded
  // scenes stay as they were and `roots` frees whatever was made.
  if (!content_->BuildScene(name, roots, settings, found)) {
    Log::Error("Scene \"{}\" cannot be loaded:", name);
    for (const auto& e : found) Log::Write(LogSeverity::error, e.ToString());
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return false;
  }
  if (mode == LoadSceneMode::replace) {
    // Gathered first because callbacks during unloading can grow scenes_ (KeepAliveAcrossLoads may
    // add the persistent scene), which would break a loop running over it.
    std::vector<Scene*> old;
    for (auto& s : scenes_) {
      if (!s->persistent()) old.push_back(s.get());
    }
    for (Scene* s : old) UnloadScene(*s);
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](const auto& s) { return !s->persistent(); }),
                  scenes_.end());
    // The old active scene has just been freed. Clearing the pointer also lets the new scene
    // become active below; with `add`, the active scene stays unless there was none.
    active_scene_ = nullptr;
  }
  scenes_.push_back(std::make_unique<Scene>(std::string(name), false));
  Scene* scene = scenes_.back().get();
  scene->settings = settings;
  if (!active_scene_) active_scene_ = scene;
  for (std::unique_ptr<GameObject>& owned : roots) {
    // The scene owns its roots from here.
    GameObject* root = owned.release();
    // Marks the whole hierarchy as belonging to the scene, with an explicit stack instead of
    // recursion. UnloadScene relies on scene_ being right on children too when it filters the
    // queues.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->scene_ = scene;
      for (GameObject* c : o->children_) stack.push_back(c);
    }
    root->parent_ = nullptr;
    scene->roots_.push_back(root);
  }
  // Every object of the scene exists before the first OnCreate; then they
  // wake in file order, depth first.
  std::vector<GameObject*> file_order = scene->roots_;
  // Runs over a copy, since OnCreate may add roots to this scene or move one to the persistent
  // scene.
  for (GameObject* root : file_order) Awaken(*root);
  return true;
}

void World::KeepAliveAcrossLoads(GameObject& object) {
  // Scenes own whole hierarchies, so asking to keep a child keeps its topmost parent and
  // everything under it.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  // Made on first use and kept from then on: a replacing load passes over persistent scenes, and
  // this one is not made active here.
  if (!persistent_scene_) {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    persistent_scene_ = scenes_.back().get();
  }
  if (root->scene_ == persistent_scene_ || root->is_prototype()) return;
  auto& roots = root->scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  persistent_scene_->roots_.push_back(root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = persistent_scene_;
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

// ------------------------------------------------------------ queries --

GameObject* World::FindObject(std::string_view path) const {
  // "Hud/Panel/Title" splits into the root name "Hud" and the rest "Panel/Title"; without a slash
  // the whole path is the root name.
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  std::vector<Scene*> order;
  if (active_scene_) order.push_back(active_scene_);
  for (const auto& s : scenes_) {
    if (s.get() != active_scene_) order.push_back(s.get());
  }
  for (Scene* s : order) {
    for (GameObject* root : s->roots_) {
      if (root->IsDestroyed() || root->name() != first) continue;
      // Roots can share a name, so a root without the wanted child does not end the search.
      if (GameObject* found = root->FindChild(rest)) return found;
    }
  }
  return nullptr;
}

bool World::Call(std::string_view path, std::string_view operation, const EventArg& argument, std::string& error) {
  GameObject* object = FindObject(path);
  if (!object) {
    error = fmt::format("No object \"{}\"", path);
    return false;
  }
  return Call(*object, operation, argument, error);
}

// The first live component whose type knows the operation decides the result. If it refuses the
// argument the call fails there, and later components with the same operation are not tried.
bool World::Call(GameObject& object, std::string_view operation, const EventArg& argument, std::string& error) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->IsDestroyed()) continue;
    const Operation* op = c->Type().FindOperation(operation);
    if (!op) continue;
    std::string why;
    if (!op->Accepts(argument, why)) {
      error = fmt::format("{}.{} on {} {}", c->Type().name, operation, object.Path(), why);
      return false;
    }
    GuardedCall([&] { op->call(*c, argument); },
                [&] { return fmt::format("{}.{} on {}", c->Type().name, operation, object.Path()); });
    // True means the operation was found and accepted its argument; how the guarded call itself
    // went is not reported to the caller.
    return true;
  }
  error = fmt::format("No operation \"{}\" on {}", operation, object.Path());
  return false;
}

}  // namespace lumi
