// Named actions that game systems offer to scripts and tests ("death",
// pressing an interface button by name), so the simulation can reach them
// without knowing the game.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/event_list.h"
#include "platform/world.h"

namespace lumi {

class TestHooks final : public WorldService {
 public:
  explicit TestHooks(World&) {}
  using Hook = std::function<bool(const EventArg& argument, std::string& error)>;
  void Register(std::string name, Hook hook) { hooks_[std::move(name)] = std::move(hook); }
  void Unregister(std::string_view name) {
    auto it = hooks_.find(name);
    if (it != hooks_.end()) hooks_.erase(it);
  }
  bool Run(std::string_view name, const EventArg& argument, std::string& error) {
    auto it = hooks_.find(name);
    if (it == hooks_.end()) {
      error = std::string("no test hook \"") + std::string(name) + "\"";
      return false;
    }
    return it->second(argument, error);
  }
  // Presses a user-interface button by name; set by the interface service.
  using Presser = std::function<bool(std::string_view button, std::string& error)>;
  void SetPresser(Presser presser) { presser_ = std::move(presser); }
  bool Press(std::string_view button, std::string& error) {
    if (!presser_) {
      error = "no user interface to press a button on";
      return false;
    }
    return presser_(button, error);
  }

 private:
  std::map<std::string, Hook, std::less<>> hooks_;
  Presser presser_;
};

}  // namespace lumi
