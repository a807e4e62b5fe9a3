/*
 * Two authoring steps that inspect levels by building their scenes for reading.
 * CheckLevelCatalogues follows each entry of a level data set to its scene and compares the root
 * object's name with the entry. BakeLevelRequiredBodyParts takes the parts catalogue from one
 * container scene and lets each level's manager work out its lists from it. Neither writes a file
 * here: faults go to out.problems and computed values to out.values. A scene that fails to build
 * is passed over without a report from these steps.
 */
#include "flow/level_authoring.h"

#include <fmt/format.h>

#include <memory>
#include <set>
#include <string>

#include "flow/level_index_data.h"
#include "flow/level_instance_manager.h"
#include "flow/level_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/world.h"

namespace lumi {

namespace {

constexpr const char* kCatalogueContainer = "level_0";

// A scene built for reading, never live; its objects go with it.
struct BuiltScene {
  // Owns the built objects, so a pointer from FindOnRoot is valid only while this BuiltScene
  // exists.
  Content::OwnedObjects roots;
  std::vector<Content::AuthoredPlace> places;
  SceneSettings settings;
  std::vector<FieldError> errors;
  bool ok = false;
  BuiltScene(Content& content, const std::string& name) {
    ok = content.BuildScene(name, roots, settings, errors, &places);
  }

  template <class T>
  T* FindOnRoot(GameObject** root_out = nullptr) const {
    // Looks at the top-level objects alone, not their children, and takes the first match.
    // root_out is written only on success, so callers set it to null beforehand.
    for (const auto& root : roots) {
      if (T* t = root->GetComponent<T>()) {
        if (root_out) *root_out = root.get();
        return t;
      }
    }
    return nullptr;
  }
  const std::string* PlaceOf(const Component* component) const {
    // Matches by address. Null means the scene file has no entry of its own for the component.
    for (const auto& place : places) {
      if (place.component == component) return &place.pointer;
    }
    return nullptr;
  }
};

// rfind from position 0 can match only at the very start, which makes this a prefix test.
bool IsLevelInstanceScene(const std::string& scene) { return scene.rfind(kLevelInstanceSceneFolder, 0) == 0; }

// The fields `lumi bake` writes into a level instance's manager.
struct RequiredBodyPartsRecord {
  // Points at the manager's own lists rather than copying them. As the record has this one field,
  // the text written from it carries none of the manager's other values.
  std::vector<BodyPartsCollection>* collections;
  template <class V>
  void Fields(V& v) {
    v("LEVEL_REQUIRED_BODY_PARTS_Collections", *collections);
  }
};

}  // namespace

void CheckLevelCatalogues(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  for (const std::string& name : content.asset_names()) {
    std::string error;
    auto set = std::dynamic_pointer_cast<LevelIndexDataSet_SO>(content.FindAsset(name, error));
    // The cast gives null both for a failed load and for an asset of another type.
    if (!set) continue;  // another kind of asset, or one whose faults CheckAll lists
    const std::string file = content.AssetPath(name);
    if (set->levelIndexDatas.empty()) {
      out.problems.push_back({file, "/levelIndexDatas", "a level data set needs at least one level"});
    }
    for (std::size_t i = 0; i < set->levelIndexDatas.size(); ++i) {
      const LevelIndexData& entry = set->levelIndexDatas[i];
      // Points at the entry inside the asset file; the third level gives
      // "/levelIndexDatas/2/level_name".
      const std::string pointer = fmt::format("/levelIndexDatas/{}/level_name", i);
      const std::string scene = LevelInstanceSceneName(entry.level_name);
      if (entry.level_name.empty()) {
        out.problems.push_back({file, pointer, "a level needs the name of its level instance scene"});
        continue;
      }
      if (!content.HasScene(scene)) {
        out.problems.push_back({file, pointer, fmt::format("there is no level instance scene \"{}\"", scene)});
        continue;
      }
      BuiltScene built(content, scene);
      GameObject* root = nullptr;
      // The search also fills root, which the name test below relies on. After a failed build root
      // stays null, so neither branch reports anything.
      if (built.ok && !built.FindOnRoot<LevelInstanceManager>(&root)) {
        out.problems.push_back(
            {content.ScenePath(scene), "/objects", "no top-level object carries the LevelInstanceManager"});
      } else if (root && root->name() != entry.level_name) {
        out.problems.push_back({content.ScenePath(scene), "/objects",
                                fmt::format("the level's root object is named \"{}\", not \"{}\": the level would "
                                            "not find its entry in the catalogue",
                                            root->name(), entry.level_name)});
      }
    }
  }
}

void BakeLevelRequiredBodyParts(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  if (!content.HasScene(kCatalogueContainer)) {
    out.problems.push_back(
        {content.ScenePath(kCatalogueContainer), "", "no container scene to take the body parts catalogue from"});
    return;
  }
  // Has to outlive the loop over the levels, because catalogue points into it.
  BuiltScene container(content, kCatalogueContainer);
  const LevelManager* catalogue = container.ok ? container.FindOnRoot<LevelManager>() : nullptr;
  if (!catalogue || !catalogue->BASELINE_BODY_PARTS_DATBASE) {
    // Only a container that was built is reported for lacking the catalogue; after a failed build
    // the step just ends.
    if (container.ok) {
      out.problems.push_back({content.ScenePath(kCatalogueContainer), "/objects",
                              "no LevelManager with a BASELINE_BODY_PARTS_DATBASE on a top-level object"});
    }
    return;
  }
  std::vector<const CharacterStructureBuildData_SO*> must_include;
  for (const auto& build : catalogue->BUILD_DATA_BODY_PARTS_DATABASE_MUST_INCLUDE) {
    // Empty references are dropped, so the generator receives no null builds.
    if (build) must_include.push_back(build.get());
  }

  for (const std::string& scene : content.scene_names()) {
    if (!IsLevelInstanceScene(scene)) continue;
    BuiltScene level(content, scene);
    if (!level.ok) continue;  // its faults are CheckAll's
    GameObject* root = nullptr;
    LevelInstanceManager* manager = level.FindOnRoot<LevelInstanceManager>(&root);
    if (!manager) continue;
    // The computed value needs a place in this scene's own file, so a manager without one is
    // reported before any work is done on it.
    const std::string* place = level.PlaceOf(manager);
    if (!place) {
      out.problems.push_back({content.ScenePath(scene), "/objects",
                              "the LevelInstanceManager comes from a template with no override in this file: "
                              "give it an entry here so the level's parts lists can be written"});
      continue;
    }
    // Fills the lists on the built manager in memory only. The record below points at them, so
    // this call has to come first.
    manager->GenerateBodyPartsCollectionRequiredForLevel(*catalogue->BASELINE_BODY_PARTS_DATBASE, must_include);
    RequiredBodyPartsRecord record{&manager->LEVEL_REQUIRED_BODY_PARTS_Collections};
    FieldWriter::Options options;
    options.enums_as_names = true;
    // Pairs the text with the scene file and the manager's place in it, which tells the receiver
    // where the value belongs.
    out.values.push_back({content.ScenePath(scene), *place, WriteRecordToText(record, options, 2),
                          fmt::format("the body parts {} can need", root->name())});
  }
}

LUMI_REGISTER_AUTHORING_STEP(level_catalogue, "level catalogue", CheckLevelCatalogues)
LUMI_REGISTER_AUTHORING_STEP(level_required_body_parts, "level required body parts", BakeLevelRequiredBodyParts)

}  // namespace lumi
