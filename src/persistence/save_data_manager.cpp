/*
 * Holds one game record in memory and exchanges it with one enciphered file, preserving a file it
 * cannot use. Loading runs from Inspect through ReadSaveFile to a Found verdict, which decides
 * whether the record is taken, the file is moved aside or guard_ is raised. Saving turns the
 * record into text, hashes and enciphers it, then asks MaySave, which consults guard_, before the
 * atomic write. loadGame has to come before the first saveGame: a new manager starts with no guard
 * and would write over an existing file. Pictures share the storage but skip the cipher and
 * guard_.
 */
#include "persistence/save_data_manager.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <functional>

#include "persistence/save_cipher.h"
#include "platform/json_document.h"
#include "platform/json_text.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "platform/test_hooks.h"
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
    // The cast matters where char is signed: byte 0xc3 would be negative there and would not
    // format as two hex digits. A newline comes out as \x0a and the UTF-8 bytes of é as \xc3\xa9.
    // A backslash is printable and passes unchanged, so the result is for reading, not for turning
    // back into bytes.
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

// Delegates to the other constructor first, so this manager is already the live one when the hook
// is registered.
SaveDataManager::SaveDataManager(World& world) : SaveDataManager(world.storage(), world.random().Get("save")) {
  // For the crash tests: saves in a row, each with one coin more, each
  // logged once it is on the disk. It works on whichever manager is live.
  world.Service<TestHooks>().Register(kSaveLoopHook, [](const EventArg& argument, std::string& error) {
    // get_if gives null when the argument holds another type, so a missing or non-integer count
    // ends in the same message as zero or a negative one.
    const int* count = std::get_if<int>(&argument.value);
    if (!count || *count < 1) {
      error = "save_loop takes a number of saves, at least 1";
      return false;
    }
    // Looked up when the hook runs, not captured at registration: the lambda holds no pointer to
    // the manager that registered it, which may be gone by then.
    SaveDataManager* live = saveDataManager;
    if (!live) {
      error = "no save manager is live";
      return false;
    }
    for (int i = 1; i <= *count; ++i) {
      live->save_data.IncrementCoinCount(1);
      // The first failure ends the loop; the saves before it stay done, and the number in the
      // message tells how far it came.
      if (!live->saveGame()) {
        error = fmt::format("save {} of the loop failed", i);
        return false;
      }
      Log::Info("Save loop: save {} is on the disk with {} coins", i, live->save_data.coin_count);
    }
    return true;
  });
}

SaveDataManager::SaveDataManager(Storage& storage, RandomStream& random) : storage_(storage), random_(random) {
  saveDataManager = this;
}

// A new manager may be created before the old one is destroyed. Without the comparison the old
// one's destructor would clear the pointer that already belongs to the new one.
SaveDataManager::~SaveDataManager() {
  if (saveDataManager == this) saveDataManager = nullptr;
}

std::string SaveDataManager::SaveFilePath() const { return storage_.PathOf(SAVE_GAME_DATA_FILE_NAME); }

std::string SaveDataManager::generateHash(std::string_view save_state_string) {
  return SaveFileCipher::Sha256Hex(save_state_string);
}

void SaveDataManager::loadGame() {
  // Nothing in reading is meant to throw; should anything (memory), the
  // fresh record stands, the file is left alone and the game goes on.
  GuardedCallReporting([this] { LoadSaveFile(); },
                       [this](std::string_view what) {
                         Log::Error("Error: {}", what);
                         save_data = SaveData();
                         // With this guard the next saveGame inspects the file again before it may
                         // write, since nothing is known about what the file holds.
                         guard_ = Guard::not_read;
                       });
}

