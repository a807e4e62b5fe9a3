// The save file: what a save writes and a load gives back, the cipher and
// digest, and that no damaged file, failing disk or odd folder crashes the
// game or costs the player the only copy of their progress.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/ranges.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "persistence/save_cipher.h"
#include "platform/json_document.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "store/store_items_data_set.h"
#include "support/faulty_files.h"
#include "support/test_support.h"

namespace lumi {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string: the stream iterator is at its end from
// the start. A missing file therefore shows up as a failed comparison in the test, not as an
// exception.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes straight to the disk and not through Storage, and replaces whatever the file held. Binary
// mode keeps every byte as given, which the damaged files below depend on.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Enciphers with the key the game itself uses, so loadGame gets past the cipher and the test
// decides what text it finds behind it. The check is an EXPECT because a gtest ASSERT returns
// without a value and cannot stand in a function that returns a string.
std::string Enciphered(std::string_view text) {
  std::string out, error;
  EXPECT_TRUE(SaveFileCipher::Encipher(text, out, error)) << error;
  return out;
}

// The way back from Enciphered. On failure the test is marked failed and whatever is in out is
// returned, so later checks on the text may fail too.
std::string Deciphered(const std::string& bytes) {
  std::string out, error;
  EXPECT_TRUE(SaveFileCipher::Decipher(bytes, out, error)) << error;
  return out;
}

// A record in which every saved field differs from a fresh one.
void Populate(SaveData& s) {
  // Each value must differ from the one a fresh record has. The round trip test compares every
  // saved key with a fresh record and fails on a key that is equal, so a new saved field needs a
  // line here as well.
  s.version = 2.5f;
  s.first_time_setup_complete = true;
  s.privacy_policy_accepted = true;
  s.background_music = false;
  s.all_music = false;
  s.coin_count = 98765;
  s.current_level_index = 41;
  s.fake_current_level_index = 299;
  s.haptics_enabled = true;
  s._MAX_ADVERTISING_CONSENT = false;
  s._MAX_ANALYTICS_CONSENT = false;
  s.ftue_flow_handled = true;
  s.rate_us_yes = true;
  s.vibration_allowed = false;
  // A letter outside ASCII, quotation marks and a line break: the text form has to escape or
  // encode each of them and give back the same name.
  s.player_name = "Zoë \"the runner\"\n";
  s.star_count = 812;
  s.player_star_rank = 7;
  auto meta = std::make_shared<StoreItemMetaData_SO>();
  meta->set_asset_name("tests/meta");
  // The round trip test looks for this item by its number, as "itemID":107, in the text the reader
  // keeps of the test hook.
  meta->itemID = ItemID::eagle;
  s.test_meta = AnyDataAsset(meta);
  s.storeSaveData.active_reward_id = ItemID::lava_lamp;
  s.storeSaveData.active_reward_category_id = ItemCategoryID::meta_item;
  s.storeSaveData.active_reward_progress = 0.68f;
  s.storeSaveData.handled_rewards.push_back({ItemID::chicken_dance, ItemCategoryID::dance});
  s.storeSaveData.PurchaseItem(ItemCategoryID::mount, ItemID::alpaca_mount, true);
  s.storeSaveData.categorized_saved_items[0].saved_items[0].displayState = DisplayState::blacked_out;
  s.storeSaveData.categorized_saved_items[0].saved_items[0].category = ItemCategoryID::dance;
  s.controls_sensitivity = 0.9f;
  s.AddMountData(MountData(MountID::alpaca, {MountPartID::alpaca_cowboi_hat, MountPartID::raptor_monocle},
                           StandardColor::pink),
                 true, false);
  s.AddMountData(MountData(MountID::dragon, {}, StandardColor::green), false, false);
  MetaLevelSaveData branch{MetaLevelID::level_2, {}};
  branch.metaRoomSaveDatas.emplace_back(RoomID::room_1);
  // The reference points into branch, so the piano must be filled in before branch is copied into
  // the record's list below. A change made through it afterwards would not reach the record.
  UnlockableSaveData& piano = branch.metaRoomSaveDatas[0].RevealObject(UnlockableID::piano);
  piano.unlock_progress = 0.25f;
  piano.unlocked_version = 1;
  piano.allowed_to_unlock_up_to_version = 2;
  s.idleArcadeMetaSaveData.levels_save_data.push_back(branch);
  s.idleArcadeMetaSaveData.active_room_id = RoomID::room_2;
  s.request_open_idle_arcade_room_on_start = true;
  s.requested_room_id = RoomID::room_1;
  s.idle_arcade_accessible = true;
  s.personal_progress_overall_level = 12;
  s.personal_progress_exp_progress = 0.375f;
  s.requested_objects_to_unlock = {UnlockableID::magic_mirror, UnlockableID::bed};
  s.requested_mounts_to_unlock.push_back(MountID::santa_sleigh);
  s.requested_meta_scenarios = {MetaScenario::intro_house, MetaScenario::intro_pet};
  s.ABTestID = 1;
  s.main_tutorial_given = true;
  s.chest_keys_count = 3;
  s.bonus_level_accepted = 298;
  s.house_intro_made = true;
  s.developer_master_control_system_set_active = true;
  s.characterSaveData = {true, 0.6f, StandardColor::skin_color_3};
  s.player_selected_game_goal_censored = SaveData::PlayerSelectedGameGoal::fun_and_fashion;
  s.special_event_item_collected_count = 17;
  // Tick counts of this size are beyond 2 to the power 53, where a double no longer holds every
  // whole number. They come back exact only if they are read and written as 64-bit integers
  // throughout.
  s.install_dateTime_ticks = 638712345678901234LL;
  s.special_event_start_dateTime_ticks = 638712345678909999LL;
  s.current_specialEventType = SpecialEventType::christmas;
  s.special_event_introduced = true;
  s.user_opt_in_to_special_event = true;
  s.special_event_handled = true;
  s.special_item_multiplier_last_offered_level_number = 250;
  s.special_event_extended_time_in_days = 1.0 / 3.0;
  s.special_item_multiplier_power_activated = true;
  s.special_item_multiplier = 2.0f;
  s.special_item_multiplier_power_start_time_ticks = 638712345600000000LL;
}

// The members are built in the order they are declared: the folder, the storage on its path, the
// random stream, then the manager that is given both. Changing that order would hand the manager
// objects that do not exist yet. The fixed seed makes the save ids the same on every run.
class SaveFileTest : public ::testing::Test {
 protected:
  SaveFileTest() : storage(dir.path()), random(7), manager(storage, random) {}
  std::string SavePath() const { return dir.File("game_data.dat"); }
  // The name without a number is the one an older build used. The copies the game makes now carry
  // a number, which the overload below builds.
  std::string AsidePath() const { return dir.File("game_data.dat.unreadable"); }
  std::string AsidePath(int n) const { return dir.File(fmt::format("game_data.dat.unreadable-{}", n)); }

