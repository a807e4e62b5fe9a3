// Timed routines: multi-frame game behaviour written as C++ coroutines.
//
//   Routine ScaleToRoutine(glm::vec3 end, float duration) {
//     ...
//     co_await NextFrame();
//     co_await WaitSeconds(0.25f);
//   }
//   StartRoutine(ScaleToRoutine(end, 0.5f));
//
// A started routine runs at once up to its first co_await. Waits count game
// clock (`WaitSeconds`) or real time (`WaitRealSeconds`); `WaitSeconds(0)`
// resumes next frame. Deactivating or destroying the owner's object stops its
// routines (disabling the component does not). Stopping destroys the
// coroutine frame, so scope guards give "in all cases" clean-up.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/coro.h"

namespace lumi {

class Component;
class Routines;
class Time;

enum class RoutineResult { running, completed, stopped, failed };

namespace detail {
struct RoutineEntry;
struct RoutineState {
  RoutineResult result = RoutineResult::running;
  std::uint64_t id = 0;
};
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    detail::RoutineEntry* entry = nullptr;
    std::exception_ptr exception;
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// A started routine: ask whether it still runs, stop it, or co_await it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const { return state_ && state_->result == RoutineResult::running; }
  RoutineResult result() const { return state_ ? state_->result : RoutineResult::stopped; }
  bool empty() const { return !state_; }
  void Stop();
  void Reset() { state_.reset(); }

  // Awaiting a routine resumes when it ends, with how it ended.
  struct Awaiter {
    std::shared_ptr<detail::RoutineState> state;
    Routines* routines;
    bool await_ready() const noexcept { return !state || state->result != RoutineResult::running; }
    void await_suspend(Routine::Handle h);
    RoutineResult await_resume() const noexcept { return state ? state->result : RoutineResult::stopped; }
  };
  Awaiter operator co_await() const { return Awaiter{state_, routines_}; }

 private:
  friend class Routines;
  RoutineHandle(std::shared_ptr<detail::RoutineState> s, Routines* r) : state_(std::move(s)), routines_(r) {}
  std::shared_ptr<detail::RoutineState> state_;
  Routines* routines_ = nullptr;
};

// ------------------------------------------------------------- awaitables --

struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (this one included) in which `condition` holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// -------------------------------------------------------------- scheduler --

namespace detail {
enum class WaitKind { none, game_time, real_time, next_frame, condition, routine, ready };
struct RoutineEntry {
  Routines* routines = nullptr;
  Component* owner = nullptr;
  Routine::Handle handle;
  std::shared_ptr<RoutineState> state;
  WaitKind wait = WaitKind::none;
  std::int64_t until_ticks = 0;
  std::int64_t wait_frame = 0;
  std::function<bool()> condition;
  std::vector<std::uint64_t> awaited_by;
  bool running = false;
  bool stop_requested = false;
  bool dead = false;
};
}  // namespace detail

class Routines {
 public:
  explicit Routines(const Time& time) : time_(time) {}
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Takes the routine and runs it at once up to its first wait. `owner` may
  // be null for routines that belong to no object.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(std::uint64_t id, RoutineResult result = RoutineResult::stopped);
  void StopAllOf(const Component* owner);
  // The routines phase of a frame: resumes every routine whose wait is over.
  void RunFrame();
  std::size_t active_count() const { return by_id_.size(); }
  std::int64_t FrameCount() const;
  const Time& time() const { return time_; }

  // Called by awaitables.
  void Suspend(detail::RoutineEntry& entry, detail::WaitKind kind, std::int64_t until_ticks = 0);
  void AwaitRoutine(detail::RoutineEntry& waiter, std::uint64_t awaited_id);

 private:
  void Resume(detail::RoutineEntry& entry);
  void Finish(detail::RoutineEntry& entry, RoutineResult result);
  bool IsDue(const detail::RoutineEntry& entry) const;
  void WakeAwaiters(detail::RoutineEntry& entry);
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;
  std::unordered_map<std::uint64_t, detail::RoutineEntry*> by_id_;
  std::vector<std::uint64_t> ready_now_;
  std::uint64_t next_id_ = 1;
  bool in_frame_ = false;
  std::size_t dead_count_ = 0;
};

}  // namespace lumi
