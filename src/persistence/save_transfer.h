// Moving a save between data folders: `lumi save show|export|import` on the
// desktop and a save file dropped onto the web page. The bytes move
// unchanged (the same cipher text everywhere); each way they are checked to
// be a save this game can read before they replace anything.
#pragma once

#include <string>
#include <string_view>

namespace lumi {

class Storage;

// True when `bytes` decipher under the build's key into a save record;
// `text`, when given, receives the deciphered JSON. False with the reason.
bool CheckSaveBytes(std::string_view bytes, std::string* text, std::string& error);

// The data folder's save file, read whole and checked. False with the reason
// (no save there, not a file, too large, not a readable save).
bool ReadSaveFile(Storage& storage, std::string& bytes, std::string* text, std::string& error);

// A file anywhere, read whole and checked as a save.
bool ReadSaveFileAt(Storage& storage, const std::string& path, std::string& bytes, std::string* text,
                    std::string& error);

// Checks `bytes` and, if they are a save, makes them the data folder's save
// file (creating the folder, replacing any save atomically).
bool InstallSaveFile(Storage& storage, std::string_view bytes, std::string& error);

}  // namespace lumi
