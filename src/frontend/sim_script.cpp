/*
 * Turns a JSON script into a list of checked SimSteps and prints the help for writing one. Both
 * rest on one table of step kinds: the parser reads each step's fields, then CheckStep finds the
 * single table entry whose key was given and tests the other keys against it. Faults are gathered
 * over all the steps instead of stopping at the first, and the caller's script is replaced only
 * when there are none. Code that runs a step can therefore rely on the fields its kind requires
 * being set.
 */
#include "frontend/sim_script.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/json_document.h"

namespace lumi {

namespace {

// Each key here has to be spelled as in SimStep::Fields, because CheckStep matches the two by
// text. The order is the order of the help and of the names in the "needs one of" message. A new
// kind needs an entry here, a field in SimStep and a case where steps are run.
const std::vector<SimStepKind> kKinds = {
    {SimStep::Kind::touch,
     "touch",
     {},
     {"finger", "at", "pixels"},
     R"({"touch": "down", "finger": 0, "at": [0.5, 0.3]})",
     "a finger goes \"down\", \"move\"s, goes \"up\" or is \"cancel\"led (finger 0 unless given); down and move "
     "need \"at\" (a share of the screen, 0..1 from its bottom left) or \"pixels\"; up without either lifts the "
     "finger where it is"},
    {SimStep::Kind::call,
     "call",
     {"operation"},
     {"argument"},
     R"({"call": "demo/runner", "operation": "StartRun", "argument": 2.5})",
     "calls an operation of the object at that path, with an optional bool, number or string"},
    {SimStep::Kind::press, "press", {}, {}, R"({"press": "start_button"})", "presses a button by name"},
    {SimStep::Kind::hook,
     "hook",
     {},
     {"argument"},
     R"({"hook": "death"})",
     "runs a test hook a game system offers (\"death\": the Lumi dies in the level being played; \"take_photo\" with a "
     "file name: a photo of what the main camera sees; \"add_chest_keys\" with a number: chest keys, as the "
     "track's keys give them)"},
    {SimStep::Kind::wait_frames, "wait_frames", {}, {}, R"({"wait_frames": 10})", "waits that many frames"},
    {SimStep::Kind::wait_seconds,
     "wait_seconds",
     {},
     {},
     R"({"wait_seconds": 1.5})",
     "waits that long on the game clock"},
    {SimStep::Kind::wait_real_seconds,
     "wait_real_seconds",
     {},
     {},
     R"({"wait_real_seconds": 2})",
     "waits that long in real time (1/60 s a frame)"},
    {SimStep::Kind::wait_log,
     "wait_log",
     {},
     {"timeout_seconds"},
     R"({"wait_log": "reached the end", "timeout_seconds": 30})",
     "waits for a log line holding the text; the run fails after the timeout (60 s of real time unless given)"},
    {SimStep::Kind::log, "log", {}, {}, R"({"log": "marker text"})", "writes the text to the log"},
    {SimStep::Kind::load_scene,
     "load_scene",
     {},
     {},
     R"({"load_scene": "_index"})",
     "opens a scene by name at the end of the frame, replacing the loaded ones, as a level-select button does"},
};

// The keys a step was given, in the order of its fields.
class GivenKeys {
 public:
  // Views of the names that Fields passes in, which are string literals, so they stay valid after
  // the visit.
  std::vector<std::string_view> keys;
  template <class T>
  void operator()(std::string_view name, const std::optional<T>& field, unsigned = kFieldDefault) {
    // An empty optional means the key was not written, so only keys with a value are listed.
    if (field) keys.push_back(name);
  }
};

bool Contains(const std::vector<const char*>& list, std::string_view key) {
  return std::any_of(list.begin(), list.end(), [&](const char* k) { return key == k; });
}

// What a step does, and every fault of how it is written.
void CheckStep(SimStep& step, const std::string& file, const std::string& pointer, std::vector<FieldError>& errors) {
  // Records a fault at a key of the step, or at the step itself when the key is empty: "at" in
  // "/steps/3" is reported as "/steps/3/at".
  auto fail = [&](std::string_view key, std::string message) {
    errors.push_back({file, key.empty() ? pointer : pointer + "/" + std::string(key), std::move(message)});
  };
  GivenKeys given;
  // Visiting the step's own field list keeps this check in line with what the reader accepts.
  step.Fields(given);
  std::vector<const SimStepKind*> kinds;
  for (const SimStepKind& k : kKinds) {
    if (std::find(given.keys.begin(), given.keys.end(), std::string_view(k.key)) != given.keys.end()) {
      kinds.push_back(&k);
    }
  }
  // Without exactly one kind there is nothing to judge the other keys by, so both of these cases
  // return early.
  if (kinds.empty()) {
    std::string names;
    for (const SimStepKind& k : kKinds) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", k.key);
    fail("", fmt::format("a step needs one of {}", names));
    return;
  }
  if (kinds.size() > 1) {
    fail("", fmt::format("a step does one thing; this one has both \"{}\" and \"{}\"", kinds[0]->key, kinds[1]->key));
    return;
  }
  const SimStepKind& kind = *kinds[0];
  step.kind = kind.kind;
  for (std::string_view key : given.keys) {
    // A key is allowed if it names the kind or is in one of its two lists; "finger" beside "press"
    // is reported as not belonging.
    if (key != kind.key && !Contains(kind.required, key) && !Contains(kind.optional, key)) {
      fail(key, fmt::format("\"{}\" is not part of a \"{}\" step", key, kind.key));
    }
  }
  for (const char* key : kind.required) {
    if (std::find(given.keys.begin(), given.keys.end(), std::string_view(key)) == given.keys.end()) {
      fail(key, fmt::format("a \"{}\" step needs \"{}\"", kind.key, key));
    }
  }
  auto at_least_zero = [&](const char* key, const std::optional<double>& value) {
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (value && !(*value >= 0)) fail(key, "must be a number ≥ 0");
  };
  at_least_zero("wait_frames", step.wait_frames);
  at_least_zero("wait_seconds", step.wait_seconds);
  at_least_zero("wait_real_seconds", step.wait_real_seconds);
  at_least_zero("timeout_seconds", step.timeout_seconds);
  if (step.finger && *step.finger < 0) fail("finger", "must be a whole number ≥ 0");
  if (step.kind == SimStep::Kind::touch) {
    if (step.at && step.pixels) fail("pixels", "a touch is given \"at\" or \"pixels\", not both");
    const bool placed = step.at || step.pixels;
    // The touch field can be dereferenced because the kind is touch only when that key was given.
    // Up and cancel may come without a place.
    if (!placed && (*step.touch == SimTouchPhase::down || *step.touch == SimTouchPhase::move)) {
      fail("", fmt::format("a touch \"{}\" needs \"at\" or \"pixels\"", EnumName(*step.touch)));
    }
  }
}

}  // namespace

// The unit depends on the kind: frames for wait_frames, seconds for the other two. Kinds that are
// not one of these waits give 0.
double SimStep::Amount() const {
  switch (kind) {
    case Kind::wait_frames:
      return wait_frames.value_or(0);
    case Kind::wait_seconds:
      return wait_seconds.value_or(0);
    case Kind::wait_real_seconds:
      return wait_real_seconds.value_or(0);
    default:
      return 0;
  }
}

// The span points into the file's constant table, so callers may keep it for the length of the
// run.
std::span<const SimStepKind> SimStepKinds() { return kKinds; }

namespace {
// `text` in lines of at most `width` characters, each after `indent`.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
  std::string out;
  std::size_t line = 0;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // The indent is not counted in the width. With a width of 10, "waits that" fits (5 + 1 + 4 =
    // 10) and a following "many" starts a new line. A word longer than the width gets a line to
    // itself, since an empty line never breaks.
    if (line > 0 && line + 1 + word.size() > width) {
      out += '\n';
      line = 0;
    }
    if (line == 0) {
      out.append(indent, ' ');
    } else {
      out += ' ';
      ++line;
    }
    out += word;
    line += word.size();
    // Without another space the word was the whole rest, and emptying the text ends the loop.
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return out + '\n';
}
}  // namespace

