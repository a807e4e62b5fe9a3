/*
 * Runs a controller's state machine on one object: parameters are set from outside, and each frame
 * a step moves the state's clock, poses the bones, fires events and looks for a transition. The
 * controller is bound on first use or when enabled, and again when a different one is assigned.
 * Calls fired along the way may re-enter the animator, so serial_ changes with each entry and
 * running code compares it before going on. An unseen animator keeps its clock, events and
 * transitions but puts off posing; CatchUp makes up for that wherever the bones' present pose
 * matters.
 */
#include "platform/animation/animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/animation_system.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(Animator)

void Animator::Operations(OperationTable<Animator>& ops) {
  // These are the names an AnimationCall can use, so a clip event or a state's calls can drive an
  // animator.
  ops.Add("SetTrigger", &Animator::SetTriggerOperation);
  ops.Add("ResetTrigger", &Animator::ResetTriggerOperation);
  ops.Add("Play", &Animator::PlayOperation);
}

// ------------------------------------------------------------ set-up --

bool Animator::EnsureReady() {
  // Without a controller the old binding is left in place, so giving back the same controller
  // resumes the state and parameters where they stood.
  const auto& current = controller.shared();
  if (!current) {
    Log::Once(fmt::format("animator-no-controller:{}", InstanceId()),
              fmt::format("Animator on {} has no controller", gameObject().Path()));
    return false;
  }
  if (current == bound_ && machine_) return true;
  // Bones an unseen animator left behind first take the pose they would show.
  if (machine_) CatchUp();
  bound_ = current;
  machine_ = bound_->machine();
  // Parameter indices belong to one machine, so a new controller starts from its own defaults.
  // Triggers start unset whatever their default flag says.
  ++values_version_;
  values_.assign(machine_->parameters.size(), Value{});
  for (std::size_t i = 0; i < values_.size(); ++i) {
    const auto& p = machine_->parameters[i];
    values_[i] = {p.number, p.integer, p.kind == Kind::trigger ? false : p.flag};
  }
  // Every state binds now, before anything moves, so the poses' rest
  // rotations are the rig's own.
  states_.clear();
  states_.resize(bound_->states.size());
  for (std::size_t i = 0; i < states_.size(); ++i) BindState(int(i));
  state_ = machine_->default_state;
  state_ticks_ = fade_ticks_ = fade_elapsed_ = 0;
  fresh_ = true;
  // The first state's on_enter waits for the first Step, so binding by a mere parameter write runs
  // no calls.
  pending_enter_ = state_ >= 0;
  ended_ = false;
  // A Step still running for the old controller sees the changed serial and stops.
  ++serial_;
  return true;
}

// Resolves one state's clip and pose routine against the objects under this animator. Both are
// optional, and an unknown pose name is logged and leaves the state without a routine.
void Animator::BindState(int index) {
  const AnimatorState& s = bound_->states[std::size_t(index)];
  StateRuntime& r = states_[std::size_t(index)];
  if (s.clip) {
    r.clip.Bind(s.clip.shared(), gameObject(), *this);
  } else {
    r.clip.Clear();
  }
  r.pose = {};
  if (!s.pose.empty()) {
    if (const PoseRoutine* routine = PoseRoutines::Find(s.pose)) {
      r.pose.Bind(*routine, s.pose, gameObject(), *this);
    } else {
      Log::Once(fmt::format("animator-pose:{}:{}", InstanceId(), s.pose),
                fmt::format("Animator on {}: state \"{}\" names no known pose \"{}\"", gameObject().Path(), s.name,
                            s.pose));
    }
  }
}

void Animator::Rebind() {
  // Only the targets are resolved again; the state, its clock and the parameters are kept. If
  // another controller has been assigned, EnsureReady will bind everything anyway.
  if (!bound_ || bound_ != controller.shared()) return;
  CatchUp();  // the rest rotations are taken from the pose a seen animator shows
  for (std::size_t i = 0; i < states_.size(); ++i) BindState(int(i));
}

