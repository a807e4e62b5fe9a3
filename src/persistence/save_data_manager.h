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
  // Where an unreadable save file is kept aside, so that the next save does
  // not destroy the only copy of the player's progress.
  static constexpr std::string_view UNREADABLE_SAVE_FILE_NAME = "game_data.dat.unreadable";
  // A save file above this size is not read (a real one is a few tens of
  // kilobytes); it is kept aside like an unreadable one.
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
  // file when there is a readable one. A file that cannot be read is kept
  // aside as "game_data.dat.unreadable" and the fresh record stands.
  void loadGame();
  // Writes the whole live record to the save file, replacing the old one
  // atomically. False (logged) when it cannot be written; the record in
  // memory is kept either way and the game goes on.
  bool saveGame();
  // The lowercase hex SHA-256 of the text's UTF-8 bytes.
  static std::string generateHash(std::string_view save_state_string);

  // A photo by its file name, a plain name in the data folder ("photo_1.dat").
  // False / none, logged, for a bad name, a wrong size or a failing disk.
  bool SaveImage(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name);
  std::optional<std::vector<std::uint8_t>> LoadImage(std::string_view file_name);

  std::string SaveFilePath() const;

 private:
  void LoadSaveFile();
  bool WriteSaveFile();
  bool WritePicture(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name);
  std::optional<std::vector<std::uint8_t>> ReadPicture(std::string_view file_name);
  bool ReadSaveFile(const std::string& path, SaveData& record);
  bool KeepUnreadableFileAside(const std::string& path);

  Storage& storage_;
  RandomStream& random_;
  // An unreadable save file could not be moved aside: saving would destroy
  // it, so saves try again first and refuse while it stays.
  bool unreadable_file_in_place_ = false;
};

}  // namespace lumi
