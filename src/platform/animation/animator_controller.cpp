/*
 * Turns a controller's authored parameters, states and transitions, which refer to each other by
 * name, into a Machine that refers to them by index, and collects the faults it meets on the way.
 * Reading a controller from content calls Build with an error list and keeps the result; otherwise
 * machine() builds on first use and the faults go to the log. Build works in a fixed order,
 * parameters, states, then transitions, because a transition's conditions hold parameter indices
 * and its place depends on a state index.
 */
#include "platform/animation/animator_controller.h"

#include <fmt/format.h>

#include "platform/animation/pose_routines.h"
#include "platform/log.h"

namespace lumi {

const char* AnimatorParameterKindText(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::trigger: return "trigger";
    case AnimatorParameterKind::boolean: return "bool";
    case AnimatorParameterKind::integer: return "integer";
    case AnimatorParameterKind::number: return "float";
  }
  return "?";
}

LUMI_REGISTER_DATA_ASSET(AnimatorController_SO)

int AnimatorParameterId(std::string_view name) {
  // FNV-1a: stable across runs and builds, so ids can be kept in fields.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast keeps bytes above 127 positive where char is signed; sign extension would change
    // the id.
    h ^= std::uint8_t(c);
    h *= 16777619u;
  }
  // Hashes from 2^31 up become negative, so a negative id is a valid one, unlike a negative index.
  return int(h);
}

int AnimatorController_SO::Machine::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return int(i);
  }
  return -1;
}

int AnimatorController_SO::Machine::FindParameter(int id) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].id == id) return int(i);
  }
  return -1;
}

// Answers the first match, which Build relies on to notice duplicates.
int AnimatorController_SO::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return int(i);
  }
  return -1;
}

// A caller that holds the returned pointer keeps its machine alive and unchanged after Changed();
// the next call here builds a new one.
std::shared_ptr<const AnimatorController_SO::Machine> AnimatorController_SO::machine() const {
  if (!machine_) machine_ = Build(nullptr);
  return machine_;
}

namespace {

bool TestFits(AnimatorTest test, AnimatorParameterKind kind) {
  switch (test) {
    case AnimatorTest::set: return kind == AnimatorParameterKind::trigger || kind == AnimatorParameterKind::boolean;
    case AnimatorTest::not_set: return kind == AnimatorParameterKind::boolean;
    case AnimatorTest::greater:
    case AnimatorTest::less: return kind == AnimatorParameterKind::integer || kind == AnimatorParameterKind::number;
    case AnimatorTest::equals:
    case AnimatorTest::not_equals: return kind == AnimatorParameterKind::integer;
  }
  return false;
}

}  // namespace

