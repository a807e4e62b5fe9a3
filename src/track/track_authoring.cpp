#include "track/track_authoring.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/level_instance_manager.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/json_document.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "track/gate_widget.h"
#include "track/layout_widget.h"

namespace lumi {

namespace {

// A content file built for reading, never live: a scene's roots or a
// template's root, and where the file authored each component.
struct BuiltFile {
  std::string file;
  // Scenes name references from their top-level object down ("level/layout/s1");
  // templates from inside their root ("gate_L").
  bool is_template = false;
  Content::OwnedObjects roots;
  std::vector<Content::AuthoredPlace> places;
  bool ok = false;

  BuiltFile(Content& content, const std::string& name, bool template_file) : is_template(template_file) {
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
};

// What `DualGatesWidget::SetUpGates` writes into one gate, as the gate's
// fields are named.
struct GateSettingsRecord {
  GateWidget* gate;
  bool skin;            // skin pairs write only the colour and the display
  bool authored_color;  // the pair gives this gate its colour

  template <class V>
  void Fields(V& v) {
    if (!skin) {
      v("AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS", gate->AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS);
      if (authored_color) v("gateColor", gate->gateColor);
    }
    v("gateType", gate->gateType);
    if (!skin) v("bodyPartType", gate->bodyPartType);
    v("bodyPartID", gate->bodyPartID);
    v("extra_info_standardColor", gate->extra_info_standardColor);
    if (!skin) v("amount", gate->amount);
    v("gateProcess", gate->gateProcess);
    v("show_image_only", gate->show_image_only);
    v("gateDisplayMode", gate->gateDisplayMode);
  }
};

// What the bot-listing step writes into a section's choice record.
struct BotListingRecord {
  ChoiceMetaDataWidget* record;
  template <class V>
  void Fields(V& v) {
    v("mark_as_useable_choice_by_bot", record->mark_as_useable_choice_by_bot);
    v("botChoicePair", record->botChoicePair);
  }
};

void BakePairsOf(const BuiltFile& built, AuthoringOutput& out) {
  for (DualGatesWidget* pair : built.All<DualGatesWidget>()) {
    if (!built.PlaceOf(pair)) continue;  // set up by the file that authors it
    // Named as authored: setting the pair up renames it.
    std::string where = built.RefText(pair->gameObject());
    if (where.empty()) where = pair->gameObject().name();
    pair->SetUpGates();
    const bool skin = pair->gateType == GateType::skin;
    const std::size_t written = skin ? std::min(pair->skin_colors.size(), pair->gates.size()) : pair->gates.size();
    for (std::size_t i = 0; i < written; ++i) {
      GateWidget* gate = pair->gates[i].get();
      if (!gate) continue;
      const std::string* place = built.PlaceOf(gate);
      if (!place) {
        out.problems.push_back(
            {built.file, *built.PlaceOf(pair),
             fmt::format("the gate pair \"{}\" sets up \"{}\", which this file does not author: give it an override "
                         "(\"set\": {{\"{}/GateWidget\": {{}}}})",
                         where, gate->gameObject().name(), gate->gameObject().name())});
        continue;
      }
      GateSettingsRecord record{gate, skin,
                                !pair->AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS && i < pair->gateColors.size()};
      FieldWriter::Options options;
      options.enums_as_names = true;
      out.values.push_back({built.file, *place, WriteRecordToText(record, options, 2),
                            fmt::format("the settings gate pair {} gives {}", where, gate->gameObject().name())});
    }
  }
}

}  // namespace

void BakeGatePairSettings(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  // Only a file that names a gate pair authors or overrides one: the others
  // are not built at all.
  auto names_a_pair = [&world](const std::string& file) {
    std::string text, error;
    return world.storage().ops().ReadAll(file, text, error) && text.find("\"DualGatesWidget\"") != std::string::npos;
  };
  for (const std::string& name : content.template_names()) {
    if (!names_a_pair(content.TemplatePath(name))) continue;
    BuiltFile built(content, name, true);
    if (built.ok) BakePairsOf(built, out);
  }
  for (const std::string& name : content.scene_names()) {
    if (!names_a_pair(content.ScenePath(name))) continue;
    BuiltFile built(content, name, false);
    if (built.ok) BakePairsOf(built, out);
  }
}

void BakeBotChoiceListing(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  for (const std::string& scene : content.scene_names()) {
    if (scene.rfind(kLevelInstanceSceneFolder, 0) != 0) continue;
    BuiltFile built(content, scene, false);
    if (!built.ok) continue;
    LevelInstanceManager* level = nullptr;
    for (const auto& root : built.roots) {
      if ((level = root->GetComponent<LevelInstanceManager>())) break;
    }
    // Every level's choices are listed, with an opponent or not: the
    // rival plans with her lane's, and `lumi sim --autoplay` steers by the
    // Lumi's.
    if (!level) continue;
    const std::vector<LayoutWidget*> layouts = built.All<LayoutWidget>();
    if (layouts.empty()) {
      if (level->multiplayer) {
        out.problems.push_back(
            {built.file, "/objects", "the level has an opponent but no LayoutWidget to lay her lane out"});
      }
      continue;
    }
    // The gates as their pairs will set them up: this bake writes both.
    // (Setting a pair up renames it; the level keeps its authored names.)
    for (DualGatesWidget* pair : built.All<DualGatesWidget>()) {
      const std::string name = pair->gameObject().name();
      pair->SetUpGates();
      pair->gameObject().SetName(name);
    }
    for (LayoutWidget* layout : layouts) {
      layout->UpdateLayout();
      layout->GenerateBotChoiceListing(level->REQUIREMENTS_characterStructureBuildData_SO.get());
      for (const auto& entry : layout->RAW_choiceMetaDataWidgets) {
        ChoiceMetaDataWidget* record = entry.get();
        if (!record) continue;
        const std::string* place = built.PlaceOf(record);
        if (!place) {
          // A section with nothing for the bot may leave its record to the
          // layout; one with options needs a place to store them.
          if (!record->mark_as_useable_choice_by_bot) continue;
          out.problems.push_back(
              {built.file, "/objects",
               fmt::format("the section \"{}\" has options for the bot but no choice record in this file: give it "
                           "one (\"set\": {{\"ChoiceMetaDataWidget\": {{}}}} on a template's section)",
                           built.RefText(record->gameObject()))});
          continue;
        }
        BotListingRecord listing{record};
        FieldWriter::Options options;
        options.enums_as_names = true;
        options.ref_text = [&built](const RefBase& ref) {
          Object* target = ref.target();
          if (auto* component = dynamic_cast<Component*>(target)) return built.RefText(component->gameObject());
          if (auto* object = dynamic_cast<GameObject*>(target)) return built.RefText(*object);
          return std::string();
        };
        out.values.push_back({built.file, *place, WriteRecordToText(listing, options, 2),
                              fmt::format("the bot's options at {}", record->gameObject().name())});
      }
    }
  }
}

LUMI_REGISTER_AUTHORING_STEP(track_gate_pairs, "track gate pair settings", BakeGatePairSettings)
LUMI_REGISTER_AUTHORING_STEP(track_bot_listing, "track bot choice listing", BakeBotChoiceListing)

}  // namespace lumi
