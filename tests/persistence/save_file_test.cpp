// The save file: what a save writes and a load gives back, the cipher and
// digest, and that no damaged file, failing disk or odd folder crashes the
// game or costs the player the only copy of their progress.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "persistence/save_cipher.h"
#include "platform/json_document.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "store/store_items_data_set.h"
#include "support/test_support.h"

namespace lumi {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the cipher text byte for byte. A file that cannot be opened comes back as an
// empty string, so use fs::exists where absent and empty must be told apart.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// This writes with a plain stream and not through Storage, so a test can plant a file whatever
// file operations are installed. The stream is flushed and closed on return.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The text is enciphered with the game's own key, so a planted file gets past the cipher and is
// judged by its content. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::string Enciphered(std::string_view text) {
  std::string out, error;
  EXPECT_TRUE(SaveFileCipher::Encipher(text, out, error)) << error;
  return out;
}

std::string Deciphered(const std::string& bytes) {
  std::string out, error;
  EXPECT_TRUE(SaveFileCipher::Decipher(bytes, out, error)) << error;
  return out;
}

// A record in which every saved field differs from a fresh one.
void Populate(SaveData& s) {
  // A new saved field needs a line here: the round-trip test fails for a key whose value equals
  // the fresh one. save_id, hash_of_contents and scriptable_test_data_string are not set here,
  // since saving fills them.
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
  // The accented letter, the quotes and the line break must survive both UTF-8 and JSON escaping.
  s.player_name = "Zoë \"the runner\"\n";
  s.star_count = 812;
  s.player_star_rank = 7;
  // The asset's name is what the file holds under test_meta, while its fields go into
  // scriptable_test_data_string as text.
  auto meta = std::make_shared<StoreItemMetaData_SO>();
  meta->set_asset_name("tests/meta");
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
  // The alpaca is added as active and the dragon is not, so the most recent mount stays the
  // alpaca. Both are new kinds and enter requested_mounts_to_unlock by themselves, which is why
  // the sleigh is appended further down and the list not assigned.
  s.AddMountData(MountData(MountID::alpaca, {MountPartID::alpaca_cowboi_hat, MountPartID::raptor_monocle},
                           StandardColor::pink),
                 true, false);
  s.AddMountData(MountData(MountID::dragon, {}, StandardColor::green), false, false);
  MetaLevelSaveData branch{MetaLevelID::level_2, {}};
  branch.metaRoomSaveDatas.emplace_back(RoomID::room_1);
  // piano refers into the local branch, and push_back copies that branch into the record. The
  // three values must be set before the copy, or they would be missing from the saved data.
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
  // Tick counts of this size lie above 2^53, where neighbouring doubles are 128 apart. If the
  // number passed through a double on its way, its last digits would change and the comparison
  // would fail.
  s.install_dateTime_ticks = 638712345678901234LL;
  s.special_event_start_dateTime_ticks = 638712345678909999LL;
  s.current_specialEventType = SpecialEventType::christmas;
  s.special_event_introduced = true;
  s.user_opt_in_to_special_event = true;
  s.special_event_handled = true;
  s.special_item_multiplier_last_offered_level_number = 250;
  // A third has no finite decimal form, so it comes back equal only if enough digits are written.
  s.special_event_extended_time_in_days = 1.0 / 3.0;
  s.special_item_multiplier_power_activated = true;
  s.special_item_multiplier = 2.0f;
  s.special_item_multiplier_power_start_time_ticks = 638712345600000000LL;
}

class SaveFileTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared: the folder, the storage on it, the random
  // stream, then the manager that uses both. They are destroyed in reverse, so the manager goes
  // before what it refers to. Keep this order when adding members.
  SaveFileTest() : storage(dir.path()), random(7), manager(storage, random) {}
  std::string SavePath() const { return dir.File("game_data.dat"); }
  // There is a single name for the file kept aside, so a later unreadable file replaces an earlier
  // one.
  std::string AsidePath() const { return dir.File("game_data.dat.unreadable"); }

  test::TempDir dir;
  Storage storage;
  RandomStream random;
  SaveDataManager manager;
};

