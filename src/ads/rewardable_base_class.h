// The base of every offer a rewarded video pays for (revive, extra keys, a
// bonus level): it keeps the offer's button in step with whether a video is
// there to watch and hands the offer the answer of the video it asked for.
#pragma once

#include <functional>

#include "ads/ad_types.h"
#include "platform/component.h"

namespace lumi {

// Subclasses act on SUCCESS only, and where several placements share their
// listener, only on their own placement name. Closing, disabling and
// destroying the offer all stop its availability updates; an answer that
// comes after the offer was destroyed is dropped by the advert front.
class RewardableBaseClass : public Component {
 public:
  // First call: shows the current availability, then subscribes to it.
  // Later calls only subscribe again if the offer stopped listening (it was
  // switched off and is being shown again).
  virtual void SetUp();
  virtual void VideoAdRewardedListener(const AdResponseData& response_data) = 0;
  virtual void RefreshAdVisuals(bool ad_available) = 0;
  virtual void CloseSystem();

  // Asks for a rewarded video; the answer comes to VideoAdRewardedListener.
  void WatchAd(AdPlacementName ad_name);
  void SubscribeToAdAvailability();
  void UnSubscribeToAdAvailability();
  // The same two, as operations for authored event lists.
  void ManualSubscribeToAdAvailability() { SubscribeToAdAvailability(); }
  void ManualUnSubscribeToAdAvailability() { UnSubscribeToAdAvailability(); }
  // After `seconds_delay` of game clock, `action` (if any).
  void DoAfterTime(float seconds_delay, std::function<void()> action);

  bool is_setup() const { return is_setup_; }
  bool ad_sub_made() const { return ad_sub_made_; }
  // The advert front's current availability; false (logged once) without one.
  bool CurrentAvailability() const;

  void OnDisable() override;
  void OnDestroy() override;

  // Registers the operations every offer shares on a subclass's table.
  template <class T>
  static void AddRewardableOperations(OperationTable<T>& ops) {
    ops.Add("SetUp", static_cast<void (T::*)()>(&T::SetUp));
    ops.Add("CloseSystem", static_cast<void (T::*)()>(&T::CloseSystem));
    ops.Add("ManualSubscribeToAdAvailability", static_cast<void (T::*)()>(&T::ManualSubscribeToAdAvailability));
    ops.Add("ManualUnSubscribeToAdAvailability", static_cast<void (T::*)()>(&T::ManualUnSubscribeToAdAvailability));
  }

 private:
  bool is_setup_ = false;
  bool ad_sub_made_ = false;
  int subscription_ = 0;
};

}  // namespace lumi