  test::TempDir dir;
  Storage storage;
  RandomStream random;
  SaveDataManager manager;
};

TEST_F(SaveFileTest, TheNewestManagerIsTheLiveOne) {
  EXPECT_EQ(SaveDataManager::saveDataManager, &manager);
  {
    // Building a second manager takes over the static pointer. When it goes, the pointer becomes
    // null and does not fall back to the first manager, although that one is still alive.
    SaveDataManager next(storage, random);
    EXPECT_EQ(SaveDataManager::saveDataManager, &next);
  }
  EXPECT_EQ(SaveDataManager::saveDataManager, nullptr) << "a manager that is gone is not reachable";
}

TEST(SaveDataManager, AGameManagerSavesInTheWorldsFolderWithIdsFromItsSeed) {
  // Builds a whole world with its own data folder for the seed, saves once and hands back the id
  // that save was given. The world is gone when the lambda returns, so no file or random state
  // carries over between calls.
  auto first_id = [](std::uint64_t seed) {
    test::TestWorld world({}, seed);
    SaveDataManager manager(*world);
    EXPECT_TRUE(manager.saveGame());
    EXPECT_TRUE(fs::exists(world.data.File("game_data.dat")));
    return manager.save_data.save_id;
  };
  EXPECT_EQ(first_id(11), first_id(11)) << "two runs with one seed write the same files";
  EXPECT_NE(first_id(11), first_id(12));
}

TEST_F(SaveFileTest, AMissingFileGivesAFreshRecordAndTheFirstSaveCreatesIt) {
  LogCapture log;
  // Set to something other than the default of 100, so that the check after the load proves that
  // loadGame replaced the record and did not just leave it alone.
  manager.save_data.coin_count = 5;
  manager.loadGame();
  EXPECT_TRUE(log.Contains("<<NO .DAT SAVE DATA>>"));
  EXPECT_EQ(manager.save_data.coin_count, 100);
  EXPECT_EQ(manager.save_data.storeSaveData.categorized_saved_items.size(), 3u);
  ASSERT_TRUE(manager.saveGame());
  EXPECT_TRUE(log.Contains("<<SaveGame called>>"));
  EXPECT_TRUE(fs::exists(SavePath()));
  EXPECT_FALSE(fs::exists(SavePath() + ".tmp")) << "the temporary file became the save";
}

TEST_F(SaveFileTest, AFullyPopulatedRecordComesBackEqual) {
  Populate(manager.save_data);
  // Taken from a newly built record, as the yardstick for whether Populate really changed a field.
  const std::string fresh_text = WriteRecordToText(*std::make_unique<SaveData>());
  ASSERT_TRUE(manager.saveGame());
  // The text is taken after the save, because saving gives the record a new save_id and digest.
  // Taken earlier, its save_id would not match the one in the file.
  const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(WriteRecordToText(manager.save_data));

  SaveDataManager reader(storage, random);
  LogCapture log;
  reader.loadGame();
  EXPECT_TRUE(log.Contains("Save data loaded from " + SavePath()));
  EXPECT_EQ(reader.save_data.hash_of_contents, "") << "the file keeps the digest slot empty";
  EXPECT_FALSE(reader.save_data.test_meta) << "the test hook is written, never read";
  const nlohmann::ordered_json loaded = nlohmann::ordered_json::parse(WriteRecordToText(reader.save_data));
  const nlohmann::ordered_json fresh = nlohmann::ordered_json::parse(fresh_text);
  for (const auto& [key, value] : saved.items()) {
    // These two keys are not expected to survive: the file holds an empty digest, and test_meta is
    // not restored on load. Both are checked on their own outside the loop.
    if (key == "hash_of_contents" || key == "test_meta") continue;
    EXPECT_EQ(loaded.at(key), value) << key;
    EXPECT_NE(value, fresh.at(key)) << key << " is not populated, so its round trip proves nothing";
  }
  EXPECT_EQ(saved.at("test_meta"), "tests/meta");
  EXPECT_NE(reader.save_data.scriptable_test_data_string.find("\"itemID\":107"), std::string::npos)
      << "the test hook's fields are kept as text";
  // The loop above can compare only what gets written as text. These lines compare the members
  // themselves with their own equality.
  EXPECT_EQ(reader.save_data.MOST_RECENT_mountData, manager.save_data.MOST_RECENT_mountData);
  EXPECT_EQ(reader.save_data.mountCollectionDatas, manager.save_data.mountCollectionDatas);
  EXPECT_EQ(reader.save_data.idleArcadeMetaSaveData, manager.save_data.idleArcadeMetaSaveData);
  EXPECT_EQ(reader.save_data.storeSaveData, manager.save_data.storeSaveData);
  EXPECT_EQ(reader.save_data.characterSaveData, manager.save_data.characterSaveData);
}

TEST_F(SaveFileTest, EverySaveHasANewIdAndTheDigestOfTheTextItEnciphered) {
  // Nothing in the record is changed between the two saves, so the differences checked below come
  // from saving itself: the new id alters the text, and with it the digest and the cipher text.
  ASSERT_TRUE(manager.saveGame());
  const std::string first = ReadBytes(SavePath());
  const std::string first_id = manager.save_data.save_id;
  const std::string first_hash = manager.save_data.hash_of_contents;
  ASSERT_TRUE(manager.saveGame());
  const std::string second = ReadBytes(SavePath());
  EXPECT_NE(first, second);
  EXPECT_NE(first_id, manager.save_data.save_id);
  EXPECT_NE(first_hash, manager.save_data.hash_of_contents);
  // "a-b", two numbers in [0, 1).
  const std::string& id = manager.save_data.save_id;
  const std::size_t dash = id.find('-');
  ASSERT_NE(dash, std::string::npos) << id;
  for (const std::string& part : {id.substr(0, dash), id.substr(dash + 1)}) {
    const double x = std::stod(part);
    EXPECT_TRUE(x >= 0 && x < 1) << id;
  }

  // The file is cipher text only: whole blocks, no header.
  EXPECT_EQ(second.size() % 16, 0u);
  const std::string text = Deciphered(second);
  EXPECT_EQ(text.front(), '{');
  // A digest cannot be part of the text it is computed from, so the slot is empty when the text is
  // hashed and enciphered. The result is put only into the record in memory, which is why the hash
  // of the deciphered text must equal it.
  EXPECT_NE(text.find("\"hash_of_contents\": \"\""), std::string::npos);
  EXPECT_NE(text.find("\"save_id\": \"" + id + "\""), std::string::npos);
  EXPECT_EQ(manager.save_data.hash_of_contents, SaveDataManager::generateHash(text));
  // SHA-256 gives 32 bytes, and two hexadecimal digits for each make 64 characters.
  EXPECT_EQ(manager.save_data.hash_of_contents.size(), 64u);
  EXPECT_EQ(manager.save_data.hash_of_contents.find_first_not_of("0123456789abcdef"), std::string::npos);

  // Both files load.
  for (const std::string* bytes : {&first, &second}) {
    WriteBytes(SavePath(), *bytes);
    SaveDataManager reader(storage, random);
    LogCapture log;
    reader.loadGame();
    EXPECT_TRUE(log.Contains("Save data loaded from"));
    EXPECT_EQ(reader.save_data.save_id, bytes == &first ? first_id : id);
  }
}

TEST(SaveFileCipher, IsAes256CbcWithPkcs7AndSha256) {
  // The first block of the published AES-256-CBC example (NIST SP 800-38A,
  // F.2.5), then a whole block of padding.
  auto unhex = [](std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
  };
  const std::string key = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = unhex("6bc1bee22e409f96e93d7e117393172a");
  std::string cipher, back, error;
  ASSERT_TRUE(SaveFileCipher::EncipherWith(plain, key, iv, cipher, error)) << error;
  // PKCS7 adds at least one byte. A text of 16 bytes already fills its block, so the padding is a
  // second block of 16 and the result is 32.
  ASSERT_EQ(cipher.size(), 32u) << "16 bytes of text take a full block of padding";
  // Only the first block can be compared with the example, since the second one holds nothing but
  // padding.
  EXPECT_EQ(cipher.substr(0, 16), unhex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
  ASSERT_TRUE(SaveFileCipher::DecipherWith(cipher, key, iv, back, error)) << error;
  EXPECT_EQ(back, plain);
  EXPECT_EQ(SaveDataManager::generateHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  // Arguments the format cannot take are refused by name.
  EXPECT_FALSE(SaveFileCipher::Encipher("", cipher, error));
  EXPECT_NE(error.find("plainText"), std::string::npos);
  // The key given has 5 bytes where AES-256 takes 32, and the next call gives an empty IV where a
  // block of 16 is needed. Both must come back as false with the argument named in the error, not
  // be padded or cut to fit.
  EXPECT_FALSE(SaveFileCipher::EncipherWith("x", "short", iv, cipher, error));
  EXPECT_NE(error.find("Key"), std::string::npos);
  EXPECT_FALSE(SaveFileCipher::EncipherWith("x", key, "", cipher, error));
  EXPECT_NE(error.find("IV"), std::string::npos);
}

// A save file that cannot be read, and how it was made.
struct DamagedFile {
  const char* name;
  // Holds the length as well as the bytes, since random data and cipher text may contain zeros, at
  // which a plain C string would end.
  std::string bytes;
};

TEST_F(SaveFileTest, ADamagedFileGivesAFreshRecordAndIsKeptAsideUnderANewName) {
  SaveData real;
  Populate(real);
  manager.save_data = real;
  ASSERT_TRUE(manager.saveGame());
  const std::string real_file = ReadBytes(SavePath());
  std::string random_bytes(64 * 1024, '\0');
  // A stream with its own fixed seed: the noise is the same on every run, and the ids the managers
  // draw from the fixture's stream are not shifted by it.
  RandomStream noise(99);
  for (char& c : random_bytes) c = char(noise.NextU32());
  std::string other_key_file, error;
  // The same text, enciphered correctly but under a different key. The file has a valid length, so
  // it cannot be turned away by its size.
  ASSERT_TRUE(SaveFileCipher::EncipherWith(Deciphered(real_file), "another-key-of-thirty-two-chars!", "lumi-save-iv-001",
                                           other_key_file, error));

  // Some cases fail as cipher text, others decipher well but hold no usable record. For the cut in
  // mid-block: a save is a multiple of 16 bytes, so half of it is a multiple of 8, and 5 more
  // leaves a remainder of 5 or 13, never a whole block. Without its last block the length is still
  // valid, but the padding is gone. A string for a number counts as damage, unlike a number out of
  // its range, which a later test covers.
  const DamagedFile cases[] = {
      {"an empty file", ""},
      {"15 bytes", std::string(15, 'x')},
      {"17 bytes", real_file.substr(0, 17)},
      {"64 KiB of random bytes", random_bytes},
      {"the right cipher under another key", other_key_file},
      {"null enciphered", Enciphered("null")},
      {"an empty list enciphered", Enciphered("[]")},
      {"a number enciphered", Enciphered("42")},
      {"a string where a number belongs", Enciphered(R"({"coin_count": "lots"})")},
      {"text that is not UTF-8", Enciphered("{\"player_name\": \"\xff\xfe\"}")},
      {"a real save cut mid-block", real_file.substr(0, real_file.size() / 2 + 5)},
      {"a real save without its last block", real_file.substr(0, real_file.size() - 16)},
  };
  // Counts the cases from 1 and is also the number of the kept copy, because every case sets one
  // file aside and a number is not used again after its copy has been removed.
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    WriteBytes(SavePath(), c.bytes);
    SaveDataManager loader(storage, random);
    LogCapture log;
    // A value no fresh record has, so the 100 below can only come from loadGame resetting the
    // record.
    loader.save_data.coin_count = -1;
    loader.loadGame();
    EXPECT_EQ(loader.save_data.coin_count, 100) << c.name << ": the fresh record stands";
    EXPECT_EQ(loader.save_data.storeSaveData.categorized_saved_items.size(), 3u) << c.name;
    EXPECT_EQ(log.Count("Error: "), 1) << c.name;
    for (const std::string& line : log.lines()) {
      // Printable ASCII runs from 0x20 to 0x7e. A byte of 0x80 or more fails the test either way:
      // where char is signed it is negative and fails the first half, where it is unsigned it
      // fails the second.
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
          << c.name << ": the log quotes no raw bytes of the file";
    }
    const std::string aside = AsidePath(n);
    EXPECT_TRUE(log.Contains("The unreadable save file was kept aside as " + aside)) << c.name;
    // The file must be moved, not copied: if it still stood here, the save below would write over
    // it.
    EXPECT_FALSE(fs::exists(SavePath())) << c.name;
    EXPECT_EQ(ReadBytes(aside), c.bytes) << c.name << ": kept whole under a name of its own";
    // Saving now writes a new file and leaves the kept copies alone.
    ASSERT_TRUE(loader.saveGame()) << c.name;
    EXPECT_EQ(ReadBytes(aside), c.bytes) << c.name;
    // With three copies kept, the fourth case is the first to push one out: n is 4, and the copy
    // numbered 1 must be gone. The copy just made is never the one removed.
    if (n > SaveDataManager::kKeptAsideCopies) {
      EXPECT_TRUE(log.Contains("was removed: the newest 3 are kept")) << c.name;
      EXPECT_FALSE(fs::exists(AsidePath(n - SaveDataManager::kKeptAsideCopies))) << c.name;
    }
  }
  // The newest three are kept, each under its own number.
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // The search is tied to position 0, so this asks whether the name starts with the prefix.
    if (name.rfind("game_data.dat.unreadable", 0) == 0) kept.push_back(name);
  }
  // A directory is listed in no fixed order. Sorting as text gives the order of the numbers here
  // because the three that remain, 10 to 12 after twelve cases, all have two digits.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"game_data.dat.unreadable-10", "game_data.dat.unreadable-11",
                                            "game_data.dat.unreadable-12"}));
}

