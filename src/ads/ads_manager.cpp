/*
 * Takes advert requests from the game, passes them to the publishing SDK and turns the SDK's
 * events into one SUCCESS or FAIL answer for the component that asked. One rewarded and one
 * interstitial request are held at a time; SDK events count only while the matching request is
 * active and names the same placement. Tick ends requests whose awaited event doesn't come and
 * tells subscribers whether a video is available. SetUp has to run first: until then a request
 * with a callback is answered FAIL at once and Tick does nothing.
 */
#include "ads/ads_manager.h"

#include <fmt/format.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/test_hooks.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(AdsManager)

AdsManager* AdsManager::instance = nullptr;

void AdsManager::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negated range so that NaN is reported too, since each comparison with it is
  // false. 0 and 1 pass; 1.5 does not.
  if (!(reward_grace_seconds >= 0 && reward_grace_seconds <= 1)) {
    problems.push_back(
        fmt::format("reward_grace_seconds is {}; it must be 0..1 s, or a player who closed a video "
                    "waits too long for the answer",
                    reward_grace_seconds));
  }
  if (!(interstitial_show_timeout_seconds > 0)) {
    problems.push_back("interstitial_show_timeout_seconds must be above 0");
  }
  if (!(interstitial_close_timeout_seconds > 0)) {
    problems.push_back("interstitial_close_timeout_seconds must be above 0");
  }
}

void AdsManager::OnCreate() {
  // The first component created stays the live one; a later one leaves instance as it is.
  if (instance && instance != this) {
    Log::Info("AdsManager on {} stays idle: the one on {} is live", gameObject().Path(), instance->gameObject().Path());
    return;
  }
  instance = this;
}

void AdsManager::OnDestroy() {
  StopListening();
  // An idle duplicate that is destroyed must not clear the pointer to the live component.
  if (instance == this) instance = nullptr;
}

Sdks* AdsManager::FindSdks() const { return &world().Service<Sdks>(); }

// ------------------------------------------------------------- set-up --

void AdsManager::SetUp() {
  // A second call would add each SDK handler again, and the ids of the first set would be
  // overwritten and could no longer be removed.
  if (is_ready_) return;
  Listen();
  is_ready_ = true;
  // Scripts ask for adverts as an offer would; the answer is in the log.
  TestHooks& hooks = world().Service<TestHooks>();
  hooks.Register("show_rewarded_video", [this](const EventArg& argument, std::string& error) {
    return RequestFromScript(argument, error, true);
  });
  hooks.Register("show_interstitial", [this](const EventArg& argument, std::string& error) {
    return RequestFromScript(argument, error, false);
  });
}

// True means only that the request was passed on; the advert itself may still fail, which shows in
// the log.
bool AdsManager::RequestFromScript(const EventArg& argument, std::string& error, bool rewarded) {
  const std::string* placement = std::get_if<std::string>(&argument.value);
  if (!placement || placement->empty()) {
    error = "the argument is the placement name, such as \"Revive_RV\"";
    return false;
  }
  // Does nothing but must be there: ShowRewardedVideo shows no video when the callback is empty.
  auto answered = [](const AdResponseData&) {};
  if (rewarded) {
    ShowRewardedVideo(*placement, answered, this);
  } else {
    ShowInterstitial(*placement, answered, this);
  }
  return true;
}

// The handlers capture this, so their ids are kept for StopListening to remove them before the
// component goes.
void AdsManager::Listen() {
  Sdks& sdks = *FindSdks();
  AdMediation& mediation = sdks.ad_mediation();
  PublishingSdk& publishing = sdks.publishing();
  available_id_ = mediation.on_rewarded_video_available.Add([this] { NotifyAvailability(); });
  unavailable_id_ = mediation.on_rewarded_video_unavailable.Add([this] { NotifyAvailability(); });
  rewarded_id_ = publishing.on_rewarded_video_rewarded.Add([this](const std::string& p) { OnRewarded(p); });
  shown_id_ = publishing.on_ad_shown.Add([this](AdUnitKind unit, const std::string& p) { OnShown(unit, p); });
  failed_id_ = publishing.on_ad_show_failed.Add(
      [this](AdUnitKind unit, const std::string& p, const std::string& why) { OnShowFailed(unit, p, why); });
  closed_id_ = publishing.on_ad_closed.Add([this](AdUnitKind unit, const std::string& p) { OnClosed(unit, p); });
}