void Animator::OnEnable() {
  // Bound now, when content set the controller; code that adds an animator
  // and then gives it one binds it on first use.
  if (controller) EnsureReady();
  // Disabling does not clear the state, so an animator switched on again with the same controller
  // continues from where it stopped.
  world().Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  CatchUp();  // switched off, the bones keep the pose a seen animator left
  if (auto* system = world().FindService<AnimationSystem>()) system->Remove(*this);
}

// -------------------------------------------------------- parameters --

const Animator::Machine* Animator::CurrentMachine() const {
  // Lets lookups and getters work before the animator is bound, without starting it.
  if (machine_ && bound_ == controller.shared()) return machine_.get();
  // The controller keeps the machine it built.
  return controller ? controller->machine().get() : nullptr;
}

// Returns the index if it exists and has the wanted kind, otherwise -1 after logging once per
// animator and label. The -1 becomes a null value further on, so a wrong name makes a setter do
// nothing and a getter return zero or false.
int Animator::Check(int index, std::string_view label, Kind kind) const {
  const Machine* m = CurrentMachine();
  if (!m) {
    Log::Once(fmt::format("animator-no-controller:{}", InstanceId()),
              fmt::format("Animator on {} has no controller", gameObject().Path()));
    return -1;
  }
  if (index < 0) {
    Log::Once(fmt::format("animator-parameter:{}:{}", InstanceId(), label),
              fmt::format("Animator on {} has no parameter \"{}\"", gameObject().Path(), label));
    return -1;
  }
  Kind actual = m->parameters[std::size_t(index)].kind;
  if (actual != kind) {
    Log::Once(fmt::format("animator-parameter-kind:{}:{}:{}", InstanceId(), label, AnimatorParameterKindText(kind)),
              fmt::format("Animator on {}: \"{}\" is a {} parameter, not a {}", gameObject().Path(), label,
                          AnimatorParameterKindText(actual), AnimatorParameterKindText(kind)));
    return -1;
  }
  return index;
}

int Animator::Lookup(std::string_view name, Kind kind) const {
  const Machine* m = CurrentMachine();
  return Check(m ? m->FindParameter(name) : -1, name, kind);
}

int Animator::Lookup(int id, Kind kind) const {
  const Machine* m = CurrentMachine();
  int index = m ? m->FindParameter(id) : -1;
  // A known id is reported by its parameter name; an unknown one can only be shown as its number,
  // such as "#42".
  if (index >= 0) return Check(index, m->parameters[std::size_t(index)].name, kind);
  return Check(index, fmt::format("#{}", id), kind);
}

const Animator::Value* Animator::ValueAt(int index) const {
  // Values still held for an earlier controller must not be read with an index into the current
  // one, so they count as not there.
  if (index < 0 || bound_ != controller.shared() || std::size_t(index) >= values_.size()) return nullptr;
  return &values_[std::size_t(index)];
}

// Every write goes through here. It binds first, because binding resets the values and would wipe
// a write made before it. The version rises even if the value ends up the same, which makes
// PickTransition look again.
Animator::Value* Animator::MutableValueAt(int index) {
  if (index < 0 || !EnsureReady() || std::size_t(index) >= values_.size()) return nullptr;
  ++values_version_;
  return &values_[std::size_t(index)];
}

namespace {
// A parameter the animator has not started yet reads as its default.
template <class F>
auto Read(const Animator::Value* v, const AnimatorController_SO::Machine* m, int index, F&& pick) {
  // Three cases: the live value, the default of a parameter not yet bound, or a zero value when
  // the lookup failed.
  if (v) return pick(*v);
  using R = decltype(pick(std::declval<const Animator::Value&>()));
  if (!m || index < 0) return R{};
  const auto& p = m->parameters[std::size_t(index)];
  return pick(Animator::Value{p.number, p.integer, p.kind == AnimatorParameterKind::trigger ? false : p.flag});
}
}  // namespace

