// The root of a level instance scene: how this level is played (mode,
// speed, opponent, the Lumi's starting build and what is asked of her) and
// the level's own copies of the parts catalogue and of the starting build.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character/body_parts_database.h"
#include "character/character_structure_build_data.h"
#include "flow/dress_up_mode.h"
#include "flow/game_mode.h"
#include "flow/level_index_data.h"
#include "flow/tutorial_guide_widget.h"
#include "keyitems/key_item_ids.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/data_asset.h"

namespace lumi {

class KeyItemManager;
class LayoutWidget;
class SplinePath;

// A level object that carries body parts the Lumi can end up wearing: the
// level's own catalogue must list them. Part pick-ups and part gates of the
// track answer it; `lumi bake` asks every one in a level.
class ILevelBodyPartsSource {
 public:
  // Pick-ups are asked before gates, so a level's lists read in that order.
  enum class Kind { part_pick_up = 0, body_part_gate = 1 };
  virtual ~ILevelBodyPartsSource() = default;
  virtual Kind body_parts_source_kind() const = 0;
  // Appends the (slot, part) of every part it carries.
  virtual void ListBodyParts(std::vector<std::pair<BodyPartType, BodyPartID>>& parts) const = 0;
};

// On the root object of the level instance scene, which is named like the
// level's entry in the catalogue. On creation it copies the catalogue with
// this level's part lists, finds its entry (`level_ID`, -1 when the active
// list has no entry of its name), applies the ambient light, makes its own
// copy of the starting build (seated on the mount in a pet level, carrying
// the key item in a key-item level, `KEY_ITEM_OVERRIDE` replacing the build's
// item) and, on a replay (the passed-levels counter at or past the list's
// length), runs 1.5 times as fast. When first activated it tells the
// container's game manager it is there, which lifts the loading screen.
//   "level_group_id": "none",
//   "is_bonus_level": false,                 offered before it is played
//   "player_start_movement_anim": "run",     or "walk"
//   "game_start_speed": 2.5,                 forward speed, units a second
//   "gameMode": "quillora",                  | "key_item" | "dress_your_pet"
//   "dress_up_mode": "normal",               | "freely_choose" | "theme_based"
//   "dress_up_theme_name": "", "dress_up_theme_ui_color": "#FFFFFF",
//   "dress_up_theme_accent_sprite": "",      the theme panel of theme levels
//   "multiplayer": true,                     an opponent runs beside her
//   "KEY_ITEM_OVERRIDE": "none",
//   "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
//   "REQUIREMENTS_characterStructureBuildData_SO": "builds/angel_required",
//   "hide_requirements_ui_when_game_starts": false,
//   "use_custom_ambient_light_color": false, "custom_ambient_light_color": "#808080",
//   "GRANT_KEY_ITEM_AS_GIFT": "none",
//   "force_set_final_percentage": false, "final_percentage": 0,   0..100
//   "rotate_character_requirements_model": true,
//   "tutorialGuideWidget": "level/tutorial",  the first level's tutorial
//   "keyItemManager": "", "main_layout_widget": ""   the level's key item
//                            manager and track; found below the root if empty
//   "LEVEL_REQUIRED_BODY_PARTS_Collections": [...]   written by `lumi bake`
class LevelInstanceManager : public Component {
  LUMI_COMPONENT(LevelInstanceManager)
 public:
  // The open level instance.
  static LevelInstanceManager* instance;

  LevelGroupID level_group_id = LevelGroupID::none;
  bool is_bonus_level = false;
  MovementAnimation player_start_movement_anim = MovementAnimation::run;
  float game_start_speed = 2.5f;
  GameMode gameMode = GameMode::quillora;
  DressUpMode dress_up_mode = DressUpMode::normal;
  std::string dress_up_theme_name;
  Color dress_up_theme_ui_color = Color::White();
  std::string dress_up_theme_accent_sprite;
  bool multiplayer = true;
  KeyItemID KEY_ITEM_OVERRIDE = KeyItemID::none;
  Asset<CharacterStructureBuildData_SO> STARTING_characterStructureBuildData_SO;
  Asset<CharacterStructureBuildData_SO> REQUIREMENTS_characterStructureBuildData_SO;
  bool hide_requirements_ui_when_game_starts = false;
  bool use_custom_ambient_light_color = false;
  Color custom_ambient_light_color{0.5f, 0.5f, 0.5f, 1.0f};
  KeyItemID GRANT_KEY_ITEM_AS_GIFT = KeyItemID::none;
  bool force_set_final_percentage = false;
  float final_percentage = 0.0f;
  bool rotate_character_requirements_model = true;
  Ref<TutorialGuideWidget> tutorialGuideWidget;
  Ref<KeyItemManager> keyItemManager;
  Ref<LayoutWidget> main_layout_widget;
  std::vector<BodyPartsCollection> LEVEL_REQUIRED_BODY_PARTS_Collections;

