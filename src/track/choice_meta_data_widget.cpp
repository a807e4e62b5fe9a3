/*
 * Passes on two moments in a section's life: the bot's copy being made runs the authored events,
 * and the player finishing it informs the section's own logic.
 */
#include "track/choice_meta_data_widget.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ChoiceMetaDataWidget)

void ChoiceMetaDataWidget::Operations(OperationTable<ChoiceMetaDataWidget>& ops) {
  ops.Add("CopyComplete", &ChoiceMetaDataWidget::CopyComplete);
  ops.Add("ChoiceComplete", &ChoiceMetaDataWidget::ChoiceComplete);
}

void ChoiceMetaDataWidget::SetChoiceMetaDataWidget(ChoiceMetaDataWidget* choice) {
  for (BotChoiceData& option : botChoicePair.botChoiceDatas) option.choiceMetaDataWidget = choice;
}

void ChoiceMetaDataWidget::CopyComplete() { copy_complete_event.Invoke(); }

void ChoiceMetaDataWidget::ChoiceComplete() {
  // Set before the callback, so the section's logic already finds the choice marked complete.
  choice_interaction_marked_complete = true;
  if (choiceStatusCallback) choiceStatusCallback(ChoiceStatus::complete);
}

}  // namespace lumi
