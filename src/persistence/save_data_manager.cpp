#include "persistence/save_data_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "persistence/save_cipher.h"
#include "platform/guarded_call.h"
#include "platform/json_document.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace lumi {

SaveDataManager* SaveDataManager::saveDataManager = nullptr;

namespace {

// The test hook's fields as a JSON object, or "" when there is none.
std::string TestMetaText(const AnyDataAsset& test_meta) {
  DataAsset* asset = test_meta.get();
  if (!asset) return {};
  JsonTextWriter out(-1);
  FieldWriter writer(out, {});
  writer.BeginObject();
  asset->VisitFields(writer);
  writer.EndObject();
  return out.Take();
}

// A fault message may quote bytes of a damaged file; the log gets them as
// escapes, never raw.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7f) {
      out += fmt::format("\\x{:02x}", c);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

}  // namespace

SaveDataManager::SaveDataManager(World& world) : SaveDataManager(world.storage(), world.random().Get("save")) {}

SaveDataManager::SaveDataManager(Storage& storage, RandomStream& random) : storage_(storage), random_(random) {
  saveDataManager = this;
}

SaveDataManager::~SaveDataManager() {
  if (saveDataManager == this) saveDataManager = nullptr;
}

std::string SaveDataManager::SaveFilePath() const { return storage_.PathOf(SAVE_GAME_DATA_FILE_NAME); }

std::string SaveDataManager::generateHash(std::string_view save_state_string) {
  return SaveFileCipher::Sha256Hex(save_state_string);
}

void SaveDataManager::loadGame() {
  // Nothing in reading is meant to throw; should anything (memory), the
  // fresh record stands and the game goes on.
  GuardedCallReporting([this] { LoadSaveFile(); },
                       [this](std::string_view what) {
                         Log::Error("Error: {}", what);
                         save_data = SaveData();
                       });
}

void SaveDataManager::LoadSaveFile() {
  save_data = SaveData();
  unreadable_file_in_place_ = false;
  FileOperations& ops = storage_.ops();
  const std::string& folder = storage_.data_dir();
  if (ops.Exists(folder) && !ops.IsDirectory(folder)) {
    Log::Error("Error: the data folder {} is a file, not a folder; playing on a fresh record", folder);
    return;
  }
  const std::string path = SaveFilePath();
  if (!ops.Exists(path)) {
    Log::Write("<<NO .DAT SAVE DATA>>");
    return;
  }
  if (ops.IsDirectory(path)) {
    // Not a save at all: leave it alone. Saves will fail (and say so) until
    // it is moved.
    Log::Error("Error: {} is a folder, not a save file; it is left as it is and a fresh record stands", path);
    return;
  }
  const std::int64_t size = ops.FileSize(path);
  if (size < 0) {
    Log::Error("Error: {} is not a regular file; it is left as it is and a fresh record stands", path);
    return;
  }
  if (size > kMaxSaveFileBytes) {
    Log::Error("Error: the save file {} is {} bytes, more than the {} a save may have", path, size,
              kMaxSaveFileBytes);
    KeepUnreadableFileAside(path);
    return;
  }
  SaveData record;
  if (!ReadSaveFile(path, record)) {
    KeepUnreadableFileAside(path);
    return;
  }
  save_data = std::move(record);
  Log::Info("Save data loaded from {}", path);
}

bool SaveDataManager::ReadSaveFile(const std::string& path, SaveData& record) {
  std::string bytes, error;
  if (!storage_.ops().ReadAll(path, bytes, error)) {
    Log::Error("Error: cannot read the save file {}: {}", path, error);
    return false;
  }
  std::string text;
  if (!SaveFileCipher::Decipher(bytes, text, error)) {
    Log::Error("Error: {}", error);
    return false;
  }
  std::vector<FieldError> errors;
  std::vector<std::string> notes;
  if (!ReadRecordFromText(text, record, FieldReader::Mode::lenient, path, errors, &notes)) {
    std::string more = errors.size() > 1 ? fmt::format(" (and {} more)", errors.size() - 1) : "";
    Log::Error("Error: the save file is not a save record: {}{}",
              errors.empty() ? std::string("unknown fault") : Printable(errors.front().ToString()), more);
    return false;
  }
  if (!notes.empty()) {
    Log::Info("The save file {} holds null at {}; fresh defaults were taken there", path, fmt::join(notes, ", "));
  }
  return true;
}