  template <class V>
  void Fields(V& v) {
    v("level_group_id", level_group_id);
    v("is_bonus_level", is_bonus_level);
    v("player_start_movement_anim", player_start_movement_anim);
    v("game_start_speed", game_start_speed, kSpeedRange);
    v("gameMode", gameMode);
    v("dress_up_mode", dress_up_mode);
    v("dress_up_theme_name", dress_up_theme_name);
    v("dress_up_theme_ui_color", dress_up_theme_ui_color);
    v("dress_up_theme_accent_sprite", dress_up_theme_accent_sprite);
    v("multiplayer", multiplayer);
    v("KEY_ITEM_OVERRIDE", KEY_ITEM_OVERRIDE);
    v("STARTING_characterStructureBuildData_SO", STARTING_characterStructureBuildData_SO);
    v("REQUIREMENTS_characterStructureBuildData_SO", REQUIREMENTS_characterStructureBuildData_SO);
    v("hide_requirements_ui_when_game_starts", hide_requirements_ui_when_game_starts);
    v("use_custom_ambient_light_color", use_custom_ambient_light_color);
    v("custom_ambient_light_color", custom_ambient_light_color);
    v("GRANT_KEY_ITEM_AS_GIFT", GRANT_KEY_ITEM_AS_GIFT);
    v("force_set_final_percentage", force_set_final_percentage);
    v("final_percentage", final_percentage);
    v("rotate_character_requirements_model", rotate_character_requirements_model);
    v("tutorialGuideWidget", tutorialGuideWidget);
    v("keyItemManager", keyItemManager);
    v("main_layout_widget", main_layout_widget);
    v("LEVEL_REQUIRED_BODY_PARTS_Collections", LEVEL_REQUIRED_BODY_PARTS_Collections);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // ---- set on creation.
  // This level's place in the active list, -1 when the list has no entry
  // of its name: never index the list with -1.
  int level_ID = -1;
  // The level's catalogue: the full one with only this level's part lists.
  // Null when there is no container catalogue (logged).
  std::shared_ptr<BodyPartsDatabase_SO> BODY_PARTS_DATABASE;
  bool activate_mount() const { return activate_mount_; }
  bool activate_key_item() const { return activate_key_item_; }

  // The number the player sees and the SDK is told: passed levels + 1.
  static int GetLevelNumber();

  // The spline path the level's track runs along, which the Lumi follows:
  // the main layout's, else the first one under the level's root (inactive
  // ones included), null when the level has none (she then moves freely).
  SplinePath* TrackSplinePath() const;

  // ---- authoring (`lumi bake`), never in play.
  // Rebuilds `LEVEL_REQUIRED_BODY_PARTS_Collections` from `catalogue`: one
  // collection per catalogue collection, in its order, holding the two
  // cover-ups and the golden hat, then every part of each of
  // `build_descriptions` and of the starting build, then the parts the
  // level's pick-ups and part gates carry. Parts the catalogue lacks are
  // logged "{type}:{id} Bodypart cant be found" and left out.
  void GenerateBodyPartsCollectionRequiredForLevel(
      const BodyPartsDatabase_SO& catalogue,
      const std::vector<const CharacterStructureBuildData_SO*>& build_descriptions);
  // Adds one part to the level's collection of its slot unless it is
  // there; false when it was there, the level has no collection of that
  // slot, or the catalogue lacks the part (logged).
  bool AddToLEVEL_REQUIRED_BODY_PARTS_CollectionsIfNew(const BodyPartsDatabase_SO& catalogue, BodyPartType type,
                                                       BodyPartID id);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void MakeStartingBuildCopy();
  bool activate_mount_ = false;
  bool activate_key_item_ = false;
};

}  // namespace lumi
