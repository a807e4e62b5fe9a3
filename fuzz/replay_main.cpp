// Runs a fuzz target without the fuzzing engine: every file of the folders
// and files given (the seed corpus and the crashes kept as regression
// cases), then a number of deterministic mutations of them. The ordinary
// builds run each target this way as a short smoke test, under the
// sanitizers in the ASan build; `make fuzz` runs the real fuzzer.
//
//   fuzz_save_decoder_replay [--mutations N] [--seed S] PATH...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Pieces that often matter to a reader of JSON and of the game's records.
const char* const kTokens[] = {
    "null", "true", "false", "0", "-1", "1e308", "-1e308", "1e-400", "2147483648", "4294967296",
    "9223372036854775808", "-9223372036854775809", "18446744073709551616", "0.5", "[", "]", "{", "}", ",", ":",
    "\"", "\\u0000", "\\ud800", "\xff", "\xc3\xa9", "[[[[[[[[", "{\"a\":", "\"type\"", "\"objects\"",
    "\"components\"", "\"template\"", "\"steps\"", "\"wait_seconds\"",
};

std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  auto pick = [&](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(rng() % n); };
  const int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 7) {
      case 0:  // flip a bit
        if (!s.empty()) s[pick(s.size())] ^= char(1u << (rng() % 8));
        break;
      case 1:  // a random byte in
        s.insert(s.begin() + std::ptrdiff_t(pick(s.size() + 1)), char(rng()));
        break;
      case 2: {  // cut a run out
        if (s.empty()) break;
        const std::size_t at = pick(s.size());
        s.erase(at, 1 + pick(std::min<std::size_t>(64, s.size() - at)));
        break;
      }
      case 3: {  // repeat a run
        if (s.empty()) break;
        const std::size_t at = pick(s.size());
        const std::size_t n = 1 + pick(std::min<std::size_t>(64, s.size() - at));
        s.insert(at, s.substr(at, n));
        break;
      }
      case 4: {  // a token in
        const char* token = kTokens[pick(sizeof(kTokens) / sizeof(kTokens[0]))];
        s.insert(pick(s.size() + 1), token);
        break;
      }
      case 5: {  // a token over a number or a word
        const std::size_t at = pick(s.size() + 1);
        const std::size_t end = s.find_first_of(",]} \n", at);
        const char* token = kTokens[pick(sizeof(kTokens) / sizeof(kTokens[0]))];
        s.replace(at, (end == std::string::npos ? s.size() : end) - at, token);
        break;
      }
      default: {  // splice with another input
        if (corpus.empty()) break;
        const std::string& other = corpus[pick(corpus.size())];
        s = s.substr(0, pick(s.size() + 1)) + other.substr(pick(other.size() + 1));
      }
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 0;
  unsigned long long seed = 1;
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (fs::is_directory(argv[i])) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& f : files) corpus.push_back(ReadFile(f));
    } else if (fs::is_regular_file(argv[i])) {
      corpus.push_back(ReadFile(argv[i]));
    } else {
      std::fprintf(stderr, "%s: no file or folder %s\n", argv[0], argv[i]);
      return 2;
    }
  }
  for (const std::string& input : corpus) Run(input);
  std::mt19937_64 rng(seed);
  for (long m = 0; m < mutations && !corpus.empty(); ++m) {
    Run(Mutate(corpus[std::size_t(rng() % corpus.size())], corpus, rng));
  }
  std::printf("%zu inputs and %ld mutations of them run\n", corpus.size(), mutations);
  return 0;
}