std::string SimScriptHelp() {
  std::string out = Wrapped(
      "A script (--script) is a JSON list of steps, or {\"steps\": [...]}, run one after another: each action at "
      "the start of a frame, each wait holding the script. Its steps:",
      0, 100);
  // The example is not wrapped, so it can be copied as one line of JSON.
  for (const SimStepKind& k : kKinds) out += "\n  " + std::string(k.example) + "\n" + Wrapped(k.what, 6, 94);
  return out;
}

bool SimScript::Parse(std::string_view text, const std::string& file, SimScript& out, std::vector<FieldError>& errors) {
  JsonDocument doc;
  std::string parse_error;
  if (!doc.Parse(text, parse_error)) {
    errors.push_back({file, "", parse_error});
    return false;
  }
  // The caller's list may already hold faults, so success is judged by whether it grew and not by
  // whether it is empty.
  const std::size_t first_error = errors.size();
  const JsonValue* steps = &doc.root();
  std::string base;
  if (doc.IsObject()) {
    steps = doc.Member("steps");
    if (!steps) {
      errors.push_back({file, "", "a script is a list of steps or {\"steps\": [...]}"});
      return false;
    }
    for (auto it = doc.root().begin(); it != doc.root().end(); ++it) {
      // Keys that begin with "//" pass as notes in the script; other unknown keys are faults, but
      // reading goes on to find more.
      if (it.key() != "steps" && it.key().rfind("//", 0) != 0) {
        errors.push_back({file, "/" + EscapeJsonPointer(it.key()), "unknown key"});
      }
    }
    base = "/steps";
  }
  if (!steps->is_array()) {
    errors.push_back({file, base, "a script is a list of steps"});
    return false;
  }
  // Steps are read into a local list, so a script with faults leaves `out` as it was.
  std::vector<SimStep> read(steps->size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Each step on its own, so a step written wrong is not also reported
    // for what it then seems to lack.
    const std::string pointer = fmt::format("{}/{}", base, i);
    FieldReader reader((*steps)[i], FieldReader::Mode::strict, file, pointer);
    reader.Read(read[i]);
    for (const FieldError& e : reader.errors()) errors.push_back(e);
    // CheckStep also sets the step's kind, which until then has only its default value.
    if (reader.ok()) CheckStep(read[i], file, pointer, errors);
  }
  if (errors.size() != first_error) return false;
  out.steps = std::move(read);
  return true;
}

}  // namespace lumi
