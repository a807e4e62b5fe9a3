/*
 * Filters the frame's touches down to one followed finger and passes its events to the processor.
 * The finger's id, held in my_touch_id, is the state that links the two entry points: Tick sets
 * and clears it as touches begin and end, and Activate clears it from outside. The logic is
 * written once as a template and instantiated here for each pair of layer and processor.
 */
#include "player/touch_interaction_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(TouchInteractionWidget)
LUMI_REGISTER_COMPONENT(TouchInteractionWidget_Joystick)
LUMI_REGISTER_COMPONENT(TouchInteractionWidgetGeneric)

template <class Self, class Processor>
void TouchInteractionLayer<Self, Processor>::Tick() {
  // While switched off, even DoUpdateStuff is not called.
  if (!process_interaction) return;
  Processor* processor = touchInteractionProcessorWidget.get();
  if (!processor) {
    Log::Once(fmt::format("touch-layer-no-processor {}", gameObject().Path()),
              fmt::format("{}: the touch layer has no processor; touches go nowhere", gameObject().Path()));
    return;
  }
  for (const Touch& touch : world().input().touches()) {
    if (touch.claimed_by_ui || touch.phase == TouchPhase::stationary) continue;
    const glm::vec3 position(touch.position, 0.0f);
    switch (touch.phase) {
      case TouchPhase::began:
        // List order matters here. If finger 1's lift is listed before finger 2's touch-down,
        // finger 2 is followed in the same frame; listed the other way round, finger 2 is dropped
        // and its later moves fail the id test.
        if (my_touch_id != -1) break;
        my_touch_id = touch.finger_id;
        touch_position = first_touch_position = last_used_position = position;
        processor->ProcessTouch(position);
        break;
      case TouchPhase::moved:
        if (touch.finger_id != my_touch_id) break;
        touch_position = last_used_position = position;
        processor->SetActiveFingerPos(touch.position);
        break;
      case TouchPhase::ended:
      case TouchPhase::cancelled:
        if (touch.finger_id != my_touch_id) break;
        // Cleared before the processor is told, so is_following() is already false during
        // ProcessTouchReleased.
        my_touch_id = -1;
        touch_position = last_used_position = position;
        processor->ProcessTouchReleased(position);
        break;
      case TouchPhase::stationary:
        break;
    }
  }
  processor->DoUpdateStuff();
}

template <class Self, class Processor>
void TouchInteractionLayer<Self, Processor>::Activate(bool activate) {
  // Read before the id is reset below, or a finger still held at switch-on would go unnoticed.
  const bool was_following = my_touch_id != -1;
  process_interaction = activate;
  my_touch_id = -1;
  SetEnabled(activate);
  // Switching off always reports a release. Switching on forgets a finger
  // still followed, so that finger's release is reported now: its lift
  // will not be heard, and the processor must not run on as if touched.
  if (!activate || was_following) {
    // Switching off twice reports two releases, and a layer that was never touched reports one at
    // the zero position, so a processor must accept a release without a touch-down.
    if (Processor* processor = touchInteractionProcessorWidget.get())
      processor->ProcessTouchReleased(last_used_position);
  }
}

// Tick and Activate are defined in this source file, so a new kind of layer needs its own line
// here for other files to link against them.
template class TouchInteractionLayer<TouchInteractionWidget, TouchInteractionProcessorWidget>;
template class TouchInteractionLayer<TouchInteractionWidget_Joystick, TouchInteractionProcessorWidget_Joystick>;
template class TouchInteractionLayer<TouchInteractionWidgetGeneric, TouchInteractionProcessorWidgetGeneric>;

void TouchInteractionWidget::Operations(OperationTable<TouchInteractionWidget>& ops) {
  ops.Add("Activate", &TouchInteractionWidget::Activate);
  ops.Add("ActivatePosting", &TouchInteractionWidget::ActivatePosting);
}

void TouchInteractionWidget_Joystick::Operations(OperationTable<TouchInteractionWidget_Joystick>& ops) {
  ops.Add("Activate", &TouchInteractionWidget_Joystick::Activate);
  ops.Add("ActivatePosting", &TouchInteractionWidget_Joystick::ActivatePosting);
}

void TouchInteractionWidgetGeneric::Operations(OperationTable<TouchInteractionWidgetGeneric>& ops) {
  ops.Add("Activate", &TouchInteractionWidgetGeneric::Activate);
  ops.Add("ActivatePosting", &TouchInteractionWidgetGeneric::ActivatePosting);
}

}  // namespace lumi
