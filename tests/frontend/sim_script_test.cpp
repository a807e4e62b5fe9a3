// Scripts of the headless simulation are read like any other content: each
// fault names the step and the key, and a step does exactly one thing.
#include "frontend/sim_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumi {
namespace {

// Parses scripts from strings and compares the steps, or the fault messages, with exact
// expectations. Faults reduces one parse to its fault texts and checks on the way that the
// parser's verdict agrees with its error list: it returns true exactly when no fault was listed.
// The fault table and the help test go through it; the reading test calls the parser directly
// because it needs the parsed steps. No file is read: "s.json" is only the name that the messages
// start with.
std::vector<std::string> Faults(const std::string& text) {
  SimScript script;
  std::vector<FieldError> errors;
  const bool ok = SimScript::Parse(text, "s.json", script, errors);
  std::vector<std::string> out;
  for (const FieldError& e : errors) out.push_back(e.ToString());
  EXPECT_EQ(ok, out.empty());
  return out;
}

TEST(SimScript, ReadsEveryKindOfStep) {
  SimScript script;
  std::vector<FieldError> errors;
  ASSERT_TRUE(SimScript::Parse(R"({"steps": [
    {"touch": "down", "finger": 1, "at": [0.5, 0.3]},
    {"touch": "move", "pixels": {"x": 700, "y": 576}},
    {"touch": "up"},
    {"call": "demo/runner", "operation": "StartRun", "argument": 2.5},
    {"press": "start_button"},
    {"hook": "death"},
    {"wait_frames": 10}, {"wait_seconds": 1.5}, {"wait_real_seconds": 2},
    {"wait_log": "reached the end", "timeout_seconds": 30},
    {"log": "marker"},
    {"load_scene": "_index"}
  ], "// why": "a designer's comment"})",
                               "s.json", script, errors))
      << (errors.empty() ? "" : errors[0].ToString());
  using K = SimStep::Kind;
  // The kinds are compared as one list in script order, so a dropped, swapped or misread step
  // shows up as a single mismatch. The indices used below rest on this order: 3 is the call, 7 the
  // wait in seconds, 9 the log wait and 10 the log step.
  std::vector<K> kinds;
  for (const SimStep& s : script.steps) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::touch, K::touch, K::touch, K::call, K::press, K::hook, K::wait_frames,
                                   K::wait_seconds, K::wait_real_seconds, K::wait_log, K::log, K::load_scene}));
  const SimStep& down = script.steps[0];
  EXPECT_EQ(*down.touch, SimTouchPhase::down);
  EXPECT_EQ(down.Finger(), 1);
  EXPECT_EQ(*down.at, glm::vec2(0.5f, 0.3f));
  // A point may be written as a list, as in step 0, or as an object with x and y, as here; both
  // read into the same vector type.
  EXPECT_EQ(*script.steps[1].pixels, glm::vec2(700, 576));
  EXPECT_EQ(script.steps[2].Finger(), 0) << "finger 0 unless given";
  // std::get throws when another type is held, so this also checks that 2.5 was read as a float
  // and not kept as some other kind of value.
  EXPECT_EQ(std::get<float>(script.steps[3].argument->value), 2.5f);
  EXPECT_EQ(script.steps[7].Amount(), 1.5);
  EXPECT_EQ(script.steps[9].TimeoutSeconds(), 30);
  EXPECT_EQ(script.steps[10].TimeoutSeconds(), 60) << "the default timeout";
}

// Each case compares the whole fault list in order, so an extra, missing or reworded message fails
// it. The path after the file name follows the form of the script: a bare list gives /0, while the
// object form gives /steps/1 for its second step.
TEST(SimScript, EachFaultNamesTheStepAndTheKey) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> faults;
  };
  // The first text is 11 characters long, so the fault is reported at column 12, just past its
  // end.
  const Case cases[] = {
      {"not JSON", R"({"steps": [)", {"s.json: not valid JSON (line 1, column 12: the text ends where a value should be)"}},
      {"no steps", R"({"step": []})", {"s.json: a script is a list of steps or {\"steps\": [...]}"}},
      {"steps not a list", R"({"steps": 3})", {"s.json:/steps: a script is a list of steps"}},
      {"a key beside the steps", R"({"steps": [], "speed": 2})", {"s.json:/speed: unknown key"}},
      {"a step that is no object", R"([3])", {"s.json:/0: expected an object, found an integer"}},
      {"an unknown key", R"([{"wait_frames": 1, "frames": 2}])", {"s.json:/0/frames: unknown key"}},
      {"no kind at all", R"([{}])",
       {"s.json:/0: a step needs one of \"touch\", \"call\", \"press\", \"hook\", \"wait_frames\", \"wait_seconds\", "
        "\"wait_real_seconds\", \"wait_log\", \"log\", \"load_scene\""}},
      {"two kinds", R"([{"press": "a", "log": "b"}])",
       {"s.json:/0: a step does one thing; this one has both \"press\" and \"log\""}},
      {"a key of another kind", R"([{"press": "a", "timeout_seconds": 3}])",
       {"s.json:/0/timeout_seconds: \"timeout_seconds\" is not part of a \"press\" step"}},
      {"a call with no operation", R"([{"call": "demo/runner"}])",
       {"s.json:/0/operation: a \"call\" step needs \"operation\""}},
      {"a value of the wrong type, in the second step", R"({"steps": [{"wait_frames": 1}, {"wait_seconds": "2"}]})",
       {"s.json:/steps/1/wait_seconds: expected a number, found a string"}},
      {"a negative wait", R"([{"wait_real_seconds": -1}])", {"s.json:/0/wait_real_seconds: must be a number ≥ 0"}},
      {"a negative finger", R"([{"touch": "up", "finger": -2}])", {"s.json:/0/finger: must be a whole number ≥ 0"}},
      {"an unknown touch", R"([{"touch": "poke", "at": [0, 0]}])",
       {"s.json:/0/touch: \"poke\" is not a SimTouchPhase (down, move, up, cancel)"}},
      {"a touch down nowhere", R"([{"touch": "down"}])", {"s.json:/0: a touch \"down\" needs \"at\" or \"pixels\""}},
      {"a touch in two places", R"([{"touch": "move", "at": [0, 0], "pixels": [1, 1]}])",
       {"s.json:/0/pixels: a touch is given \"at\" or \"pixels\", not both"}},
      {"a point of one number", R"([{"touch": "move", "at": [0.5]}])", {"s.json:/0/at: expected [x, y]"}},
      {"every faulty step is listed", R"([{"log": 1}, {"wait_frames": 2}, {"press": []}])",
       {"s.json:/0/log: expected a string, found an integer", "s.json:/2/press: expected a string, found a list"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faults(c.text), c.faults);
  }
}

// `lumi sim --help` lists every step, from the same description that
// checks them.
TEST(SimScript, HelpListsEveryStep) {
  const std::string help = SimScriptHelp();
  for (const SimStepKind& k : SimStepKinds()) {
    SCOPED_TRACE(k.key);
    EXPECT_NE(help.find(k.example), std::string::npos);
    // The brackets turn the example into a script of one step. An empty fault list means that it
    // parses, so an example left behind when a step's keys change fails here and not in a
    // designer's hands.
    EXPECT_EQ(Faults(std::string("[") + k.example + "]"), std::vector<std::string>{}) << "its example reads";
  }
}

}  // namespace
}  // namespace lumi