// The constructor puts the new manager into the static pointer and the destructor clears it.
TEST_F(SaveFileTest, TheNewestManagerIsTheLiveOne) {
  EXPECT_EQ(SaveDataManager::saveDataManager, &manager);
  {
    SaveDataManager next(storage, random);
    EXPECT_EQ(SaveDataManager::saveDataManager, &next);
  }
  // The pointer is not handed back to the outer manager, though that one still exists. Code that
  // goes through it must expect null once a later manager has ended.
  EXPECT_EQ(SaveDataManager::saveDataManager, nullptr) << "a manager that is gone is not reachable";
}

TEST(SaveDataManager, AGameManagerSavesInTheWorldsFolderWithIdsFromItsSeed) {
  auto first_id = [](std::uint64_t seed) {
    // Each call builds its own world, folder and manager, so the seed is the one thing two calls
    // can have in common. Equal ids therefore mean that the id depends on the seed and not on the
    // clock or on earlier runs.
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
  // The odd value shows that loadGame replaces the record in memory even when there is no file;
  // without it, an untouched record would also hold 100 coins.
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
  const std::string fresh_text = WriteRecordToText(*std::make_unique<SaveData>());
  ASSERT_TRUE(manager.saveGame());
  // This is taken after saveGame, because saving also changes the record in memory: it sets the
  // id, the digest and the text of the test hook.
  const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(WriteRecordToText(manager.save_data));

  // A second manager on the same storage starts with its own record, so the populated values can
  // reach it only through the file.
  SaveDataManager reader(storage, random);
  LogCapture log;
  reader.loadGame();
  EXPECT_TRUE(log.Contains("Save data loaded from " + SavePath()));
  EXPECT_EQ(reader.save_data.hash_of_contents, "") << "the file keeps the digest slot empty";
  EXPECT_FALSE(reader.save_data.test_meta) << "the test hook is written, never read";
  const nlohmann::ordered_json loaded = nlohmann::ordered_json::parse(WriteRecordToText(reader.save_data));
  const nlohmann::ordered_json fresh = nlohmann::ordered_json::parse(fresh_text);
  // Walking the written keys covers a new field without naming it here. The first check proves
  // that the value came back, the second that it was not simply the default.
  for (const auto& [key, value] : saved.items()) {
    // These two differ by design: the digest is filled in memory but empty in the file, and
    // test_meta is not read back.
    if (key == "hash_of_contents" || key == "test_meta") continue;
    EXPECT_EQ(loaded.at(key), value) << key;
    EXPECT_NE(value, fresh.at(key)) << key << " is not populated, so its round trip proves nothing";
  }
  EXPECT_EQ(saved.at("test_meta"), "tests/meta");
  // The 107 is the number of the eagle item that Populate put into the asset, so the asset's
  // fields reached the file and not just its name.
  EXPECT_NE(reader.save_data.scriptable_test_data_string.find("\"itemID\":107"), std::string::npos)
      << "the test hook's fields are kept as text";
  EXPECT_EQ(reader.save_data.MOST_RECENT_mountData, manager.save_data.MOST_RECENT_mountData);
  EXPECT_EQ(reader.save_data.mountCollectionDatas, manager.save_data.mountCollectionDatas);
  EXPECT_EQ(reader.save_data.idleArcadeMetaSaveData, manager.save_data.idleArcadeMetaSaveData);
  EXPECT_EQ(reader.save_data.storeSaveData, manager.save_data.storeSaveData);
  EXPECT_EQ(reader.save_data.characterSaveData, manager.save_data.characterSaveData);
}

// Nothing in the record is changed between the two saves, so what differs must come from saving
// itself.
TEST_F(SaveFileTest, EverySaveHasANewIdAndTheDigestOfTheTextItEnciphered) {
  ASSERT_TRUE(manager.saveGame());
  const std::string first = ReadBytes(SavePath());
  const std::string first_id = manager.save_data.save_id;
  const std::string first_hash = manager.save_data.hash_of_contents;
  ASSERT_TRUE(manager.saveGame());
  const std::string second = ReadBytes(SavePath());
  // The new id alone changes the text, and with it both the cipher text and the digest.
  EXPECT_NE(first, second);
  EXPECT_NE(first_id, manager.save_data.save_id);
  EXPECT_NE(first_hash, manager.save_data.hash_of_contents);
  // "a-b", two numbers in [0, 1).
  const std::string& id = manager.save_data.save_id;
  const std::size_t dash = id.find('-');
  ASSERT_NE(dash, std::string::npos) << id;
  // Both halves must parse as numbers; std::stod throws on a part that does not start with one,
  // which fails the test.
  for (const std::string& part : {id.substr(0, dash), id.substr(dash + 1)}) {
    const double x = std::stod(part);
    EXPECT_TRUE(x >= 0 && x < 1) << id;
  }

  // The file is cipher text only: whole blocks, no header.
  EXPECT_EQ(second.size() % 16, 0u);
  const std::string text = Deciphered(second);
  EXPECT_EQ(text.front(), '{');
  EXPECT_NE(text.find("\"hash_of_contents\": \"\""), std::string::npos);
  EXPECT_NE(text.find("\"save_id\": \"" + id + "\""), std::string::npos);
  // A digest cannot cover itself, so it is computed over the text with its own slot empty and then
  // kept in memory. To check a file, decipher it and hash the complete text as it stands.
  EXPECT_EQ(manager.save_data.hash_of_contents, SaveDataManager::generateHash(text));
  // SHA-256 gives 32 bytes, written as 64 lowercase hex digits.
  EXPECT_EQ(manager.save_data.hash_of_contents.size(), 64u);
  EXPECT_EQ(manager.save_data.hash_of_contents.find_first_not_of("0123456789abcdef"), std::string::npos);

  // Both files load.
  for (const std::string* bytes : {&first, &second}) {
    WriteBytes(SavePath(), *bytes);
    SaveDataManager reader(storage, random);
    LogCapture log;
    reader.loadGame();
    EXPECT_TRUE(log.Contains("Save data loaded from"));
    // id refers into the manager's live record. The loop loads through separate readers, so it
    // still holds the id of the second save.
    EXPECT_EQ(reader.save_data.save_id, bytes == &first ? first_id : id);
  }
}

TEST(SaveFileCipher, IsAes256CbcWithPkcs7AndSha256) {
  // The first block of the published AES-256-CBC example (NIST SP 800-38A,
  // F.2.5), then a whole block of padding.
  auto unhex = [](std::string_view hex) {
    std::string out;
    // Two hex digits make one byte, so "ff" becomes the byte 255. The input needs an even number
    // of digits.
    for (std::size_t i = 0; i < hex.size(); i += 2) out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
  };
  const std::string key = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = unhex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = unhex("6bc1bee22e409f96e93d7e117393172a");
  std::string cipher, back, error;
  ASSERT_TRUE(SaveFileCipher::EncipherWith(plain, key, iv, cipher, error)) << error;
  ASSERT_EQ(cipher.size(), 32u) << "16 bytes of text take a full block of padding";
  // Only the first block is compared with the published value, because the second is padding that
  // the one-block text adds here. Deciphering below covers that block.
  EXPECT_EQ(cipher.substr(0, 16), unhex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
  ASSERT_TRUE(SaveFileCipher::DecipherWith(cipher, key, iv, back, error)) << error;
  EXPECT_EQ(back, plain);
  EXPECT_EQ(SaveDataManager::generateHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  // Arguments the format cannot take are refused by name.
  EXPECT_FALSE(SaveFileCipher::Encipher("", cipher, error));
  EXPECT_NE(error.find("plainText"), std::string::npos);
  EXPECT_FALSE(SaveFileCipher::EncipherWith("x", "short", iv, cipher, error));
  EXPECT_NE(error.find("Key"), std::string::npos);
  EXPECT_FALSE(SaveFileCipher::EncipherWith("x", key, "", cipher, error));
  EXPECT_NE(error.find("IV"), std::string::npos);
}

// A save file that cannot be read, and how it was made.
struct DamagedFile {
  const char* name;
  std::string bytes;
};

TEST_F(SaveFileTest, ADamagedFileGivesAFreshRecordAndIsKeptAside) {
  SaveData real;
  Populate(real);
  manager.save_data = real;
  ASSERT_TRUE(manager.saveGame());
  const std::string real_file = ReadBytes(SavePath());
  // 64 KiB is 4096 whole blocks, so the length alone does not give this case away. The fixed seed
  // below makes the same noise on each run.
  std::string random_bytes(64 * 1024, '\0');
  RandomStream noise(99);
  for (char& c : random_bytes) c = char(noise.NextU32());
  std::string other_key_file, error;
  // The text is a real save and the key has the right length, so nothing but the key itself is
  // wrong.
  ASSERT_TRUE(SaveFileCipher::EncipherWith(Deciphered(real_file), "another-key-of-thirty-two-chars!", "lumi-save-iv-001",
                                           other_key_file, error));

  // The cases fail at different stages: a length that is not whole blocks, a wrong key or padding,
  // and text that deciphers well but is no record. The mid-block cut is half of a multiple of 16
  // plus 5, which leaves a remainder of 5 or 13. Dropping exactly 16 bytes keeps whole blocks but
  // loses the end of the text.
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
  for (const auto& c : cases) {
    WriteBytes(SavePath(), c.bytes);
    SaveDataManager loader(storage, random);
    LogCapture log;
    // A value that neither a fresh record nor the saved one has, so reading 100 below proves that
    // the load put a fresh record in place.
    loader.save_data.coin_count = -1;
    loader.loadGame();
    EXPECT_EQ(loader.save_data.coin_count, 100) << c.name << ": the fresh record stands";
    EXPECT_EQ(loader.save_data.storeSaveData.categorized_saved_items.size(), 3u) << c.name;
    // One damaged file gives one error line, whichever stage refused it.
    EXPECT_EQ(log.Count("Error: "), 1) << c.name;
    for (const std::string& line : log.lines()) {
      // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it
      // is unsigned, they fail the upper one. Either way only printable ASCII passes.
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
          << c.name << ": the log quotes no raw bytes of the file";
    }
    EXPECT_TRUE(log.Contains("The unreadable save file was kept aside as " + AsidePath())) << c.name;
    EXPECT_FALSE(fs::exists(SavePath())) << c.name;
    EXPECT_EQ(ReadBytes(AsidePath()), c.bytes) << c.name << ": kept whole, replacing the older one";
    // Saving now writes a new file and leaves the kept copy alone.
    ASSERT_TRUE(loader.saveGame()) << c.name;
    EXPECT_EQ(ReadBytes(AsidePath()), c.bytes) << c.name;
  }
}

TEST_F(SaveFileTest, ANullRecordOrListInsideTakesItsDefaultAndKeepsTheRest) {
  // Null is treated differently from a wrong type: a string for coin_count condemns the whole
  // file, while a null record or list leaves that part at its default and the rest is still read.
  WriteBytes(SavePath(), Enciphered(R"({"coin_count": 5, "storeSaveData": null, "mountCollectionDatas": null,
                                       "idleArcadeMetaSaveData": {"levels_save_data": null}})"));
  LogCapture log;
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 5);
  EXPECT_EQ(manager.save_data.storeSaveData.categorized_saved_items.size(), 3u) << "the fresh purchases";
  EXPECT_TRUE(manager.save_data.mountCollectionDatas.empty());
  // The null places are gathered into one message, each given by its path from the top of the
  // record, so nested ones can be found too.
  EXPECT_EQ(log.Count("holds null at /storeSaveData, /mountCollectionDatas, /idleArcadeMetaSaveData/levels_save_data"),
            1);
  EXPECT_FALSE(log.Contains("Error"));
  EXPECT_TRUE(fs::exists(SavePath())) << "a readable file stays where it is";
  EXPECT_FALSE(fs::exists(AsidePath()));
}

// Disk operations that fail as a full disk or a locked folder would.
class WritesFail : public FileOperations {
 public:
  // Nothing is written here, so the old file stays as it was. The other operations are inherited,
  // and the message travels back through error into the manager's log line.
  bool WriteAtomic(const std::string& path, std::string_view, std::string& error) override {
    error = "cannot write " + path + ".tmp: No space left on device";
    return false;
  }
};
class RenamesFail : public FileOperations {
 public:
  // Only renaming is replaced, which is the step that keeps an unreadable file aside; the tests
  // can still plant and read files.
  bool Rename(const std::string&, const std::string&, std::string& error) override {
    error = "Permission denied";
    return false;
  }
};

TEST_F(SaveFileTest, AFailedSaveReturnsFalseAndLeavesTheOldFileWhole) {
  // The file holds 555 and the memory later holds 1, so the final load tells which of the two
  // survived on disk.
  manager.save_data.coin_count = 555;
  ASSERT_TRUE(manager.saveGame());
  const std::string before = ReadBytes(SavePath());

  storage.SetOperations(std::make_shared<WritesFail>());
  manager.save_data.coin_count = 1;
  LogCapture log;
  EXPECT_FALSE(manager.saveGame());
  EXPECT_TRUE(log.Contains("Error: the game could not be saved: cannot write"));
  EXPECT_EQ(manager.save_data.coin_count, 1) << "the game goes on with the record in memory";
  EXPECT_EQ(ReadBytes(SavePath()), before);

  // With the ordinary operations back, loading replaces the unsaved 1 in memory by what the last
  // successful save wrote.
  storage.SetOperations(std::make_shared<FileOperations>());
  manager.loadGame();
  EXPECT_EQ(manager.save_data.coin_count, 555);
}

TEST_F(SaveFileTest, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten) {
  const std::string damaged(15, 'x');
  WriteBytes(SavePath(), damaged);
  storage.SetOperations(std::make_shared<RenamesFail>());
  LogCapture log;
  // The load finds 15 bytes, less than one cipher block, and tries to move them aside. When that
  // fails, the manager has to remember it, since the next save would otherwise replace the file.
  manager.loadGame();
  EXPECT_TRUE(log.Contains("could not be kept aside"));
  EXPECT_FALSE(manager.saveGame()) << "saving would destroy the only copy";
  EXPECT_TRUE(log.Contains("the game was not saved, so that the unreadable save file"));
  EXPECT_EQ(ReadBytes(SavePath()), damaged);
  // Once it can be moved, the next save keeps it aside and writes.
  storage.SetOperations(std::make_shared<FileOperations>());
  // saveGame retries the move by itself, so no second load is needed. The order matters: first the
  // old file goes aside, then the new one is written under its name.
  EXPECT_TRUE(manager.saveGame());
  EXPECT_EQ(ReadBytes(AsidePath()), damaged);
  EXPECT_NE(ReadBytes(SavePath()), damaged);
}

TEST_F(SaveFileTest, OddFoldersAndHugeFilesNeitherCrashNorLoseAFile) {
  // The data folder is a file.
  {
    const std::string not_a_folder = dir.File("data_file");
    WriteBytes(not_a_folder, "mine");
    // The storage is built on a path that is an ordinary file, so nothing can be created beneath
    // it. Loading still has to end with a fresh record, and saving with false.
    Storage file_storage(not_a_folder);
    SaveDataManager m(file_storage, random);
    LogCapture log;
    m.loadGame();
    EXPECT_TRUE(log.Contains("is a file, not a folder"));
    EXPECT_EQ(m.save_data.coin_count, 100);
    EXPECT_FALSE(m.saveGame());
    EXPECT_EQ(ReadBytes(not_a_folder), "mine");
  }
  // The save file is a folder.
  {
    // The inner folder is there to be found again: it shows that neither the load nor the save
    // removed or moved the folder standing in the save file's place.
    fs::create_directories(SavePath() + "/inside");
    LogCapture log;
    manager.loadGame();
    EXPECT_TRUE(log.Contains("is a folder, not a save file"));
    EXPECT_FALSE(manager.saveGame());
    EXPECT_TRUE(log.Contains("Error: the game could not be saved"));
    EXPECT_TRUE(fs::is_directory(SavePath() + "/inside"));
    // The path must be free again, because the next block puts an ordinary file there.
    fs::remove_all(SavePath());
  }
  // A file of 100 MiB is not read but kept aside.
  {
    WriteBytes(SavePath(), "");
    // Resizing sets the length without the test having to write that much data. 100 x 1024 x 1024
    // is 104857600 bytes, well over the limit of 16777216, which is 16 MiB.
    fs::resize_file(SavePath(), 100u * 1024 * 1024);
    LogCapture log;
    manager.loadGame();
    EXPECT_TRUE(log.Contains("is 104857600 bytes, more than the 16777216 a save may have"));
    EXPECT_EQ(manager.save_data.coin_count, 100);
    EXPECT_EQ(fs::file_size(AsidePath()), 100u * 1024 * 1024);
    // The save may go ahead because the huge file has already been moved and its name is free.
    EXPECT_TRUE(manager.saveGame());
  }
}

TEST_F(SaveFileTest, PicturesAreRawRgbFilesWithPlainNames) {
  std::vector<std::uint8_t> pixels(SaveDataManager::kPictureBytes);
  // The values wrap at 256 and neighbours differ by 7, so a lost, added or shifted byte would show
  // in the comparison.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
  LogCapture log;
  ASSERT_TRUE(manager.SaveImage(pixels, "photo_1.dat"));
  EXPECT_TRUE(log.Contains("<<SaveImage called>>"));
  // 256 x 256 pixels of 3 bytes are 196608 bytes, exactly the pixels and nothing else.
  EXPECT_EQ(fs::file_size(dir.File("photo_1.dat")), 196608u) << "no header";
  auto back = manager.LoadImage("photo_1.dat");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, pixels);

  log.Clear();
  EXPECT_FALSE(manager.LoadImage("photo_2.dat").has_value());
  EXPECT_TRUE(log.Contains("<<NO .DAT SAVE DATA>>"));

  // This is where "../escaped.dat" would lead. It is checked after the loop, so a name that was
  // reported as refused but written all the same would be noticed.
  const fs::path outside = fs::path(dir.path()).parent_path() / "escaped.dat";
  // Both kinds of slash, the parent folder and the empty name are refused. So is "x..dat", which
  // has no separator at all: two dots in a row are enough. Loading applies the same rule as
  // saving.
  for (const char* name : {"../escaped.dat", "sub/photo.dat", "..", "", "a\\\\b.dat", "x..dat"}) {
    log.Clear();
    EXPECT_FALSE(manager.SaveImage(pixels, name)) << name;
    EXPECT_TRUE(log.Contains("is not a plain file name")) << name;
    EXPECT_FALSE(manager.LoadImage(name).has_value()) << name;
  }
  EXPECT_FALSE(fs::exists(outside));

  // The size is checked before the file is created, so a refused picture leaves nothing behind.
  EXPECT_FALSE(manager.SaveImage(std::vector<std::uint8_t>(100), "small.dat")) << "not a 256 x 256 picture";
  EXPECT_FALSE(fs::exists(dir.File("small.dat")));
  // The file is planted directly, since SaveImage would refuse it. Loading must check the size for
  // itself: 3 bytes are not 196608.
  WriteBytes(dir.File("short.dat"), "abc");
  log.Clear();
  EXPECT_FALSE(manager.LoadImage("short.dat").has_value());
  EXPECT_TRUE(log.Contains("is not a 256 x 256 RGB picture"));
}

}  // namespace
}  // namespace lumi
