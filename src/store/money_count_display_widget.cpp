/*
 * Writes the coin count into a label and plays the counter's animations. It keeps the last count
 * it was told and the coins still arriving, and rewrites the label through Show whenever either
 * changes. Amounts given to HoldBackArrivingCoins are expected back through CoinsLanded, in one
 * piece or several.
 */
#include "store/money_count_display_widget.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(MoneyCountDisplayWidget)

MoneyCountDisplayWidget* MoneyCountDisplayWidget::instance = nullptr;

void MoneyCountDisplayWidget::Operations(OperationTable<MoneyCountDisplayWidget>& ops) {
  ops.Add("UpdateMoneyCount", &MoneyCountDisplayWidget::UpdateMoneyCount);
  ops.Add("IndicateMoneyAdded", &MoneyCountDisplayWidget::IndicateMoneyAdded);
  ops.Add("IndicateNotEnoughMoney", &MoneyCountDisplayWidget::IndicateNotEnoughMoney);
  ops.Add("Hide", &MoneyCountDisplayWidget::Hide);
}

void MoneyCountDisplayWidget::OnCreate() {
  // If several counters set this flag, the one created last becomes the instance.
  if (set_as_global_static) instance = this;
  // Room for any count, so counting coins in never grows the text.
  if (money_text_display) money_text_display->text.reserve(32);
}

void MoneyCountDisplayWidget::OnDestroy() {
  // Destroying an older counter leaves a newer instance in place.
  if (instance == this) instance = nullptr;
}

void MoneyCountDisplayWidget::UpdateMoneyCount(int money_count) {
  last_count_ = money_count;
  Show();
}

void MoneyCountDisplayWidget::HoldBackArrivingCoins(int amount) {
  coins_arriving_ += amount;
  Show();
}

// After 350 coins are held back, landing 14 leaves 336 still arriving.
void MoneyCountDisplayWidget::CoinsLanded(int amount) {
  coins_arriving_ -= amount;
  Show();
  IndicateMoneyAdded();
}

void MoneyCountDisplayWidget::Show() {
  if (!money_text_display) {
    Log::Once("money_count.no_label", "The coin counter has no money_text_display: the count is not shown");
    return;
  }
  // Written in place: a counting flight changes the text every few frames
  // and should not make a new string each time.
  char buffer[32];
  // format_to_n stops at the buffer's size and adds no terminating zero, so the length comes from
  // `end`: a count of 1250 gives 14 characters.
  const auto end = fmt::format_to_n(buffer, sizeof buffer, "<sprite=0>{}", shown_count()).out;
  money_text_display->text.assign(buffer, std::size_t(end - buffer));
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

// Only the alpha changes, so the text keeps being updated while hidden.
void MoneyCountDisplayWidget::Hide(bool hide) {
  if (canvasGroup) canvasGroup->SetAlpha(hide ? 0.0f : 1.0f);
}

}  // namespace lumi
