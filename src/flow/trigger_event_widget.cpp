/*
 * Fires authored event lists from two places: a trigger volume that a character enters, and lists
 * kept under names and called by name. Both register the operations that event lists may call on
 * them. The named kind remembers which one-time names have gone off.
 */
#include "flow/trigger_event_widget.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TriggerEventWidget)
LUMI_REGISTER_COMPONENT(CommonAnimationsTrigger)

void TriggerEventWidget::Operations(OperationTable<TriggerEventWidget>& ops) {
  ops.Add("SetTargetToBot", &TriggerEventWidget::SetTargetToBot);
  ops.Add("ActivateMakeUpSystem", &TriggerEventWidget::ActivateMakeUpSystem);
}

void TriggerEventWidget::ActivateMakeUpSystem() {
  Log::Once("seam.makeup", "The makeup mini-game is not in the game yet: the level goes on");
}

void TriggerEventWidget::CheckContent(std::vector<std::string>& problems) const {
  // Rules() compares with these same two spellings, so anything else, "player" included, would
  // turn on neither the lumi nor the rival rule.
  if (target_type != "Player" && target_type != "Bot") {
    problems.push_back("\"target_type\" \"" + target_type + "\" is no character: \"Player\" or \"Bot\"");
  }
}

void TriggerEventWidget::Triggered(Collider&, Passer) {
  gameObject().SetActive(false);
  EVENT.Invoke();
}

void CommonAnimationsTrigger::Operations(OperationTable<CommonAnimationsTrigger>& ops) {
  ops.Add("TriggerEvent", &CommonAnimationsTrigger::TriggerEventOperation);
}

bool CommonAnimationsTrigger::TriggerEvent(const std::string& event_id) {
  for (const auto& entry : trigger_events) {
    if (entry.event_name != event_id) continue;
    if (std::find(spent_.begin(), spent_.end(), event_id) != spent_.end()) return false;
    // Noted before the invoke, so a one-time list that fires its own name again gets false instead
    // of looping.
    if (entry.disable_on_trigger) spent_.push_back(event_id);
    entry.EVENT.Invoke();
    return true;
  }
  Log::Info("CommonAnimationsTrigger {}: no event \"{}\"", gameObject().Path(), event_id);
  return false;
}

}  // namespace lumi
