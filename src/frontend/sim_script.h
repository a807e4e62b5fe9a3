// Scripts for the headless simulation: JSON steps run one after another,
// each action at the start of a frame, each wait holding the script.
//
//   {"steps": [
//     {"touch": "down", "finger": 0, "at": [0.5, 0.3]},
//     {"wait_seconds": 1.5},
//     {"press": "start_button"}
//   ]}
//
// or the list alone. A step is a record like any other content: one key
// says what the step does and the others qualify it; `kSimStepKinds`
// describes every kind (its key, its other keys, what it does), and that one
// description checks scripts and makes `lumi sim --help`'s list of steps.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/enum_table.h"
#include "platform/event_list.h"
#include "platform/fields.h"

namespace lumi {

LUMI_ENUM(SimTouchPhase, down, move, up, cancel)

struct SimStep {
  enum class Kind {
    touch,
    call,
    press,
    hook,  // a named test hook a game system registers (a death, for example)
    wait_frames,
    wait_seconds,
    wait_real_seconds,
    wait_log,
    log,
    load_scene,  // opens a scene by name at the end of the frame, replacing the loaded ones
  };

  // As written. Exactly one of the keys that name a kind is given.
  std::optional<SimTouchPhase> touch;
  std::optional<int> finger;
  std::optional<glm::vec2> at;      // a share of the screen, 0..1, from its bottom left
  std::optional<glm::vec2> pixels;  // the same in pixels
  std::optional<std::string> call;  // an object's path
  std::optional<std::string> operation;
  std::optional<EventArg> argument;
  std::optional<std::string> press;  // a button's name
  std::optional<std::string> hook;
  std::optional<double> wait_frames;
  std::optional<double> wait_seconds;
  std::optional<double> wait_real_seconds;
  std::optional<std::string> wait_log;
  std::optional<double> timeout_seconds;
  std::optional<std::string> log;
  std::optional<std::string> load_scene;

  template <class V>
  void Fields(V& v) {
    v("touch", touch);
    v("finger", finger);
    v("at", at);
    v("pixels", pixels);
    v("call", call);
    v("operation", operation);
    v("argument", argument);
    v("press", press);
    v("hook", hook);
    v("wait_frames", wait_frames);
    v("wait_seconds", wait_seconds);
    v("wait_real_seconds", wait_real_seconds);
    v("wait_log", wait_log);
    v("timeout_seconds", timeout_seconds);
    v("log", log);
    v("load_scene", load_scene);
  }

  // Worked out when the script is read: what the step does.
  Kind kind = Kind::wait_frames;
  int Finger() const { return finger.value_or(0); }
  double TimeoutSeconds() const { return timeout_seconds.value_or(60); }
  // The wait of a wait_frames, wait_seconds or wait_real_seconds step.
  double Amount() const;
};

// One kind of step: the key that names it, the keys that may go with it
// (those required first), and what it does, for `lumi sim --help`.
struct SimStepKind {
  SimStep::Kind kind;
  const char* key;
  std::vector<const char*> required;
  std::vector<const char*> optional;
  const char* example;
  const char* what;
};
std::span<const SimStepKind> SimStepKinds();

// The steps' description as `lumi sim --help` shows it.
std::string SimScriptHelp();

struct SimScript {
  std::vector<SimStep> steps;
  // Parses a script; false with every fault, each naming the step and the
  // key ("script.json:/steps/3/wait_seconds: expected a number, found a
  // string").
  static bool Parse(std::string_view text, const std::string& file, SimScript& out, std::vector<FieldError>& errors);
};

}  // namespace lumi
