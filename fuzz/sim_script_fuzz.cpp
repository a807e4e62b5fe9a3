// Fuzz target: the `lumi sim` script reader. Any script must be read or
// refused with its faults, never crash the reader.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/sim_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  lumi::SimScript script;
  std::vector<lumi::FieldError> errors;
  lumi::SimScript::Parse(text, "fuzz.json", script, errors);
  return 0;
}
