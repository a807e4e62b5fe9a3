/*
 * Sets up one level as its scene opens and answers questions about it, such as its number and its
 * track. OnCreate publishes the instance, builds the level's own body parts database, finds its
 * place in the catalogue and replaces the starting build with a private copy; OnFirstFrame then
 * attaches the level to the game manager. The authoring half at the end works out which body parts
 * the level needs, filling the collections from which OnCreate builds that database.
 */
#include "flow/level_instance_manager.h"

#include <fmt/format.h>

#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/tutorial_guide_widget.h"
#include "keyitems/key_item_manager.h"
#include "persistence/save_data_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/spline/spline_path.h"
#include "platform/world.h"
#include "track/layout_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LevelInstanceManager)

LevelInstanceManager* LevelInstanceManager::instance = nullptr;

namespace {
const GameObject& RootOf(const GameObject& object) {
  // Climbs until an object has no parent; an object that is already the root gives itself.
  const GameObject* o = &object;
  while (o->parent()) o = o->parent();
  return *o;
}
}  // namespace

void LevelInstanceManager::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negation so that a value that is not a number is reported too, as well as 0 and
  // anything below it.
  if (!(game_start_speed > 0.0f)) problems.push_back("\"game_start_speed\" must be above 0");
  // Both ends are allowed: 0 and 100 pass, 100.5 is reported. This is for authored values; a
  // skipped level writes 200 here during play.
  if (final_percentage < 0.0f || final_percentage > 100.0f) {
    problems.push_back("\"final_percentage\" is a percentage in 0..100");
  }
}

// Counts from 1 while the stored index counts from 0: index 4 is level 5. The open catalogue is
// asked first, then the save, and with neither the answer is 1.
int LevelInstanceManager::GetLevelNumber() {
  if (LevelManager::instance) return LevelManager::instance->MY_FAKE_LEVEL_INDEX + 1;
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  return (save ? save->save_data.fake_current_level_index : 0) + 1;
}

// The layout's own spline wins; a search below this object serves levels whose layout is missing
// or names none. The result may be null.
SplinePath* LevelInstanceManager::TrackSplinePath() const {
  if (const LayoutWidget* layout = main_layout_widget.get(); layout && layout->spline_computer) {
    return layout->spline_computer.get();
  }
  return gameObject().GetComponentInChildren<SplinePath>(true);
}

void LevelInstanceManager::OnCreate() {
  // Set first, so that whatever the steps below call can already reach the level.
  instance = this;
  // References set in the scene are kept; only empty ones are filled from the children.
  if (!keyItemManager) keyItemManager = gameObject().GetComponentInChildren<KeyItemManager>(true);
  if (!main_layout_widget) main_layout_widget = gameObject().GetComponentInChildren<LayoutWidget>(true);
  LevelManager* catalogue = LevelManager::instance;

  if (catalogue && catalogue->BASELINE_BODY_PARTS_DATBASE) {
    // The level gets a copy carrying its own collections, so the container's baseline database
    // stays as it was for the next level.
    BODY_PARTS_DATABASE =
        catalogue->BASELINE_BODY_PARTS_DATBASE->CopyWithCollections(LEVEL_REQUIRED_BODY_PARTS_Collections);
  } else {
    Log::Write("LevelInstanceManager: there is no container catalogue of body parts; the level has none");
  }

  // The catalogue knows a level by the name of its scene's root object, so renaming the root cuts
  // the level off from its entry.
  const std::string& level_name = RootOf(gameObject()).name();
  // A level outside the list still opens, with -1; code that uses level_ID as an index must check
  // for that.
  level_ID = catalogue ? catalogue->GetLevelIndex(level_name) : -1;
  if (level_ID < 0) Log::Info("The level \"{}\" is not in the active level list: its level_ID is -1", level_name);

  if (use_custom_ambient_light_color) {
    world().Service<RenderWorld>().settings().ambient_color = custom_ambient_light_color;
  }

  MakeStartingBuildCopy();

  const SaveDataManager* save = SaveDataManager::saveDataManager;
  const int passed = save ? save->save_data.fake_current_level_index : 0;
  const int length = catalogue ? int(catalogue->levelIndexDatas().size()) : 0;
  Log::Info("{}>={}", passed, length);
  // With 12 levels, 11 passed still plays the last one for the first time, while 12 passed is a
  // replay. Without a catalogue the length is 0 and the comparison alone would hold, hence the
  // first test.
  if (catalogue && passed >= length) {
    // The list has come round again: the player knows these levels.
    Log::Write("Game Replay In Effect");
    // A speed of 6 becomes 9. It is raised once for each opening, as OnCreate runs once, and does
    // not grow with further rounds.
    game_start_speed *= 1.5f;
  }
}

