/*
 * Runs coroutines across frames, with one heap entry for each started routine. Start takes over
 * the coroutine frame and resumes it; the awaitable it reaches writes its kind of wait into the
 * entry through the promise. RunFrame then resumes the entries that are due, followed by those
 * whose awaited routine has ended. Ending by any path but the scheduler's own destruction goes
 * through Finish, which destroys the frame and queues the waiters. Dead entries stay in the list
 * until RunFrame compacts it.
 */
#include "platform/routine.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/game_object.h"
#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/time.h"

namespace lumi {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Ownership moves with the handle; if both objects kept it, the frame would be destroyed
    // twice.
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void RoutineHandle::Stop() {
  // The state is shared and outlives the entry, so a handle to a routine that has ended does
  // nothing here.
  if (IsRunning() && routines_) routines_->Stop(state_->id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
  auto* entry = h.promise().entry;
  entry->routines->AwaitRoutine(*entry, state->id);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto* entry = h.promise().entry;
  Routines& r = *entry->routines;
  r.Suspend(*entry, detail::WaitKind::game_time, r.time().GameTicks() + Time::SecondsToTicks(seconds));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  auto* entry = h.promise().entry;
  Routines& r = *entry->routines;
  r.Suspend(*entry, detail::WaitKind::real_time, r.time().RealTicks() + Time::SecondsToTicks(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto* entry = h.promise().entry;
  entry->routines->Suspend(*entry, detail::WaitKind::next_frame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto* entry = h.promise().entry;
  // Moved into the entry so that IsDue can poll it. await_ready has already tested it this frame,
  // so the next test is in a later frame.
  entry->condition = std::move(condition);
  entry->routines->Suspend(*entry, detail::WaitKind::condition);
}

Routines::~Routines() {
  for (auto& e : entries_) {
    if (!e->dead && e->handle) e->handle.destroy();
  }
}

std::int64_t Routines::FrameCount() const { return time_.FrameCount(); }

RoutineHandle Routines::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<detail::RoutineEntry>();
  entry->routines = this;
  entry->owner = owner;
  entry->handle = routine.Release();
  entry->state = std::make_shared<detail::RoutineState>();
  entry->state->id = next_id_++;
  entry->handle.promise().entry = entry.get();
  detail::RoutineEntry& e = *entry;
  by_id_[e.state->id] = &e;
  entries_.push_back(std::move(entry));
  if (owner) owner->routine_count_++;
  // Everything is registered before the first resume, because the body may at once start, stop or
  // await routines. A body without waits ends inside Resume, and the returned handle already
  // reports its result.
  RoutineHandle handle(e.state, this);
  Resume(e);
  return handle;
}

void Routines::Suspend(detail::RoutineEntry& entry, detail::WaitKind kind, std::int64_t until_ticks) {
  entry.wait = kind;
  entry.until_ticks = until_ticks;
  entry.wait_frame = time_.FrameCount();
}

void Routines::AwaitRoutine(detail::RoutineEntry& waiter, std::uint64_t awaited_id) {
  Suspend(waiter, detail::WaitKind::routine);
  // The waiter is recorded by id, not by pointer, so one that is stopped in the meantime is simply
  // not found when the wake comes.
  auto it = by_id_.find(awaited_id);
  if (it == by_id_.end()) {
    waiter.wait = detail::WaitKind::ready;
    ready_now_.push_back(waiter.state->id);
    return;
  }
  it->second->awaited_by.push_back(waiter.state->id);
}

void Routines::Resume(detail::RoutineEntry& e) {
  e.wait = detail::WaitKind::none;
  e.running = true;
  e.handle.resume();
  e.running = false;
  auto& promise = e.handle.promise();
  // The frame can still be read here because final_suspend suspends instead of letting it be
  // freed. An exception or a normal end takes precedence over a stop requested during the same
  // run.
  if (promise.exception) {
    std::exception_ptr thrown = std::exchange(promise.exception, nullptr);
    GuardedCall([&] { std::rethrow_exception(thrown); },
                [&] {
                  return e.owner ? fmt::format("a routine of {}", e.owner->gameObject().Path())
                                 : std::string("a routine of no object");
                });
    Finish(e, RoutineResult::failed);
    return;
  }
  if (e.handle.done()) {
    Finish(e, RoutineResult::completed);
  } else if (e.stop_requested) {
    Finish(e, RoutineResult::stopped);
  }
}

void Routines::Finish(detail::RoutineEntry& e, RoutineResult result) {
  if (e.dead) return;
  // Marked dead and removed from the id map before the frame is destroyed, so a local's destructor
  // that stops this same routine finds nothing. Waiters are queued last, after that clean-up has
  // run.
  e.dead = true;
  ++dead_count_;
  e.state->result = result;
  by_id_.erase(e.state->id);
  if (e.owner) e.owner->routine_count_--;
  // Destroying the frame runs the destructors of its locals.
  auto handle = e.handle;
  e.handle = {};
  handle.destroy();
  WakeAwaiters(e);
}

void Routines::WakeAwaiters(detail::RoutineEntry& e) {
  for (std::uint64_t id : e.awaited_by) {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) continue;
    it->second->wait = detail::WaitKind::ready;
    ready_now_.push_back(id);
  }
  e.awaited_by.clear();
}

void Routines::Stop(std::uint64_t id, RoutineResult result) {
  auto it = by_id_.find(id);
  if (it == by_id_.end()) return;
  detail::RoutineEntry& e = *it->second;
  if (e.running) {
    // A routine cannot destroy its own frame while it runs; it ends at its
    // next wait.
    e.stop_requested = true;
    return;
  }
  Finish(e, result);
}

void Routines::StopAllOf(const Component* owner) {
  // Start raises this count and Finish lowers it, so an owner with no live routines skips the
  // scan.
  if (!owner || owner->routine_count_ == 0) return;
  for (auto& e : entries_) {
    if (!e->dead && e->owner == owner) Stop(e->state->id);
  }
}

bool Routines::IsDue(const detail::RoutineEntry& e) const {
  switch (e.wait) {
    case detail::WaitKind::game_time:
      // The frame test is what makes a zero wait last until the next frame: begun in frame 10, its
      // ticks are already reached, but it is not due before frame 11.
      return time_.FrameCount() > e.wait_frame && time_.GameTicks() >= e.until_ticks;
    case detail::WaitKind::real_time:
      return time_.FrameCount() > e.wait_frame && time_.RealTicks() >= e.until_ticks;
    case detail::WaitKind::next_frame:
      return time_.FrameCount() > e.wait_frame;
    case detail::WaitKind::condition:
      return time_.FrameCount() > e.wait_frame && e.condition && e.condition();
    case detail::WaitKind::ready:
      return true;
    default:
      return false;
  }
}

void Routines::RunFrame() {
  in_frame_ = true;
  // Entries started during this pass sit at the end; their first wait began
  // in this frame, so they are not due until the next.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Indexing copes with entries_ growing while a routine runs, and the reference stays good
    // because each entry has its own heap allocation.
    detail::RoutineEntry& e = *entries_[i];
    if (e.dead || e.running) continue;
    if (e.wait == detail::WaitKind::ready) continue;  // handled below, in wake order
    if (IsDue(e)) Resume(e);
  }
  // Routines whose awaited routine ended resume in the order they woke.
  while (!ready_now_.empty()) {
    // Swapping lets wakes caused by this batch form the next one. If A awaits B and B awaits C,
    // C's end queues B, and B's end queues A, all within this frame.
    std::vector<std::uint64_t> ready;
    ready.swap(ready_now_);
    for (std::uint64_t id : ready) {
      auto it = by_id_.find(id);
      if (it == by_id_.end()) continue;
      detail::RoutineEntry& e = *it->second;
      if (e.wait == detail::WaitKind::ready && !e.running) Resume(e);
    }
  }
  in_frame_ = false;
  // Done only after both passes, as it frees entries and shifts indexes. With 33 dead, a list of
  // 65 is compacted (66 > 65) and one of 66 is not.
  if (dead_count_ > 32 && dead_count_ * 2 > entries_.size()) Compact();
}

void Routines::Compact() {
  // remove_if keeps the order of the survivors, so they go on being visited in the order they
  // started. Pointers in by_id_ stay valid, since only the unique_ptrs move.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                 entries_.end());
  dead_count_ = 0;
}

}  // namespace lumi
