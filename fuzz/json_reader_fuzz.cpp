// Fuzz target: the game's JSON reader against the general library. Any text
// one takes and the other refuses, or reads to another value, or a span of
// a file read as written that lies elsewhere, stops the run with how they
// part. The reader's tests run the same check over their cases and every
// shipped file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/json_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string differs =
      lumi::fuzz::CheckJsonReader(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!differs.empty()) {
    std::fprintf(stderr, "the JSON reader and the library part: %s\n", differs.c_str());
    std::abort();
  }
  return 0;
}
