// The content library: scenes (content/scenes/), templates
// (content/templates/, named by their path without ".json", such as
// "parts/hair/bun_hair") and data assets (content/data/).
//
// An object in a scene or template file:
//   {"name": "gate", "tag": "Untagged", "layer": "Default" | 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (degrees) | [x, y, z, w],
//    "scale": [x, y, z] | s,
//    "components": [{"type": "BoxCollider", "enabled": true, "size": [2, 3, 0.5]}],
//    "children": [...]}
// A template instance:
//   {"template": "gate_pair", "name": "pair_3", "position": [...], ...,
//    "set": {"left/GateWidget": {"gate_type": "BODY_PART_SELECT"},
//            "left": {"active": false}},
//    "children": [...], "components": [...]}
// A scene file: {"settings": {...}, "objects": [...]}; a template file is one
// object. References are paths of object names: in a scene from its top-level
// objects ("track/gate_3"), in a template from the template's root ("" is the
// root itself, "left/collider" a descendant).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_asset.h"
#include "platform/fields.h"
#include "platform/json_document.h"
#include "platform/scene.h"

namespace lumi {

class Component;
class GameObject;
class World;

class Content final : public ContentResolver {
 public:
  Content(World& world, std::string root);
  ~Content() override;
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;

  const std::string& root() const { return root_; }
  // True when the folder holds a scenes/ folder.
  bool Exists() const;
  const std::vector<std::string>& scene_names() const { return scene_names_; }
  const std::vector<std::string>& template_names() const { return template_names_; }
  const std::vector<std::string>& asset_names() const { return asset_names_; }
  bool HasScene(std::string_view name) const;
  bool HasTemplate(std::string_view name) override;

  // Where a scene file authored a component: the JSON pointer of its entry
  // or of the override that set it last ("/objects/0/components/1",
  // "/objects/2/set/LevelInstanceManager"). Tools that write results back
  // into content (`lumi bake`) use it.
  struct AuthoredPlace {
    const Component* component = nullptr;
    std::string pointer;
  };
  // The objects of a scene, built but not yet live, owned by the caller;
  // false with the errors. With `places`, also where the file authored each
  // component.
  using OwnedObjects = std::vector<std::unique_ptr<GameObject>>;
  bool BuildScene(std::string_view name, OwnedObjects& roots, SceneSettings& settings, std::vector<FieldError>& errors,
                  std::vector<AuthoredPlace>* places = nullptr);
  // The same from text, for tools and tests. `label` names it in errors.
  bool BuildSceneFromText(std::string_view text, const std::string& label, OwnedObjects& roots,
                          SceneSettings& settings, std::vector<FieldError>& errors,
                          std::vector<AuthoredPlace>* places = nullptr);
  // The never-live original of a template, built once and kept here; null
  // with errors.
  GameObject* Prototype(std::string_view name, std::vector<FieldError>* errors = nullptr);
  // A template built afresh for reading (never cached, never live; the
  // caller owns it), with where its file authored each component, for tools
  // that write results back into templates. Null with the errors.
  std::unique_ptr<GameObject> BuildTemplate(std::string_view name, std::vector<FieldError>& errors,
                                            std::vector<AuthoredPlace>* places = nullptr);

  std::shared_ptr<DataAsset> FindAsset(std::string_view name, std::string& error) override;
  // A shared data asset by name, or null (logged once).
  template <class T>
  std::shared_ptr<T> GetAsset(std::string_view name) {
    std::string error;
    auto asset = std::dynamic_pointer_cast<T>(FindAsset(name, error));
    if (!asset) ReportMissingAsset(name, T::StaticType().name, error);
    return asset;
  }

  // Reads every scene, template and data asset strictly and returns every
  // error found; also checks event lists name real operations.
  std::vector<FieldError> CheckAll();
  // The path of a content file, for messages.
  std::string ScenePath(std::string_view name) const;
  std::string TemplatePath(std::string_view name) const;
  std::string AssetPath(std::string_view name) const;

 private:
  struct FileContext;
  void Scan();
  GameObject* BuildObject(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject* parent);
  bool ReadComponent(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject& object);
  void ApplyObjectKeys(const JsonValue& spec, const std::string& pointer, FileContext& ctx, GameObject& object,
                       bool is_instance);
  void ApplyOverrides(const JsonValue& set, const std::string& pointer, FileContext& ctx, GameObject& instance);
  void ResolveRefs(FileContext& ctx);
  void CheckEventLists(GameObject& root, const std::string& file, std::vector<FieldError>& errors);
  bool BuildSceneFromDocument(const JsonDocument& doc, const std::string& label, OwnedObjects& roots,
                              SceneSettings& settings, std::vector<FieldError>& errors,
                              std::vector<AuthoredPlace>* places);
  void ReportMissingAsset(std::string_view name, const std::string& type, const std::string& error);
  bool ReadFile(const std::string& path, std::string& text, std::string& error) const;
  // A content file read and parsed; false with its fault added to `errors`.
  bool ReadDocument(const std::string& file, JsonDocument& doc, std::vector<FieldError>& errors) const;

  World& world_;
  std::string root_;
  std::vector<std::string> scene_names_;
  // ".json" names that are not regular files, for `lumi check`.
  std::vector<FieldError> odd_files_;
  std::vector<std::string> template_names_;
  std::vector<std::string> asset_names_;
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> prototypes_;
  std::map<std::string, std::vector<FieldError>, std::less<>> prototype_errors_;
  std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
  std::set<std::string, std::less<>> building_;
  // The scene files read lately, parsed, most recent first. A scene is read
  // from its file every time it is loaded and its parsed form used again
  // only while the text is the same, so an edited file is always seen; the
  // parsed form is only ever read.
  struct ParsedScene {
    std::string name;
    std::string text;
    JsonDocument doc;
  };
  static constexpr std::size_t kParsedScenesKept = 4;
  std::vector<std::unique_ptr<ParsedScene>> parsed_scenes_;
};

}  // namespace lumi