TEST_F(SaveFileTest, ACopyKeptAsideByAnOlderBuildIsLeftAloneAndNumbersGoOnFromTheHighest) {
  WriteBytes(AsidePath(), "kept by an older build");
  // The only numbered copy, with 1 to 6 free. The next one must be 8, one more than the highest,
  // and not the first gap. The names without a number or with "-x" take no part in the counting.
  WriteBytes(AsidePath(7), "seven");
  WriteBytes(dir.File("game_data.dat.unreadable-x"), "not one of ours");
  WriteBytes(SavePath(), std::string(15, 'x'));
  LogCapture log;
  manager.loadGame();
  EXPECT_TRUE(log.Contains("kept aside as " + AsidePath(8)));
  EXPECT_EQ(ReadBytes(AsidePath()), "kept by an older build");
  EXPECT_EQ(ReadBytes(AsidePath(7)), "seven");
  EXPECT_EQ(ReadBytes(dir.File("game_data.dat.unreadable-x")), "not one of ours");
}

TEST_F(SaveFileTest, ANullRecordOrListInsideTakesItsDefaultAndKeepsTheRest) {
  // Null in three places: for a record, for a list, and for a list inside a record that is itself
  // present. Each takes the default of its own field, while the coins beside them stay 5.
  WriteBytes(SavePath(), Enciphered(R"({"coin_count": 5, "storeSaveData": null, "mountCollectionDatas": null,
                                       "idleArcadeMetaSaveData": {"levels_save_data": null}})"));
  LogCapture log;
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 5);
  EXPECT_EQ(manager.save_data.storeSaveData.categorized_saved_items.size(), 3u) << "the fresh purchases";
  EXPECT_TRUE(manager.save_data.mountCollectionDatas.empty());
  // All three places are reported together in a single line, each by its path from the root of the
  // file.
  EXPECT_EQ(log.Count("holds null at /storeSaveData, /mountCollectionDatas, /idleArcadeMetaSaveData/levels_save_data"),
            1);
  EXPECT_FALSE(log.Contains("Error"));
  EXPECT_TRUE(fs::exists(SavePath())) << "a readable file stays where it is";
  EXPECT_FALSE(fs::exists(AsidePath(1)));
}

