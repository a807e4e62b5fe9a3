// A loaded scene: its name and its top-level objects in file order.
#pragma once

#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/render/render_settings.h"

namespace lumi {

class GameObject;

// Per-scene settings a scene file may carry under "settings": for now the
// render settings (render/render_settings.h), whose keys sit directly under
// "settings".
struct SceneSettings {
  RenderSettings render;
  template <class V>
  void Fields(V& v) {
    render.Fields(v);
  }
};

class Scene {
 public:
  Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}
  const std::string& name() const { return name_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The scene of objects kept alive across loads.
  bool persistent() const { return persistent_; }
  SceneSettings settings;

 private:
  friend class World;
  friend class Transform;
  friend class GameObject;
  std::string name_;
  std::vector<GameObject*> roots_;  // owned; freed by the world
  bool persistent_;
};

}  // namespace lumi
