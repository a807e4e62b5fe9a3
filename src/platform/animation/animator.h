// Animators: run an animator controller on an object and the objects below
// it. The game fires triggers and sets parameters by name ("jump",
// "move_blend", "selected_dance"); the controller's states play clips or
// pose routines and call game operations when they begin and end.
//
//   {"type": "Animator", "controller": "animations/loading_screen", "update_mode": "real_time"}
//
// A name the controller does not have is logged once per animator and name,
// and otherwise ignored (getters answer 0 or false). The state and the
// parameters are kept while the object is switched off. The animator first
// binds its states' clips and poses when it is first enabled or used; after
// the objects below it are rebuilt (a part swapped), `Rebind` finds them
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/pose_routines.h"
#include "platform/component.h"
#include "platform/data_asset.h"

namespace lumi {

class AnimationSystem;

class Animator : public Component {
  LUMI_COMPONENT(Animator)
 public:
  Asset<AnimatorController_SO> controller;
  AnimationUpdateMode update_mode = AnimationUpdateMode::game_time;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("update_mode", update_mode);
  }
  // "SetTrigger", "ResetTrigger" and "Play" (a state), each with a text.
  static void Operations(OperationTable<Animator>& ops);

  // Parameters by name.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  // A trigger fired and not yet used up by a transition.
  bool IsTriggerSet(std::string_view name) const;
  // The same by id (`AnimatorParameterId(name)`), for callers that keep ids.
  void SetTrigger(int id);
  void ResetTrigger(int id);
  void SetBool(int id, bool value);
  void SetInteger(int id, int value);
  void SetFloat(int id, float value);
  float GetFloat(int id) const;
  int GetInteger(int id) const;
  bool GetBool(int id) const;

  // Enters `state` at once, without a fade (its "on_enter" runs now).
  void Play(std::string_view state);
  // The current state's name; empty before there is one.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  // Seconds in the current state (in its own time) and as a fraction of its
  // length.
  float StateTime() const;
  float NormalizedTime() const;
  // A transition's fade is under way.
  bool IsInTransition() const;
  // Finds the bound objects again after the hierarchy below changed.
  void Rebind();

  // Out of sight. While unseen the animator's clock, its events and its
  // transitions go on, but its bones are not turned (a clip's or a pose's):
  // once it is seen again, or `CatchUp` is called, they take the pose of
  // that moment, the one they would have had. A transition starting while
  // unseen starts from the pose of that moment too. Game code that knows
  // (a model whose picture is frozen) says so; `SetCullDistance` leaves it
  // to the animation system, which counts the animator unseen while it is
  // farther than that (world units) from every enabled camera (0: never).
  void SetUnseen(bool unseen);
  void SetCullDistance(float distance) { cull_distance_ = distance; }
  float cull_distance() const { return cull_distance_; }
  bool unseen() const { return unseen_ || far_; }
  void CatchUp();

  void OnEnable() override;
  void OnDisable() override;

  // The animation system's call once a frame, with this frame's ticks of the
  // animator's clock.
  void Advance(std::int64_t delta_ticks);

  // A parameter's value (triggers and bools use `flag`).
  struct Value {
    float number = 0;
    int integer = 0;
    bool flag = false;
  };

 private:
  friend class AnimationSystem;
  using Kind = AnimatorParameterKind;
  using Machine = AnimatorController_SO::Machine;
  struct StateRuntime {
    ClipBinding clip;
    detail::PoseBinding pose;
  };

  void SetTriggerOperation(const std::string& name) { SetTrigger(std::string_view(name)); }
  void ResetTriggerOperation(const std::string& name) { ResetTrigger(std::string_view(name)); }
  void PlayOperation(const std::string& state) { Play(std::string_view(state)); }

  // Builds the runtime for the current controller; false without one.
  bool EnsureReady();
  void BindState(int index);
  const Machine* CurrentMachine() const;
  // The parameter `name` (or id) of `kind`, or -1 (logged once).
  int Lookup(std::string_view name, Kind kind) const;
  int Lookup(int id, Kind kind) const;
  int Check(int index, std::string_view label, Kind kind) const;
  const Value* ValueAt(int index) const;
  Value* MutableValueAt(int index);

  // One step of the machine; true when it took a transition.
  bool Step(std::int64_t delta_ticks, bool allow_transition);
  void Enter(int state, float fade_seconds, bool run_exit);
  // The current state's pose at `time`, unless the animator is unseen
  // (then its bones fall behind); ApplyPose turns them in any case.
  void ApplyState(double time);
  void ApplyPose(double time);
  bool Fire(const std::vector<AnimationCall>& calls, unsigned serial);
  bool ConditionsHold(const AnimatorController_SO::Transition& t) const;
  const AnimatorController_SO::Transition* PickTransition() const;
  double StateSeconds() const;
  float BlendWeight() const;
  bool StillCurrent(unsigned serial) const { return serial_ == serial && IsActiveAndEnabled(); }

  std::shared_ptr<const AnimatorController_SO> bound_;
  std::shared_ptr<const Machine> machine_;
  std::vector<Value> values_;
  std::vector<StateRuntime> states_;
  int state_ = -1;
  std::int64_t state_ticks_ = 0;
  std::int64_t fade_ticks_ = 0;
  std::int64_t fade_elapsed_ = 0;
  bool fresh_ = false;          // entered; the next step samples time 0
  bool pending_enter_ = false;  // the first state's on_enter waits for a step
  bool ended_ = false;          // on_end has run for this visit
  unsigned serial_ = 0;         // changes with every state entry
  int slot_ = -1;               // in the animation system's list
  // Changes whenever a parameter may have: the transitions' conditions read
  // nothing else.
  unsigned values_version_ = 0;
  // The last look for a transition that found none: until a parameter
  // changes, the state changes or the state's time reaches `until` (the
  // first exit time of a transition whose conditions hold), none can pass.
  struct QuietSpell {
    const Machine* machine = nullptr;
    int state = -1;
    unsigned values_version = 0;
    float until = 0.0f;
  };
  mutable QuietSpell quiet_;
  bool unseen_ = false;         // by game code
  bool far_ = false;            // by the animation system, from the cameras
  bool behind_ = false;         // the bones hold an older pose than the state's
  float cull_distance_ = 0.0f;
};

}  // namespace lumi