TEST_F(SaveFileTest, ANumberOutOfItsRangeTakesItsDefaultWithALineAndTheRestIsKept) {
  // One field with an unusual value. The check in holds runs twice, on the record as loaded and
  // again after it has been saved and read back.
  struct Case {
    const char* name;
    const char* json;  // beside "star_count": 12, which is kept every time
    // Null where no line is expected, because the value is accepted as it stands.
    const char* logged;
    std::function<bool(const SaveData&)> holds;
  };
  // The expected results tell a default from a wrapped value. The coin count 4294967296 is 2 to
  // the power 32 and would become 0 if cut to 32 bits, so finding 100 shows that it was replaced.
  // An item in a list is checked in the same way, and its neighbours in that list must survive.
  const Case cases[] = {
      {"a level counter whose level number would overflow", R"("fake_current_level_index": 2147483647)",
       "holds 2147483647, out of its range 0 to 100000000 at /fake_current_level_index",
       [](const SaveData& s) { return s.fake_current_level_index == 0; }},
      {"a count past a 32-bit number", R"("coin_count": 4294967296)", "holds 4294967296, out of its range",
       [](const SaveData& s) { return s.coin_count == 100; }},
      {"an item beyond a 32-bit number", R"("storeSaveData": {"categorized_saved_items": [{"category": 2,
          "saved_items": [{"id": 100}], "active_item": 4294967296}]})",
       "holds 4294967296, which is not a ItemID at /storeSaveData/categorized_saved_items/0/active_item",
       [](const SaveData& s) {
         const auto& c = s.storeSaveData.categorized_saved_items;
         return c.size() == 1 && c[0].active_item == ItemID::none && c[0].saved_items[0].id == ItemID::normal_dance;
       }},
      {"an item no build has", R"("requested_room_id": 7)", "holds 7, which is not a RoomID at /requested_room_id",
       [](const SaveData& s) { return s.requested_room_id == RoomID::room_0; }},
      {"a date past the year 9999", R"("install_dateTime_ticks": 9223372036854775807)",
       "holds 9223372036854775807, out of its range 0 to 3155378976000000000 at /install_dateTime_ticks",
       [](const SaveData& s) { return s.install_dateTime_ticks == 0; }},
      {"a float beyond any float", R"("controls_sensitivity": 1e300)", "holds 1e+300, out of its range",
       [](const SaveData& s) { return s.controls_sensitivity == 0.5f; }},
      {"negative coins are a balance, not damage", R"("coin_count": -5)", nullptr,
       [](const SaveData& s) { return s.coin_count == -5; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The doubled braces stand for single ones in the result, so the last case gives
    // {"star_count": 12, "coin_count": -5}. The star count shows that the rest of the record was
    // still read.
    WriteBytes(SavePath(), Enciphered(fmt::format(R"({{"star_count": 12, {}}})", c.json)));
    SaveDataManager loader(storage, random);
    LogCapture log;
    loader.loadGame();
    EXPECT_TRUE(log.Contains("Save data loaded from")) << "the record is read, not set aside";
    EXPECT_EQ(loader.save_data.star_count, 12);
    EXPECT_TRUE(c.holds(loader.save_data));
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1) << fmt::format("{}", fmt::join(log.lines(), "\n"));
    } else {
      EXPECT_FALSE(log.Contains("holds"));
    }
    // What is saved back is the default, never a wrapped value.
    ASSERT_TRUE(loader.saveGame());
    SaveDataManager again(storage, random);
    LogCapture second;
    again.loadGame();
    EXPECT_FALSE(second.Contains("out of its range")) << "the saved file is in range";
    EXPECT_TRUE(c.holds(again.save_data));
  }
}