void AdsManager::StopListening() {
  if (!is_ready_) return;
  // FindService may give null, unlike the Service calls used in SetUp, so each service is checked
  // before anything is removed from it.
  if (TestHooks* hooks = world().FindService<TestHooks>()) {
    hooks->Unregister("show_rewarded_video");
    hooks->Unregister("show_interstitial");
  }
  Sdks* sdks = world().FindService<Sdks>();
  if (!sdks) return;
  sdks->ad_mediation().on_rewarded_video_available.Remove(available_id_);
  sdks->ad_mediation().on_rewarded_video_unavailable.Remove(unavailable_id_);
  sdks->publishing().on_rewarded_video_rewarded.Remove(rewarded_id_);
  sdks->publishing().on_ad_shown.Remove(shown_id_);
  sdks->publishing().on_ad_show_failed.Remove(failed_id_);
  sdks->publishing().on_ad_closed.Remove(closed_id_);
  is_ready_ = false;
}

// ------------------------------------------------------- availability --

bool AdsManager::IsRewardedVideoAvailable() { return FindSdks()->publishing().IsRewardedVideoAvailable(); }

// The callback isn't called here; it first hears the state at the next NotifyAvailability. Keep
// the returned id, as it is what unsubscribes.
int AdsManager::SubscribeToAdAvailability(AdAvailabilityCallback callback) {
  return AD_AVAILABILITY_SUBSCRIBERS.Add(std::move(callback));
}

void AdsManager::UnSubscribeToAdAvailability(int id) { AD_AVAILABILITY_SUBSCRIBERS.Remove(id); }

// Serves both SDK events and the check in Tick: it asks the SDK for the present state instead of
// deriving it from the event that fired.
void AdsManager::NotifyAvailability() {
  if (AD_AVAILABILITY_SUBSCRIBERS.empty()) return;
  AD_AVAILABILITY_SUBSCRIBERS.Invoke(IsRewardedVideoAvailable());
}

void AdsManager::Tick() {
  if (!is_ready_) return;
  const Time& time = world().time();
  // Offers hear the state at least once a real second, paused game or not.
  const double now = time.RealTime();
  // Counts from the last check, not on a fixed grid: after a gap of 5 seconds subscribers are told
  // once, not five times.
  if (now >= last_check_time + 1.0) {
    last_check_time = now;
    NotifyAvailability();
  }
  const std::int64_t ticks = time.RealTicks();
  // OnClosed restarts since_real_ticks, so the grace runs from the close. With 0.5 s and a close
  // at 10.0 s, the first Tick from 10.5 s on answers FAIL. A video still open has no limit here.
  if (rewarded_.active && rewarded_.closed &&
      ticks - rewarded_.since_real_ticks >= Time::SecondsToTicks(reward_grace_seconds)) {
    Answer(rewarded_, AdResponseType::FAIL, "closed before its reward");
  }
  // since_real_ticks is the time of the request until OnShown resets it, so each limit has its own
  // start: asked at 0 s and shown at 3 s, the close limit counts from 3 s.
  if (interstitial_.active && !interstitial_.shown &&
      ticks - interstitial_.since_real_ticks >= Time::SecondsToTicks(interstitial_show_timeout_seconds)) {
    Answer(interstitial_, AdResponseType::FAIL,
           fmt::format("not shown within {} s", interstitial_show_timeout_seconds));
  } else if (interstitial_.active && interstitial_.shown &&
             ticks - interstitial_.since_real_ticks >= Time::SecondsToTicks(interstitial_close_timeout_seconds)) {
    Answer(interstitial_, AdResponseType::FAIL,
           fmt::format("not closed within {} s", interstitial_close_timeout_seconds));
  }
}

// ----------------------------------------------------------- requests --

AdsManager::Request AdsManager::MakeRequest(const std::string& placement, AdResponseCallback callback,
                                            const Component* requester, std::int64_t now) {
  Request r;
  r.active = true;
  r.placement = placement;
  r.callback = std::move(callback);
  if (requester) {
    r.requester = const_cast<Component*>(requester);
    // Kept beside the handle so that Answer can tell a request made without a component from one
    // whose component has since been destroyed.
    r.has_requester = true;
  }
  r.since_real_ticks = now;
  return r;
}

void AdsManager::ShowRewardedVideo(AdPlacementName placement_name, AdResponseCallback callback,
                                   const Component* requester) {
  ShowRewardedVideo(EnumText(placement_name), std::move(callback), requester);
}

