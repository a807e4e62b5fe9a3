// The world: every loaded scene, the engine's services and the frame loop.
// Front ends own the loop and call StepFrame once per frame; within a frame:
//   input → physics steps (with their trigger calls) → Tick → routines →
//   LateTick → end of frame (destruction, scene loads) → draw (front end).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/time.h"

namespace lumi {

class Content;

struct WorldOptions {
  std::string content_dir;  // empty: the built-in content folder
  std::string data_dir;     // empty: the default data folder
  std::uint64_t seed = 1;
  std::shared_ptr<FileOperations> file_operations;  // empty: the real disk
};

enum class FramePhase { input, physics, tick, routines, late_tick, end_of_frame, count };
const char* FramePhaseName(FramePhase phase);

enum class LoadSceneMode { replace, add };

// Time spent in each phase, in microseconds.
struct FrameStats {
  std::array<double, std::size_t(FramePhase::count)> last{};
  std::array<double, std::size_t(FramePhase::count)> total{};
  std::int64_t frames = 0;
};

// Engine services beyond the core (sound, interface, cameras, SDKs) derive
// from this and live in the world for its whole life.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Physics& physics() { return physics_; }
  Routines& routines() { return routines_; }
  RandomStreams& random() { return random_; }
  Content& content() { return *content_; }
  Storage& storage() { return storage_; }
  const FrameStats& stats() const { return stats_; }

  // A service by type, created on first use with `T(World&)`.
  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;

  // ---- the frame.
  void StepFrame(std::int64_t real_delta_ticks);
  // Work that engine services add to a phase: called after the phase's own
  // calls (after touches are read for `input`, after LateTick for
  // `late_tick`).
  using FrameHook = std::function<void()>;
  int AddFrameHook(FramePhase phase, FrameHook hook);
  void RemoveFrameHook(int id);

  // Services that keep where objects are (GameObject::SetMovesWatched) hear
  // here when a watched object's world pose goes out of date.
  using MoveListener = std::function<void(GameObject&)>;
  int AddMoveListener(MoveListener listener);
  void RemoveMoveListener(int id);
  void NotifyMoved(GameObject& object) {
    for (auto& [id, listener] : move_listeners_) listener(object);
  }

  // ---- objects.
  // A new empty object, at the top of the active scene or under `parent`.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of `original` and everything under it: references inside the
  // copied hierarchy point at the copies, those outside are kept. OnCreate
  // and OnEnable of the copies run before this returns.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // A copy of a template of content/templates/, or null (logged).
  GameObject* InstantiateTemplate(std::string_view name, Transform* parent = nullptr);
  // References read empty at once; the object leaves the scene at the end of
  // the frame; its routines stop now.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // ---- scenes.
  // Takes effect at the end of the frame.
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::replace);
  // Loads at once (front ends at start-up, tools, tests); false with errors.
  bool LoadSceneNow(std::string_view name, LoadSceneMode mode, std::vector<FieldError>* errors = nullptr);
  bool IsSceneRegistered(std::string_view name) const;
  // Scenes asked for with LoadScene that could not be loaded, with their
  // faults, since the last call (front ends stop rather than sit on a
  // loading screen forever).
  struct FailedSceneLoad {
    std::string scene;
    std::vector<FieldError> errors;
  };
  std::vector<FailedSceneLoad> TakeFailedSceneLoads() { return std::move(failed_loads_); }
  std::string ActiveSceneName() const;
  Scene* active_scene() const { return active_scene_; }
  std::vector<Scene*> LoadedScenes() const;
  void KeepAliveAcrossLoads(GameObject& object);

  // ---- queries.
  template <class T>
  void FindAll(std::vector<T*>& out, bool include_inactive = false) const;
  template <class T>
  T* FindFirst(bool include_inactive = false) const;
  // "root/child/grandchild" in the loaded scenes (active scene first).
  GameObject* FindObject(std::string_view path) const;
  // Calls a registered operation on the object at `path`.
  bool Call(std::string_view path, std::string_view operation, const EventArg& argument, std::string& error);
  bool Call(GameObject& object, std::string_view operation, const EventArg& argument, std::string& error);
  std::size_t object_count() const { return object_count_; }
  std::size_t ticking_count() const { return tick_list_.size(); }

  // ---- engine internals (objects and components call these).
  void OnActivityChanged(GameObject& object);
  void OnComponentEnabledChanged(Component& component);
  void AttachDormant(GameObject& root, Scene* scene, GameObject* parent);
  GameObject* CloneDormant(const GameObject& original);
  void CountObject(int delta) { object_count_ = std::size_t(std::int64_t(object_count_) + delta); }

 private:
  void Awaken(GameObject& object);
  void RunFirstFrames();
  template <class F>
  void ForEachListed(std::vector<Component*>& list, F&& call, const char* what);
  void EndOfFrame();
  void FreeObject(GameObject* object);
  void RunDestroyCallbacks(GameObject& object);
  void ApplyActivity(GameObject& object, bool parent_active);
  void CallSafely(Component& c, void (Component::*fn)(), const char* what);
  void RemoveFromLists();
  void UnloadScene(Scene& scene);

  WorldOptions options_;
  Time time_;
  Input input_;
  Physics physics_;
  Routines routines_;
  RandomStreams random_;
  Storage storage_;
  std::unique_ptr<Content> content_;
  FrameStats stats_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_scene_ = nullptr;
  Scene* persistent_scene_ = nullptr;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> pending_loads_;
  std::vector<FailedSceneLoad> failed_loads_;
  std::vector<GameObject*> pending_destroy_;
  std::vector<Component*> pending_component_destroy_;
  bool lists_dirty_ = false;

  std::vector<Component*> tick_list_;
  std::vector<Component*> late_tick_list_;
  std::vector<Component*> physics_list_;
  std::vector<Component*> first_frame_queue_;
  struct Hook {
    int id;
    FramePhase phase;
    FrameHook fn;
  };
  std::vector<Hook> hooks_;
  std::vector<std::pair<int, MoveListener>> move_listeners_;
  int next_hook_ = 1;
  std::size_t object_count_ = 0;
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<std::type_index> service_order_;
};

// ------------------------------------------------------ template bodies --

template <class T>
T& World::Service() {
  auto it = services_.find(std::type_index(typeid(T)));
  if (it != services_.end()) return static_cast<T&>(*it->second);
  auto service = std::make_unique<T>(*this);
  T& ref = *service;
  services_.emplace(std::type_index(typeid(T)), std::move(service));
  service_order_.push_back(std::type_index(typeid(T)));
  return ref;
}

template <class T>
T* World::FindService() const {
  auto it = services_.find(std::type_index(typeid(T)));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
void World::FindAll(std::vector<T*>& out, bool include_inactive) const {
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->roots()) root->GetComponentsInChildren<T>(out, include_inactive);
  }
}

template <class T>
T* World::FindFirst(bool include_inactive) const {
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->roots()) {
      if (T* t = root->GetComponentInChildren<T>(include_inactive)) return t;
    }
  }
  return nullptr;
}

}  // namespace lumi
