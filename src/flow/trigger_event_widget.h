// Hooks for level designers: a volume on the track that fires an authored
// event list when the Lumi (or the rival) runs into it, and named event
// lists that animations and level events fire by name.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event_list.h"
#include "track/track_trigger_widget.h"

namespace lumi {

// On an object with a trigger volume. The first character tagged
// `target_type` to enter fires `EVENT` once; the hook then switches its
// object off.
//   "target_type": "Player",   "Bot" for the rival's lane
//   "EVENT": [{"target": "...", "operation": "..."}]
class TriggerEventWidget : public TrackTriggerWidget {
  LUMI_COMPONENT(TriggerEventWidget)
 public:
  std::string target_type = "Player";
  EventList EVENT;

  template <class V>
  void Fields(V& v) {
    v("target_type", target_type);
    v("EVENT", EVENT);
  }
  static void Operations(OperationTable<TriggerEventWidget>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  void SetTargetToBot() { target_type = "Bot"; }
  // Opens the makeup mini-game (an event list's call).
  void ActivateMakeUpSystem();

 protected:
  // The character `target_type` names; once; no burst.
  TriggerRules Rules() const override {
    return {.lumi = target_type == "Player", .rival = target_type == "Bot", .once = true, .burst = nullptr};
  }
  // Switched off before the calls, so a second body in the same step (or
  // a call that moves a character back in) fires nothing more.
  void Triggered(Collider& other, Passer passer) override;
};

// One named event of a `CommonAnimationsTrigger`:
//   {"event_name": "confetti", "EVENT": [...], "disable_on_trigger": false}
struct TriggerEvent {
  std::string event_name;
  EventList EVENT;
  bool disable_on_trigger = false;

  template <class V>
  void Fields(V& v) {
    v("event_name", event_name, kFieldRequired);
    v("EVENT", EVENT);
    v("disable_on_trigger", disable_on_trigger);
  }
};

// Named event lists, fired by name from clips and level events:
//   "trigger_events": [{"event_name": "confetti", "EVENT": [...]}]
// An entry marked `disable_on_trigger` fires only once.
class CommonAnimationsTrigger : public Component {
  LUMI_COMPONENT(CommonAnimationsTrigger)
 public:
  std::vector<::lumi::TriggerEvent> trigger_events;

  template <class V>
  void Fields(V& v) {
    v("trigger_events", trigger_events);
  }
  static void Operations(OperationTable<CommonAnimationsTrigger>& ops);

  // Fires the first entry named `event_id`; false when none (logged).
  bool TriggerEvent(const std::string& event_id);

 private:
  void TriggerEventOperation(const std::string& event_id) { TriggerEvent(event_id); }
  std::vector<std::string> spent_;
};

}  // namespace lumi
