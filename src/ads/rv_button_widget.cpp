/*
 * Switches a video button between tappable and greyed out, and starts its shine. Both SetUp forms
 * go through EnableButton, which sets the button's interactable state and the canvas group's alpha
 * together. References are checked before use, so a button lacking some of these parts still works
 * with the rest.
 */
#include "ads/rv_button_widget.h"

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RVButtonWidget)

namespace {
constexpr float kDisabledAlpha = 0.8f;
}

void RVButtonWidget::Operations(OperationTable<RVButtonWidget>& ops) {
  ops.Add("EnableButton", &RVButtonWidget::EnableButton);
  ops.Add("DisableButton", &RVButtonWidget::DisableButton);
  ops.Add("ActivateShine", &RVButtonWidget::ActivateShine);
}

void RVButtonWidget::SetUp(const std::string& text, bool auto_enable) {
  if (main_text) main_text->SetText(text);
  SetUp(auto_enable);
}

void RVButtonWidget::SetUp(bool auto_enable) {
  // The state is set before the object is switched on, so it does not appear with its old look.
  EnableButton(auto_enable);
  gameObject().SetActive(true);
}

void RVButtonWidget::EnableButton(bool enable) {
  if (!enable) {
    DisableButton();
    return;
  }
  if (my_button) my_button->SetInteractable(true);
  if (my_canvas_group) my_canvas_group->SetAlpha(1.0f);
}

void RVButtonWidget::DisableButton() {
  if (my_button) my_button->SetInteractable(false);
  if (my_canvas_group) my_canvas_group->SetAlpha(kDisabledAlpha);
}

void RVButtonWidget::ActivateShine(bool /*activate*/) {
  if (shine_animation) {
    shine_animation->SetEnabled(true);
    shine_animation->Play();
  }
  if (button_mask) button_mask->SetEnabled(true);
  if (shine_image) shine_image->gameObject().SetActive(true);
}

// Without my_button the answer is false, even after EnableButton(true).
bool RVButtonWidget::IsEnabled() const { return my_button && my_button->interactable; }

}  // namespace lumi
