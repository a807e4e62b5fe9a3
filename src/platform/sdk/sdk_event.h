// Notifications the SDKs send the game (an advert closed, a video became
// available): the game's multicast callbacks, with a guard, since they come
// from outside the game's own flow: a listener that throws is logged by the
// event's name and the others still hear the news.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/callback.h"
#include "platform/guarded_call.h"
#include "platform/log.h"

namespace lumi {

template <class... Args>
class SdkEvent {
 public:
  using Listener = std::function<void(Args...)>;
  explicit SdkEvent(std::string name) : name_(std::move(name)) {}
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  // The id to remove the listener with; 0 for an empty function.
  int Add(Listener listener) {
    if (!listener) return 0;
    return listeners_.Add([name = &name_, fn = std::move(listener)](Args... args) {
      GuardedCall([&] { fn(args...); }, [&] { return "a listener of " + *name; });
    });
  }
  void Remove(int id) { listeners_.Remove(id); }
  bool empty() const { return listeners_.empty(); }
  const std::string& name() const { return name_; }
  // Calls the listeners in the order they were added; see `Callback`.
  void Invoke(Args... args) { listeners_.Invoke(args...); }

 private:
  std::string name_;
  Callback<Args...> listeners_;
};

}  // namespace lumi