void SaveDataManager::LoadSaveFile() {
  // Reset before any check, so that each early return below leaves a fresh record and not the one
  // from an earlier load.
  save_data = SaveData();
  // A guard of not_loaded is lifted by this reset alone; MaySave refuses for as long as it stands.
  guard_ = Guard::none;
  const std::string& folder = storage_.data_dir();
  const FileStatus folder_status = storage_.ops().Status(folder, true);
  if (folder_status.kind == FileKind::unknown) {
    guard_ = Guard::not_read;
    Log::Error("Error: cannot look at the data folder {}: {}; the game plays on from memory without saving over "
              "what it holds",
              folder, folder_status.error);
    return;
  }
  // A missing folder is no error, as on a first start: it goes on to Inspect like an existing one.
  if (folder_status.kind != FileKind::missing && folder_status.kind != FileKind::folder) {
    Log::Error("Error: the data folder {} is a file, not a folder; playing on a fresh record", folder);
    return;
  }
  RemoveLeftoverTemporaryFile();
  const std::string path = SaveFilePath();
  // Read into a local record and moved into save_data after the switch, so a file that fails
  // halfway through parsing cannot leave its fields in the live record.
  SaveData record;
  std::string why;
  std::vector<FieldNote> notes;
  switch (Inspect(record, why, &notes)) {
    case Found::nothing: Log::Write("<<NO .DAT SAVE DATA>>"); return;
    case Found::record: break;
    case Found::not_read:
      guard_ = Guard::not_read;
      Log::Error("Error: {}; it is left as it is, and the game plays on from memory without saving over it", why);
      return;
    case Found::damaged:
      Log::Error("Error: {}", why);
      KeepAside(path);
      return;
    case Found::odd:
      Log::Error("Error: {} is {}; a fresh record stands", path, why);
      KeepAside(path);
      return;
  }
  save_data = std::move(record);
  // Nulls are gathered and logged as one line after the loop, while the other kinds of note get a
  // line each.
  std::vector<std::string> nulls;
  for (const FieldNote& note : notes) {
    switch (note.kind) {
      case FieldNote::Kind::null_value: nulls.push_back(note.pointer); break;
      case FieldNote::Kind::out_of_range:
        Log::Info("The save file {} holds {} at {}; the default was taken there", path, Printable(note.message),
                  note.pointer);
        break;
      case FieldNote::Kind::long_list:
        Log::Info("The save file {} holds {} at {}; every entry is kept", path, note.message, note.pointer);
        break;
    }
  }
  if (!nulls.empty()) {
    Log::Info("The save file {} holds null at {}; fresh defaults were taken there", path, fmt::join(nulls, ", "));
  }
  Log::Info("Save data loaded from {}", path);
}

// Sorts what it finds by what may be done with it. not_read may pass, so the file stays where it
// is; damaged and odd will not become a save by waiting, so the callers move them aside. `why` is
// filled for those three verdicts and left alone for nothing and record. `notes` may be null when
// the caller has no use for them.
SaveDataManager::Found SaveDataManager::Inspect(SaveData& record, std::string& why, std::vector<FieldNote>* notes) {
  FileOperations& ops = storage_.ops();
  const std::string path = SaveFilePath();
  // Starts as the save's own path and changes to the target when that is a link. Reading uses
  // read_path, while the callers set aside the save's own path, never the target.
  std::string read_path = path;
  FileStatus status = ops.Status(path, false);
  if (status.kind == FileKind::link) {
    // A link is followed only to a file of the data folder itself: the game
    // reads and replaces nothing elsewhere.
    std::string target, error;
    if (!ops.ResolvePath(path, target, error)) {
      why = fmt::format("a link that leads nowhere ({})", error);
      return Found::odd;
    }
    if (!storage_.IsInDataFolder(target)) {
      why = fmt::format("a link to {}, outside the data folder", target);
      return Found::odd;
    }
    read_path = target;
    // The first status described the link, so kind and size are taken again from the target before
    // they are judged below.
    status = ops.Status(target, false);
  }
  switch (status.kind) {
    case FileKind::missing: return Found::nothing;
    case FileKind::unknown:
      why = fmt::format("cannot look at the save file {}: {}", path, status.error);
      return Found::not_read;
    case FileKind::folder: why = "a folder, not a save file"; return Found::odd;
    case FileKind::link: why = "a link to a link"; return Found::odd;
    case FileKind::other: why = "a pipe, a device or a socket, not a save file"; return Found::odd;
    case FileKind::regular: break;
  }
  // Checked before reading so that a huge file is never pulled into memory. A file of exactly the
  // limit passes.
  if (status.size > max_file_bytes_) {
    // No save of ours is that large, so it cannot be one.
    why = fmt::format("the save file {} is {} bytes, more than the {} a save may have", path, status.size,
                      max_file_bytes_);
    return Found::damaged;
  }
  return ReadSaveFile(read_path, record, why, notes);
}