void Animator::SetTrigger(std::string_view name) {
  // The flag stays set until a transition that tests it is taken or ResetTrigger clears it, so a
  // trigger set too early is not lost.
  if (Value* v = MutableValueAt(Lookup(name, Kind::trigger))) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = MutableValueAt(Lookup(name, Kind::trigger))) v->flag = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = MutableValueAt(Lookup(name, Kind::boolean))) v->flag = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = MutableValueAt(Lookup(name, Kind::integer))) v->integer = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = MutableValueAt(Lookup(name, Kind::number))) v->number = value;
}
void Animator::SetTrigger(int id) {
  if (Value* v = MutableValueAt(Lookup(id, Kind::trigger))) v->flag = true;
}
void Animator::ResetTrigger(int id) {
  if (Value* v = MutableValueAt(Lookup(id, Kind::trigger))) v->flag = false;
}
void Animator::SetBool(int id, bool value) {
  if (Value* v = MutableValueAt(Lookup(id, Kind::boolean))) v->flag = value;
}
void Animator::SetInteger(int id, int value) {
  if (Value* v = MutableValueAt(Lookup(id, Kind::integer))) v->integer = value;
}
void Animator::SetFloat(int id, float value) {
  if (Value* v = MutableValueAt(Lookup(id, Kind::number))) v->number = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = Lookup(name, Kind::boolean);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.flag; });
}
int Animator::GetInteger(std::string_view name) const {
  int i = Lookup(name, Kind::integer);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.integer; });
}
float Animator::GetFloat(std::string_view name) const {
  int i = Lookup(name, Kind::number);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.number; });
}
bool Animator::IsTriggerSet(std::string_view name) const {
  int i = Lookup(name, Kind::trigger);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.flag; });
}
bool Animator::GetBool(int id) const {
  int i = Lookup(id, Kind::boolean);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.flag; });
}
int Animator::GetInteger(int id) const {
  int i = Lookup(id, Kind::integer);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.integer; });
}
float Animator::GetFloat(int id) const {
  int i = Lookup(id, Kind::number);
  return Read(ValueAt(i), CurrentMachine(), i, [](const Value& v) { return v.number; });
}

// ------------------------------------------------------------ states --

std::string_view Animator::CurrentStateName() const {
  if (!bound_ || state_ < 0) return {};
  return bound_->states[std::size_t(state_)].name;
}

double Animator::StateSeconds() const {
  if (!bound_ || state_ < 0) return 0.0;
  // Speed scales the clock when it is read: half a second of ticks at speed 2 gives 1.0.
  return double(state_ticks_) / double(Time::kTicksPerSecond) * double(bound_->states[std::size_t(state_)].speed);
}

float Animator::StateTime() const { return float(StateSeconds()); }

float Animator::NormalizedTime() const {
  if (!machine_ || state_ < 0) return 0.0f;
  float length = machine_->state_lengths[std::size_t(state_)];
  // Not folded for looping clips: 0.75 s into a state of length 0.5 gives 1.5, so an exit time
  // above 1 means a later pass. A state without length counts as complete at once.
  return length > 0 ? float(StateSeconds() / double(length)) : 1.0f;
}

float Animator::BlendWeight() const {
  // The new state's share of the mix: 0 when a fade starts, 0.25 after a quarter of its ticks, and
  // 1 once it is over or when there is none.
  if (fade_ticks_ <= 0 || fade_elapsed_ >= fade_ticks_) return 1.0f;
  return float(double(fade_elapsed_) / double(fade_ticks_));
}

bool Animator::IsInTransition() const { return fade_ticks_ > 0 && fade_elapsed_ < fade_ticks_; }

// Enters the state at once, without a fade, and restarts it if it is already the current one.
void Animator::Play(std::string_view state) {
  if (!EnsureReady()) return;
  int index = bound_->FindState(state);
  if (index < 0) {
    Log::Once(fmt::format("animator-state:{}:{}", InstanceId(), state),
              fmt::format("Animator on {} has no state \"{}\"", gameObject().Path(), state));
    return;
  }
  // Before the first step the first state was never shown: no exit for it.
  bool run_exit = !pending_enter_;
  // Otherwise the next Step would run on_enter a second time for the state entered here.
  pending_enter_ = false;
  Enter(index, 0.0f, run_exit);
}

