// `lumi save show` and `lumi save reset` as a developer meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "persistence/save_cipher.h"
#include "persistence/save_data_manager.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "support/test_support.h"

namespace lumi {
namespace {

namespace fs = std::filesystem;
using test::RunLumi;

void WriteSave(const std::string& folder, int coins) {
  Storage storage(folder);
  RandomStream random(3);
  SaveDataManager manager(storage, random);
  manager.save_data.coin_count = coins;
  ASSERT_TRUE(manager.saveGame());
}

TEST(SaveCommand, ShowPrintsTheDecipheredRecord) {
  test::TempDir dir;
  WriteSave(dir.path(), 4321);
  auto r = RunLumi({"save", "show", "--data-dir", dir.path()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto json = nlohmann::ordered_json::parse(r.out);
  EXPECT_EQ(json.at("coin_count"), 4321);
  EXPECT_EQ(json.begin().key(), "version") << "the file's own order";
  EXPECT_EQ(json.at("hash_of_contents"), "");
}

TEST(SaveCommand, ShowExplainsAMissingOrDamagedFileAndLeavesIt) {
  test::TempDir dir;
  auto missing = RunLumi({"save", "show", "--data-dir", dir.path()});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("there is no save file at " + dir.File("game_data.dat")), std::string::npos)
      << missing.err;
  dir.Write("game_data.dat", std::string(32, 'z'));
  auto damaged = RunLumi({"save", "show", "--data-dir", dir.path()});
  EXPECT_EQ(damaged.exit_code, 1);
  EXPECT_NE(damaged.err.find("does not decipher"), std::string::npos) << damaged.err;
  EXPECT_TRUE(damaged.out.empty());
  EXPECT_EQ(dir.Read("game_data.dat"), std::string(32, 'z')) << "showing never moves or changes the file";
}

TEST(SaveCommand, ShowNeverPrintsBytesThatAreNotText) {
  test::TempDir dir;
  std::string file, error;
  ASSERT_TRUE(SaveFileCipher::Encipher("{\"player_name\": \"\xff\xfe\x1b[2J\"}", file, error));
  dir.Write("game_data.dat", file);
  auto r = RunLumi({"save", "show", "--data-dir", dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("is not a save record"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\xff'), std::string::npos) << "no raw byte of the file";
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no terminal escape";
}

TEST(SaveCommand, ResetAsksFirstAndRemovesWithYes) {
  test::TempDir dir;
  WriteSave(dir.path(), 10);
  auto declined = RunLumi({"save", "reset", "--data-dir", dir.path()});  // no answer on stdin
  EXPECT_EQ(declined.exit_code, 1);
  EXPECT_NE(declined.out.find("Type yes to confirm"), std::string::npos) << declined.out;
  EXPECT_NE(declined.out.find("Nothing was removed."), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.File("game_data.dat")));

  auto removed = RunLumi({"save", "reset", "--yes", "--data-dir", dir.path()});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_NE(removed.out.find("Removed " + dir.File("game_data.dat")), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.File("game_data.dat")));

  auto again = RunLumi({"save", "reset", "--yes", "--data-dir", dir.path()});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.out.find("nothing to remove"), std::string::npos);
}

}  // namespace
}  // namespace lumi
