// The save record: what a new player starts with, the coin and key
// counters and their notifications, owned mounts, the home's records, and
// the order of keys that makes up the file.
#include <gtest/gtest.h>

#include "persistence/save_data.h"
#include "platform/json_document.h"

namespace lumi {
namespace {

// The default constructor alone has to give everything a new player owns, because a load that
// finds no usable file falls back on such a record. In bonus_level_accepted, -1 stands for no
// bonus level: level 0 then counts as not accepted, while asking for -1 itself answers true.
TEST(SaveData, AFreshRecordOwnsAndUsesTheDefaultItemsWithHundredCoins) {
  SaveData fresh;
  EXPECT_EQ(fresh.GetCoinCount(), 100);
  EXPECT_EQ(fresh.bonus_level_accepted, -1);
  EXPECT_FALSE(fresh.HasAcceptedBonusLevel(0));
  EXPECT_TRUE(fresh.HasAcceptedBonusLevel(-1));
  const StoreSaveData& store = fresh.storeSaveData;
  // This is an ASSERT because the loop below indexes three records; with fewer it would read past
  // the end of the list.
  ASSERT_EQ(store.categorized_saved_items.size(), 3u);
  // Bought in this order: the dance, the boyfriend, the makeup.
  const struct {
    ItemCategoryID category;
    ItemID item;
  } owned[] = {{ItemCategoryID::dance, ItemID::normal_dance},
               {ItemCategoryID::him, ItemID::normal_boyfriend},
               {ItemCategoryID::color, ItemID::default_makeup}};
  // Records are matched by position, so the order of the default purchases is checked along with
  // their content. The single item of a record must be both purchased and active.
  for (std::size_t i = 0; i < 3; ++i) {
    const CategorizedItemsSaveData& record = store.categorized_saved_items[i];
    EXPECT_EQ(record.category, owned[i].category);
    ASSERT_EQ(record.saved_items.size(), 1u);
    EXPECT_EQ(record.saved_items[0].id, owned[i].item);
    EXPECT_TRUE(record.saved_items[0].purchased);
    EXPECT_EQ(record.active_item, owned[i].item);
  }
  EXPECT_FALSE(fresh.MOST_RECENT_mountData.has_value());
  EXPECT_EQ(fresh.characterSaveData.skin_standardColor, StandardColor::skin_color_0);
  EXPECT_EQ(fresh.player_selected_game_goal_censored, SaveData::PlayerSelectedGameGoal::boyfriend);
}

TEST(SaveData, CountersChangeAndNotifyTheirListenersOnce) {
  SaveData save;
  // The listeners count their calls instead of setting a flag, so a double notification fails the
  // test just as a missing one does.
  int coin_calls = 0, key_calls = 0, item_calls = 0;
  // Firing with nobody listening does nothing.
  save.SetCoinCount(3);
  // The listeners join after the first SetCoinCount, so the counts start at 0 while the balance is
  // already 3. Spending 5 then gives 3 - 5 = -2 with one notification.
  save.COIN_COUNT_CHANGED.Add([&] { ++coin_calls; });
  save.CHEST_KEYS_COUNT_CHANGED.Add([&] { ++key_calls; });
  save.SPECIAL_EVENT_ITEM_COUNT_CHANGED.Add([&] { ++item_calls; });

  // Spending has no floor here: the spender checks the balance first.
  save.IncrementCoinCount(-5);
  EXPECT_EQ(save.GetCoinCount(), -2);
  EXPECT_EQ(coin_calls, 1);
  save.SetCoinCount(40);
  // The getter and the public field must show the same number; code may read either.
  EXPECT_EQ(save.coin_count, 40);
  EXPECT_EQ(coin_calls, 2);

  // The keys go from 0 to 3 to 2. Both steps notify, the negative one included, hence two calls.
  save.IncrementChestKeysCount(3);
  save.IncrementChestKeysCount(-1);
  EXPECT_EQ(save.chest_keys_count, 2);
  EXPECT_EQ(key_calls, 2);

  save.IncrementSpecialEventItemCount(5);
  EXPECT_EQ(save.special_event_item_collected_count, 5);
  EXPECT_EQ(item_calls, 1);
  EXPECT_EQ(coin_calls, 2) << "each counter notifies only its own listeners";
}

// Invoke has to cope with its own list changing under it: the first listener removes itself and
// the second adds another, both in the middle of a pass.
TEST(SaveData, ListenersMayRemoveThemselvesWhileNotified) {
  SimpleCallback changed;
  std::vector<std::string> calls;
  int first = 0;
  // Add returns the id only after the lambda has been built, so the lambda captures the variable
  // by reference and reads it when Invoke runs. A capture by value would remove id 0, the value
  // before the assignment.
  first = changed.Add([&] {
    calls.push_back("first");
    changed.Remove(first);
  });
  changed.Add([&] {
    calls.push_back("second");
    changed.Add([&] { calls.push_back("added"); });
  });
  changed.Invoke();
  // Removing the running listener must not make the pass skip the next one, so "second" still
  // appears in the same round.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "one added while notified waits its turn";
  calls.clear();
  changed.Invoke();
  // The second round runs the one "added" listener left by the first round. It also registers
  // another through "second", which waits again, so "added" appears once and not twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
}

// AddMountData keeps three things in step: the collection of the mount's kind, the list of kinds
// waiting for their reveal, and the most recent mount. The cases vary its two flags for new and
// known kinds.
TEST(SaveData, TheFirstMountOfAKindIsAlwaysRequestedForItsReveal) {
  SaveData save;
  const MountData pink_alpaca(MountID::alpaca, {MountPartID::alpaca_cowboi_hat}, StandardColor::pink);
  const MountData blue_alpaca(MountID::alpaca, {}, StandardColor::blue);
  const MountData dragon(MountID::dragon, {MountPartID::dragon_witch_hat}, StandardColor::green);

  // A new kind, not active and not asked to be revealed: it is listed anyway
  // and becomes its collection's active mount, once in its list.
  save.AddMountData(pink_alpaca, /*set_active=*/false, /*add_to_requested=*/false);
  ASSERT_EQ(save.mountCollectionDatas.size(), 1u);
  EXPECT_EQ(save.requested_mounts_to_unlock, (std::vector<MountID>{MountID::alpaca}));
  EXPECT_EQ(save.mountCollectionDatas[0].ACTIVE_MOUNT_DAT, pink_alpaca);
  EXPECT_EQ(save.mountCollectionDatas[0].mountDatas, (std::vector<MountData>{pink_alpaca}));
  EXPECT_FALSE(save.MOST_RECENT_mountData.has_value()) << "not added as active";

  // A second of the same kind, not requested: listed no further.
  save.AddMountData(blue_alpaca, /*set_active=*/true, /*add_to_requested=*/false);
  EXPECT_EQ(save.requested_mounts_to_unlock.size(), 1u);
  EXPECT_EQ(save.mountCollectionDatas.size(), 1u);
  EXPECT_EQ(save.mountCollectionDatas[0].mountDatas.size(), 2u);
  // With set_active true, both the collection's active mount and the most recent mount move to the
  // blue alpaca, while the pink one stays in the list. The pointer may be dereferenced because
  // this kind has a collection; for a kind without one it is null, as the unicorn shows below.
  EXPECT_EQ(*save.GetActiveMountData(MountID::alpaca), blue_alpaca);
  EXPECT_EQ(save.MOST_RECENT_mountData, blue_alpaca);

  // Two reasons to list the dragon apply at once, a new kind and the flag, and they must not add
  // up to two entries.
  save.AddMountData(dragon, /*set_active=*/true, /*add_to_requested=*/true);
  EXPECT_EQ(save.requested_mounts_to_unlock, (std::vector<MountID>{MountID::alpaca, MountID::dragon}))
      << "a new kind asked to be revealed is listed once, not twice";
  EXPECT_EQ(save.MOST_RECENT_mountData, dragon);
  EXPECT_EQ(save.GetMountCollectionData(MountID::dragon)->mountDatas.size(), 1u);
  EXPECT_EQ(save.GetActiveMountData(MountID::unicorn), nullptr);
  EXPECT_EQ(save.GetMountCollectionData(MountID::unicorn), nullptr);

  // Adding again a mount taken from the list it goes into is safe though
  // that list grows.
  for (int i = 0; i < 8; ++i) save.AddMountData(save.GetMountCollectionData(MountID::dragon)->mountDatas[0], true, false);
  // When a vector grows it may move its elements, which leaves a reference into it dangling. The
  // last entry is compared with the separate local dragon, so a value spoiled during the growth
  // would show.
  EXPECT_EQ(save.GetMountCollectionData(MountID::dragon)->mountDatas.back(), dragon);
}

// The lookups return pointers into vectors, so a pointer holds only until its vector grows. The
// test therefore fills a list first and looks into it afterwards.
TEST(SaveData, HomeRecordsFindTheFirstEntryAndRevealAppends) {
  IdleArcadeMetaSaveData home;
  EXPECT_EQ(home.GetMetaLevelSaveData(MetaLevelID::level_0), nullptr);
  home.levels_save_data.push_back({MetaLevelID::level_1, {}});
  MetaLevelSaveData* branch = home.GetMetaLevelSaveData(MetaLevelID::level_1);
  ASSERT_NE(branch, nullptr);
  branch->metaRoomSaveDatas.emplace_back(RoomID::room_1);
  branch->metaRoomSaveDatas.emplace_back(RoomID::room_1);
  // Both room records exist before this pointer is taken; another emplace_back after it could
  // leave it dangling.
  MetaRoomSaveData* room = branch->GetMetaRoomSaveData(RoomID::room_1);
  EXPECT_EQ(room, &branch->metaRoomSaveDatas[0]) << "the first of two records counts";
  EXPECT_EQ(branch->GetMetaRoomSaveData(RoomID::room_2), nullptr);

  // RevealObject returns a reference to the entry it has just appended. The next reveal may move
  // the list, so bed is read completely before that call and not used after it.
  UnlockableSaveData& bed = room->RevealObject(UnlockableID::bed);
  EXPECT_EQ(bed.unlockableID, UnlockableID::bed);
  EXPECT_EQ(bed.unlocked_version, -1) << "revealed, nothing built";
  EXPECT_EQ(bed.allowed_to_unlock_up_to_version, 0);
  EXPECT_EQ(bed.unlock_progress, 0);
  room->RevealObject(UnlockableID::bed).unlocked_version = 2;
  EXPECT_EQ(room->unlocked_objects.size(), 2u) << "reveal does not look for an existing entry";
  // The version 2 went into the second bed entry. Reading -1 here shows that the lookup stops at
  // the first, so code that means to continue an object must look it up before revealing it.
  EXPECT_EQ(room->GetUnlockableSaveData(UnlockableID::bed)->unlocked_version, -1);
  EXPECT_EQ(room->GetUnlockableSaveData(UnlockableID::piano), nullptr);
}

// The save file's keys, in the order every file is written. A change here
// is a change of the file format.
TEST(SaveData, TheFileKeepsEveryFieldInDeclarationOrderAndNoNotifications) {
  // A new saved field needs its key here, at its place in the declaration order; the search below
  // steps over keys that are not listed.
  const char* const kKeys[] = {"version", "first_time_setup_complete", "save_id", "hash_of_contents",
                               "privacy_policy_accepted", "background_music", "all_music", "coin_count",
                               "current_level_index", "fake_current_level_index", "haptics_enabled",
                               "_MAX_ADVERTISING_CONSENT", "_MAX_ANALYTICS_CONSENT", "ftue_flow_handled",
                               "rate_us_yes", "vibration_allowed", "player_name", "star_count",
                               "player_star_rank", "test_meta", "scriptable_test_data_string", "storeSaveData",
                               "controls_sensitivity", "MOST_RECENT_mountData", "mountCollectionDatas",
                               "idleArcadeMetaSaveData", "request_open_idle_arcade_room_on_start",
                               "requested_room_id", "idle_arcade_accessible", "personal_progress_overall_level",
                               "personal_progress_exp_progress", "requested_objects_to_unlock",
                               "requested_mounts_to_unlock", "requested_meta_scenarios", "ABTestID",
                               "main_tutorial_given", "chest_keys_count", "bonus_level_accepted",
                               "house_intro_made", "developer_master_control_system_set_active",
                               "characterSaveData", "player_selected_game_goal_censored",
                               "special_event_item_collected_count", "install_dateTime_ticks",
                               "special_event_start_dateTime_ticks", "current_specialEventType",
                               "special_event_introduced", "user_opt_in_to_special_event", "special_event_handled",
                               "special_item_multiplier_last_offered_level_number",
                               "special_event_extended_time_in_days", "special_item_multiplier_power_activated",
                               "special_item_multiplier", "special_item_multiplier_power_start_time_ticks"};
  SaveData save;
  const std::string text = WriteRecordToText(save);
  std::size_t at = 0;
  // The pattern wants a line break, exactly four spaces and the whole quoted key. Nested keys sit
  // deeper and do not match, and "special_item_multiplier" is not mistaken for
  // "special_item_multiplier_power_activated", because the closing quote and colon belong to the
  // pattern.
  for (const char* key : kKeys) {
    // Top-level keys sit at one indent.
    std::size_t found = text.find(std::string("\n    \"") + key + "\":", at);
    // Each search starts where the previous key was found, so a key that is present but written
    // too early counts as missing.
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
    at = found;
  }
  EXPECT_EQ(text.find("CHANGED"), std::string::npos) << "notifications are not saved";
  // An optional without a value is written as null and not left out, so the key keeps its place in
  // the file.
  EXPECT_NE(text.find("\"MOST_RECENT_mountData\": null"), std::string::npos);
  EXPECT_NE(text.find("\"requested_room_id\": 0"), std::string::npos) << "enumerations as numbers";
}

TEST(SaveData, AFileOfAnOlderBuildKeepsTheDefaultsOfWhatItLacks) {
  SaveData save;
  std::vector<FieldError> errors;
  // Lenient reading sets just the fields the text names and passes over the unknown key. Whatever
  // is missing keeps what the record held before, so the record handed in must be a fresh one.
  ASSERT_TRUE(ReadRecordFromText(R"({"coin_count": 7, "a_field_of_a_newer_build": [1, 2]})", save,
                                 FieldReader::Mode::lenient, "save", errors));
  EXPECT_EQ(save.coin_count, 7);
  EXPECT_EQ(save.player_star_rank, 108370);
  EXPECT_EQ(save.special_item_multiplier, 1.0f);
  EXPECT_EQ(save.storeSaveData.categorized_saved_items.size(), 3u) << "the fresh record's default purchases";
}

}  // namespace
}  // namespace lumi
