// Animator controllers: the state machines behind animated characters and
// screens (the Lumi's run, jump and dance; the loading screen's "open" and
// "close"), driven by named triggers and parameters the game sets.
//
// A controller file in content/data/ ("animations/loading_screen"):
//   {"type": "AnimatorController_SO",
//    "triggers": ["open", "close"],
//    "bools":    [{"name": "grounded", "value": true}],
//    "integers": [{"name": "selected_dance", "value": 0}],
//    "floats":   [{"name": "move_blend", "value": 0}],
//    "default_state": "covering",          // left out: the first state
//    "states": [
//      {"name": "covering"},                // no clip, no pose: holds still
//      {"name": "opening", "clip": "animations/loading_open", "speed": 1,
//       "on_enter": [...], "on_end": [{"operation": "loadingScreenOpenComplete"}], "on_exit": [...]},
//      {"name": "run", "pose": "run", "length": 0.8}],
//    "transitions": [
//      {"from": "any", "to": "opening", "when": [{"parameter": "open"}]},
//      {"from": "opening", "to": "covering", "exit_time": 1, "duration": 0.1},
//      {"from": "run", "to": "idle", "when": [{"parameter": "move_blend", "test": "less", "value": 0.05}]}]}
// A state plays a clip (its wrap decides whether it loops), runs a pose
// routine (registered in C++, see pose_routines.h) or does nothing. Its
// "length" (seconds; for a clip state its clip's length) sets where
// normalised time reaches 1: "on_end" runs then, once per visit, and
// "exit_time" counts in it. "speed" scales the state's clock. The calls of
// "on_enter", "on_end" and "on_exit" go to objects below the animator's.
//
// Transitions are checked in order, those "from": "any" first; the first
// whose conditions all hold is taken (one per frame). A condition's "test" is
// "set" (a trigger fired, a bool true; the default), "not_set", "greater",
// "less", "equals" or "not_equals" (against "value"). Taking a transition
// uses up the triggers it tested. With "exit_time" a transition also waits
// until the state's normalised time reaches it. "duration" (seconds) fades
// from the pose at the moment of the transition into the new state's.
// "from": "any" does not re-enter the state it leads to unless "to_self".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/data_asset.h"
#include "platform/enum_table.h"
#include "platform/fields.h"

namespace lumi {

LUMI_ENUM(AnimatorTest, set = 0, not_set = 1, greater = 2, less = 3, equals = 4, not_equals = 5)
LUMI_ENUM(AnimatorParameterKind, trigger = 0, boolean = 1, integer = 2, number = 3)
// A kind as messages name it: "trigger", "bool", "integer", "float".
const char* AnimatorParameterKindText(AnimatorParameterKind kind);

// The id of a parameter name, for callers that keep ids instead of names.
int AnimatorParameterId(std::string_view name);

struct AnimatorBoolParameter {
  std::string name;
  bool value = false;
  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("value", value);
  }
};
struct AnimatorIntegerParameter {
  std::string name;
  int value = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("value", value);
  }
};
struct AnimatorFloatParameter {
  std::string name;
  float value = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("value", value);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorTest test = AnimatorTest::set;
  float value = 0;
  template <class V>
  void Fields(V& v) {
    v("parameter", parameter, kFieldRequired);
    v("test", test);
    v("value", value);
  }
};

struct AnimatorTransition {
  std::string from;  // a state, or "any"
  std::string to;
  std::vector<AnimatorCondition> when;
  float exit_time = -1;  // in normalised time; below 0: none
  float duration = 0;    // seconds of fade
  bool to_self = false;
  template <class V>
  void Fields(V& v) {
    v("from", from, kFieldRequired);
    v("to", to, kFieldRequired);
    v("when", when);
    v("exit_time", exit_time);
    v("duration", duration);
    v("to_self", to_self);
  }
};

struct AnimatorState {
  std::string name;
  Asset<AnimationClip_SO> clip;
  std::string pose;
  float speed = 1;
  float length = 0;  // 0: the clip's length (a state with neither ends at once)
  std::vector<AnimationCall> on_enter;
  std::vector<AnimationCall> on_end;
  std::vector<AnimationCall> on_exit;
  template <class V>
  void Fields(V& v) {
    v("name", name, kFieldRequired);
    v("clip", clip);
    v("pose", pose);
    v("speed", speed, kSpeedRange);
    v("length", length);
    v("on_enter", on_enter);
    v("on_end", on_end);
    v("on_exit", on_exit);
  }
};

class AnimatorController_SO : public DataAsset {
  LUMI_DATA_ASSET(AnimatorController_SO)
 public:
  std::vector<std::string> triggers;
  std::vector<AnimatorBoolParameter> bools;
  std::vector<AnimatorIntegerParameter> integers;
  std::vector<AnimatorFloatParameter> floats;
  std::string default_state;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  template <class V>
  void Fields(V& v) {
    v("triggers", triggers);
    v("bools", bools);
    v("integers", integers);
    v("floats", floats);
    v("default_state", default_state);
    v("states", states, kFieldRequired);
    v("transitions", transitions);
    if constexpr (std::is_same_v<V, FieldReader>) {
      std::vector<std::string> errors;
      machine_ = Build(&errors);
      for (auto& e : errors) v.Error(std::move(e));
    }
  }

  // The machine with names turned into indices, built once on first use.
  struct Parameter {
    std::string name;
    int id = 0;
    AnimatorParameterKind kind = AnimatorParameterKind::trigger;
    float number = 0;
    int integer = 0;
    bool flag = false;
  };
  struct Condition {
    int parameter = -1;
    AnimatorTest test = AnimatorTest::set;
    float value = 0;
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    float exit_time = -1;
    float duration = 0;
    bool to_self = false;
  };
  struct Machine {
    std::vector<Parameter> parameters;
    int default_state = -1;
    std::vector<Transition> from_any;
    std::vector<std::vector<Transition>> from_state;  // by state index
    std::vector<float> state_lengths;                 // in the state's own time
    int FindParameter(std::string_view name) const;
    int FindParameter(int id) const;
  };
  std::shared_ptr<const Machine> machine() const;
  int FindState(std::string_view name) const;
  // Forgets the built machine after the fields were changed in code.
  void Changed() { machine_.reset(); }

 private:
  // Builds the machine; each fault is skipped and named in `errors` (or
  // logged once when `errors` is null).
  std::shared_ptr<const Machine> Build(std::vector<std::string>* errors) const;
  mutable std::shared_ptr<const Machine> machine_;
};

}  // namespace lumi