bool SaveDataManager::KeepUnreadableFileAside(const std::string& path) {
  const std::string aside = storage_.PathOf(UNREADABLE_SAVE_FILE_NAME);
  std::string error;
  if (!storage_.ops().Rename(path, aside, error)) {
    unreadable_file_in_place_ = true;
    Log::Error("Error: the unreadable save file could not be kept aside as {}: {}; saving is refused so that it "
              "is not overwritten",
              aside, error);
    return false;
  }
  unreadable_file_in_place_ = false;
  Log::Info("The unreadable save file was kept aside as {}", aside);
  return true;
}

bool SaveDataManager::saveGame() {
  Log::Write("<<SaveGame called>>");
  bool saved = false;
  GuardedCallReporting([&] { saved = WriteSaveFile(); },
                       [](std::string_view what) { Log::Error("Error: the game could not be saved: {}", what); });
  return saved;
}

bool SaveDataManager::WriteSaveFile() {
  // a first, then b: the two draws are sequenced, not left to the order a
  // compiler evaluates arguments in (g++ and clang differ).
  const float a = random_.Value();
  const float b = random_.Value();
  save_data.save_id = fmt::format("{}-{}", a, b);
  save_data.hash_of_contents.clear();
  save_data.scriptable_test_data_string = TestMetaText(save_data.test_meta);
  // The stored text keeps `hash_of_contents` empty; the digest of exactly
  // that text is kept in memory only.
  const std::string text = WriteRecordToText(save_data);
  save_data.hash_of_contents = generateHash(text);

  std::string cipher_text, error;
  if (!SaveFileCipher::Encipher(text, cipher_text, error)) {
    Log::Error("Error: the save could not be enciphered: {}", error);
    return false;
  }
  if (!storage_.Prepare(error)) {
    Log::Error("Error: the game could not be saved: {}", error);
    return false;
  }
  const std::string path = SaveFilePath();
  if (unreadable_file_in_place_ && !KeepUnreadableFileAside(path)) {
    Log::Error("Error: the game was not saved, so that the unreadable save file {} is kept", path);
    return false;
  }
  if (!storage_.ops().WriteAtomic(path, cipher_text, error)) {
    Log::Error("Error: the game could not be saved: {}", error);
    return false;
  }
  return true;
}

bool SaveDataManager::SaveImage(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name) {
  Log::Write("<<SaveImage called>>");
  bool saved = false;
  GuardedCallReporting([&] { saved = WritePicture(rgb_pixels, file_name); },
                       [](std::string_view what) { Log::Error("Error: SaveImage: {}", what); });
  return saved;
}

std::optional<std::vector<std::uint8_t>> SaveDataManager::LoadImage(std::string_view file_name) {
  std::optional<std::vector<std::uint8_t>> picture;
  GuardedCallReporting([&] { picture = ReadPicture(file_name); },
                       [](std::string_view what) { Log::Error("Error: LoadImage: {}", what); });
  return picture;
}

bool SaveDataManager::WritePicture(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name) {
  if (!Storage::IsPlainFileName(file_name)) {
    Log::Error("Error: SaveImage: \"{}\" is not a plain file name; nothing was written", file_name);
    return false;
  }
  if (rgb_pixels.size() != kPictureBytes) {
    Log::Error("Error: SaveImage: {} bytes are not a {} x {} RGB picture ({} bytes); nothing was written",
              rgb_pixels.size(), kPictureSize, kPictureSize, kPictureBytes);
    return false;
  }
  std::string error;
  if (!storage_.Prepare(error)) {
    Log::Error("Error: SaveImage: {}", error);
    return false;
  }
  std::string_view bytes(reinterpret_cast<const char*>(rgb_pixels.data()), rgb_pixels.size());
  if (!storage_.ops().WriteAtomic(storage_.PathOf(file_name), bytes, error)) {
    Log::Error("Error: SaveImage: {}", error);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> SaveDataManager::ReadPicture(std::string_view file_name) {
  if (!Storage::IsPlainFileName(file_name)) {
    Log::Error("Error: LoadImage: \"{}\" is not a plain file name", file_name);
    return std::nullopt;
  }
  const std::string path = storage_.PathOf(file_name);
  FileOperations& ops = storage_.ops();
  if (!ops.Exists(path)) {
    Log::Write("<<NO .DAT SAVE DATA>>");
    return std::nullopt;
  }
  if (ops.FileSize(path) != std::int64_t(kPictureBytes)) {
    Log::Error("Error: LoadImage: {} is not a {} x {} RGB picture of {} bytes", path, kPictureSize, kPictureSize,
              kPictureBytes);
    return std::nullopt;
  }
  std::string bytes, error;
  if (!ops.ReadAll(path, bytes, error) || bytes.size() != kPictureBytes) {
    Log::Error("Error: LoadImage: cannot read {}: {}", path, error.empty() ? "it changed size" : error);
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace lumi