// Runs the calls in order and returns false as soon as one of them has ended the state that serial
// stands for; the caller must then stop too.
bool Animator::Fire(const std::vector<AnimationCall>& calls, unsigned serial) {
  for (const AnimationCall& call : calls) {
    call.Invoke(gameObject());
    // A call may change the state again or switch the animator off.
    if (!StillCurrent(serial)) return false;
  }
  return true;
}

void Animator::Enter(int state, float fade_seconds, bool run_exit) {
  // Leaving a state while unseen: its bones first take the pose a seen
  // animator would be leaving them in (the fade starts from it, and the
  // bones the next state leaves alone keep it).
  CatchUp();
  // The exit calls run while the old state is still current. If one of them enters another state
  // or switches the animator off, that wins and this entry is dropped.
  if (run_exit && state_ >= 0) {
    unsigned serial = serial_;
    if (!Fire(bound_->states[std::size_t(state_)].on_exit, serial)) return;
  }
  StateRuntime& r = states_[std::size_t(state)];
  // Objects may have come or gone since the last binding, so stale targets are resolved again
  // before the start of the blend is captured from them.
  if (r.clip.bound() && r.clip.Stale()) BindState(state);
  if (r.pose.routine && r.pose.Stale()) BindState(state);
  if (fade_seconds > 0) {
    r.clip.CaptureBlendStart();
    r.pose.CaptureBlendStart();
  }
  state_ = state;
  state_ticks_ = 0;
  fade_ticks_ = fade_seconds > 0 ? Time::SecondsToTicks(fade_seconds) : 0;
  fade_elapsed_ = 0;
  // A fresh state's first Step adds no time, so it is shown at 0 and events at time 0 still fire.
  fresh_ = true;
  ended_ = false;
  // Raised before on_enter runs, with the new state fully set up, so these calls may themselves
  // change the state, and a Step of the old state knows that it is over.
  ++serial_;
  Fire(bound_->states[std::size_t(state)].on_enter, serial_);
}

// All conditions must hold, and a transition without conditions passes. Greater and less compare
// as floats, while equals and not_equals compare whole numbers against the rounded threshold, so
// 2.0 matches 2.
bool Animator::ConditionsHold(const AnimatorController_SO::Transition& t) const {
  for (const auto& c : t.conditions) {
    const Value& v = values_[std::size_t(c.parameter)];
    const bool integer = machine_->parameters[std::size_t(c.parameter)].kind == Kind::integer;
    const float number = integer ? float(v.integer) : v.number;
    bool holds = false;
    switch (c.test) {
      case AnimatorTest::set: holds = v.flag; break;
      case AnimatorTest::not_set: holds = !v.flag; break;
      case AnimatorTest::greater: holds = number > c.value; break;
      case AnimatorTest::less: holds = number < c.value; break;
      case AnimatorTest::equals: holds = v.integer == int(std::lround(c.value)); break;
      case AnimatorTest::not_equals: holds = v.integer != int(std::lround(c.value)); break;
    }
    if (!holds) return false;
  }
  return true;
}

const AnimatorController_SO::Transition* Animator::PickTransition() const {
  const float normalized = NormalizedTime();
  // Most frames nothing the transitions read has changed since the last
  // look found none, and a controller lists dozens from any state.
  if (quiet_.machine == machine_.get() && quiet_.state == state_ && quiet_.values_version == values_version_ &&
      normalized < quiet_.until) {
    return nullptr;
  }
  float until = std::numeric_limits<float>::infinity();
  auto passes = [&](const AnimatorController_SO::Transition& t) {
    if (!ConditionsHold(t)) return false;
    if (t.exit_time < 0 || normalized >= t.exit_time) return true;
    // Only time holds this transition back, so note when to look again: with exit times 0.9 and
    // 1.2 waiting at 0.4, the next full look comes at 0.9. Transitions whose conditions fail need
    // a parameter write first.
    until = std::min(until, t.exit_time);
    return false;
  };
  // Transitions from any state go before the state's own, and within a list the first that passes
  // wins.
  for (const auto& t : machine_->from_any) {
    // Without to_self, a condition that keeps holding would otherwise restart the state again and
    // again.
    if (t.to == state_ && !t.to_self) continue;
    if (passes(t)) return &t;
  }
  for (const auto& t : machine_->from_state[std::size_t(state_)]) {
    if (passes(t)) return &t;
  }
  quiet_ = {machine_.get(), state_, values_version_, until};
  return nullptr;
}