// Fills a record as far as its description lets it: every list at its
// bound, every number at the end of its range that takes the most text,
// every enumeration at the value with the longest number. A list or an
// integer that its description leaves unbounded fails the test, so no new
// field can take a save past the size the game reads.
class Widest {
 public:
  // Called by a record's Fields once for each of its members. The name goes on the path while the
  // member is filled and comes off afterwards, so that a failure deep inside can say where it is.
  template <class T>
  void operator()(std::string_view name, T& field, const FieldSpec& spec = {}) {
    path_.emplace_back(name);
    Fill(field, spec);
    path_.pop_back();
  }
  // Picks the branch by type at compile time, and the order counts: bool is an integral type too
  // and has to be caught first. Records hand themselves back through Fields, which calls
  // operator() for each member, so the walk reaches nested records. A type that fits no branch
  // keeps the value it has.
  template <class T>
  void Fill(T& field, const FieldSpec& spec) {
    if constexpr (std::is_same_v<T, bool>) {
      // The word false takes five characters, true only four.
      field = false;
    } else if constexpr (std::is_integral_v<T>) {
      // ADD_FAILURE marks the test as failed but lets the walk go on, so one run reports every
      // field without a range.
      if (!spec.HasRange()) ADD_FAILURE() << Where() << " has no range";
      // The range is narrowed to what the type can hold before it is converted back to T.
      const double lo = std::max(spec.min, double(std::numeric_limits<T>::min()));
      const double hi = std::min(spec.max, double(std::numeric_limits<T>::max()));
      // Measured as text, where a minus sign counts as well. For a range of 0 to 100000000 the
      // lower end takes one character and the upper nine, so the upper is used; if both are
      // equally long, the lower is.
      field = fmt::format("{}", T(lo)).size() >= fmt::format("{}", T(hi)).size() ? T(lo) : T(hi);
    } else if constexpr (std::is_floating_point_v<T>) {
      // A negative number near the limit of a float, so that sign, digits and exponent all take up
      // room. The factor below 1 keeps it finite and stops it from being the limit itself.
      field = -std::numeric_limits<float>::max() * 0.987654f;
    } else if constexpr (NamedEnum<T>) {
      std::int64_t widest = 0;
      for (const auto& e : EnumTableOf<T>().entries()) {
        if (std::to_string(e.value).size() > std::to_string(widest).size()) widest = e.value;
      }
      field = T(widest);
    } else if constexpr (VectorLike<T>) {
      if (!spec.HasItemBound()) {
        ADD_FAILURE() << Where() << " has no bound";
        // Without a bound there is no size to resize the list to, so this branch ends here, unlike
        // the one for integers.
        return;
      }
      field.resize(spec.max_items);
      for (std::size_t i = 0; i < field.size(); ++i) {
        path_.push_back(std::to_string(i));
        // An entry has no description of its own, so it is filled with an empty one. Limits inside
        // a list therefore come from the Fields of the entry's type.
        Fill(field[i], {});
        path_.pop_back();
      }
    } else if constexpr (requires { field.emplace(); *field; }) {
      // The value inside must exist before it can be filled; an empty one would also take less
      // room than the game may need.
      field.emplace();
      Fill(*field, {});
    } else if constexpr (HasFields<T, Widest>) {
      field.Fields(*this);
    }
  }

