// Reading JSON text into the game's compact value, on the shipped content
// (every file under content/, one after another) and on the save of a
// player 300 levels in: the game's own reader beside the general library,
// both its own tree and its event (SAX) parser building nothing, which is
// the floor of any reader fed by the library's events. Filling the compact
// value from those events measured 15.6 ms for the content against the own
// reader's 6.3 (0.35 against 0.13 ms for the save), so the game keeps its
// own reader, held to the library's by a differential fuzz target.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/json_value.h"

namespace lumi {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

const std::vector<std::string>& ShippedContent() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LUMI_CONTENT_DIR)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(ReadFile(p));
    return out;
  }();
  return texts;
}

const std::vector<std::string>& SaveFixture() {
  static const std::vector<std::string> texts{ReadFile(std::string(LUMI_BENCH_DIR) + "/save_300_levels.json")};
  return texts;
}

void Report(benchmark::State& state, const std::vector<std::string>& texts) {
  std::size_t bytes = 0;
  for (const auto& t : texts) bytes += t.size();
  state.counters["files"] = double(texts.size());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

const std::vector<std::string>& Texts(const benchmark::State& state) {
  return state.range(0) == 0 ? ShippedContent() : SaveFixture();
}

void SetLabel(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "shipped content" : "save fixture"); }

void BM_JsonOwnReader(benchmark::State& state) {
  const auto& texts = Texts(state);
  for (auto _ : state) {
    for (const auto& t : texts) {
      JsonValue v;
      if (!v.Parse(t)) state.SkipWithError("a file the reader does not take");
      benchmark::DoNotOptimize(v);
    }
  }
  Report(state, texts);
  SetLabel(state);
}
BENCHMARK(BM_JsonOwnReader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_JsonLibraryTree(benchmark::State& state) {
  const auto& texts = Texts(state);
  for (auto _ : state) {
    for (const auto& t : texts) benchmark::DoNotOptimize(nlohmann::json::parse(t));
  }
  Report(state, texts);
  SetLabel(state);
}
BENCHMARK(BM_JsonLibraryTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The general library's lexer and grammar alone: events that build nothing.
struct SaxNothing {
  using json = nlohmann::json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

void BM_JsonLibrarySaxAlone(benchmark::State& state) {
  const auto& texts = Texts(state);
  for (auto _ : state) {
    for (const auto& t : texts) {
      SaxNothing sax;
      benchmark::DoNotOptimize(nlohmann::json::sax_parse(t, &sax));
    }
  }
  Report(state, texts);
  SetLabel(state);
}
BENCHMARK(BM_JsonLibrarySaxAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumi
