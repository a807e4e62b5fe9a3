// A creature by the track that notices the runner going past and runs at
// her: caught, she takes its gate (mud, a smell); dodged long enough, it
// gives up and bursts in a puff of mud.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "flow/trigger_event_widget.h"
#include "platform/animation/animator.h"
#include "platform/component.h"
#include "track/choice_meta_data_widget.h"
#include "track/gate_widget.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// How long a creature chases before it gives up, from its alert; and how
// long it stands, startled, before it sets off.
inline constexpr double kChaseSeconds = 5.0;
inline constexpr double kChaseStartDelay = 0.5;

// On the creature's object, beside its trigger volume (on the "Choice"
// layer). Authored fields:
//   "my_rigidbody": "."             what the chase moves (the creature)
//   "my_animator": "model"          its animator: trigger "alerted" sets it
//                                   running
//   "chase_speed": 1                world units a second (above 0)
//   "my_internal_gate_widget": "gate"   the hidden gate (object switched
//                                   off) she takes when caught
//   "alert_point": "alert"          where the exclamation shows
//   "my_trigger_event_widget": "../wake_up"   the volume whose event list
//                                   calls ActivateChase as she runs past
//   "target_type": "Player"         "Bot" on the rival's lane
// Operations for event lists: "ActivateChase", "SetTargetToBot", "Die".
// Run-time state ("chasing", "chase_start_time", "direction") shows in dumps.
class AlertedEnemyWidget : public TrackTriggerWidget, public IDetectionInfo {
  LUMI_COMPONENT(AlertedEnemyWidget)
 public:
  Ref<Transform> my_rigidbody;
  Ref<Animator> my_animator;
  float chase_speed = 1.0f;
  Ref<GateWidget> my_internal_gate_widget;
  Ref<Transform> alert_point;
  Ref<TriggerEventWidget> my_trigger_event_widget;
  std::string target_type = "Player";
  Ref<ChoiceMetaDataWidget> choiceMetaDataWidget;

  template <class V>
  void Fields(V& v) {
    v("my_rigidbody", my_rigidbody);
    v("my_animator", my_animator);
    v("chase_speed", chase_speed);
    v("my_internal_gate_widget", my_internal_gate_widget);
    v("alert_point", alert_point);
    v("my_trigger_event_widget", my_trigger_event_widget);
    v("target_type", target_type);
    v("chasing", chasing, kFieldWriteOnly);
    v("chase_start_time", chase_start_time, kFieldWriteOnly);
    v("direction", direction, kFieldWriteOnly);
    v("choiceMetaDataWidget", choiceMetaDataWidget, kFieldWriteOnly);
  }
  static void Operations(OperationTable<AlertedEnemyWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  // It has seen her: the exclamation (heard only for the Lumi), and 0.5 s
  // later the chase. A second call while it chases changes nothing.
  void ActivateChase();
  // The rival's lane's creature: it chases the rival, and its wake-up
  // volume waits for her.
  void SetTargetToBot();

  // ---- the detection interface: never a good choice; dying bursts it.
  bool IsGood() const override { return false; }
  void SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) override { choiceMetaDataWidget = choice; }
  ChoiceMetaDataWidget* GetChoiceMetaDataWidget() const override { return choiceMetaDataWidget.get(); }
  GameObject& GetBaseObject() override { return gameObject(); }
  // The mud burst a unit above it, and it is gone (its chase with it).
  void Die() override;

  bool chasing = false;
  double chase_start_time = 0.0;
  glm::vec3 direction{0.0f};

 protected:
  // The character it is after; once.
  TriggerRules Rules() const override {
    return {.lumi = target_type == "Player", .rival = target_type == "Bot", .once = true, .burst = nullptr};
  }
  void Triggered(Collider& other, Passer passer) override;

 private:
  Routine ChaseRoutine();
  // The transform of the character it is after, or null.
  Transform* Target() const;
};

}  // namespace lumi
