/*
 * Checks whether bytes are a usable save and carries such saves between the data folder and a
 * caller's buffer. CheckSaveBytes is the common gate: reading passes through it after the bytes
 * are loaded, installing before anything is written. No live SaveDataManager is involved, so one
 * that is already running does not notice an installed file until its next loadGame, and a
 * saveGame before that may replace it.
 */
#include "persistence/save_transfer.h"

#include <fmt/format.h>

#include <vector>

#include "persistence/save_cipher.h"
#include "persistence/save_data.h"
#include "persistence/save_data_manager.h"
#include "platform/json_document.h"
#include "platform/storage.h"

namespace lumi {

bool CheckSaveBytes(std::string_view bytes, std::string* text, std::string& error) {
  // Uses the fixed limit, not the smaller one a manager may have been given.
  if (std::int64_t(bytes.size()) > SaveDataManager::kMaxSaveFileBytes) {
    error = fmt::format("{} bytes is more than a save may have", bytes.size());
    return false;
  }
  std::string plain, why;
  if (!SaveFileCipher::Decipher(bytes, plain, why)) {
    error = fmt::format("it does not decipher as a save of this game: {}", why);
    return false;
  }
  // Only a real record counts; the game would not read anything else.
  SaveData record;
  std::vector<FieldError> errors;
  if (!ReadRecordFromText(plain, record, FieldReader::Mode::lenient, "the save", errors)) {
    error = fmt::format("it deciphers but is not a save record: {}",
                        errors.empty() ? std::string("unknown fault") : errors.front().ToString());
    return false;
  }
  // `text` may be null, and it is set only after all checks have passed.
  if (text) *text = std::move(plain);
  return true;
}

bool ReadSaveFileAt(Storage& storage, const std::string& path, std::string& bytes, std::string* text,
                    std::string& error) {
  FileOperations& ops = storage.ops();
  if (!ops.Exists(path)) {
    error = fmt::format("there is no file at {}", path);
    return false;
  }
  const std::int64_t size = ops.FileSize(path);
  // A negative size marks something that exists but is no regular file.
  if (size < 0) {
    error = fmt::format("{} is not a regular file", path);
    return false;
  }
  if (size > SaveDataManager::kMaxSaveFileBytes) {
    error = fmt::format("{} is larger than a save may be ({} bytes)", path, size);
    return false;
  }
  std::string why;
  if (!ops.ReadAll(path, bytes, why)) {
    error = fmt::format("cannot read {}: {}", path, why);
    return false;
  }
  // On this failure `bytes` already holds what was read, so callers must go by the return value.
  if (!CheckSaveBytes(bytes, text, why)) {
    error = fmt::format("{} is not a save: {}", path, why);
    return false;
  }
  return true;
}

bool ReadSaveFile(Storage& storage, std::string& bytes, std::string* text, std::string& error) {
  const std::string path = storage.PathOf(SaveDataManager::SAVE_GAME_DATA_FILE_NAME);
  if (!storage.ops().Exists(path)) {
    error = fmt::format("there is no save file at {}", path);
    return false;
  }
  return ReadSaveFileAt(storage, path, bytes, text, error);
}

bool InstallSaveFile(Storage& storage, std::string_view bytes, std::string& error) {
  std::string why;
  // Comes before any change to the disk, so a bad file leaves the existing save untouched.
  if (!CheckSaveBytes(bytes, nullptr, why)) {
    error = fmt::format("the file is not a save: {}", why);
    return false;
  }
  if (!storage.Prepare(why)) {
    error = why;
    return false;
  }
  const std::string path = storage.PathOf(SaveDataManager::SAVE_GAME_DATA_FILE_NAME);
  if (storage.ops().IsDirectory(path)) {
    error = fmt::format("{} is a folder, not a save file; it is left alone", path);
    return false;
  }
  if (!storage.ops().WriteAtomic(path, bytes, why)) {
    error = why;
    return false;
  }
  return true;
}

}  // namespace lumi
