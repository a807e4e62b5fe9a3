// Multicast notifications: the coin counter listens for coin changes, screens
// for advert answers. Subscribers add themselves and remove themselves (by
// the id Add gave) before they go away; firing with no subscriber does
// nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumi {

template <class... Args>
class Callback {
 public:
  using Function = std::function<void(Args...)>;

  // Returns the id to remove the subscriber with; 0 for an empty function.
  int Add(Function fn) {
    if (!fn) return 0;
    int id = next_id_++;
    subscribers_.push_back({id, std::move(fn)});
    return id;
  }
  void Remove(int id) {
    for (auto& s : subscribers_) {
      if (s.id == id) {
        s.fn = nullptr;
        dirty_ = true;
      }
    }
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& s : subscribers_) s.fn = nullptr;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }
  bool empty() const {
    for (const auto& s : subscribers_) {
      if (s.fn) return false;
    }
    return true;
  }
  // Calls every subscriber in the order they were added. One that removes
  // itself (or another) while being called is safe; one added during the
  // call is first called next time.
  void Invoke(Args... args) {
    const std::size_t n = subscribers_.size();
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
      if (subscribers_[i].fn) {
        Function fn = subscribers_[i].fn;  // the subscriber may remove itself
        fn(args...);
      }
    }
    if (--depth_ == 0 && dirty_) Compact();
  }

 private:
  void Compact() {
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.fn; });
    dirty_ = false;
  }
  struct Subscriber {
    int id;
    Function fn;
  };
  std::vector<Subscriber> subscribers_;
  int next_id_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

// The game's notification types.
using SimpleCallback = Callback<>;
using BooleanCallback = Callback<bool>;
using IndexCallback = Callback<int>;
using MoneyAddedCallback = Callback<float>;
using PlayerEventCallback = Callback<const std::string& /*event_id*/, bool /*success*/>;

}  // namespace lumi
