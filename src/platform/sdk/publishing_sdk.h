// The publishing SDK, as the game sees it: readiness at start-up, the level
// reports the game waits on, rewarded videos and interstitials by placement
// name, remote configuration, the privacy page and the cross-promotion view.
// Answers and events come on the main thread inside a frame, never inside
// the request that asked for them (a listener added after readiness is the
// one exception: it is answered at once).
#pragma once

#include <functional>
#include <string>

#include "platform/enum_table.h"
#include "platform/sdk/sdk_event.h"

namespace lumi {

// The kind of advert an event is about.
LUMI_ENUM(AdUnitKind, rewarded_video = 0, interstitial = 1)

// The reports of a level's progress; each is answered by calling its
// completion, which the game's flow waits for.
LUMI_ENUM(LevelReport, level_started = 0, level_completed = 1, level_failed = 2, level_revived = 3, level_skipped = 4,
          rewarded_opportunity_missed = 5)
// The name a report has in the SDK's record ("LevelStarted").
const char* LevelReportCallName(LevelReport report);

using SdkAnswer = std::function<void()>;

class PublishingSdk {
 public:
  virtual ~PublishingSdk() = default;

  // ---- start-up.
  // `listener` hears once that the SDK is ready. Added after readiness, it
  // is called at once, inside this call. Returns an id for removal.
  virtual int AddReadyListener(std::function<void()> listener) = 0;
  virtual void RemoveReadyListener(int id) = 0;
  // Starts the SDK; it reports readiness later. A second call changes nothing.
  virtual void Initialize() = 0;
  virtual bool IsReady() const = 0;

  // ---- level reports. `level` is the number the player sees; `done` is
  // called when the SDK has taken the report.
  virtual void Report(LevelReport report, int level, const std::string& custom_data, SdkAnswer done) = 0;
  void LevelStarted(int level, const std::string& custom_data, SdkAnswer done) {
    Report(LevelReport::level_started, level, custom_data, std::move(done));
  }
  void LevelCompleted(int level, const std::string& custom_data, SdkAnswer done) {
    Report(LevelReport::level_completed, level, custom_data, std::move(done));
  }
  void LevelFailed(int level, const std::string& custom_data, SdkAnswer done) {
    Report(LevelReport::level_failed, level, custom_data, std::move(done));
  }
  void LevelRevived(int level, const std::string& custom_data, SdkAnswer done) {
    Report(LevelReport::level_revived, level, custom_data, std::move(done));
  }
  void LevelSkipped(int level, const std::string& custom_data, SdkAnswer done) {
    Report(LevelReport::level_skipped, level, custom_data, std::move(done));
  }
  // The player turned down a rewarded video offered after a level.
  void RewardedOpportunityMissed(SdkAnswer done) {
    Report(LevelReport::rewarded_opportunity_missed, 0, {}, std::move(done));
  }

  // ---- adverts.
  virtual bool IsRewardedVideoAvailable() = 0;
  // Whether a video would play for this placement.
  virtual bool IsRewardedVideoAvailable(const std::string& placement) = 0;
  // Shows a video; the outcome comes as events: `on_ad_shown`, then (if
  // watched to the end) `on_rewarded_video_rewarded`, then `on_ad_closed`.
  // A video that cannot play sends `on_ad_show_failed` and `on_ad_closed`,
  // so a caller waiting for the close is never left waiting.
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  // The same for an interstitial (no reward).
  virtual void ShowInterstitial(const std::string& placement) = 0;

  SdkEvent<AdUnitKind, const std::string& /*placement*/> on_ad_shown{"AdShown"};
  SdkEvent<const std::string& /*placement*/> on_rewarded_video_rewarded{"RewardedVideoRewarded"};
  SdkEvent<AdUnitKind, const std::string& /*placement*/> on_ad_closed{"AdClosed"};
  SdkEvent<AdUnitKind, const std::string& /*placement*/, const std::string& /*reason*/> on_ad_show_failed{
      "AdShowFailed"};

  // ---- remote configuration, privacy page, cross-promotion.
  // The value under `key`, or `default_value` when the SDK has none.
  virtual std::string RemoteConfigValue(const std::string& key, const std::string& default_value) = 0;
  // The same as a whole number; a value that is not one gives the default
  // (logged once).
  int RemoteConfigInt(const std::string& key, int default_value);
  virtual void OpenPrivacyPolicy() = 0;
  virtual void ShowCrossPromotion() = 0;
  virtual void HideCrossPromotion() = 0;
};

}  // namespace lumi