// Goes through read, size, decipher and parse, and stops at the first that fails. A failed read
// gives not_read, because the disk may recover; a failure after that concerns the bytes themselves
// and gives damaged. The callers use `record` only after Found::record.
SaveDataManager::Found SaveDataManager::ReadSaveFile(const std::string& path, SaveData& record, std::string& why,
                                                     std::vector<FieldNote>* notes) {
  std::string bytes, error;
  FileOperations& ops = storage_.ops();
  if (!ops.ReadAll(path, bytes, error)) {
    // The file may have vanished between the status check in Inspect and this read; that counts as
    // no save, not as a failing disk.
    if (ops.Status(path, false).kind == FileKind::missing) return Found::nothing;
    why = fmt::format("cannot read the save file {}: {}", path, error);
    return Found::not_read;
  }
  // Measured again on the bytes in hand, since the file may have grown after Inspect took its
  // size.
  if (std::int64_t(bytes.size()) > max_file_bytes_) {
    why = fmt::format("the save file {} is {} bytes, more than the {} a save may have", path, bytes.size(),
                      max_file_bytes_);
    return Found::damaged;
  }
  std::string text;
  if (!SaveFileCipher::Decipher(bytes, text, error)) {
    why = error;
    return Found::damaged;
  }
  std::vector<FieldError> errors;
  if (!ReadRecordFromText(text, record, FieldReader::Mode::lenient, path, errors, notes)) {
    // Only the first fault is quoted: with three errors the message ends in "(and 2 more)".
    std::string more = errors.size() > 1 ? fmt::format(" (and {} more)", errors.size() - 1) : "";
    why = fmt::format("the save file is not a save record: {}{}",
                      errors.empty() ? std::string("unknown fault") : Printable(errors.front().ToString()), more);
    return Found::damaged;
  }
  return Found::record;
}

void SaveDataManager::RemoveLeftoverTemporaryFile() {
  // A save writes this file and renames it over the save; one still here
  // was left by a save that was cut off, and the save beside it is whole.
  FileOperations& ops = storage_.ops();
  const std::string temp = SaveFilePath() + ".tmp";
  const FileKind kind = ops.Status(temp, false).kind;
  // A missing file ends here without a log line, and a folder or a device under this name is not
  // removed.
  if (kind != FileKind::regular && kind != FileKind::link) return;
  std::string error;
  if (ops.Remove(temp, error)) {
    Log::Info("The temporary file {} of a save that was cut off was removed", temp);
  } else {
    Log::Error("Error: the temporary file {} of a save that was cut off cannot be removed: {}", temp, error);
  }
}

namespace {
// The number of a kept-aside copy's name, or 0 when it is not one.
int KeptAsideNumber(std::string_view name) {
  if (name.substr(0, SaveDataManager::UNREADABLE_SAVE_FILE_PREFIX.size()) !=
      SaveDataManager::UNREADABLE_SAVE_FILE_PREFIX) {
    return 0;
  }
  std::string_view digits = name.substr(SaveDataManager::UNREADABLE_SAVE_FILE_PREFIX.size());
  // A leading zero is refused because DropOldCopies builds the file name again from the number:
  // "-012" would give 12 and point at another file. Zero itself is refused too, which leaves 0
  // free to mean "not a copy".
  if (digits.empty() || digits.size() > 9 || digits.front() == '0' ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return 0;
  }
  // At most nine digits get here, so the largest value is 999999999; that fits an int and stoi
  // cannot throw.
  return std::stoi(std::string(digits));
}
}  // namespace

