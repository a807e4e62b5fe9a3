// Keeps the live save record and moves it to and from the enciphered save
// file "game_data.dat" in the data folder; also stores the photos taken at
// the end of some levels as small raw picture files beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/save_data.h"

namespace lumi {

class RandomStream;
class Storage;
class World;

// The save file is the cipher text and nothing else (SaveFileCipher): no
// header, length, vector or digest. Its plain text is the record as pretty
// JSON in UTF-8, keys in declaration order, enumerations as numbers, with
// `hash_of_contents` empty and this save's `save_id`.
//
// The boot creates a manager and every level container scene creates a new
// one; each is followed at once by `loadGame`, so the live record is re-read
// whenever a level scene opens. Nothing saves on its own: code that changes
// progress saves it.
class SaveDataManager {
 public:
  // The live manager: the most recently created one (null once it is gone).
  static SaveDataManager* saveDataManager;
  static constexpr std::string_view SAVE_GAME_DATA_FILE_NAME = "game_data.dat";
  // The scripts' hook that saves over and over: {"hook": "save_loop", "argument": 1000}.
  static constexpr const char* kSaveLoopHook = "save_loop";
  // A save file that proved damaged (it was read whole and does not
  // decipher, or is not a save record) or is not a file at all is kept
  // aside under this name and a number, "game_data.dat.unreadable-1", "-2",
  // ..., so that no save destroys what a player had; the newest
  // `kKeptAsideCopies` are kept.
  static constexpr std::string_view UNREADABLE_SAVE_FILE_PREFIX = "game_data.dat.unreadable-";
  static constexpr int kKeptAsideCopies = 3;
  // The most a save file may hold, for the writer and the reader alike: a
  // save that would be larger is not written (the old file stays), and a
  // larger file is not read. A real one is a few tens of kilobytes, and one
  // with every list at its bound a few megabytes.
  static constexpr std::int64_t kMaxSaveFileBytes = 16 * 1024 * 1024;
  // A photo: 256 × 256 pixels of red, green, blue bytes, rows bottom to top.
  static constexpr int kPictureSize = 256;
  static constexpr std::size_t kPictureBytes = std::size_t(kPictureSize) * kPictureSize * 3;

  SaveData save_data;

  // Files live in the world's data folder; save ids come from its "save"
  // random stream. The manager must not outlive the world.
  explicit SaveDataManager(World& world);
  SaveDataManager(Storage& storage, RandomStream& random);
  ~SaveDataManager();
  SaveDataManager(const SaveDataManager&) = delete;
  SaveDataManager& operator=(const SaveDataManager&) = delete;

  // Replaces `save_data` by a fresh record, then by the record in the save
  // file when there is a readable one. A damaged file is kept aside and the
  // fresh record stands. A file that is there but cannot be read (permission
  // denied, an I/O error) is left alone: the game plays on from memory and
  // never saves over it (each save tries to read it again first).
  void loadGame();
  // Writes the whole live record to the save file, replacing the old one
  // atomically. False (logged) when it cannot be written or must not be; the
  // record in memory is kept either way and the game goes on.
  bool saveGame();
  // The lowercase hex SHA-256 of the text's UTF-8 bytes.
  static std::string generateHash(std::string_view save_state_string);

  // A photo by its file name, a plain name in the data folder ("photo_1.dat").
  // False / none, logged, for a bad name, a wrong size or a failing disk.
  bool SaveImage(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name);
  std::optional<std::vector<std::uint8_t>> LoadImage(std::string_view file_name);

  std::string SaveFilePath() const;
  // The size limit this manager reads and writes by: `kMaxSaveFileBytes`,
  // or a smaller one a test sets to reach it quickly.
  std::int64_t max_save_file_bytes() const { return max_file_bytes_; }
  void SetMaxSaveFileBytes(std::int64_t bytes) { max_file_bytes_ = bytes; }

 private:
  // Why the file in the save's place must not be written over.
  enum class Guard {
    none,
    // It could not be read: it may hold the player's progress.
    not_read,
    // It became readable after a failed read, so the record in memory is not
    // the one it holds; the next load takes it.
    not_loaded,
    // Damaged, or not a file, and it could not be moved aside.
    in_the_way,
  };
  // What is in the save's place.
  enum class Found { nothing, record, not_read, damaged, odd };

  void LoadSaveFile();
  // Looks at the save's place and reads the record when there is one.
  Found Inspect(SaveData& record, std::string& why, std::vector<FieldNote>* notes);
  bool WriteSaveFile();
  // Clears the guard when the reason for it has gone; false while it stays.
  bool MaySave();
  bool WritePicture(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name);
  std::optional<std::vector<std::uint8_t>> ReadPicture(std::string_view file_name);
  Found ReadSaveFile(const std::string& path, SaveData& record, std::string& why, std::vector<FieldNote>* notes);
  // Moves what is in the save's place to the next kept-aside name and drops
  // the oldest copies; false (logged) when it cannot be moved.
  bool KeepAside(const std::string& what);
  void DropOldCopies();
  void RemoveLeftoverTemporaryFile();

  Storage& storage_;
  RandomStream& random_;
  Guard guard_ = Guard::none;
  std::int64_t max_file_bytes_ = kMaxSaveFileBytes;
};

}  // namespace lumi
