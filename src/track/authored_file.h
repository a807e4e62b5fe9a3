// A content file built the way the game builds it, for authoring steps
// that read what it holds and write results back where it authored them.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/content.h"
#include "platform/fields.h"
#include "platform/json_document.h"
#include "platform/game_object.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace lumi {

// A content file built for reading, never live: a scene's roots or a
// template's root, and where the file authored each component.
struct AuthoredFile {
  std::string file;
  // Scenes name references from their top-level object down ("level/layout/s1");
  // templates from inside their root ("gate_L").
  bool is_template = false;
  Content::OwnedObjects roots;
  std::vector<Content::AuthoredPlace> places;
  bool ok = false;

  AuthoredFile(Content& content, const std::string& name, bool template_file) : is_template(template_file) {
    std::vector<FieldError> errors;
    if (template_file) {
      file = content.TemplatePath(name);
      if (auto root = content.BuildTemplate(name, errors, &places)) roots.push_back(std::move(root));
      ok = !roots.empty();
    } else {
      file = content.ScenePath(name);
      SceneSettings settings;
      ok = content.BuildScene(name, roots, settings, errors, &places);
    }
    // A file that does not build is reported by the content check itself.
  }

  const std::string* PlaceOf(const Component* component) const {
    for (const auto& place : places) {
      if (place.component == component) return &place.pointer;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> all;
    for (const auto& root : roots) root->GetComponentsInChildren<T>(all, true);
    return all;
  }
  // How a reference to `object` is written in this file.
  std::string RefText(const GameObject& object) const {
    if (!is_template) return object.Path();
    std::string path;
    object.RelativePath(*roots.front(), path);
    return path;
  }
  // Writer options that write references as this file does.
  FieldWriter::Options RefWriting() const {
    FieldWriter::Options options;
    options.enums_as_names = true;
    options.ref_text = [this](const RefBase& ref) {
      Object* target = ref.target();
      if (auto* component = dynamic_cast<Component*>(target)) return RefText(component->gameObject());
      if (auto* object = dynamic_cast<GameObject*>(target)) return RefText(*object);
      return std::string();
    };
    return options;
  }
};

// Whether a content file's text holds `text` (a component's type in quotes):
// files that cannot hold what a step looks for are not built at all.
inline bool FileMentions(World& world, const std::string& file, std::string_view text) {
  std::string contents, error;
  return world.storage().ops().ReadAll(file, contents, error) && contents.find(text) != std::string::npos;
}

}  // namespace lumi
