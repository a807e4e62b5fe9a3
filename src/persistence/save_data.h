// All of a player's progress: coins, levels, store ownership, pets, the home,
// events and settings, in one record tree that the save manager writes to
// the save file whole. Other systems change fields directly and then save.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/special_event_type.h"
#include "home/home_ids.h"
#include "persistence/meta_save_data.h"
#include "persistence/mount_save_data.h"
#include "persistence/save_limits.h"
#include "platform/callback.h"
#include "platform/data_asset.h"
#include "store/store_save_data.h"

namespace lumi {

// The player's body settings; the rival's look uses the same record. While
// `initialized` is false its users fall back to their own defaults.
struct CharacterSaveData {
  bool initialized = false;
  float fatness_value = 0;
  StandardColor skin_standardColor = StandardColor::skin_color_0;

  template <class V>
  void Fields(V& v) {
    v("initialized", initialized);
    v("fatness_value", fatness_value);
    v("skin_standardColor", skin_standardColor);
  }
  bool operator==(const CharacterSaveData&) const = default;
};

// A data asset of any type, by name: the save's test hook. The save writes
// its name and never reads it back.
class AnyDataAsset final : public AssetRefBase {
 public:
  AnyDataAsset() = default;
  explicit AnyDataAsset(std::shared_ptr<DataAsset> asset) { Bind(asset ? asset->asset_name() : "", asset); }
  DataAsset* get() const { return asset_.get(); }
  explicit operator bool() const { return bool(asset_); }
  bool Bind(std::string name, std::shared_ptr<DataAsset> asset) override {
    asset_ = std::move(asset);
    name_ = asset_ ? std::move(name) : std::string();
    return true;
  }
  const char* TypeName() const override { return "data asset"; }
  bool IsSet() const override { return bool(asset_); }

 private:
  std::shared_ptr<DataAsset> asset_;
};

class SaveData {
 public:
  LUMI_NESTED_ENUM(PlayerSelectedGameGoal, boyfriend = 0, fun_and_fashion = 1)

  // A fresh record: the defaults below, owning and using the first dance,
  // boyfriend and makeup, with 100 coins.
  SaveData();

