// The SDKs as this game runs them on a desktop and headless: one local
// implementation of the publishing, ad-mediation and analytics interfaces
// whose timing and advert outcomes are settings (`LocalSdkSettings`). Every
// call and every answer is appended to "sdk_events.jsonl" in the data folder,
// one JSON object per line, stamped with frame number and game clock:
//
//   {"frame":0,"clock":0.000,"sdk":"publishing","call":"Initialize"}
//   {"frame":30,"clock":0.500,"sdk":"publishing","answer":"Ready"}
//   {"frame":31,"clock":0.517,"sdk":"ad_mediation","event":"RewardedVideoAvailable"}
//   {"frame":200,"clock":3.333,"sdk":"publishing","call":"ShowRewardedVideo","placement":"Revive_RV"}
//   {"frame":201,"clock":3.350,"sdk":"publishing","event":"AdShown","unit":"rewarded_video",
//    "placement":"Revive_RV","seconds":2.0}
//   {"frame":321,"clock":3.350,"sdk":"publishing","event":"RewardedVideoRewarded","placement":"Revive_RV"}
//   {"frame":321,"clock":3.350,"sdk":"publishing","event":"AdClosed","unit":"rewarded_video",
//    "placement":"Revive_RV","watched":true}
//
// "call" lines are the game's requests, "answer" lines the completions and
// ready notice the game waits on, "event" lines the notifications listeners
// hear. State queries (is a video available, is an interstitial ready) are
// written with their "value" when the answer differs from the last one
// written, so a poll every second does not fill the file.
//
// Timing: answers come in the input phase of a later frame than the request,
// after the delays of the settings counted on real time (an SDK does not
// slow down with the game). A video is first available in the first frame.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_lines.h"
#include "platform/sdk/ad_mediation.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/local_sdk_settings.h"
#include "platform/sdk/publishing_sdk.h"

namespace lumi {

class World;

class LocalSdks final : public PublishingSdk, public AdMediation, public AnalyticsSdk {
 public:
  explicit LocalSdks(World& world);
  ~LocalSdks() override;
  LocalSdks(const LocalSdks&) = delete;
  LocalSdks& operator=(const LocalSdks&) = delete;

  // Takes effect at once; delays already under way keep their time.
  void Configure(LocalSdkSettings settings);
  const LocalSdkSettings& settings() const { return settings_; }

  // ---- PublishingSdk.
  int AddReadyListener(std::function<void()> listener) override;
  void RemoveReadyListener(int id) override;
  void Initialize() override;
  bool IsReady() const override { return ready_; }
  void Report(LevelReport report, int level, const std::string& custom_data, SdkAnswer done) override;
  bool IsRewardedVideoAvailable() override;
  bool IsRewardedVideoAvailable(const std::string& placement) override;
  void ShowRewardedVideo(const std::string& placement) override;
  void ShowInterstitial(const std::string& placement) override;
  std::string RemoteConfigValue(const std::string& key, const std::string& default_value) override;
  void OpenPrivacyPolicy() override;
  void ShowCrossPromotion() override;
  void HideCrossPromotion() override;

  // ---- AdMediation.
  void SetPauseGameWhileAdShown(bool pause) override;
  bool IsInterstitialReady() override;

  // ---- AnalyticsSdk.
  void DesignEvent(const std::string& event_id, double value) override;

  // ---- what the window draws over the game.
  // An advert on screen: a full-screen overlay with a countdown and a close
  // button.
  struct AdvertOnScreen {
    AdUnitKind unit = AdUnitKind::rewarded_video;
    std::string placement;
    double duration_seconds = 0;  // how long it stays unless closed
    double seconds_left = 0;
  };
  std::optional<AdvertOnScreen> advert_on_screen() const;
  // The viewer closes the advert (the overlay's close button, the
  // "close_advert" script hook): closed early, so a rewarded video pays
  // nothing. The close is answered in the next frame. False when no advert
  // is on screen.
  bool CloseAdvertNow();
  bool privacy_policy_open() const { return privacy_policy_open_; }
  // The viewer leaves the privacy page ("close_privacy_policy" hook).
  void ClosePrivacyPolicy();
  bool cross_promotion_shown() const { return cross_promotion_shown_; }
  bool pauses_game_while_ad_shown() const { return pause_while_ad_; }

  // ---- the record: the latest lines written (at most kKeptLines).
  static constexpr std::size_t kKeptLines = 4096;
  const std::deque<std::string>& lines() const { return lines_; }
  // Hears every line as it is written (the web page echoes them to the
  // browser's console); empty to stop.
  void SetLineListener(std::function<void(std::string_view)> listener) { line_listener_ = std::move(listener); }

 private:
  enum class AdvertPhase { none, opening, on_screen };
  struct Advert {
    AdvertPhase phase = AdvertPhase::none;
    AdUnitKind unit = AdUnitKind::rewarded_video;
    std::string placement;
    std::int64_t requested_frame = 0;
    std::int64_t opened_real_ticks = 0;
    std::int64_t stays_ticks = 0;  // until it closes by itself
    bool watched_to_end = false;   // closing by itself means it was watched
    bool close_now = false;
  };
  struct Pending {
    std::int64_t due_real_ticks = 0;
    std::int64_t earliest_frame = 0;
    std::uint64_t order = 0;
    std::function<void()> run;
  };

  JsonLine Line(const char* sdk, const char* kind, std::string_view name) const;
  void Write(JsonLine& line);
  void LogQuery(const std::string& query, bool value);
  void Schedule(double real_seconds, std::function<void()> run);
  void Deliver();
  void BecomeReady();
  void ShowAdvert(AdUnitKind unit, const std::string& placement);
  void OpenAdvert();
  void CloseAdvert(bool watched);
  void HoldGame(bool hold);
  bool RewardedAvailableNow() const;
  bool InterstitialReadyNow(const std::string* placement) const;
  void Guarded(std::string_view what, const std::function<void()>& fn);

  World& world_;
  LocalSdkSettings settings_;
  JsonLinesFile file_;
  std::deque<std::string> lines_;
  std::function<void(std::string_view)> line_listener_;
  std::vector<Pending> pending_;
  std::uint64_t next_order_ = 1;
  int hook_ = 0;

  bool initialized_ = false;
  bool ready_ = false;
  std::vector<std::pair<int, std::function<void()>>> ready_listeners_;
  int next_listener_ = 1;

  bool loaded_ = false;  // adverts load in the first frame
  bool notified_available_ = false;
  std::int64_t rewarded_reload_until_ = 0;
  std::int64_t interstitial_reload_until_ = 0;
  std::map<std::string, bool, std::less<>> logged_queries_;

  Advert advert_;
  bool pause_while_ad_ = false;
  bool holding_game_ = false;
  bool privacy_policy_open_ = false;
  bool cross_promotion_shown_ = false;
};

}  // namespace lumi