 private:
  // Gives a path such as /storeSaveData/categorized_saved_items/0/active_item, the form the log
  // lines of the loader use.
  std::string Where() const { return "/" + fmt::format("{}", fmt::join(path_, "/")); }
  std::vector<std::string> path_;
};

TEST_F(SaveFileTest, ARecordWithEveryListFullSavesWellWithinTheLimitAndComesBackWhole) {
  Widest widest;
  widest.Fill(manager.save_data, {});
  ASSERT_TRUE(manager.saveGame());
  const auto size = fs::file_size(SavePath());
  // Half of the 16 MiB limit is 8388608 bytes, which leaves as much again for fields added later.
  // If this fails, a list bound has become too generous or the limit too tight.
  EXPECT_LT(std::int64_t(size), SaveDataManager::kMaxSaveFileBytes / 2) << "play can never reach the limit";
  std::cout << "a save with every list at its bound: " << size << " bytes\n";
  SaveDataManager reader(storage, random);
  LogCapture log;
  reader.loadGame();
  EXPECT_FALSE(log.Contains("out of its range")) << "every value at its edge is still in range";
  EXPECT_FALSE(log.Contains("entries, more than"));
  // The file keeps the digest slot empty while the manager that saved has it in memory. Without
  // this line the two texts would differ there even after a perfect round trip.
  reader.save_data.hash_of_contents = manager.save_data.hash_of_contents;
  const std::string back = WriteRecordToText(reader.save_data), saved = WriteRecordToText(manager.save_data);
  // Given both ends, mismatch stops where the shorter text runs out, so the texts are equal only
  // if both iterators have reached their end.
  const auto differ = std::mismatch(back.begin(), back.end(), saved.begin(), saved.end());
  EXPECT_TRUE(differ.first == back.end() && differ.second == saved.end())
      << "read back differently from: " << std::string(differ.second, saved.begin() + std::min(saved.size(),
                                                            std::size_t(differ.second - saved.begin()) + 80));
}

// Every save read from disk through operations that fail as a broken or
// locked disk would.
class SaveFileFaultTest : public SaveFileTest {
 protected:
  // The operations are exchanged on the storage all managers of a test share, so arming a fault
  // affects the fixture's manager and those built later. files already exists here, as members are
  // initialised before the constructor's body runs.
  SaveFileFaultTest() { storage.SetOperations(files); }
  // The test keeps its own handle, through which it arms and disarms the faults while the storage
  // uses the same object.
  std::shared_ptr<test::FaultyFiles> files = std::make_shared<test::FaultyFiles>();
};

TEST_F(SaveFileFaultTest, AFileThatCannotBeReadIsLeftAloneAndNeverSavedOver) {
  manager.save_data.coin_count = 4321;
  manager.save_data.fake_current_level_index = 88;
  ASSERT_TRUE(manager.saveGame());
  const std::string real = ReadBytes(SavePath());

  // Two boots in a row that cannot read it (an I/O error, a permission
  // that comes and goes) lose nothing.
  for (int boot = 0; boot < 2; ++boot) {
    // Only what goes through Storage fails. ReadBytes opens the file directly, so the test can
    // still compare the real contents while the fault is armed.
    files->FailEvery(test::FaultyFiles::Op::read);
    SaveDataManager m(storage, random);
    LogCapture log;
    m.loadGame();
    EXPECT_TRUE(log.Contains("Error: cannot read the save file")) << boot;
    EXPECT_TRUE(log.Contains("it is left as it is, and the game plays on from memory without saving over it"));
    EXPECT_EQ(m.save_data.coin_count, 100) << "the game plays on from memory";
    m.save_data.coin_count = 1;
    EXPECT_FALSE(m.saveGame()) << "a save would destroy what the file holds";
    EXPECT_TRUE(log.Contains("Error: the game was not saved: cannot read the save file"));
    EXPECT_EQ(ReadBytes(SavePath()), real);
    EXPECT_FALSE(fs::exists(AsidePath(1))) << "a file that was not read is not called damaged";

    // The disk recovers: the next save reads the file again, finds the
    // player's record and still does not write over it.
    files->Disarm();
    EXPECT_FALSE(m.saveGame());
    EXPECT_TRUE(log.Contains("can be read now, and holds a record this scene has not loaded"));
    EXPECT_FALSE(m.saveGame()) << "until it is loaded";
    EXPECT_EQ(ReadBytes(SavePath()), real);
  }
  // The next level's load takes it, and saving works again.
  SaveDataManager next(storage, random);
  next.loadGame();
  EXPECT_EQ(next.save_data.coin_count, 4321);
  EXPECT_EQ(next.save_data.fake_current_level_index, 88);
  EXPECT_TRUE(next.saveGame());
}

TEST_F(SaveFileFaultTest, AFileThatCannotBeLookedAtIsNotTakenForMissing) {
  ASSERT_TRUE(manager.saveGame());
  const std::string real = ReadBytes(SavePath());
  // Makes the question whether the file exists fail. Answering it with "missing" would lead to a
  // fresh record and a save that replaces the real file.
  files->FailEvery(test::FaultyFiles::Op::status);
  LogCapture log;
  manager.loadGame();
  EXPECT_FALSE(log.Contains("<<NO .DAT SAVE DATA>>"));
  EXPECT_TRUE(log.Contains("cannot look at the data folder"));
  EXPECT_FALSE(manager.saveGame());
  files->Disarm();
  EXPECT_EQ(ReadBytes(SavePath()), real);
}

