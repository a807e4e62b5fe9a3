// Authored event lists: content wires buttons, triggers and animation events
// to operations that components register beside their fields.
//
//   "on_click": [{"target": "ui/start_button", "operation": "StartGamePlay"},
//                {"target": "runner", "operation": "SetSpeed", "argument": 2.5}]
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/fields.h"
#include "platform/ref.h"

namespace lumi {

class GameObject;

// The optional argument of a call: nothing, a bool, an int, a float or a text.
struct EventArg {
  std::variant<std::monostate, bool, int, float, std::string> value;
  bool operator==(const EventArg&) const = default;
  bool empty() const { return value.index() == 0; }
  std::string ToString() const;
};

struct EventCall {
  Ref<GameObject> target;
  std::string operation;
  EventArg argument;

  template <class V>
  void Fields(V& v) {
    v("target", target, kFieldRequired);
    v("operation", operation, kFieldRequired);
    v("argument", argument);
  }
};

class EventList : public std::vector<EventCall> {
 public:
  // Calls every entry in order. A target that is gone, or has no component
  // offering the operation, is skipped with a log line.
  void Invoke() const;
};

}  // namespace lumi
