/*
 * Puts a yes-or-no question to the player and passes the answer to the callback given to SetUp.
 * Accepting goes through a rewarded video and reports true only on success; skipping reports false
 * at once. Both ways run the callback first and close the offer afterwards.
 */
#include "ads/bonus_level_offer_ui_widget.h"

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(BonusLevelOfferUIWidget)

void BonusLevelOfferUIWidget::Operations(OperationTable<BonusLevelOfferUIWidget>& ops) {
  AddRewardableOperations(ops);
  ops.Add("PlayLevelClicked", &BonusLevelOfferUIWidget::PlayLevelClicked);
  ops.Add("SkipClicked", &BonusLevelOfferUIWidget::SkipClicked);
}

void BonusLevelOfferUIWidget::SetUp(std::function<void(bool accepted)> callback) {
  callback_ = std::move(callback);
  RewardableBaseClass::SetUp();
  gameObject().SetActive(true);
}

void BonusLevelOfferUIWidget::PlayLevelClicked() { WatchAd(AdPlacementName::Play_Special_Level); }

void BonusLevelOfferUIWidget::SkipClicked() {
  // A local copy keeps the function alive while it runs, even if it calls SetUp and replaces
  // callback_.
  auto callback = callback_;
  if (callback) callback(false);
  CloseSystem();
}

void BonusLevelOfferUIWidget::VideoAdRewardedListener(const AdResponseData& response_data) {
  if (response_data.adResponseType != AdResponseType::SUCCESS ||
      response_data.placement_name != EnumText(AdPlacementName::Play_Special_Level)) {
    return;
  }
  auto callback = callback_;
  if (callback) callback(true);
  CloseSystem();
}

void BonusLevelOfferUIWidget::RefreshAdVisuals(bool ad_available) {
  if (rVButtonWidget) rVButtonWidget->EnableButton(ad_available);
}

void BonusLevelOfferUIWidget::CloseSystem() {
  gameObject().SetActive(false);
  RewardableBaseClass::CloseSystem();
}

}  // namespace lumi
