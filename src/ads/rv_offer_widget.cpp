/*
 * Runs an offer that lasts as long as its countdown ring. The countdown starts in SetUp when a
 * video is available, or else from RefreshAdVisuals once one turns up, and ends in CloseSystem
 * unless a tap stops it. The two count_down flags outlive the routine and decide whether OnEnable
 * sets the offer up again.
 */
#include "ads/rv_offer_widget.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(RVOfferWidget)

void RVOfferWidget::Operations(OperationTable<RVOfferWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("RVButtonClicked", &RVOfferWidget::RVButtonClicked);
}

void RVOfferWidget::SetUp(std::function<void()> offer_accepted_callback) {
  offer_accepted_callback_ = std::move(offer_accepted_callback);
  const bool available = CurrentAvailability();
  if (rVButtonWidget) rVButtonWidget->SetUp(available);
  RewardableBaseClass::SetUp();
  if (available) {
    count_down_has_started_ = true;
    count_down_completed_ = false;
    // On the first call the base SetUp may already have started a countdown through
    // RefreshAdVisuals; StartCountDown stops that one, so a single routine drives the ring.
    StartCountDown();
  }
}

void RVOfferWidget::OnEnable() {
  if (count_down_has_started_ && !count_down_completed_) SetUp(offer_accepted_callback_);
}

void RVOfferWidget::StartCountDown() {
  count_down_routine_.Stop();
  count_down_has_started_ = true;
  count_down_routine_ = StartRoutine(CountDownRoutine(count_down_durartion));
}

Routine RVOfferWidget::CountDownRoutine(float duration) {
  const Time& time = world().time();
  const double start = time.GameClock();
  if (offer_progress_image) offer_progress_image->SetFillAmount(1.0f);
  for (;;) {
    co_await NextFrame();
    // With a duration of 10, 2.5 seconds in gives ratio 0.25 and a fill of 0.75; a late frame at
    // 10.3 clamps to 1. A duration of zero or less counts as finished, which avoids the division.
    double ratio = duration > 0 ? std::clamp((time.GameClock() - start) / duration, 0.0, 1.0) : 1.0;
    if (offer_progress_image) offer_progress_image->SetFillAmount(float(1.0 - ratio));
    if (ratio >= 1.0) break;
  }
  // The empty ring shows for a frame before the offer goes.
  co_await NextFrame();
  // Set before closing, so that switching the object on again does not restart an offer that ran
  // out.
  count_down_completed_ = true;
  CloseSystem();
}

void RVOfferWidget::RefreshAdVisuals(bool ad_available) {
  if (rVButtonWidget) rVButtonWidget->EnableButton(ad_available);
  if (offer_details_canvas_group) offer_details_canvas_group->SetAlpha(ad_available ? 1.0f : 0.5f);
  if (ad_available && !count_down_has_started_) StartCountDown();
}

void RVOfferWidget::RVButtonClicked() {
  // The started flag stays true, so an availability update during the video does not begin a new
  // countdown.
  count_down_routine_.Stop();
  WatchAd(ad_placement_name);
}

void RVOfferWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  if (response_data.adResponseType != AdResponseType::SUCCESS) return;
  if (offer_accepted_callback_) offer_accepted_callback_();
  CloseSystem();
}

void RVOfferWidget::CloseSystem() {
  RewardableBaseClass::CloseSystem();
  gameObject().SetActive(false);
}

}  // namespace lumi
