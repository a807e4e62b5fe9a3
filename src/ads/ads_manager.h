// The advert front: the one place that asks the SDKs for rewarded videos and
// interstitials, answers each request once, and keeps offers told whether a
// video is there to watch. It lives on the persistent boot object.
#pragma once

#include <cstdint>
#include <string>

#include "ads/ad_types.h"
#include "platform/callback.h"
#include "platform/component.h"
#include "platform/sdk/publishing_sdk.h"

namespace lumi {

class Sdks;

// At most one rewarded and one interstitial request wait for an answer; a
// new one of a kind replaces the old without answering it, and a rewarded
// request also drops a waiting interstitial. A rewarded video is answered
// SUCCESS only when the SDK's reward event came for it: a video closed before
// its reward waits `reward_grace_seconds` of real time for a reward that
// arrives just after the close, then is answered FAIL. An interstitial that
// cannot be shown, or that is not shown or not closed within its time-outs,
// is answered FAIL so the caller (the restart) goes on. An answer whose
// requesting component is gone meanwhile is dropped with a log line.
//   "reward_grace_seconds": 0.5                 0..1, real seconds
//   "interstitial_show_timeout_seconds": 5      real seconds from the request
//   "interstitial_close_timeout_seconds": 60    real seconds from the show
class AdsManager : public Component {
  LUMI_COMPONENT(AdsManager)
 public:
  // The live front, set on creation (the first one wins: the boot object of
  // a reopened boot scene goes away again) and cleared when it goes.
  static AdsManager* instance;

  float reward_grace_seconds = 0.5f;
  float interstitial_show_timeout_seconds = 5.0f;
  float interstitial_close_timeout_seconds = 60.0f;

  template <class V>
  void Fields(V& v) {
    v("reward_grace_seconds", reward_grace_seconds);
    v("interstitial_show_timeout_seconds", interstitial_show_timeout_seconds);
    v("interstitial_close_timeout_seconds", interstitial_close_timeout_seconds);
  }
  void CheckContent(std::vector<std::string>& problems) const override;

  // Everyone who wants to hear about rewarded availability.
  Callback<bool> AD_AVAILABILITY_SUBSCRIBERS;

  // Listens to the SDKs' advert events and starts the availability poll.
  // The boot calls it once; later calls change nothing. Scripts may then ask
  // for adverts through the test hooks "show_rewarded_video" and
  // "show_interstitial" (argument: the placement name).
  void SetUp();
  bool is_ready() const { return is_ready_; }
  bool IsRewardedVideoAvailable();

  // `requester`, when given, is the component the answer is for: if it is
  // destroyed before the answer comes, the answer is dropped.
  void ShowRewardedVideo(AdPlacementName placement_name, AdResponseCallback callback,
                         const Component* requester = nullptr);
  void ShowRewardedVideo(const std::string& placement_name, AdResponseCallback callback,
                         const Component* requester = nullptr);
  void ShowInterstitial(const std::string& placement_name, AdResponseCallback callback,
                        const Component* requester = nullptr);

  // The id removes the subscriber again.
  int SubscribeToAdAvailability(AdAvailabilityCallback callback);
  void UnSubscribeToAdAvailability(int id);

  // Whether a request of the kind waits for its answer.
  bool HasPendingRewardedRequest() const { return rewarded_.active; }
  bool HasPendingInterstitialRequest() const { return interstitial_.active; }

  void OnCreate() override;
  void Tick() override;
  void OnDestroy() override;

 private:
  struct Request {
    bool active = false;
    std::string placement;
    AdResponseCallback callback;
    Ref<Component> requester;
    bool has_requester = false;
    // Rewarded: FAIL until the SDK's reward event turns it to SUCCESS.
    AdResponseType outcome = AdResponseType::FAIL;
    // Rewarded: closed without its reward, waiting out the grace.
    bool closed = false;
    bool shown = false;
    std::int64_t since_real_ticks = 0;  // request, show or close, by state
  };

  Sdks* FindSdks() const;
  bool RequestFromScript(const EventArg& argument, std::string& error, bool rewarded);
  void Listen();
  void StopListening();
  void NotifyAvailability();
  void OnRewarded(const std::string& placement);
  void OnShown(AdUnitKind unit, const std::string& placement);
  void OnShowFailed(AdUnitKind unit, const std::string& placement, const std::string& reason);
  void OnClosed(AdUnitKind unit, const std::string& placement);
  // Answers and forgets the request.
  void Answer(Request& request, AdResponseType type, const std::string& why);
  static Request MakeRequest(const std::string& placement, AdResponseCallback callback, const Component* requester,
                             std::int64_t now);

  bool is_ready_ = false;
  double last_check_time = 0;
  Request rewarded_;
  Request interstitial_;
  int rewarded_id_ = 0, shown_id_ = 0, failed_id_ = 0, closed_id_ = 0;
  int available_id_ = 0, unavailable_id_ = 0;
};

}  // namespace lumi
