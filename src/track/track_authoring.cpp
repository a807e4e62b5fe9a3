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
#include "track/authored_file.h"
#include "track/circular_conveyor_widget.h"
#include "track/gate_widget.h"
#include "track/layout_widget.h"
#include "track/parts_item_widget.h"

namespace lumi {

namespace {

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

void BakePairsOf(const AuthoredFile& built, AuthoringOutput& out) {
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
  auto names_a_pair = [&world](const std::string& file) { return FileMentions(world, file, "\"DualGatesWidget\""); };
  for (const std::string& name : content.template_names()) {
    if (!names_a_pair(content.TemplatePath(name))) continue;
    AuthoredFile built(content, name, true);
    if (built.ok) BakePairsOf(built, out);
  }
  for (const std::string& name : content.scene_names()) {
    if (!names_a_pair(content.ScenePath(name))) continue;
    AuthoredFile built(content, name, false);
    if (built.ok) BakePairsOf(built, out);
  }
}

void BakeBotChoiceListing(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  for (const std::string& scene : content.scene_names()) {
    if (scene.rfind(kLevelInstanceSceneFolder, 0) != 0) continue;
    AuthoredFile built(content, scene, false);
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
        out.values.push_back({built.file, *place, WriteRecordToText(listing, built.RefWriting(), 2),
                              fmt::format("the bot's options at {}", record->gameObject().name())});
      }
    }
  }
}

namespace {

// What the turntable step writes into the rival's choice volume.
struct TurntableChoiceRecord {
  std::vector<Ref<PartsItemWidget>>* items;
  template <class V>
  void Fields(V& v) {
    v("partsItemWidgets", *items);
  }
};

}  // namespace

void BakeTurntableChoices(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  auto bake = [&out](const AuthoredFile& built) {
    for (CircularConveyorWidget* turntable : built.All<CircularConveyorWidget>()) {
      BotChoiceWidget* choice = turntable->botChoiceWidget.get();
      if (!choice) continue;
      const std::string* place = built.PlaceOf(choice);
      if (!place) continue;  // stored by the file that authors the volume
      std::vector<Ref<PartsItemWidget>> items;
      for (PartsItemWidget* item : turntable->PickUpsOnPoints()) items.emplace_back(item);
      TurntableChoiceRecord record{&items};
      std::string where = built.RefText(turntable->gameObject());
      if (where.empty()) where = turntable->gameObject().name();
      out.values.push_back({built.file, *place, WriteRecordToText(record, built.RefWriting(), 2),
                            fmt::format("the pick-ups the rival's turntable {} offers", where)});
    }
  };
  for (const std::string& name : content.template_names()) {
    if (!FileMentions(world, content.TemplatePath(name), "\"CircularConveyorWidget\"")) continue;
    AuthoredFile built(content, name, true);
    if (built.ok) bake(built);
  }
  for (const std::string& name : content.scene_names()) {
    if (!FileMentions(world, content.ScenePath(name), "\"CircularConveyorWidget\"")) continue;
    AuthoredFile built(content, name, false);
    if (built.ok) bake(built);
  }
}

LUMI_REGISTER_AUTHORING_STEP(track_turntable_choices, "track turntable choices", BakeTurntableChoices)
LUMI_REGISTER_AUTHORING_STEP(track_gate_pairs, "track gate pair settings", BakeGatePairSettings)
LUMI_REGISTER_AUTHORING_STEP(track_bot_listing, "track bot choice listing", BakeBotChoiceListing)

}  // namespace lumi
