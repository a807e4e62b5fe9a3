// Scripts for the headless simulation: JSON steps run one after another,
// each action at the start of a frame, each wait holding the script.
//
//   {"steps": [
//     {"touch": "down", "finger": 0, "at": [0.5, 0.3]},   // 0..1 of the screen, origin bottom-left
//     {"touch": "move", "finger": 0, "pixels": [700, 576]},
//     {"touch": "up", "finger": 0},  {"touch": "cancel", "finger": 0},
//     {"call": "demo/runner", "operation": "StartRun", "argument": 2.5},
//     {"press": "start_button"},                          // a button by name
//     {"wait_frames": 10}, {"wait_seconds": 1.5}, {"wait_real_seconds": 2},
//     {"wait_log": "reached the end", "timeout_seconds": 30},
//     {"log": "marker text"},
//     {"load_scene": "_index"}                            // as a level-select button does
//   ]}
#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

#include "platform/event_list.h"
#include "platform/fields.h"

namespace lumi {

struct SimStep {
  enum class Kind {
    touch,
    call,
    press,
    wait_frames,
    wait_seconds,
    wait_real_seconds,
    wait_log,
    log,
    hook,        // a named test hook a game system registers (a death, for example)
    load_scene,  // opens a scene by name at the end of the frame, replacing the loaded ones
  } kind = Kind::wait_frames;
  // touch
  enum class Phase { down, move, up, cancel } phase = Phase::down;
  int finger = 0;
  bool normalised = true;
  glm::vec2 position{0.5f, 0.5f};
  bool has_position = false;
  // call / press / hook
  std::string path;
  std::string operation;
  EventArg argument;
  // waits
  double amount = 0;
  std::string text;
  double timeout_seconds = 60;
};

struct SimScript {
  std::vector<SimStep> steps;
  // Parses a script; false with every fault, each naming the step.
  static bool Parse(std::string_view text, const std::string& file, SimScript& out, std::vector<FieldError>& errors);
};

}  // namespace lumi
