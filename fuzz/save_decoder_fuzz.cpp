// Fuzz target: the save as the game reads it. The input is a save's
// deciphered text (first byte even) or the file's own bytes (odd). Whatever
// loads must save, and load again to the same record with nothing out of
// range: what the game accepts it writes back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "persistence/save_cipher.h"
#include "persistence/save_data_manager.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "support/faulty_files.h"

namespace {

using namespace lumi;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "save decoder: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The record as the file would hold it, without what every save renews:
// its id, the digest slot and the test hook's text (written afresh from the
// hook, which a file never sets).
std::string Text(SaveData record) {
  record.save_id.clear();
  record.hash_of_contents.clear();
  record.scriptable_test_data_string.clear();
  return WriteRecordToText(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The files live in memory; only the folder is real, since saving checks
  // that it may be written.
  static const std::string folder = [] {
    Log::SetStream(LogStream::none);
    std::string error;
    Storage("/tmp/lumi-fuzz-save").Prepare(error);
    return std::string("/tmp/lumi-fuzz-save");
  }();
  if (size == 0) return 0;
  auto files = std::make_shared<test::MemoryFiles>(folder);
  Storage storage(folder, files);
  RandomStream random(1);
  const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string bytes = body, error;
  if (data[0] % 2 == 0 && !SaveFileCipher::Encipher(body, bytes, error)) return 0;
  files->File(folder + "/game_data.dat") = bytes;

  SaveDataManager first(storage, random);
  LogCapture log;
  first.loadGame();
  if (!log.Contains("Save data loaded from")) return 0;
  const std::string loaded = Text(first.save_data);
  log.Clear();
  if (!first.saveGame()) {
    // Only a record too large to write may be refused, and then the file
    // stays as it was.
    if (!log.Contains("the save would be")) Fail("a record that loaded could not be saved", loaded);
    if (files->File(folder + "/game_data.dat") != bytes) Fail("a refused save changed the file");
    return 0;
  }
  SaveDataManager second(storage, random);
  log.Clear();
  second.loadGame();
  if (!log.Contains("Save data loaded from")) Fail("a saved record does not load", loaded);
  if (log.Contains("out of its range") || log.Contains("which is not a")) {
    Fail("a saved record holds a value out of its range", log.lines().front());
  }
  if (Text(second.save_data) != loaded) Fail("a record read back differs from the one saved", loaded);
  return 0;
}
