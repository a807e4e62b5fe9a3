// Notifications the SDKs send the game (an advert closed, a video became
// available): listeners add themselves, keep the id, and remove themselves
// before they go away. A listener that throws is logged; the others still
// hear the news.
#pragma once

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
    int id = next_id_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    for (auto& l : listeners_) {
      if (l.id == id) l.fn = nullptr;
    }
    if (depth_ == 0) Compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }
  const std::string& name() const { return name_; }

  // Calls the listeners in the order they were added. One removed during the
  // call is not called; one added during it hears the next notification.
  void Invoke(Args... args) {
    const std::size_t n = listeners_.size();
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
      if (!listeners_[i].fn) continue;
      Listener fn = listeners_[i].fn;
      try {
        fn(args...);
      } catch (const std::exception& e) {
        Log::Info("Exception in a listener of {}: {}", name_, e.what());
      } catch (...) {
        Log::Info("Exception in a listener of {}", name_);
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  struct Entry {
    int id;
    Listener fn;
  };
  std::string name_;
  std::vector<Entry> listeners_;
  int next_id_ = 1;
  int depth_ = 0;
};

}  // namespace lumi
