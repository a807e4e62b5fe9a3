// What one content file's reading keeps while it builds objects: the
// content library's own, shared by content.cpp and content_objects.cpp.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/content.h"
#include "platform/fields.h"

namespace lumi {

struct Content::FileContext {
  std::string file;
  bool is_template = false;
  GameObject* template_root = nullptr;
  std::vector<GameObject*>* roots = nullptr;
  std::vector<FieldReader::PendingRef> refs;
  std::vector<FieldError>* errors = nullptr;
  // Every component the file made, in the order made, for the event-list
  // checks; the set answers "listed yet?" for instances' copied parts.
  std::vector<Component*> components;
  std::unordered_set<const Component*> listed;

  void List(Component* c) {
    if (listed.insert(c).second) components.push_back(c);
  }
  // Components this file authored (read or overridden), with their places,
  // for the content rules they check themselves.
  std::vector<std::pair<Component*, std::string>> authored;

  void Error(const std::string& pointer, std::string message) {
    errors->push_back({file, pointer, std::move(message)});
  }
};

}  // namespace lumi
