// The level catalogue: ordered lists of level entries (a level data set),
// each entry naming the level instance scene that is played when the
// player's count of passed levels comes round to it.
#pragma once

#include <string>
#include <vector>

#include "events/special_event_type.h"
#include "flow/dress_up_mode.h"
#include "flow/game_mode.h"
#include "levelend/dynamic_coin_multiplier_id.h"
#include "platform/data_asset.h"
#include "platform/enum_table.h"

namespace lumi {

// Which data set: the A/B group picks one at every level container opening.
LUMI_ENUM(LevelIndexDataSetID, normal = 0, mixed_in_pets = 1, makeup_mini_games = 2, bigger_longer_levels = 3,
          made_for_Ads = 4, dress_up_inserts = 5, body_type_select = 6, new_themed_levels = 7, crown_and_boxes = 8,
          crown_and_open_close_boxes = 9, dress_up_girl_boxes = 10, censored_goal_select = 11,
          halloween_special_event = 12, got_character_changes = 13)

// Authoring groups of levels; not read in play.
LUMI_ENUM(LevelGroupID, none = -1, dragon_lady = 0, santa_deer = 1, cat_tiger = 2, wings_flying_horse = 3, elephant = 4,
          elsa_snowan = 5, wilma_veloceraptor = 6, turtle = 7, alpaca = 8, giraffe = 9)

// An authoring flag on an entry; not read in play.
LUMI_ENUM(LevelIndexDataFlag, none = 0, todo = 1, place_next_group_member_below_me = 2,
          config_use_default_section_space = 3, ping_scene = 4, new_indicate = 5)

// Features a level has, noted on its entry so the start screen knows before
// the level is laid out (a level with its own dragon helper gets no offer of
// one).
LUMI_ENUM(NotedWidget, makeup = 0, wheel_of_choices = 1, water_section = 2, key_item_gift = 3, circular_conveyor = 4,
          eyeshadow = 5, bomb = 6, unicorn = 7, beauty_shield = 8, chest_key = 9, mini_dragon = 10,
          special_event_collectable_item = 11, special_event_pluss_5_gate = 12)

// One level of a list:
//   {"level_name": "level_3",            the level instance scene, and the
//                                        name of its root object
//    "is_bonus_level": false,            offered (a video) before it is played
//    "use_default_section_space": false, keep the layout's own spacing
//    "notedWidgets": ["mini_dragon"],
//    "gameMode": "quillora", "dressUpMode": "normal", "dressUp_theme_name": "",
//                                        catalogue copies; play uses the level's own
//    "levelGroupID": "none", "levelIndexDataFlag": "none",
//    "bug_report_list": [], "comments": ""}   authoring notes
// `index` is written by the catalogue every time a container opens.
struct LevelIndexData {
  std::string level_name;
  int index = 0;
  bool is_bonus_level = false;
  LevelGroupID levelGroupID = LevelGroupID::none;
  bool use_default_section_space = false;
  std::vector<std::string> bug_report_list;
  LevelIndexDataFlag levelIndexDataFlag = LevelIndexDataFlag::none;
  std::string comments;
  std::vector<NotedWidget> notedWidgets;
  GameMode gameMode = GameMode::quillora;
  DressUpMode dressUpMode = DressUpMode::normal;
  std::string dressUp_theme_name;

  template <class V>
  void Fields(V& v) {
    v("level_name", level_name);
    v("index", index);
    v("is_bonus_level", is_bonus_level);
    v("levelGroupID", levelGroupID);
    v("use_default_section_space", use_default_section_space);
    v("bug_report_list", bug_report_list);
    v("levelIndexDataFlag", levelIndexDataFlag);
    v("comments", comments);
    v("notedWidgets", notedWidgets);
    v("gameMode", gameMode);
    v("dressUpMode", dressUpMode);
    v("dressUp_theme_name", dressUp_theme_name);
  }

