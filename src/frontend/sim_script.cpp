/*
 * Turns the JSON text of a script into a list of SimStep values. Parse accepts a list, or an
 * object holding one under "steps", and reads each entry into one step, whose kind follows from
 * the first known key it finds. Faults are collected under the step's path rather than stopping
 * the parse, so one run reports them together. The two readers at the top convert a point and an
 * argument, and leave wording the error to their caller.
 */
#include "frontend/sim_script.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace lumi {

using Json = nlohmann::json;

namespace {

// Writes `out` only after both numbers have been checked, so a malformed point leaves the caller's
// value as it was.
bool ReadPoint(const Json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// Integers are tested before numbers because is_number is true for both: 2 is stored as an int,
// 2.5 as a float. A null counts as valid and leaves `out` untouched; a list or an object is
// refused.
bool ReadArgument(const Json& j, EventArg& out) {
  if (j.is_boolean()) {
    out.value = j.get<bool>();
  } else if (j.is_number_integer()) {
    out.value = j.get<int>();
  } else if (j.is_number()) {
    out.value = j.get<float>();
  } else if (j.is_string()) {
    out.value = j.get<std::string>();
  } else if (!j.is_null()) {
    return false;
  }
  return true;
}

}  // namespace

bool SimScript::Parse(std::string_view text, const std::string& file, SimScript& out,
                      std::vector<FieldError>& errors) {
  // With exceptions turned off, bad text comes back as a discarded value, which the next check
  // turns into an ordinary error.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors.push_back({file, "", "not valid JSON"});
    return false;
  }
  const Json* steps = &doc;
  if (doc.is_object()) {
    auto it = doc.find("steps");
    if (it == doc.end()) {
      errors.push_back({file, "", "a script is a list of steps or {\"steps\": [...]}"});
      return false;
    }
    steps = &*it;
  }
  if (!steps->is_array()) {
    errors.push_back({file, "/steps", "expected a list of steps"});
    return false;
  }
  // The caller's list may already hold errors, so success is judged by whether it grew from here
  // on.
  std::size_t first_error = errors.size();
  for (std::size_t i = 0; i < steps->size(); ++i) {
    const Json& s = (*steps)[i];
    std::string p = fmt::format("/steps/{}", i);
    // Records the fault and lets the step go on being read, so a single step can report several.
    auto fail = [&](std::string message) { errors.push_back({file, p, std::move(message)}); };
    if (!s.is_object()) {
      fail("a step is an object");
      continue;
    }
    SimStep step;
    // A missing key is no fault here: `into` keeps its default, which is how a wait_log without
    // "timeout_seconds" gets 60.
    auto number = [&](const char* key, double& into) {
      auto it = s.find(key);
      if (it == s.end()) return;
      if (!it->is_number() || it->get<double>() < 0) {
        fail(fmt::format("\"{}\" must be a number ≥ 0", key));
        return;
      }
      into = it->get<double>();
    };
    auto string = [&](const char* key, std::string& into, bool required) {
      auto it = s.find(key);
      if (it == s.end()) {
        if (required) fail(fmt::format("\"{}\" is missing", key));
        return;
      }
      if (!it->is_string()) {
        fail(fmt::format("\"{}\" must be a string", key));
        return;
      }
      into = it->get<std::string>();
    };
    // The order of this chain decides when a step has several known keys: {"press": "a", "log":
    // "b"} is a press, and its "log" is not read.
    if (auto it = s.find("touch"); it != s.end()) {
      step.kind = SimStep::Kind::touch;
      // A value that isn't a string becomes "", which matches no phase and ends in the same
      // message as a misspelt one.
      std::string phase = it->is_string() ? it->get<std::string>() : "";
      if (phase == "down") {
        step.phase = SimStep::Phase::down;
      } else if (phase == "move") {
        step.phase = SimStep::Phase::move;
      } else if (phase == "up") {
        step.phase = SimStep::Phase::up;
      } else if (phase == "cancel") {
        step.phase = SimStep::Phase::cancel;
      } else {
        fail("\"touch\" is one of \"down\", \"move\", \"up\", \"cancel\"");
      }
      if (auto f = s.find("finger"); f != s.end()) {
        if (!f->is_number_integer() || f->get<int>() < 0) {
          fail("\"finger\" must be a whole number ≥ 0");
        } else {
          step.finger = f->get<int>();
        }
      }
      // "at" wins when both keys are present. Only "pixels" clears `normalised`, which tells the
      // simulation not to scale the point by the screen size.
      if (auto a = s.find("at"); a != s.end()) {
        if (!ReadPoint(*a, step.position)) fail("\"at\" must be [x, y] in 0..1");
        step.has_position = true;
      } else if (auto px = s.find("pixels"); px != s.end()) {
        if (!ReadPoint(*px, step.position)) fail("\"pixels\" must be [x, y]");
        step.normalised = false;
        step.has_position = true;
      } else if (step.phase == SimStep::Phase::down || step.phase == SimStep::Phase::move) {
        fail("a touch down or move needs \"at\" or \"pixels\"");
      }
    } else if (s.contains("call")) {
      step.kind = SimStep::Kind::call;
      string("call", step.path, true);
      string("operation", step.operation, true);
      if (auto a = s.find("argument"); a != s.end() && !ReadArgument(*a, step.argument)) {
        fail("\"argument\" must be a bool, a number or a string");
      }
    } else if (s.contains("press")) {
      step.kind = SimStep::Kind::press;
      string("press", step.path, true);
    } else if (s.contains("hook")) {
      step.kind = SimStep::Kind::hook;
      // The hook's name goes into `operation`, not `path`; the simulation reads it from there.
      string("hook", step.operation, true);
      if (auto a = s.find("argument"); a != s.end() && !ReadArgument(*a, step.argument)) {
        fail("\"argument\" must be a bool, a number or a string");
      }
    } else if (s.contains("wait_frames")) {
      step.kind = SimStep::Kind::wait_frames;
      number("wait_frames", step.amount);
    } else if (s.contains("wait_seconds")) {
      step.kind = SimStep::Kind::wait_seconds;
      number("wait_seconds", step.amount);
    } else if (s.contains("wait_real_seconds")) {
      step.kind = SimStep::Kind::wait_real_seconds;
      number("wait_real_seconds", step.amount);
    } else if (s.contains("wait_log")) {
      step.kind = SimStep::Kind::wait_log;
      string("wait_log", step.text, true);
      number("timeout_seconds", step.timeout_seconds);
    } else if (s.contains("load_scene")) {
      step.kind = SimStep::Kind::load_scene;
      string("load_scene", step.path, true);
    } else if (s.contains("log")) {
      step.kind = SimStep::Kind::log;
      string("log", step.text, true);
    } else {
      fail("unknown step");
      continue;
    }
    // A step with a bad field is still added, while one of an unknown kind is not. The list
    // therefore matches the script only when Parse returns true.
    out.steps.push_back(std::move(step));
  }
  return errors.size() == first_error;
}

}  // namespace lumi