void Animator::SetUnseen(bool unseen) {
  unseen_ = unseen;
  // Seen again between frames: the bones show the moment at once.
  if (!this->unseen()) CatchUp();
}

void Animator::CatchUp() {
  // Poses for the clock's present time, so however many frames were skipped, one evaluation is
  // enough.
  if (behind_ && state_ >= 0) ApplyPose(StateSeconds());
}

void Animator::ApplyState(double time) {
  // Only the pose is skipped; Step goes on with events, on_end and transitions as for a seen
  // animator.
  if (unseen()) {
    behind_ = true;
    return;
  }
  ApplyPose(time);
}

void Animator::ApplyPose(double time) {
  behind_ = false;
  StateRuntime& r = states_[std::size_t(state_)];
  const float weight = BlendWeight();
  if (r.clip.bound()) r.clip.Sample(r.clip.LocalTime(time), weight);
  // The routine runs after the clip, so where both write the same bone the routine has the last
  // word. It gets the unfolded time, while the clip's is folded by its wrap.
  if (r.pose.routine) {
    float length = machine_->state_lengths[std::size_t(state_)];
    PoseContext pose(*this, r.pose, float(time), length > 0 ? float(time / double(length)) : 1.0f, weight);
    r.pose.routine->pose(pose);
  }
}

// One step of the current state: clock, pose, events, end, then perhaps a transition. Returns true
// only when a transition was taken and its new state still waits to be shown. After each batch of
// calls the serial is checked, because the state may be gone.
bool Animator::Step(std::int64_t delta_ticks, bool allow_transition) {
  const unsigned serial = serial_;
  const AnimatorState& state = bound_->states[std::size_t(state_)];
  if (pending_enter_) {
    pending_enter_ = false;
    if (!Fire(state.on_enter, serial)) return false;
  }
  const double from = StateSeconds();
  const bool include_from = fresh_;
  if (!fresh_) {
    state_ticks_ += delta_ticks;
    fade_elapsed_ += delta_ticks;
  }
  fresh_ = false;
  const double to = StateSeconds();
  ApplyState(to);

  StateRuntime& r = states_[std::size_t(state_)];
  if (r.clip.has_events()) {
    bool current = true;
    // Events fire after the pose is applied, for the span just passed: going from 0.48 to 0.52
    // fires one at 0.5. On a fresh state the start itself is included.
    r.clip.ForEachEvent(from, to, include_from, [&](const ClipEvent& event) {
      event.Invoke(gameObject());
      current = StillCurrent(serial);
      return current;
    });
    if (!current) return false;
  }
  // Runs once per entry, also for a looping clip, since only a new entry clears ended_. A state of
  // length 0 ends on its first step.
  if (!ended_ && to >= double(machine_->state_lengths[std::size_t(state_)])) {
    ended_ = true;
    if (!Fire(state.on_end, serial)) return false;
  }
  if (!allow_transition) return false;
  const AnimatorController_SO::Transition* t = PickTransition();
  if (!t) return false;
  // The triggers this transition tested are used up before Enter, so one set again by an exit or
  // enter call survives for the next look.
  for (const auto& c : t->conditions) {
    if (machine_->parameters[std::size_t(c.parameter)].kind == Kind::trigger) {
      values_[std::size_t(c.parameter)].flag = false;
      ++values_version_;
    }
  }
  Enter(t->to, t->duration, true);
  // The enter calls may have switched the animator off, in which case nothing more is shown.
  return IsActiveAndEnabled() && fresh_;
}

void Animator::Advance(std::int64_t delta_ticks) {
  if (!EnsureReady() || state_ < 0) return;
  // A transition shows its new state in the same frame.
  if (Step(delta_ticks, true)) Step(0, false);
}

}  // namespace lumi