std::shared_ptr<const AnimatorController_SO::Machine> AnimatorController_SO::Build(
    std::vector<std::string>* errors) const {
  auto m = std::make_shared<Machine>();
  std::vector<std::string> local;
  std::vector<std::string>& faults = errors ? *errors : local;

  // The four lists share one set of names, so a bool named like a trigger is refused. The pointer
  // returned goes into a growing vector: use it before the next add.
  auto add = [&](const std::string& name, AnimatorParameterKind kind, const char* where) -> Parameter* {
    if (name.empty()) {
      faults.push_back(fmt::format("{}: a parameter needs a name", where));
      return nullptr;
    }
    if (m->FindParameter(name) >= 0) {
      faults.push_back(fmt::format("{}: parameter \"{}\" is declared twice", where, name));
      return nullptr;
    }
    Parameter p;
    p.name = name;
    p.id = AnimatorParameterId(name);
    // Different names can hash alike. Lookup by id stops at the first match, so the second
    // parameter could never be reached by id.
    if (int same = m->FindParameter(p.id); same >= 0) {
      faults.push_back(fmt::format("{}: parameters \"{}\" and \"{}\" have the same id; rename one", where,
                                   m->parameters[std::size_t(same)].name, name));
      return nullptr;
    }
    p.kind = kind;
    m->parameters.push_back(p);
    return &m->parameters.back();
  };
  for (const auto& t : triggers) add(t, AnimatorParameterKind::trigger, "triggers");
  for (const auto& b : bools) {
    if (Parameter* p = add(b.name, AnimatorParameterKind::boolean, "bools")) p->flag = b.value;
  }
  for (const auto& i : integers) {
    if (Parameter* p = add(i.name, AnimatorParameterKind::integer, "integers")) p->integer = i.value;
  }
  for (const auto& f : floats) {
    if (Parameter* p = add(f.name, AnimatorParameterKind::number, "floats")) p->number = f.value;
  }

  if (states.empty()) faults.push_back("a controller needs at least one state");
  // Sized by all authored states, faulty ones included, so that a state's index is the same here
  // as in `states`.
  m->from_state.resize(states.size());
  m->state_lengths.resize(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    std::string where = fmt::format("state \"{}\"", s.name);
    if (s.name.empty()) faults.push_back(fmt::format("state {} needs a name", i));
    if (s.name == "any") faults.push_back("\"any\" stands for every state and cannot name one");
    // With "run" at 0 and 2, the lookup for entry 2 answers 0, so the later one is reported.
    if (FindState(s.name) != int(i)) faults.push_back(fmt::format("{} is declared twice", where));
    if (s.clip && !s.pose.empty()) faults.push_back(fmt::format("{} has both a clip and a pose", where));
    if (!s.pose.empty() && !PoseRoutines::Find(s.pose)) {
      faults.push_back(fmt::format("{}: no pose routine \"{}\"", where, s.pose));
    }
    if (s.speed < 0) faults.push_back(fmt::format("{}: speed cannot be negative", where));
    if (s.length < 0) faults.push_back(fmt::format("{}: length cannot be negative", where));
    // An authored length of 0.8 wins over a 2 second clip; a length of 0 gives 2, and without a
    // clip 0. Speed is not applied here.
    m->state_lengths[i] = s.length > 0 ? s.length : (s.clip ? s.clip->Length() : 0.0f);
  }
  // The index ends as -1 only when there are no states; an unknown name is reported and falls back
  // to the first state.
  if (default_state.empty()) {
    m->default_state = states.empty() ? -1 : 0;
  } else {
    m->default_state = FindState(default_state);
    if (m->default_state < 0) {
      faults.push_back(fmt::format("default_state: no state \"{}\"", default_state));
      m->default_state = states.empty() ? -1 : 0;
    }
  }

  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    std::string where = fmt::format("transition {} ({} to {})", i, t.from, t.to);
    Transition built;
    built.to = FindState(t.to);
    built.exit_time = t.exit_time;
    built.duration = t.duration;
    built.to_self = t.to_self;
    bool ok = true;
    if (built.to < 0) {
      faults.push_back(fmt::format("{}: no state \"{}\"", where, t.to));
      ok = false;
    }
    // Here -1 means both "any" and an unknown state. The check below clears `ok` for the unknown
    // one, which keeps it out of `from_any`.
    int from = t.from == "any" ? -1 : FindState(t.from);
    if (t.from != "any" && from < 0) {
      faults.push_back(fmt::format("{}: no state \"{}\"", where, t.from));
      ok = false;
    }
    if (t.duration < 0) faults.push_back(fmt::format("{}: duration cannot be negative", where));
    for (const AnimatorCondition& c : t.when) {
      int p = m->FindParameter(c.parameter);
      if (p < 0) {
        faults.push_back(fmt::format("{}: no parameter \"{}\"", where, c.parameter));
        ok = false;
        // Going on names every bad condition in one pass. The whole transition is dropped
        // afterwards, since without one of its conditions it would pass too easily.
        continue;
      }
      AnimatorParameterKind kind = m->parameters[std::size_t(p)].kind;
      if (!TestFits(c.test, kind)) {
        faults.push_back(fmt::format("{}: the test \"{}\" does not apply to the {} \"{}\"", where,
                                     EnumText(c.test), AnimatorParameterKindText(kind), c.parameter));
        ok = false;
        continue;
      }
      built.conditions.push_back({p, c.test, c.value});
    }
    // Tests the authored list, not the built one, so a transition whose conditions were all
    // rejected does not get this message too.
    if (t.when.empty() && t.exit_time < 0) {
      faults.push_back(fmt::format("{}: needs a condition or an exit time", where));
      ok = false;
    }
    if (!ok) continue;
    // Appending keeps the authored order within each list, and that order decides which transition
    // is taken first.
    if (from < 0) {
      m->from_any.push_back(std::move(built));
    } else {
      m->from_state[std::size_t(from)].push_back(std::move(built));
    }
  }

  if (!errors) {
    for (const std::string& f : faults) {
      Log::Once(fmt::format("animator-controller:{}:{}", asset_name(), f),
                fmt::format("Animator controller \"{}\": {}", asset_name(), f));
    }
  }
  return m;
}

}  // namespace lumi
