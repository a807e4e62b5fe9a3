/*
 * Ties an offer to the advert front. SetUp paints the current availability and subscribes, after
 * which updates reach RefreshAdVisuals; WatchAd sends a request whose answer reaches
 * VideoAdRewardedListener. The flag ad_sub_made_ pairs each subscription with one removal, so
 * closing, disabling and destroying may follow one another in any order.
 */
#include "ads/rewardable_base_class.h"

#include "ads/ads_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/routine.h"

namespace lumi {

namespace {
// Taking the action by value keeps it in the coroutine frame; a reference could dangle once the
// wait begins.
Routine DoAfterTimeRoutine(float seconds_delay, std::function<void()> action) {
  co_await WaitSeconds(seconds_delay);
  if (action) action();
}
}  // namespace

bool RewardableBaseClass::CurrentAvailability() const {
  if (!AdsManager::instance) {
    Log::Once("rewardable.no_ads_manager",
              "No AdsManager is live (the game was not started from the boot scene): offers show no video");
    return false;
  }
  return AdsManager::instance->IsRewardedVideoAvailable();
}

void RewardableBaseClass::SetUp() {
  if (!is_setup_) {
    is_setup_ = true;
    RefreshAdVisuals(CurrentAvailability());
  }
  SubscribeToAdAvailability();
}

void RewardableBaseClass::SubscribeToAdAvailability() {
  // Without a front the flag stays false, so a later SetUp can still subscribe.
  if (ad_sub_made_ || !AdsManager::instance) return;
  subscription_ =
      AdsManager::instance->SubscribeToAdAvailability([this](bool available) { RefreshAdVisuals(available); });
  ad_sub_made_ = true;
}

void RewardableBaseClass::UnSubscribeToAdAvailability() {
  if (!ad_sub_made_) return;
  ad_sub_made_ = false;
  // The front may have gone first; then only the local state is reset.
  if (AdsManager::instance) AdsManager::instance->UnSubscribeToAdAvailability(subscription_);
  subscription_ = 0;
}

void RewardableBaseClass::CloseSystem() { UnSubscribeToAdAvailability(); }

void RewardableBaseClass::OnDisable() { UnSubscribeToAdAvailability(); }

void RewardableBaseClass::OnDestroy() { UnSubscribeToAdAvailability(); }

void RewardableBaseClass::WatchAd(AdPlacementName ad_name) {
  if (!AdsManager::instance) {
    Log::Info("ShowRewardedVideo:{} has no AdsManager to ask (the game was not started from the boot scene)",
              EnumText(ad_name));
    // Here the listener runs before WatchAd returns, so a caller must finish its own state changes
    // first.
    VideoAdRewardedListener(AdResponseData(EnumText(ad_name), AdResponseType::FAIL));
    return;
  }
  AdsManager::instance->ShowRewardedVideo(
      ad_name, [this](const AdResponseData& data) { VideoAdRewardedListener(data); }, this);
}

void RewardableBaseClass::DoAfterTime(float seconds_delay, std::function<void()> action) {
  StartRoutine(DoAfterTimeRoutine(seconds_delay, std::move(action)));
}

}  // namespace lumi