// Called for the verdicts damaged and odd, both on loading and from MaySave. It settles guard_
// itself: none once the place is free, in_the_way when the move fails.
bool SaveDataManager::KeepAside(const std::string& what) {
  FileOperations& ops = storage_.ops();
  std::vector<std::string> names;
  std::string error;
  // Counts on from the highest number in use and does not fill gaps, so a higher number means a
  // later copy. With copies 2, 3 and 5 present the first name tried is 6. When the folder cannot
  // be listed, the search starts at 1 and the loop below steps over names that are taken.
  int newest = 0;
  if (ops.ListFolder(storage_.data_dir(), names, error)) {
    for (const std::string& name : names) newest = std::max(newest, KeptAsideNumber(name));
  }
  // Never onto a name that is taken (the folder may not have been listed).
  std::string aside;
  do {
    aside = storage_.PathOf(fmt::format("{}{}", UNREADABLE_SAVE_FILE_PREFIX, ++newest));
  } while (ops.Status(aside, false).kind != FileKind::missing && newest < 999'999'999);
  if (!ops.Rename(what, aside, error)) {
    guard_ = Guard::in_the_way;
    Log::Error("Error: the unreadable save file could not be kept aside as {}: {}; saving is refused so that it "
              "is not overwritten",
              aside, error);
    return false;
  }
  guard_ = Guard::none;
  Log::Info("The unreadable save file was kept aside as {}", aside);
  // Old copies go only after the new one has its name, so a failed rename costs none of them.
  DropOldCopies();
  return true;
}

