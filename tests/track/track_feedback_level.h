// A level as the track's gates and pick-ups meet it: the shipped feedback
// registries (sounds and effects), a scene registry that floats text bubbles
// on a canvas, a camera, the shipped runner Lumi, the shipped bot at her
// left and a live save record, with the track objects a test adds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "character/character_structure_widget.h"
#include "flow/level_instance_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/audio/audio.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/ui/label.h"
#include "platform/world.h"
#include "player/lumi_character_controller_widget.h"
#include "player/runner_fixture.h"
#include "support/test_support.h"

namespace lumi::test {

// `level_fields`: more LevelInstanceManager fields, each with a leading
// comma; `objects`: track objects under the level, each with a leading comma.
// The level asks for the santa helper build (a santa hat, a santa outfit,
// skin_color_2); both characters start dressed in `starting_build`.
inline std::string TrackFeedbackScene(const std::string& level_fields, const std::string& objects,
                                      const std::string& starting_build) {
  return R"({"objects": [
  {"name": "level", "components": [{"type": "LevelInstanceManager",
      "STARTING_characterStructureBuildData_SO": "builds/)" +
         starting_build + R"(",
      "REQUIREMENTS_characterStructureBuildData_SO": "builds/santa_helper_required")" +
         level_fields + R"(}],
   "children": [{"name": "anchor"})" +
         objects + R"(]},
  {"template": "presentation/feedback"},
  {"name": "ui", "components": [{"type": "AssetsManager", "main_canvas": "ui/canvas",
      "textBubbleUIWidget_template": "ui/text_bubble"}],
   "children": [{"name": "canvas", "components": [{"type": "Canvas"}]}]},
  {"name": "camera", "tag": "MainCamera", "position": [0, 4, -12], "rotation": [20, 0, 0],
   "components": [{"type": "Camera", "field_of_view": 60}]},
  {"template": "player/lumi_runner", "position": [0, 0, -5]},
  {"template": "lumi_bot", "name": "bot", "position": [-3, 0, -5]},
  {"name": "stranger", "position": [3, 0, -5], "components": [{"type": "PhysicsBody"},
      {"type": "SphereCollider", "radius": 0.3}]}
]})";
}

struct TrackFeedbackLevel {
  explicit TrackFeedbackLevel(const std::string& level_fields = "", const std::string& objects = "",
                              const std::string& starting_build = "lumi_default") {
    content.Scene("s", TrackFeedbackScene(level_fields, objects, starting_build));
    w = std::make_unique<TestWorld>(content.root());
    save = std::make_unique<SaveDataManager>(**w);
    save->save_data.coin_count = 100;
    loaded = (*w)->LoadSceneNow("s", LoadSceneMode::replace);
    if (!loaded) return;
    w->Frames(1);
    runner = Get<LumiCharacterControllerWidget>("lumi");
    lumi = Get<CharacterStructureWidget>("lumi/character");
    bot = Get<CharacterStructureWidget>("bot");
    // Dressed as a level dresses them: the starting build and the catalogue.
    auto catalogue = world().content().GetAsset<BodyPartsDatabase_SO>("body_parts_database");
    auto start = world().content().GetAsset<CharacterStructureBuildData_SO>("builds/" + starting_build);
    if (lumi) lumi->SetUp(start, catalogue);
    if (bot) bot->SetUp(start, catalogue);
    w->Frames(1);
    (*w)->Service<Audio>().ClearPlays();
  }
  World& world() { return **w; }
  GameObject* Find(const std::string& path) { return world().FindObject(path); }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Frames(int n) { w->Frames(n); }

  // The collider of a passer's physics body: "lumi", "bot" or "stranger".
  Collider& BodyOf(const std::string& passer) {
    GameObject* root = Find(passer);
    EXPECT_NE(root, nullptr) << passer;
    std::vector<Collider*> colliders;
    root->GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
      if (c->attached_body()) return *c;
    }
    ADD_FAILURE() << passer << " has no collider on a physics body";
    return *colliders.front();
  }
  int coins() const { return save->save_data.coin_count; }
  // The texts of the bubbles floating now, oldest first.
  std::vector<std::string> Bubbles() {
    std::vector<std::string> texts;
    GameObject* canvas = Find("ui/canvas");
    if (!canvas) return texts;
    std::vector<Label*> labels;
    canvas->GetComponentsInChildren(labels);
    for (const Label* label : labels) texts.push_back(label->text);
    return texts;
  }
  // The sounds played since the set-up: "clip@source×volume" (the source is
  // the path of the object that played it: "feedback/sounds" is the
  // registry's, "lumi/audio" her own).
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const SoundPlayRecord& play : world().Service<Audio>().plays()) {
      if (play.kind == SoundPlayRecord::Kind::stop) continue;
      char volume[16];
      std::snprintf(volume, sizeof volume, "%g", play.volume);
      out.push_back(play.clip + "@" + play.source + "x" + volume);
    }
    return out;
  }

  // The shipped content is copied once for all the levels of a test run.
  static const RunnerContent& SharedContent() {
    static const RunnerContent shared;
    return shared;
  }
  const RunnerContent& content = SharedContent();
  std::unique_ptr<TestWorld> w;
  std::unique_ptr<SaveDataManager> save;
  bool loaded = false;
  LumiCharacterControllerWidget* runner = nullptr;
  CharacterStructureWidget* lumi = nullptr;
  CharacterStructureWidget* bot = nullptr;
};

}  // namespace lumi::test