TEST_F(SaveFileFaultTest, AFailedSaveReturnsFalseAndLeavesTheOldFileWhole) {
  manager.save_data.coin_count = 555;
  ASSERT_TRUE(manager.saveGame());
  const std::string before = ReadBytes(SavePath());

  // The failure hits while the new save is being written. The old file must come through
  // unchanged, and the half-made temporary file must not stay behind.
  files->FailEvery(test::FaultyFiles::Op::write);
  manager.save_data.coin_count = 1;
  LogCapture log;
  EXPECT_FALSE(manager.saveGame());
  EXPECT_TRUE(log.Contains("Error: the game could not be saved: cannot write"));
  EXPECT_EQ(manager.save_data.coin_count, 1) << "the game goes on with the record in memory";
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));

  files->Disarm();
  // Loading replaces the 1 in memory with the 555 of the last save that succeeded.
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 555);
}

TEST_F(SaveFileFaultTest, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten) {
  const std::string damaged(15, 'x');
  WriteBytes(SavePath(), damaged);
  // Setting a file aside is done by renaming it, so this leaves the damaged file in the save's
  // place with no way to keep it.
  files->FailEvery(test::FaultyFiles::Op::rename);
  LogCapture log;
  manager.loadGame();
  EXPECT_TRUE(log.Contains("could not be kept aside"));
  EXPECT_FALSE(manager.saveGame()) << "saving would destroy the only copy";
  EXPECT_TRUE(log.Contains("the game was not saved, so that the unreadable save file"));
  EXPECT_EQ(ReadBytes(SavePath()), damaged);
  // Once it can be moved, the next save keeps it aside and writes.
  files->Disarm();
  // The same manager tries the move again as part of saving, with no load in between. That differs
  // from a file that could not be read: this one was read and found to hold no record, so nothing
  // is lost by moving it away.
  EXPECT_TRUE(manager.saveGame());
  EXPECT_EQ(ReadBytes(AsidePath(1)), damaged);
  EXPECT_NE(ReadBytes(SavePath()), damaged);
}

TEST_F(SaveFileTest, ATemporaryFileLeftByACutOffSaveIsRemovedAtTheNextLoad) {
  manager.save_data.coin_count = 77;
  ASSERT_TRUE(manager.saveGame());
  // The contents are no valid save, so the 77 coins below can only come from the real file.
  WriteBytes(SavePath() + ".tmp", "half a save");
  LogCapture log;
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 77);
  EXPECT_TRUE(log.Contains("The temporary file " + SavePath() + ".tmp of a save that was cut off was removed"));
  EXPECT_FALSE(fs::exists(SavePath() + ".tmp"));
}

// What may stand in the save's place instead of a file.
TEST_F(SaveFileTest, OddThingsInTheSavesPlaceAreMovedAsideAndNothingOutsideIsTouched) {
  // Lies beside the data folder used here, not in it, yet still within the test's own temporary
  // folder.
  const fs::path outside_dir = fs::path(dir.path()) / "elsewhere";
  fs::create_directories(outside_dir);
  const std::string outside = (outside_dir / "other.dat").string();
  const std::string data_dir = dir.File("data");
  fs::create_directories(data_dir);
  Storage data(data_dir);
  RandomStream r(3);
  const std::string save = data_dir + "/game_data.dat";

  SaveData real;
  real.coin_count = 2024;
  {
    SaveDataManager writer(data, r);
    writer.save_data = real;
    ASSERT_TRUE(writer.saveGame());
  }
  const std::string real_file = ReadBytes(save);
  fs::remove(save);
  // A save that would load perfectly with 2024 coins. If a link to it were followed, the record
  // would show 2024, so the 100 expected below proves that it was not.
  WriteBytes(outside, real_file);

  struct Case {
    const char* name;
    std::function<void()> make;
    const char* logged;
  };
  // Each entry puts something different at the save's path. The pipe and the device need to be
  // recognised before they are opened: reading a pipe without a writer waits, and /dev/zero never
  // ends.
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(save + "/inside"); }, "is a folder, not a save file"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); }, "is a pipe, a device or a socket"},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", save); }, "a link to /dev/zero, outside"},
      {"a link out of the data folder", [&] { fs::create_symlink(outside, save); }, "outside the data folder"},
      {"a link that leads nowhere", [&] { fs::create_symlink(data_dir + "/gone.dat", save); }, "leads nowhere"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    c.make();
    SaveDataManager m(data, r);
    LogCapture log;
    m.loadGame();
    EXPECT_TRUE(log.Contains(c.logged)) << fmt::format("{}", fmt::join(log.lines(), "\n"));
    EXPECT_TRUE(log.Contains("; a fresh record stands"));
    EXPECT_TRUE(log.Contains("was kept aside as " + fmt::format("{}/game_data.dat.unreadable-{}", data_dir, n)));
    EXPECT_EQ(m.save_data.coin_count, 100);
    const std::string aside = fmt::format("{}/game_data.dat.unreadable-{}", data_dir, n);
    // symlink_status looks at the link itself. Following it would report the link that leads
    // nowhere as missing, although it was moved as it should be.
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << "moved whole, never removed";
    ASSERT_TRUE(m.saveGame()) << "the game saves again at once";
    // Checked without following links as well: the new save must be a file of its own and not
    // something written through a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
    EXPECT_EQ(ReadBytes(outside), real_file) << "nothing outside the data folder is read or written";
    // Clears the place for the next case. The copies set aside remain, which is why their numbers
    // go up with n.
    fs::remove(save);
  }
  // A link to a file of the data folder itself is the save.
  WriteBytes(data_dir + "/real.dat", real_file);
  // The relative target is resolved from the folder that holds the link, so it names the real.dat
  // just written inside the data folder.
  fs::create_symlink("real.dat", save);
  SaveDataManager m(data, r);
  m.loadGame();
  EXPECT_EQ(m.save_data.coin_count, 2024);
}

