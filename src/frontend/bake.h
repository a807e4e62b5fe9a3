// `lumi bake` and the half of `lumi check` that holds baked results against
// the content: every authoring step the game registered is run, and what it
// works out is compared with, or written into, the content files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"

namespace lumi {

class World;

struct BakeReport {
  // Faults the steps found in the content.
  std::vector<FieldError> problems;
  // Stored results that differ from what the steps work out (a check), or
  // that were written (a bake): file, pointer and what it is.
  std::vector<FieldError> changed;
  // Files that could not be read, parsed or written.
  std::vector<FieldError> failures;
  bool ok() const { return problems.empty() && failures.empty(); }
};

// Runs every authoring step. With `write`, each result that differs from
// the file is written into it in place: only that value's text changes, so
// the rest of the file keeps its layout and comments. Without, nothing is
// written and `changed` lists what is stale. With `only_step`, just the
// step of that name runs (a test of one step over content of its own).
BakeReport RunAuthoringSteps(World& world, bool write, std::string_view only_step = {});

// ---- the text surgery the bake does, for tests.
// The value at `pointer` ("" the whole document) in JSON `text`: its first
// and one-past-last character. False when the text is not JSON or the
// pointer names nothing.
bool FindJsonValue(std::string_view text, std::string_view pointer, std::size_t& begin, std::size_t& end);
// Sets the members of `fields` (a JSON object's text) in the object at
// `pointer` of `text`: a member there has its value replaced, a missing one
// is added at the end. Members whose stored value equals the new one are
// left as they are. False (and `error`) when the text, the pointer or the
// fields are not what they should be. `changed` lists the members written.
bool SpliceJsonFields(std::string& text, std::string_view pointer, std::string_view fields,
                      std::vector<std::string>& changed, std::string& error);

}  // namespace lumi
