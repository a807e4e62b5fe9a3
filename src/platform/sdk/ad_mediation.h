// The ad-mediation SDK, as the game sees it: it holds the game still while an
// advert is on screen (once asked to), says whether an interstitial is ready,
// and tells when rewarded videos become available or unavailable.
#pragma once

#include "platform/sdk/sdk_event.h"

namespace lumi {

class AdMediation {
 public:
  virtual ~AdMediation() = default;
  // While an advert shows, the game clock stops (real time runs on); the
  // game's own time scale is kept and applies again when the advert closes.
  virtual void SetPauseGameWhileAdShown(bool pause) = 0;
  virtual bool IsInterstitialReady() = 0;

  SdkEvent<> on_rewarded_video_available{"RewardedVideoAvailable"};
  SdkEvent<> on_rewarded_video_unavailable{"RewardedVideoUnavailable"};
};

}  // namespace lumi