void AdsManager::ShowRewardedVideo(const std::string& placement_name, AdResponseCallback callback,
                                   const Component* requester) {
  Log::Write("ShowRewardedVideo:" + placement_name);
  interstitial_ = Request{};
  // Stored before the SDK is called, so that an event raised during that call already finds its
  // request. It takes the place of any earlier rewarded request.
  rewarded_ = MakeRequest(placement_name, std::move(callback), requester, world().time().RealTicks());
  // Recorded, but nobody would hear the answer: nothing is shown.
  if (!rewarded_.callback) return;
  if (!is_ready_) {
    Answer(rewarded_, AdResponseType::FAIL, "the advert front is not set up yet");
    return;
  }
  PublishingSdk& publishing = FindSdks()->publishing();
  if (publishing.IsRewardedVideoAvailable(placement_name)) {
    publishing.ShowRewardedVideo(placement_name);
  } else {
    Answer(rewarded_, AdResponseType::FAIL, "no video available");
  }
}

void AdsManager::ShowInterstitial(const std::string& placement_name, AdResponseCallback callback,
                                  const Component* requester) {
  Log::Write("ShowInterstitial:" + placement_name);
  // Unlike a rewarded video, an interstitial is shown even with an empty callback; Answer then
  // only logs the result.
  interstitial_ = MakeRequest(placement_name, std::move(callback), requester, world().time().RealTicks());
  if (!is_ready_) {
    Answer(interstitial_, AdResponseType::FAIL, "the advert front is not set up yet");
    return;
  }
  // Availability isn't asked first; a failure comes back through OnShowFailed or the show limit in
  // Tick.
  FindSdks()->publishing().ShowInterstitial(placement_name);
}

void AdsManager::Answer(Request& request, AdResponseType type, const std::string& why) {
  Request done = std::move(request);
  // The slot is cleared before the callback runs, because the callback may ask for another advert
  // that fills the same slot; clearing it afterwards would wipe that new request. Later events for
  // the old one find nothing active.
  request = Request{};
  const std::string type_name = EnumText(type);
  if (done.has_requester && !done.requester) {
    Log::Info("Advert answer: {} {} ({}) dropped: the component that asked for it is gone", done.placement, type_name,
              why);
    return;
  }
  Log::Info("Advert answer: {} {} ({})", done.placement, type_name, why);
  if (done.callback) done.callback(AdResponseData(done.placement, type));
}

// ---------------------------------------------------------- SDK events --

void AdsManager::OnRewarded(const std::string& placement) {
  if (!rewarded_.active || rewarded_.placement != placement) return;
  // A reward that comes before the close is only noted; OnClosed gives the answer, so the game
  // isn't told while the video is still up.
  rewarded_.outcome = AdResponseType::SUCCESS;
  if (rewarded_.closed) Answer(rewarded_, AdResponseType::SUCCESS, "rewarded just after the close");
}

void AdsManager::OnShown(AdUnitKind unit, const std::string& placement) {
  if (unit != AdUnitKind::interstitial || !interstitial_.active || interstitial_.placement != placement) return;
  // A repeated event must not restart the close limit.
  if (interstitial_.shown) return;
  interstitial_.shown = true;
  interstitial_.since_real_ticks = world().time().RealTicks();
}

void AdsManager::OnShowFailed(AdUnitKind unit, const std::string& placement, const std::string& reason) {
  Request& request = unit == AdUnitKind::interstitial ? interstitial_ : rewarded_;
  if (!request.active || request.placement != placement) return;
  Answer(request, AdResponseType::FAIL, "not shown: " + reason);
}

void AdsManager::OnClosed(AdUnitKind unit, const std::string& placement) {
  if (unit == AdUnitKind::interstitial) {
    // The close alone earns SUCCESS, even if no shown event came before it.
    if (interstitial_.active && interstitial_.placement == placement) {
      Answer(interstitial_, AdResponseType::SUCCESS, "closed");
    }
    return;
  }
  // A second close is ignored, or it would start the grace again.
  if (!rewarded_.active || rewarded_.placement != placement || rewarded_.closed) return;
  if (rewarded_.outcome == AdResponseType::SUCCESS) {
    Answer(rewarded_, AdResponseType::SUCCESS, "rewarded");
    return;
  }
  // Some SDKs send the reward a moment after the close: wait for it a little.
  rewarded_.closed = true;
  rewarded_.since_real_ticks = world().time().RealTicks();
  // With no grace the answer is given now instead of at the next Tick.
  if (reward_grace_seconds <= 0) Answer(rewarded_, AdResponseType::FAIL, "closed before its reward");
}

}  // namespace lumi