  bool IsNoted(NotedWidget widget) const;
};

// content/data/levels/<name>.json:
//   {"type": "LevelIndexDataSet_SO",
//    "data_set_name": "Character changes",        a label for designers
//    "levelIndexDataSetID": "got_character_changes",
//    "levelIndexDatas": [{"level_name": "level_1"}, ...],   in play order
//    "mini_games_allowed": true,                  false: the layout leaves
//                                                 mini-game sections out
//    "idle_arcade_accessible_controlled_by_save_data": true,
//                                                 the home button only once
//                                                 the save says the home is open
//    "do_photo_capture_and_gifting_scenario": true,
//    "use_custom_level_layout_properties": false, "custom_section_space": 0,
//    "allow_player_select_game_goal_censored": false,
//    "body_type_selection_allowed": false,        the player shapes her Lumi
//                                                 in the character editor
//    "allow_custom_dynamic_coin_multiplier": false, "dynamicCoinMultiplierID": "normal",
//    "special_event_allowed": true, "special_event_type": "halloween",
//    "special_event_start_on_level": 9, "special_event_length_in_days": 3,
//    "special_event_multiply_items_length_in_minutes": 15}
// A set needs at least one level, each naming a level instance scene:
// `lumi check` says so (LevelCatalogueProblems); a game that meets an empty
// list anyway falls back to its authored default set.
class LevelIndexDataSet_SO final : public DataAsset {
  LUMI_DATA_ASSET(LevelIndexDataSet_SO)
 public:
  std::string data_set_name;
  LevelIndexDataSetID levelIndexDataSetID = LevelIndexDataSetID::normal;
  std::vector<LevelIndexData> levelIndexDatas;
  bool mini_games_allowed = true;
  bool idle_arcade_accessible_controlled_by_save_data = true;
  bool do_photo_capture_and_gifting_scenario = true;
  bool use_custom_level_layout_properties = false;
  float custom_section_space = 0.0f;
  bool allow_player_select_game_goal_censored = false;
  bool body_type_selection_allowed = false;
  bool allow_custom_dynamic_coin_multiplier = false;
  DynamicCoinMultiplierID dynamicCoinMultiplierID = DynamicCoinMultiplierID::normal;
  bool special_event_allowed = true;
  SpecialEventType special_event_type = SpecialEventType::halloween;
  int special_event_start_on_level = 9;
  double special_event_length_in_days = 3;
  double special_event_multiply_items_length_in_minutes = 15;

  template <class V>
  void Fields(V& v) {
    v("data_set_name", data_set_name);
    v("levelIndexDataSetID", levelIndexDataSetID);
    v("levelIndexDatas", levelIndexDatas);
    v("mini_games_allowed", mini_games_allowed);
    v("idle_arcade_accessible_controlled_by_save_data", idle_arcade_accessible_controlled_by_save_data);
    v("do_photo_capture_and_gifting_scenario", do_photo_capture_and_gifting_scenario);
    v("use_custom_level_layout_properties", use_custom_level_layout_properties);
    v("custom_section_space", custom_section_space);
    v("allow_player_select_game_goal_censored", allow_player_select_game_goal_censored);
    v("body_type_selection_allowed", body_type_selection_allowed);
    v("allow_custom_dynamic_coin_multiplier", allow_custom_dynamic_coin_multiplier);
    v("dynamicCoinMultiplierID", dynamicCoinMultiplierID);
    v("special_event_allowed", special_event_allowed);
    v("special_event_type", special_event_type);
    v("special_event_start_on_level", special_event_start_on_level);
    v("special_event_length_in_days", special_event_length_in_days);
    v("special_event_multiply_items_length_in_minutes", special_event_multiply_items_length_in_minutes);
  }

  // Body type choice: the character editor (its button, and opening by
  // itself on the first level until the player has shaped her Lumi), her
  // own skin at the start of each level, a random body for the rival.
  bool allow_body_type_selection() const { return body_type_selection_allowed; }
  // The game's global switch and this set's own.
  bool isSpecialEventAllowed() const;
};

// The name of a level instance scene: the level instance folder followed by
// the entry's `level_name`.
std::string LevelInstanceSceneName(const std::string& level_name);
inline constexpr const char* kLevelInstanceSceneFolder = "Quillora/_Scenes/LEVEL_INSTANCES/";

}  // namespace lumi