// Swaps the authored starting build for a copy fitted to this game mode and player.
void LevelInstanceManager::MakeStartingBuildCopy() {
  // Both flags are set before the early return, so they follow the game mode even when the level
  // has no starting build.
  activate_mount_ = gameMode == GameMode::dress_your_pet;
  activate_key_item_ = gameMode == GameMode::key_item;
  if (!STARTING_characterStructureBuildData_SO) {
    Log::Write("LevelInstanceManager: the level has no starting build");
    return;
  }
  // The authored asset may be shared, so the changes below go into a clone; written to the asset
  // itself, they would carry over into other levels.
  std::shared_ptr<CharacterStructureBuildData_SO> copy = CloneAsset(*STARTING_characterStructureBuildData_SO);
  copy->ACTIVATE_MOUNT = activate_mount_;
  copy->ACTIVATE_KEYITEM = activate_key_item_;
  // With no override, the key item already in the build stands.
  if (KEY_ITEM_OVERRIDE != KeyItemID::none) copy->key_item_id = KEY_ITEM_OVERRIDE;
  // Where the player shapes her Lumi in the editor, a level that starts her
  // in her untinted skin starts her in the skin she chose ("custom" is the
  // saved colour this level).
  const LevelManager* catalogue = LevelManager::instance;
  const SaveDataManager* save = SaveDataManager::saveDataManager;
  // All of it must hold: a catalogue whose data set allows the choice, and a save in which she has
  // already been shaped.
  const bool own_skin = catalogue && catalogue->levelIndexDataSet_SO &&
                        catalogue->levelIndexDataSet_SO->allow_body_type_selection() && save &&
                        save->save_data.characterSaveData.initialized;
  // Light brown and none both count as untinted. Any other colour was chosen for the level and is
  // kept.
  if (own_skin && (copy->skin_standardColor_id == StandardColor::light_brown ||
                   copy->skin_standardColor_id == StandardColor::none)) {
    copy->skin_standardColor_id = StandardColor::custom;
  }
  // From here the field holds the private copy, and the authored asset is no longer reached
  // through it.
  STARTING_characterStructureBuildData_SO.Reset(std::move(copy));
}

void LevelInstanceManager::OnFirstFrame() {
  // The container's game manager, through its scene registry.
  GameManager* game = AssetsManager::MyAssets ? AssetsManager::MyAssets->gameManager.get() : nullptr;
  if (!game) {
    Log::Write("LevelInstanceManager: no game manager is open to attach to (a level opened on its own)");
    return;
  }
  // Left to the first frame, when OnCreate has finished and the game manager receives a level with
  // its database, build and speed settled.
  game->AttachLevelInstanceManager(this);
}

void LevelInstanceManager::OnDestroy() {
  // The next level may already have put itself here before this one is destroyed; clearing without
  // the check would lose it.
  if (instance == this) instance = nullptr;
}

// ------------------------------------------------------------ authoring --

void LevelInstanceManager::GenerateBodyPartsCollectionRequiredForLevel(
    const BodyPartsDatabase_SO& catalogue,
    const std::vector<const CharacterStructureBuildData_SO*>& build_descriptions) {
  // Starts from nothing, so running it again drops parts the level no longer uses.
  LEVEL_REQUIRED_BODY_PARTS_Collections.clear();
  // One empty collection is made for each catalogue type, in catalogue order. They must exist
  // before any part is added, as the adding step creates none itself.
  for (const BodyPartsCollection& collection : catalogue.collections) {
    BodyPartsCollection own;
    own.type = collection.type;
    LEVEL_REQUIRED_BODY_PARTS_Collections.push_back(std::move(own));
  }
  // The cover-ups and the golden hat, which any level may put on her.
  AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(catalogue, BodyPartType::outfit, BodyPartID::mud_coverup);
  AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(catalogue, BodyPartType::outfit, BodyPartID::goo_coverup);
  AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(catalogue, BodyPartType::hat, BodyPartID::golden_hat);

  auto add_build = [&](const CharacterStructureBuildData_SO& build) {
    for (const BodyPartCheckData& row : build.GetBodyPartsCheckList()) {
      // An empty slot carries no part.
      if (row.bodyPartID == BodyPartID::none) continue;
      AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(catalogue, row.bodyPartType, row.bodyPartID);
    }
  };
  // Null entries in the list are passed over.
  for (const CharacterStructureBuildData_SO* build : build_descriptions) {
    if (build) add_build(*build);
  }
  if (STARTING_characterStructureBuildData_SO) add_build(*STARTING_characterStructureBuildData_SO);

  std::vector<ILevelBodyPartsSource*> sources;
  gameObject().GetComponentsInChildren<ILevelBodyPartsSource>(sources, true);
  // Goes through the sources twice, pick-ups first and gates second, so the order of the parts
  // follows the kind of source and not just its place in the scene.
  for (ILevelBodyPartsSource::Kind kind :
       {ILevelBodyPartsSource::Kind::part_pick_up, ILevelBodyPartsSource::Kind::body_part_gate}) {
    for (const ILevelBodyPartsSource* source : sources) {
      if (source->body_parts_source_kind() != kind) continue;
      std::vector<std::pair<BodyPartType, BodyPartID>> parts;
      source->ListBodyParts(parts);
      for (const auto& [type, id] : parts) AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(catalogue, type, id);
    }
  }
}

// Returns true only when the part was really added. A part already listed is refused quietly, so
// callers may offer the same one many times; a type without a collection or a part the catalogue
// lacks is logged as an error.
bool LevelInstanceManager::AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(const BodyPartsDatabase_SO& catalogue,
                                                                           BodyPartType type, BodyPartID id) {
  BodyPartsCollection* own = nullptr;
  for (BodyPartsCollection& collection : LEVEL_REQUIRED_BODY_PARTS_Collections) {
    if (collection.type == type) {
      own = &collection;
      break;
    }
  }
  // Tested before the catalogue, so a repeat costs no lookup there and logs nothing.
  if (own && own->Lists(id)) return false;
  if (!own || !catalogue.HasBodyPart(type, id)) {
    Log::Error("{}:{} Bodypart cant be found", EnumText(type), EnumText(id));
    return false;
  }
  own->parts.push_back(id);
  return true;
}

}  // namespace lumi
