// The save's costs on the record of a player 300 levels in (every store item
// owned, 50 home objects revealed, every mount, a full character record:
// save_300_levels.json): saveGame (also as the game runs it, its folder
// locked and each log line written through) and loadGame with the disk
// left out, and
// beside them the floor they are measured against, the JSON library alone
// writing and parsing the same text and the cipher and digest alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "persistence/save_cipher.h"
#include "persistence/save_data_manager.h"
#include "platform/json_document.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/storage.h"
#include "support/faulty_files.h"

namespace lumi {
namespace {

// The fixture record, the text a save of it writes and that text enciphered.
struct Fixture {
  std::string folder;
  std::shared_ptr<test::MemoryFiles> files;
  Storage storage;
  RandomStream random{300};
  SaveDataManager manager;
  std::string text;
  std::string cipher_text;
  // Stays false when the constructor returns early; each benchmark then skips itself instead of
  // timing an unfilled fixture.
  bool ok = false;

  Fixture()
      : folder((std::filesystem::temp_directory_path() / "lumi-bench-save").string()),
        files(std::make_shared<test::MemoryFiles>(folder)),
        storage(folder, files),
        manager(storage, random) {
    Log::SetStream(LogStream::none);
    std::filesystem::create_directories(folder);
    std::ifstream in(std::string(LUMI_BENCH_DIR) + "/save_300_levels.json", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), {});
    std::vector<FieldError> errors;
    if (!ReadRecordFromText(fixture, manager.save_data, FieldReader::Mode::lenient, "fixture", errors)) return;
    if (!manager.saveGame()) return;
    cipher_text = files->File(manager.SaveFilePath());
    std::string error;
    ok = SaveFileCipher::Decipher(cipher_text, text, error);
  }
};

// Built on the first call and shared by every benchmark in the process, so its set-up falls
// outside the timed loops, and what one benchmark changes in the manager or the files carries over
// to the next.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes"] = double(bytes);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_SaveGame(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  for (auto _ : state) benchmark::DoNotOptimize(f.manager.saveGame());
  Report(state, f.files->File(f.manager.SaveFilePath()).size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

// As the game saves: its folder locked and every log line written through
// to lumi.log (the "<<SaveGame called>>" line each save).
void BM_SaveGameLoggedAndLocked(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  DataFolderLock lock;
  std::string error;
  if (!f.storage.Lock(lock, error)) return state.SkipWithError(error.c_str());
  Log::SetFile(f.folder + "/lumi.log");
  for (auto _ : state) benchmark::DoNotOptimize(f.manager.saveGame());
  Log::SetFile("");
  Report(state, f.files->File(f.manager.SaveFilePath()).size());
}
BENCHMARK(BM_SaveGameLoggedAndLocked)->Unit(benchmark::kMicrosecond);

void BM_LoadGame(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  // Puts the fixture's file back, as BM_SaveGame may have replaced it; the loads then start from
  // the same bytes whichever benchmarks ran before.
  f.files->File(f.manager.SaveFilePath()) = f.cipher_text;
  for (auto _ : state) {
    f.manager.loadGame();
    benchmark::DoNotOptimize(f.manager.save_data.coin_count);
  }
  if (f.manager.save_data.fake_current_level_index != 300) state.SkipWithError("the save did not load");
  Report(state, f.cipher_text.size());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMicrosecond);

// ---- the floor.

void BM_FloorJsonLibraryWrite(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  // ordered_json keeps the keys in the text's order, where plain json would sort them. The parse
  // stays outside the loop, so only the dump is timed.
  const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(f.text);
  for (auto _ : state) benchmark::DoNotOptimize(tree.dump(4));
  Report(state, f.text.size());
}
BENCHMARK(BM_FloorJsonLibraryWrite)->Unit(benchmark::kMicrosecond);

void BM_FloorJsonLibraryParse(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  // The tree is a temporary, so each round also pays for freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(f.text));
  Report(state, f.text.size());
}
BENCHMARK(BM_FloorJsonLibraryParse)->Unit(benchmark::kMicrosecond);

void BM_FloorEncipher(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  std::string out, error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileCipher::Encipher(f.text, out, error));
  Report(state, f.text.size());
}
BENCHMARK(BM_FloorEncipher)->Unit(benchmark::kMicrosecond);

void BM_FloorDecipher(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  std::string out, error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileCipher::Decipher(f.cipher_text, out, error));
  // Counted over the enciphered text, which is this call's input; BM_FloorEncipher counts the
  // plain text.
  Report(state, f.cipher_text.size());
}
BENCHMARK(BM_FloorDecipher)->Unit(benchmark::kMicrosecond);

void BM_FloorDigest(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.ok) return state.SkipWithError("the fixture does not load");
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileCipher::Sha256Hex(f.text));
  Report(state, f.text.size());
}
BENCHMARK(BM_FloorDigest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumi
