/*
 * Shows the coin count on a label, plays its two animations and hides it through a canvas group.
 * Each of these references may be unset, and then that part does nothing.
 */
#include "store/money_count_display_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MoneyCountDisplayWidget)

MoneyCountDisplayWidget* MoneyCountDisplayWidget::instance = nullptr;

// These names are how the four methods are reached as operations; Play stays internal.
void MoneyCountDisplayWidget::Operations(OperationTable<MoneyCountDisplayWidget>& ops) {
  ops.Add("UpdateMoneyCount", &MoneyCountDisplayWidget::UpdateMoneyCount);
  ops.Add("IndicateMoneyAdded", &MoneyCountDisplayWidget::IndicateMoneyAdded);
  ops.Add("IndicateNotEnoughMoney", &MoneyCountDisplayWidget::IndicateNotEnoughMoney);
  ops.Add("Hide", &MoneyCountDisplayWidget::Hide);
}

void MoneyCountDisplayWidget::OnCreate() {
  if (set_as_global_static) instance = this;
}

// Clears the pointer only if it is still this one: when A and then B register, destroying A leaves
// B in place.
void MoneyCountDisplayWidget::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MoneyCountDisplayWidget::UpdateMoneyCount(int money_count) {
  if (!money_text_display) {
    Log::Once("money_count.no_label", "The coin counter has no money_text_display: the count is not shown");
    return;
  }
  money_text_display->SetText(fmt::format("<sprite=0>{}", money_count));
}

void MoneyCountDisplayWidget::Play(const char* clip) {
  if (!money_text_display_animator) {
    Log::Once("money_count.no_animator", "The coin counter has no money_text_display_animator: it does not move");
    return;
  }
  money_text_display_animator->Play(clip);
}

void MoneyCountDisplayWidget::IndicateMoneyAdded() { Play(kMoneyAddedClip); }

void MoneyCountDisplayWidget::IndicateNotEnoughMoney() { Play(kNotEnoughMoneyClip); }

// Changes only the alpha, so count updates still reach the label while hidden.
void MoneyCountDisplayWidget::Hide(bool hide) {
  if (canvasGroup) canvasGroup->SetAlpha(hide ? 0.0f : 1.0f);
}

}  // namespace lumi
