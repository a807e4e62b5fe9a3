// `lumi check`'s look at how every level ends: one finish with a scenario,
// a judge podium only where there is a rival to judge, and a required build
// the judges can check and the track can dress the Lumi in.
#include <fmt/format.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "character/character_structure_build_data.h"
#include "flow/level_index_data.h"
#include "flow/level_instance_manager.h"
#include "levelend/judge_podium_level_complete_scenario.h"
#include "levelend/level_complete_scenario.h"
#include "levelend/podium_level_complete_scenario.h"
#include "platform/authoring.h"
#include "platform/content.h"
#include "platform/game_object.h"
#include "platform/world.h"
#include "track/gate_widget.h"

namespace lumi {

namespace {

// A level instance scene built for reading, never live.
struct BuiltLevel {
  Content::OwnedObjects roots;
  bool ok = false;
  BuiltLevel(Content& content, const std::string& name) {
    SceneSettings settings;
    std::vector<FieldError> errors;
    ok = content.BuildScene(name, roots, settings, errors);  // faults of its own are CheckAll's
  }
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> all;
    for (const auto& root : roots) root->GetComponentsInChildren<T>(all, true);
    return all;
  }
};

bool Untinted(StandardColor c) { return c == StandardColor::none || c == StandardColor::light_brown; }

bool AnythingAllowed(const CharacterStructureBuildData_SO& build, BodyPartType type) {
  for (BodyPartType t : build.anything_allowed_for_bodypart_type_list) {
    if (t == type) return true;
  }
  return false;
}

// Whether the judges check anything of the required build: a slot it
// fills, or a tinted skin. A comparison of two untouched builds would
// otherwise judge nothing.
bool AsksForSomething(const CharacterStructureBuildData_SO& build) {
  for (BodyPartType type : CharacterStructureBuildData_SO::kCheckedSlots) {
    if (build.GetBodyPartID(type) != BodyPartID::none) return true;
  }
  return !Untinted(build.skin_standardColor_id);
}

// What the Lumi can end the run wearing besides her start: every part the
// level's pick-ups and part gates carry, and every skin its skin gates give.
struct Offers {
  std::set<std::pair<BodyPartType, BodyPartID>> parts;
  std::set<StandardColor> skins;
};

Offers OffersOf(const BuiltLevel& level) {
  Offers offers;
  for (const ILevelBodyPartsSource* source : level.All<ILevelBodyPartsSource>()) {
    std::vector<std::pair<BodyPartType, BodyPartID>> parts;
    source->ListBodyParts(parts);
    offers.parts.insert(parts.begin(), parts.end());
  }
  for (const GateWidget* gate : level.All<GateWidget>()) {
    if (gate->gateType == GateType::skin) offers.skins.insert(gate->extra_info_standardColor);
  }
  return offers;
}

void CheckLevel(Content& content, const std::string& scene, AuthoringOutput& out) {
  BuiltLevel level(content, scene);
  if (!level.ok) return;
  const LevelInstanceManager* manager = nullptr;
  for (const auto& root : level.roots) {
    if ((manager = root->GetComponent<LevelInstanceManager>())) break;
  }
  if (!manager) return;  // the level catalogue's check says so
  const std::string file = content.ScenePath(scene);
  auto fault = [&](std::string message) {
    out.problems.push_back({file, "/objects", fmt::format("{}: {}", manager->gameObject().name(), message)});
  };

  const std::vector<LevelCompleteTrigger*> triggers = level.All<LevelCompleteTrigger>();
  const std::vector<LevelCompleteScenario*> scenarios = level.All<LevelCompleteScenario>();
  if (triggers.empty() || scenarios.empty()) {
    fault("the level has no finish with a LevelCompleteTrigger and a scenario: the run would end with nothing");
    return;
  }
  if (triggers.size() > 1 || scenarios.size() > 1) {
    fault(fmt::format("the level has {} finish triggers and {} scenarios: one of each", triggers.size(),
                      scenarios.size()));
  }
  const LevelCompleteScenario* scenario = scenarios.front();
  const bool judge_podium = dynamic_cast<const JudgePodiumLevelCompleteScenario*>(scenario) != nullptr;
  const bool podium = dynamic_cast<const PodiumLevelCompleteScenario*>(scenario) != nullptr;
  const bool free_dress_up = manager->dress_up_mode == DressUpMode::freely_choose;
  if (judge_podium && !manager->multiplayer && !free_dress_up) {
    fault(
        "a judge podium with no rival would score her as 0: give the level an opponent, or end it on the podium "
        "(track/sections/finish_podium)");
  }

  const CharacterStructureBuildData_SO* required = manager->REQUIREMENTS_characterStructureBuildData_SO.get();
  const CharacterStructureBuildData_SO* start = manager->STARTING_characterStructureBuildData_SO.get();
  if (!required || !start) {
    fault("the level needs a starting and a required build");
    return;
  }
  // What the finish judges: the outfit, except a free dress-up level's
  // photo and a pet or key-item podium's own score.
  const bool judges_the_outfit = !free_dress_up && manager->gameMode != GameMode::dress_your_pet &&
                                 !(podium && manager->gameMode == GameMode::key_item) &&
                                 !manager->force_set_final_percentage;
  if (!judges_the_outfit) return;
  if (!AsksForSomething(*required)) {
    fault(fmt::format("the required build \"{}\" asks for nothing: the judges would check nothing and score 0 %",
                      required->asset_name()));
    return;
  }
  if (!required->bodyModificationDatas.empty()) {
    fault(
        fmt::format("the required build \"{}\" asks for body changes, but the judges count every change of the "
                    "body as wrong",
                    required->asset_name()));
  }

  // Every slot the judges check must be one the track can make right.
  const Offers offers = OffersOf(level);
  for (BodyPartType type : CharacterStructureBuildData_SO::kCheckedSlots) {
    const BodyPartID wanted = required->GetBodyPartID(type);
    const BodyPartID worn = start->GetBodyPartID(type);
    if (AnythingAllowed(*required, type)) continue;
    if (wanted == worn) continue;
    if (wanted == BodyPartID::none) {
      fault(
          fmt::format("she starts with {} as her {} and the required build wants none there: nothing on the track "
                      "takes it off",
                      EnumText(worn), EnumText(type)));
      continue;
    }
    if (!offers.parts.count({type, wanted})) {
      fault(fmt::format("the required {} \"{}\" is on no gate or pick-up of the track and not in her start",
                        EnumText(type), EnumText(wanted)));
    }
  }
  const StandardColor skin = required->skin_standardColor_id;
  if (!Untinted(skin) && start->skin_standardColor_id != skin && !offers.skins.count(skin)) {
    fault(fmt::format("the required skin \"{}\" is on no skin gate of the track and not her start", EnumText(skin)));
  }
}

void CheckLevelFinishes(World& world, AuthoringOutput& out) {
  Content& content = world.content();
  for (const std::string& scene : content.scene_names()) {
    if (scene.rfind(kLevelInstanceSceneFolder, 0) != 0) continue;
    CheckLevel(content, scene, out);
  }
}

}  // namespace

LUMI_REGISTER_AUTHORING_STEP(level_finishes, "level finishes", CheckLevelFinishes)

}  // namespace lumi