TEST_F(SaveFileTest, TheDataFolderAsAFileAndHugeFilesNeitherCrashNorLoseAFile) {
  // The data folder is a file.
  {
    const std::string not_a_folder = dir.File("data_file");
    WriteBytes(not_a_folder, "mine");
    Storage file_storage(not_a_folder);
    SaveDataManager m(file_storage, random);
    LogCapture log;
    m.loadGame();
    EXPECT_TRUE(log.Contains("is a file, not a folder"));
    EXPECT_EQ(m.save_data.coin_count, 100);
    EXPECT_FALSE(m.saveGame());
    EXPECT_EQ(ReadBytes(not_a_folder), "mine");
  }
  // A file of 100 MiB is no save of ours: it is not read but kept aside.
  {
    WriteBytes(SavePath(), "");
    // Stretches the empty file to its full size without the test having to write 100 MiB of data.
    fs::resize_file(SavePath(), 100u * 1024 * 1024);
    LogCapture log;
    manager.loadGame();
    EXPECT_TRUE(log.Contains("is 104857600 bytes, more than the 16777216 a save may have"));
    EXPECT_EQ(manager.save_data.coin_count, 100);
    // The copy has the full size, so it was moved as a whole even though it was too large to be
    // read.
    EXPECT_EQ(fs::file_size(AsidePath(1)), 100u * 1024 * 1024);
    EXPECT_TRUE(manager.saveGame());
  }
}

TEST_F(SaveFileTest, TheGameNeverWritesASaveLargerThanItWouldRead) {
  // A compact file just under the limit holds a list far past its bound;
  // written back indented it would be several times the limit. (A small
  // limit, so the test is quick; the game's is 16 MiB.)
  constexpr std::int64_t kLimit = 256 * 1024;
  manager.SetMaxSaveFileBytes(kLimit);
  std::string compact = R"({"coin_count":31,"requested_meta_scenarios":[)";
  // Each entry takes two characters, a comma and a digit, except the first. The limit of 262144
  // gives 130560 entries; with the text around them that is 261166 bytes, padded to 261168, which
  // is still under the limit.
  const std::size_t entries = (kLimit - 1024) / 2;
  compact.reserve(compact.size() + entries * 2 + 8);
  for (std::size_t i = 0; i < entries; ++i) compact += i ? ",1" : "1";
  compact += "]}";
  const std::string file = Enciphered(compact);
  ASSERT_LE(std::int64_t(file.size()), kLimit);
  WriteBytes(SavePath(), file);

  LogCapture log;
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 31);
  EXPECT_EQ(manager.save_data.requested_meta_scenarios.size(), entries) << "a long list is kept, never cut";
  EXPECT_TRUE(log.Contains(fmt::format("holds {} entries, more than the 10000 it should at /requested_meta_scenarios; "
                                       "every entry is kept",
                                       entries)));
  // Changed so that the two records can be told apart: 32 in memory, 31 in the file.
  manager.save_data.coin_count = 32;
  EXPECT_FALSE(manager.saveGame());
  EXPECT_TRUE(log.Contains("Error: the game was not saved: the save would be"));
  EXPECT_TRUE(log.Contains(fmt::format("more than the {} a save may have; {} is kept as it was", kLimit, SavePath())));
  EXPECT_EQ(ReadBytes(SavePath()), file);
  SaveDataManager next(storage, random);
  // The limit belongs to one manager, so the new one needs it too. Otherwise the file would be
  // read under the normal limit and the last check would prove less.
  next.SetMaxSaveFileBytes(kLimit);
  next.loadGame();
  EXPECT_EQ(next.save_data.coin_count, 31) << "the next boot still finds the player's record";
}

TEST_F(SaveFileTest, PicturesAreRawRgbFilesWithPlainNames) {
  std::vector<std::uint8_t> pixels(SaveDataManager::kPictureBytes);
  // As 7 is odd, the products go through all 256 byte values before they repeat. Zeros and line
  // breaks are thus among them, and any treatment of the file as text would show.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
  LogCapture log;
  ASSERT_TRUE(manager.SaveImage(pixels, "photo_1.dat"));
  EXPECT_TRUE(log.Contains("<<SaveImage called>>"));
  // 256 x 256 pixels of three bytes each make 196608, so nothing but the pixels is in the file.
  EXPECT_EQ(fs::file_size(dir.File("photo_1.dat")), 196608u) << "no header";
  auto back = manager.LoadImage("photo_1.dat");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, pixels);

  // The capture keeps every earlier line, so it is emptied before each check that a call has
  // logged something.
  log.Clear();
  EXPECT_FALSE(manager.LoadImage("photo_2.dat").has_value());
  EXPECT_TRUE(log.Contains("<<NO .DAT SAVE DATA>>"));

  // Where "../escaped.dat" would land if it were joined to the data folder unchecked.
  const fs::path outside = fs::path(dir.path()).parent_path() / "escaped.dat";
  // Separators of both kinds, the empty name and two dots in a row are refused, even in "x..dat",
  // which would not leave the folder. Saving and loading must apply the same rule.
  for (const char* name : {"../escaped.dat", "sub/photo.dat", "..", "", "a\\\\b.dat", "x..dat"}) {
    log.Clear();
    EXPECT_FALSE(manager.SaveImage(pixels, name)) << name;
    EXPECT_TRUE(log.Contains("is not a plain file name")) << name;
    EXPECT_FALSE(manager.LoadImage(name).has_value()) << name;
  }
  EXPECT_FALSE(fs::exists(outside));

  EXPECT_FALSE(manager.SaveImage(std::vector<std::uint8_t>(100), "small.dat")) << "not a 256 x 256 picture";
  EXPECT_FALSE(fs::exists(dir.File("small.dat")));
  // Three bytes under a valid name: the name passes, and the size is what makes the load fail.
  WriteBytes(dir.File("short.dat"), "abc");
  log.Clear();
  EXPECT_FALSE(manager.LoadImage("short.dat").has_value());
  EXPECT_TRUE(log.Contains("is not a 256 x 256 RGB picture"));
}

}  // namespace
}  // namespace lumi
