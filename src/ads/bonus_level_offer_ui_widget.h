// Before a bonus level: play it for one video, or skip it. The level flow
// (and the rewards screen) hears the choice through the callback.
#pragma once

#include <functional>

#include "ads/rewardable_base_class.h"
#include "ads/rv_button_widget.h"

namespace lumi {

// The video button asks for "Play_Special_Level"; a paid answer calls back
// true and closes, a failed one leaves the offer open (try again or skip);
// skipping calls back false and closes.
//   "rVButtonWidget": "play_button"
// Its buttons' clicks call "PlayLevelClicked" and "SkipClicked".
class BonusLevelOfferUIWidget : public RewardableBaseClass {
  LUMI_COMPONENT(BonusLevelOfferUIWidget)
 public:
  Ref<RVButtonWidget> rVButtonWidget;

  template <class V>
  void Fields(V& v) {
    v("rVButtonWidget", rVButtonWidget);
  }
  static void Operations(OperationTable<BonusLevelOfferUIWidget>& ops);

  using RewardableBaseClass::SetUp;
  void SetUp(std::function<void(bool accepted)> callback);
  void PlayLevelClicked();
  void SkipClicked();
  void VideoAdRewardedListener(const AdResponseData& response_data) override;
  void RefreshAdVisuals(bool ad_available) override;
  void CloseSystem() override;

 private:
  std::function<void(bool)> callback_;
};

}  // namespace lumi