  // The file keeps the fields in this order. Fields the game's systems do
  // not read are kept so that a file keeps what every build wrote into it.
  float version = 1.0f;
  bool first_time_setup_complete = false;
  SimpleCallback COIN_COUNT_CHANGED;                // not saved
  SimpleCallback CHEST_KEYS_COUNT_CHANGED;          // not saved
  SimpleCallback SPECIAL_EVENT_ITEM_COUNT_CHANGED;  // not saved
  // A new random id at every save.
  std::string save_id;
  // Empty in the file; after a save, the SHA-256 of the text that was saved.
  std::string hash_of_contents;
  bool privacy_policy_accepted = false;
  bool background_music = true;
  bool all_music = true;
  int coin_count = 100;
  // The level container scene to open next.
  int current_level_index = 0;
  // Levels passed; the level number the player sees is this plus 1.
  int fake_current_level_index = 0;
  bool haptics_enabled = false;
  bool _MAX_ADVERTISING_CONSENT = true;
  bool _MAX_ANALYTICS_CONSENT = true;
  bool ftue_flow_handled = false;
  bool rate_us_yes = false;
  bool vibration_allowed = true;
  std::string player_name = "Player";
  int star_count = 0;
  int player_star_rank = 108370;
  // A test hook: an authored data asset, empty in normal play.
  AnyDataAsset test_meta;
  // Set at every save to the JSON of `test_meta`'s fields ("" without one).
  std::string scriptable_test_data_string;
  StoreSaveData storeSaveData;
  float controls_sensitivity = 0.5f;
  // The mount most recently added as the active one; none at first.
  std::optional<MountData> MOST_RECENT_mountData;
  // One entry per kind of mount owned.
  std::vector<MountCollectionData> mountCollectionDatas;
  IdleArcadeMetaSaveData idleArcadeMetaSaveData;
  // Asks the next level start to open the home in `requested_room_id`.
  bool request_open_idle_arcade_room_on_start = false;
  RoomID requested_room_id = RoomID::room_0;
  bool idle_arcade_accessible = false;
  // Relationship level and the progress within it (0..1).
  int personal_progress_overall_level = 0;
  float personal_progress_exp_progress = 0;
  // What the home shows the next time it opens, first in first out.
  std::vector<UnlockableID> requested_objects_to_unlock;
  std::vector<MountID> requested_mounts_to_unlock;
  std::vector<MetaScenario> requested_meta_scenarios;
  int ABTestID = -1;
  bool main_tutorial_given = false;
  int chest_keys_count = 0;
  // The `fake_current_level_index` of the bonus level last accepted.
  int bonus_level_accepted = -1;
  bool house_intro_made = false;
  bool developer_master_control_system_set_active = false;
  CharacterSaveData characterSaveData;
  PlayerSelectedGameGoal player_selected_game_goal_censored = PlayerSelectedGameGoal::boyfriend;
  int special_event_item_collected_count = 0;
  // Device local time in 100 ns ticks since the start of year 1.
  std::int64_t install_dateTime_ticks = 0;
  std::int64_t special_event_start_dateTime_ticks = 0;
  SpecialEventType current_specialEventType = SpecialEventType::halloween;
  bool special_event_introduced = false;
  bool user_opt_in_to_special_event = false;
  bool special_event_handled = false;
  int special_item_multiplier_last_offered_level_number = -1;
  double special_event_extended_time_in_days = 0;
  bool special_item_multiplier_power_activated = false;
  float special_item_multiplier = 1.0f;
  std::int64_t special_item_multiplier_power_start_time_ticks = 0;

  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("first_time_setup_complete", first_time_setup_complete);
    v("save_id", save_id);
    v("hash_of_contents", hash_of_contents);
    v("privacy_policy_accepted", privacy_policy_accepted);
    v("background_music", background_music);
    v("all_music", all_music);
    v("coin_count", coin_count, save_limits::kCount);
    v("current_level_index", current_level_index, save_limits::kLevels);
    v("fake_current_level_index", fake_current_level_index, save_limits::kLevels);
    v("haptics_enabled", haptics_enabled);
    v("_MAX_ADVERTISING_CONSENT", _MAX_ADVERTISING_CONSENT);
    v("_MAX_ANALYTICS_CONSENT", _MAX_ANALYTICS_CONSENT);
    v("ftue_flow_handled", ftue_flow_handled);
    v("rate_us_yes", rate_us_yes);
    v("vibration_allowed", vibration_allowed);
    v("player_name", player_name);
    v("star_count", star_count, InRange(0, 3.0 * save_limits::kMaxLevels));
    v("player_star_rank", player_star_rank, InRange(0, std::numeric_limits<int>::max()));
    v("test_meta", test_meta, kFieldWriteOnly);
    v("scriptable_test_data_string", scriptable_test_data_string);
    v("storeSaveData", storeSaveData);
    v("controls_sensitivity", controls_sensitivity);
    v("MOST_RECENT_mountData", MOST_RECENT_mountData);
    v("mountCollectionDatas", mountCollectionDatas, save_limits::OnePerValueOf<MountID>());
    v("idleArcadeMetaSaveData", idleArcadeMetaSaveData);
    v("request_open_idle_arcade_room_on_start", request_open_idle_arcade_room_on_start);
    v("requested_room_id", requested_room_id);
    v("idle_arcade_accessible", idle_arcade_accessible);
    v("personal_progress_overall_level", personal_progress_overall_level, save_limits::kLevels);
    v("personal_progress_exp_progress", personal_progress_exp_progress);
    v("requested_objects_to_unlock", requested_objects_to_unlock, save_limits::kEntries);
    v("requested_mounts_to_unlock", requested_mounts_to_unlock, save_limits::kEntries);
    v("requested_meta_scenarios", requested_meta_scenarios, save_limits::kEntries);
    v("ABTestID", ABTestID, InRange(-1, save_limits::kMaxSmallNumber));
    v("main_tutorial_given", main_tutorial_given);
    v("chest_keys_count", chest_keys_count, save_limits::kCount);
    v("bonus_level_accepted", bonus_level_accepted, save_limits::kLevelOrNone);
    v("house_intro_made", house_intro_made);
    v("developer_master_control_system_set_active", developer_master_control_system_set_active);
    v("characterSaveData", characterSaveData);
    v("player_selected_game_goal_censored", player_selected_game_goal_censored);
    v("special_event_item_collected_count", special_event_item_collected_count, save_limits::kCount);
    v("install_dateTime_ticks", install_dateTime_ticks, save_limits::kTicks);
    v("special_event_start_dateTime_ticks", special_event_start_dateTime_ticks, save_limits::kTicks);
    v("current_specialEventType", current_specialEventType);
    v("special_event_introduced", special_event_introduced);
    v("user_opt_in_to_special_event", user_opt_in_to_special_event);
    v("special_event_handled", special_event_handled);
    v("special_item_multiplier_last_offered_level_number", special_item_multiplier_last_offered_level_number,
      InRange(-1, save_limits::kMaxLevels + 1.0));
    v("special_event_extended_time_in_days", special_event_extended_time_in_days);
    v("special_item_multiplier_power_activated", special_item_multiplier_power_activated);
    v("special_item_multiplier", special_item_multiplier);
    v("special_item_multiplier_power_start_time_ticks", special_item_multiplier_power_start_time_ticks,
      save_limits::kTicks);
  }

  // None of these saves; callers save when they want the change kept.
  // Counts stay within ±`save_limits::kMaxCount` (a sum beyond is held at
  // the bound), so a save never holds a count it would refuse to read.
  int GetCoinCount() const { return coin_count; }
  void SetCoinCount(int count);
  // `amount` may be negative and no floor is applied: spending code checks
  // the balance first.
  void IncrementCoinCount(int amount);
  void IncrementChestKeysCount(int amount);
  void IncrementSpecialEventItemCount(int amount);
  bool HasAcceptedBonusLevel(int level_index) const { return level_index == bonus_level_accepted; }

  // Adds an owned mount to its kind's collection. The first mount of a new
  // kind becomes that collection's active one and is always listed in
  // `requested_mounts_to_unlock` (the home reveals every new kind), whatever
  // `add_to_requested_mounts_to_unlock` says.
  void AddMountData(MountData mountData, bool set_active, bool add_to_requested_mounts_to_unlock);
  // The active mount of the first collection of the kind, or null.
  const MountData* GetActiveMountData(MountID id) const;
  // The first collection of the kind, or null. It points into the list and
  // stays valid until the next mount is added.
  MountCollectionData* GetMountCollectionData(MountID id);
};

}  // namespace lumi
