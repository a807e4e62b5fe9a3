// `lumi save show`, `reset`, `export` and `import` as a developer meets them.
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

// Goes through the real SaveDataManager, so the commands under test read a file in the form the
// game writes. The ASSERT_TRUE inside can only leave this helper: if the save fails, the test is
// marked failed but its body still runs on.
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
  // Fatal on purpose: after a failed run the output may not be JSON, and the parse below would
  // throw instead of reporting r.err.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // ordered_json keeps the keys as printed. Plain nlohmann::json sorts them by name, which would
  // put "coin_count" ahead of "version" and break the check on the first key.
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
  // The failure goes to the error stream alone, so whoever pipes the record onward receives
  // nothing rather than half a record.
  EXPECT_TRUE(damaged.out.empty());
  EXPECT_EQ(dir.Read("game_data.dat"), std::string(32, 'z')) << "showing never moves or changes the file";
}

TEST(SaveCommand, ShowNeverPrintsBytesThatAreNotText) {
  test::TempDir dir;
  std::string file, error;
  // Enciphered properly, so the deciphering succeeds and the refusal has to come from reading the
  // text: 0xff is never valid UTF-8, and JSON allows no raw control character in a string. The `[`
  // also ends the \x1b escape, which would otherwise take in any hex digits that followed.
  ASSERT_TRUE(SaveFileCipher::Encipher("{\"player_name\": \"\xff\xfe\x1b[2J\"}", file, error));
  dir.Write("game_data.dat", file);
  auto r = RunLumi({"save", "show", "--data-dir", dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("is not a save record"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\xff'), std::string::npos) << "no raw byte of the file";
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no terminal escape";
}

// Three runs on one folder, in an order that matters: the declined one must leave the file for the
// confirmed one to remove, and the last finds the folder already without a save, which still
// counts as success.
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

// The two saves hold different coins, 777 and 5, so the final show tells which of them the folder
// ended up with.
TEST(SaveCommand, ExportAndImportMoveTheSameBytesBetweenFolders) {
  test::TempDir from, to, out;
  WriteSave(from.path(), 777);
  const std::string file = out.File("lumi-save.dat");
  auto exported = RunLumi({"save", "export", file, "--data-dir", from.path()});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(out.Read("lumi-save.dat"), from.Read("game_data.dat")) << "the cipher text itself, unchanged";

  // The same export a second time: the target now exists, and without --yes it is refused.
  auto again = RunLumi({"save", "export", file, "--data-dir", from.path()});
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("exists; add --yes"), std::string::npos) << again.err;

  // Into an empty folder (made as needed), then over another save only when confirmed.
  const std::string fresh = to.File("new/folder");
  auto imported = RunLumi({"save", "import", file, "--data-dir", fresh});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(to.Read("new/folder/game_data.dat"), out.Read("lumi-save.dat"));
  // The earlier import went to a subfolder, so this folder had no save of its own until now. The 5
  // coins are what the unconfirmed import must leave and the confirmed one must replace.
  WriteSave(to.path(), 5);
  auto declined = RunLumi({"save", "import", file, "--data-dir", to.path()});
  EXPECT_EQ(declined.exit_code, 1);
  EXPECT_NE(declined.out.find("Nothing was changed."), std::string::npos) << declined.out;
  auto replaced = RunLumi({"save", "import", file, "--yes", "--data-dir", to.path()});
  ASSERT_EQ(replaced.exit_code, 0) << replaced.err;
  auto shown = RunLumi({"save", "show", "--data-dir", to.path()});
  EXPECT_EQ(nlohmann::json::parse(shown.out).at("coin_count"), 777);
}

TEST(SaveCommand, ImportRefusesWhatIsNotASaveAndChangesNothing) {
  test::TempDir dir, other;
  WriteSave(dir.path(), 10);
  const std::string before = dir.Read("game_data.dat");
  // This text is 43 bytes, a prime number, so it cannot be a whole number of cipher blocks; the 48
  // bytes below can. Length alone could rule out the first but not the second, yet both must give
  // the same message.
  other.Write("notes.txt", "not a save at all, just text of some length");
  other.Write("blocks.dat", std::string(48, 'q'));
  struct Case {
    const char* what;
    std::string file;
    const char* says;
  };
  const Case cases[] = {
      {"a missing file", other.File("missing.dat"), "there is no file at"},
      {"a folder", other.path(), "not a regular file"},
      {"text", other.File("notes.txt"), "does not decipher"},
      {"whole blocks of noise", other.File("blocks.dat"), "does not decipher"},
  };
  for (const Case& c : cases) {
    // With --yes given, a missing confirmation cannot be the reason for the refusal; only the
    // check of the file itself can.
    auto r = RunLumi({"save", "import", c.file, "--yes", "--data-dir", dir.path()});
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    // Compared after each case, so a refusal that had already touched the save is reported under
    // the case that did it.
    EXPECT_EQ(dir.Read("game_data.dat"), before) << c.what;
  }
  // The export reads from the data folder, and this one holds only the two stray files, with no
  // game_data.dat among them.
  auto nothing = RunLumi({"save", "export", other.File("x.dat"), "--data-dir", other.path()});
  EXPECT_EQ(nothing.exit_code, 1);
  EXPECT_NE(nothing.err.find("there is no save file"), std::string::npos) << nothing.err;
}

}  // namespace
}  // namespace lumi