// Works by the numbers in the names, not by file times. A failure here is not reported to the
// caller: the surplus copies stay and are tried again the next time a file is set aside.
void SaveDataManager::DropOldCopies() {
  FileOperations& ops = storage_.ops();
  std::vector<std::string> names;
  std::string error;
  if (!ops.ListFolder(storage_.data_dir(), names, error)) return;
  std::vector<int> numbers;
  for (const std::string& name : names) {
    if (int n = KeptAsideNumber(name)) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  // The numbers run from high to low, so the first three are skipped: of 6, 5, 4, 3 and 2, the
  // copies 3 and 2 are removed. A folder with such a name takes up one of the places.
  for (std::size_t i = kKeptAsideCopies; i < numbers.size(); ++i) {
    const std::string old = storage_.PathOf(fmt::format("{}{}", UNREADABLE_SAVE_FILE_PREFIX, numbers[i]));
    const FileKind kind = ops.Status(old, false).kind;
    if (kind != FileKind::regular && kind != FileKind::link) continue;  // a folder set aside stays
    if (ops.Remove(old, error)) {
      Log::Info("The kept-aside save file {} was removed: the newest {} are kept", old, kKeptAsideCopies);
    }
  }
}

// Runs just before the write and may change the disk, since it can move an unusable file aside.
// With Guard::none it answers without looking at the file.
bool SaveDataManager::MaySave() {
  const std::string path = SaveFilePath();
  switch (guard_) {
    case Guard::none: return true;
    case Guard::not_loaded:
      Log::Error("Error: the game was not saved: the save file {} holds a record this scene has not loaded; the "
                "next level loads it",
                path);
      return false;
    case Guard::not_read:
    case Guard::in_the_way: break;
  }
  // Whatever kept the file from being read or moved may have passed.
  SaveData record;
  std::string why;
  // Only the verdict counts here; the record read is thrown away, because taking it would replace
  // the progress made in memory.
  switch (Inspect(record, why, nullptr)) {
    // The file that was in the way is gone, so there is nothing left to protect.
    case Found::nothing: guard_ = Guard::none; return true;
    case Found::record:
      guard_ = Guard::not_loaded;
      Log::Error("Error: the game was not saved: the save file {} can be read now, and holds a record this scene "
                "has not loaded; the next level loads it",
                path);
      return false;
    case Found::not_read:
      Log::Error("Error: the game was not saved: {}; it is left as it is", why);
      return false;
    case Found::damaged:
    case Found::odd:
      Log::Error("Error: {}", why);
      // KeepAside has already set the guard to none, so the save goes ahead and later ones pass at
      // once.
      if (KeepAside(path)) return true;
      Log::Error("Error: the game was not saved, so that the unreadable save file {} is kept", path);
      return false;
  }
  return false;
}

bool SaveDataManager::saveGame() {
  Log::Write("<<SaveGame called>>");
  // Stays false when WriteSaveFile throws, so the caller sees an exception as an ordinary failed
  // save.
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
  // The id and the fields set below change in the live record even when a later step fails and
  // nothing is written.
  save_data.save_id = fmt::format("{}-{}", a, b);
  // Cleared before the text is made; otherwise the digest of the previous save would be written
  // into the file and hashed along with it.
  save_data.hash_of_contents.clear();
  // Has to be refreshed before WriteRecordToText, or the file would carry the text of an earlier
  // state of test_meta.
  save_data.scriptable_test_data_string = TestMetaText(save_data.test_meta);
  // The stored text keeps `hash_of_contents` empty; the digest of exactly
  // that text is kept in memory only.
  const std::string text = WriteRecordToText(save_data);
  save_data.hash_of_contents = generateHash(text);

  const std::string path = SaveFilePath();
  // The cipher text is the text padded to whole blocks of 16 bytes.
  const std::int64_t file_bytes = std::int64_t(text.size() / 16 + 1) * 16;
  // The size is worked out before any enciphering. A text of 100 bytes gives 100 / 16 + 1 = 7
  // blocks, 112 bytes; one of 96 bytes also gives 7, as a text that fills its blocks gets one more
  // for the padding.
  if (file_bytes > max_file_bytes_) {
    Log::Error("Error: the game was not saved: the save would be {} bytes, more than the {} a save may have; {} "
              "is kept as it was",
              file_bytes, max_file_bytes_, path);
    return false;
  }
  std::string cipher_text, error;
  if (!SaveFileCipher::Encipher(text, cipher_text, error)) {
    Log::Error("Error: the save could not be enciphered: {}", error);
    return false;
  }
  if (!storage_.Prepare(error)) {
    Log::Error("Error: the game could not be saved: {}", error);
    return false;
  }
  // Asked last, because it may move the file in the save's place. A save that fails on its size,
  // the cipher or the folder leaves that file where it was.
  if (!MaySave()) return false;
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
  // Stays empty when ReadPicture throws, so the caller handles an exception like a missing
  // picture.
  std::optional<std::vector<std::uint8_t>> picture;
  GuardedCallReporting([&] { picture = ReadPicture(file_name); },
                       [](std::string_view what) { Log::Error("Error: LoadImage: {}", what); });
  return picture;
}

bool SaveDataManager::WritePicture(std::span<const std::uint8_t> rgb_pixels, std::string_view file_name) {
  // Checked before the name is joined to the folder, so a name with a path in it cannot lead the
  // write elsewhere.
  if (!Storage::IsPlainFileName(file_name)) {
    Log::Error("Error: SaveImage: \"{}\" is not a plain file name; nothing was written", file_name);
    return false;
  }
  // The file has no header, so its length is the only sign of a picture: 256 * 256 * 3 = 196608
  // bytes, neither more nor fewer.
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
  // A picture that does not exist is an ordinary answer and is not logged as an error.
  if (!ops.Exists(path)) {
    Log::Write("<<NO .DAT SAVE DATA>>");
    return std::nullopt;
  }
  // Compared before reading, so a file of another size is refused without being loaded.
  if (ops.FileSize(path) != std::int64_t(kPictureBytes)) {
    Log::Error("Error: LoadImage: {} is not a {} x {} RGB picture of {} bytes", path, kPictureSize, kPictureSize,
              kPictureBytes);
    return std::nullopt;
  }
  std::string bytes, error;
  // The length is checked again because the file may change after FileSize. In that case the read
  // itself succeeded and `error` is empty, hence the substitute text.
  if (!ops.ReadAll(path, bytes, error) || bytes.size() != kPictureBytes) {
    Log::Error("Error: LoadImage: cannot read {}: {}", path, error.empty() ? "it changed size" : error);
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace lumi
