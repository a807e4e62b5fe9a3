/*
 * Stands in for the publishing, ad-mediation and analytics SDKs, playing their answers and adverts
 * out from settings and recording the traffic as JSON lines. Requests return at once: reports,
 * start-up and failed adverts queue a closure in pending_, while a granted advert is held in
 * advert_, which has room for one. Deliver, hooked into the input phase of the frame, moves all of
 * this on: it runs the closures that are due, opens or closes the advert, then announces a change
 * in video availability. Delays are measured on real ticks, so they keep running while an advert
 * holds the game clock.
 */
#include "platform/sdk/local_sdks.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/guarded_call.h"
#include "platform/log.h"
#include "platform/test_hooks.h"
#include "platform/world.h"

namespace lumi {

namespace {
// These go into the "sdk" key of a record line and tell which of the three interfaces the call or
// event belongs to.
constexpr const char* kPublishing = "publishing";
constexpr const char* kMediation = "ad_mediation";
constexpr const char* kAnalytics = "analytics";
}  // namespace

LocalSdks::LocalSdks(World& world) : world_(world) {
  file_.SetPath(world_.storage().PathOf("sdk_events.jsonl"));
  // SDK answers come at the start of the frame, after input, so the game's
  // Tick sees them in the frame they arrive.
  hook_ = world_.AddFrameHook(FramePhase::input, [this] { Deliver(); });
  // Both hooks return false with a text in error when there is nothing to close, so a script
  // learns that its step had no effect.
  TestHooks& hooks = world_.Service<TestHooks>();
  hooks.Register("close_advert", [this](const EventArg&, std::string& error) {
    if (CloseAdvertNow()) return true;
    error = "no advert is on screen to close";
    return false;
  });
  hooks.Register("close_privacy_policy", [this](const EventArg&, std::string& error) {
    if (!privacy_policy_open_) {
      error = "the privacy page is not open";
      return false;
    }
    ClosePrivacyPolicy();
    return true;
  });
}

LocalSdks::~LocalSdks() {
  // The frame hook and the script hooks capture this, so they have to go before the object does.
  world_.RemoveFrameHook(hook_);
  // FindService may give null here, in which case there is nothing to unregister from.
  if (TestHooks* hooks = world_.FindService<TestHooks>()) {
    hooks->Unregister("close_advert");
    hooks->Unregister("close_privacy_policy");
  }
  // If an advert is still holding the game, the clock is released; without this the world would
  // stay paused with nobody left to resume it.
  HoldGame(false);
}

// Queued closures carry their own due ticks and a granted advert its own stays_ticks, so new
// settings leave those alone. Availability is computed from the settings on demand, so a change
// there is announced by the next Deliver.
void LocalSdks::Configure(LocalSdkSettings settings) { settings_ = std::move(settings); }

// ------------------------------------------------------------- record --

JsonLine LocalSdks::Line(const char* sdk, const char* kind, std::string_view name) const {
  JsonLine line(world_.time());
  line.Text("sdk", sdk).Text(kind, name);
  return line;
}

// The listener hears the line before it joins lines_, so a listener that looks at lines() does not
// find the current one there yet. The oldest line is dropped once kKeptLines are held; the file
// keeps them all.
void LocalSdks::Write(JsonLine& line) {
  std::string text = line.Take();
  file_.Append(text);
  if (line_listener_) line_listener_(text);
  if (lines_.size() >= kKeptLines) lines_.pop_front();
  lines_.push_back(std::move(text));
}

// The query is the call's name, optionally followed by a space and the placement, and the whole
// text is the key. "IsRewardedVideoAvailable Revive_RV" is therefore remembered apart from the
// plain "IsRewardedVideoAvailable", and each is written only when its own value flips.
void LocalSdks::LogQuery(const std::string& query, bool value) {
  auto it = logged_queries_.find(query);
  if (it != logged_queries_.end() && it->second == value) return;
  logged_queries_[query] = value;
  std::string name = query.substr(0, query.find(' '));
  const char* sdk = name == "IsInterstitialReady" ? kMediation : kPublishing;
  JsonLine line = Line(sdk, "call", name);
  // Splits at the first space only, so a placement that contains spaces is written whole.
  if (auto space = query.find(' '); space != std::string::npos) line.Text("placement", query.substr(space + 1));
  line.Bool("value", value);
  Write(line);
}

// ----------------------------------------------------------- delivery --

void LocalSdks::Schedule(double real_seconds, std::function<void()> run) {
  const Time& time = world_.time();
  Pending p;
  p.due_real_ticks = time.RealTicks() + Time::SecondsToTicks(std::max(0.0, real_seconds));
  // Never in the frame of the request: the game finishes what it was doing
  // before the answer arrives.
  p.earliest_frame = time.FrameCount() + 1;
  // Breaks ties between closures due on the same tick, so they run in the order they were
  // requested.
  p.order = next_order_++;
  p.run = std::move(run);
  pending_.push_back(std::move(p));
}

// An empty function is skipped, so callers may pass on a listener or completion the game left out.
void LocalSdks::Guarded(std::string_view what, const std::function<void()>& fn) {
  if (!fn) return;
  GuardedCall(fn, [&] { return fmt::format("the answer to {}", what); });
}

void LocalSdks::Deliver() {
  const Time& time = world_.time();
  // Set before anything else runs, so closures and listeners called below already see adverts as
  // loaded. Availability queries made before the first Deliver answer false.
  loaded_ = true;

  // Due entries are moved out of pending_ before any of them runs, because a closure may call
  // Schedule and grow that vector. What it adds has an earliest frame of the next one, so it would
  // not be due in this pass anyway.
  std::vector<Pending> due;
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) {
    return !(p.due_real_ticks <= time.RealTicks() && p.earliest_frame <= time.FrameCount());
  });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  // Order is by due tick, then by request. With entries (tick 100, order 5), (tick 90, order 9)
  // and (tick 100, order 7), the run order is 9, 5, 7, even if a long frame made all three due
  // together.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due_real_ticks != b.due_real_ticks ? a.due_real_ticks < b.due_real_ticks : a.order < b.order;
  });
  for (Pending& p : due) p.run();

  // An advert asked for in frame 200 opens in 201. One requested by a closure that ran just above
  // has the current frame as its requested_frame and so waits for the next. Opening and closing
  // are separate branches, so an advert is on screen for at least one frame even when its stay is
  // zero.
  if (advert_.phase == AdvertPhase::opening && advert_.requested_frame < time.FrameCount()) {
    OpenAdvert();
  } else if (advert_.phase == AdvertPhase::on_screen) {
    bool over = time.RealTicks() - advert_.opened_real_ticks >= advert_.stays_ticks;
    // A close by the viewer counts as not watched, even if the full time ran out in the same
    // frame.
    if (advert_.close_now || over) CloseAdvert(!advert_.close_now && advert_.watched_to_end);
  }

  // Checked after the advert step, so a reload that starts with a close is announced in that same
  // frame. Only changes are told: notified_available_ starts false, so a video available from the
  // start gives one event in the first frame, and no video gives none.
  bool available = RewardedAvailableNow();
  if (available != notified_available_) {
    notified_available_ = available;
    JsonLine line = Line(kMediation, "event", available ? "RewardedVideoAvailable" : "RewardedVideoUnavailable");
    Write(line);
    (available ? on_rewarded_video_available : on_rewarded_video_unavailable).Invoke();
  }
}

// ----------------------------------------------------------- start-up --

int LocalSdks::AddReadyListener(std::function<void()> listener) {
  JsonLine line = Line(kPublishing, "call", "AddReadyListener");
  Write(line);
  int id = next_listener_++;
  // Once the SDK is ready the listener runs inside this call, before the caller has its id. It is
  // not stored, so removing that id later does nothing.
  if (ready_) {
    JsonLine answer = Line(kPublishing, "answer", "Ready");
    answer.Bool("at_once", true);
    Write(answer);
    Guarded("the ready listener", listener);
    return id;
  }
  if (listener) ready_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void LocalSdks::RemoveReadyListener(int id) {
  std::erase_if(ready_listeners_, [id](const auto& l) { return l.first == id; });
}

void LocalSdks::Initialize() {
  JsonLine line = Line(kPublishing, "call", "Initialize");
  if (initialized_) line.Bool("again", true);
  Write(line);
  // A repeated call is recorded with "again" but schedules nothing, so Ready is answered once.
  if (initialized_) return;
  initialized_ = true;
  Schedule(settings_.ready_delay_seconds, [this] { BecomeReady(); });
}

void LocalSdks::BecomeReady() {
  // Set before the listeners run, so one that adds another listener gets it called at once rather
  // than stored in a list that is not run again.
  ready_ = true;
  JsonLine line = Line(kPublishing, "answer", "Ready");
  Write(line);
  // The list is moved out so that listeners may add or remove entries without disturbing the loop.
  // The clear makes the moved-from vector certainly empty.
  auto listeners = std::move(ready_listeners_);
  ready_listeners_.clear();
  for (auto& [id, fn] : listeners) Guarded("the ready listener", fn);
}

// ------------------------------------------------------ level reports --

void LocalSdks::Report(LevelReport report, int level, const std::string& custom_data, SdkAnswer done) {
  const char* name = LevelReportCallName(report);
  // A missed rewarded opportunity belongs to no level, so its lines leave out the level and custom
  // data.
  bool has_level = report != LevelReport::rewarded_opportunity_missed;
  JsonLine line = Line(kPublishing, "call", name);
  if (has_level) line.Int("level", level).Text("custom_data", custom_data);
  Write(line);
  // A report the SDK never answers holds the flow that waits for it; the
  // settings can ask for that to show what the player would then see.
  if (!settings_.Answers(report)) return;
  // The closure owns its copy of done, since the answer runs after this call has returned.
  Schedule(settings_.level_report_seconds, [this, name, has_level, level, done = std::move(done)] {
    JsonLine answer = Line(kPublishing, "answer", name);
    if (has_level) answer.Int("level", level);
    Write(answer);
    Guarded(name, done);
  });
}

// ------------------------------------------------------------ adverts --

bool LocalSdks::RewardedAvailableNow() const {
  if (!loaded_ || settings_.rewarded.outcome == RewardedOutcome::unavailable) return false;
  const std::int64_t now = world_.time().RealTicks();
  bool available = settings_.rewarded.available;
  // The last change whose time has come wins, so the list must be in time order. Starting
  // available, with changes to false at 30 and true at 60, the result is false at 45 seconds and
  // true at 70.
  for (const auto& change : settings_.rewarded.availability_changes) {
    if (now >= Time::SecondsToTicks(change.at_seconds)) available = change.available;
  }
  // The reload time starts at 0, so it holds nothing back until a video has been closed.
  return available && now >= rewarded_reload_until_;
}

// A null placement asks by the overall outcome, as the game's general query does; ShowAdvert
// passes the placement it was given.
bool LocalSdks::InterstitialReadyNow(const std::string* placement) const {
  const InterstitialSettings& s = settings_.interstitial;
  if (!loaded_ || !s.ready || world_.time().RealTicks() < interstitial_reload_until_) return false;
  InterstitialOutcome outcome = placement ? s.OutcomeFor(*placement) : s.outcome;
  return outcome != InterstitialOutcome::unavailable;
}

bool LocalSdks::IsRewardedVideoAvailable() {
  bool value = RewardedAvailableNow();
  LogQuery("IsRewardedVideoAvailable", value);
  return value;
}

bool LocalSdks::IsRewardedVideoAvailable(const std::string& placement) {
  // An overall outcome of unavailable already makes the first part false, so a placement's own
  // outcome cannot bring videos back.
  bool value = RewardedAvailableNow() && settings_.rewarded.OutcomeFor(placement) != RewardedOutcome::unavailable;
  LogQuery("IsRewardedVideoAvailable " + placement, value);
  return value;
}

bool LocalSdks::IsInterstitialReady() {
  bool value = InterstitialReadyNow(nullptr);
  LogQuery("IsInterstitialReady", value);
  return value;
}

void LocalSdks::ShowRewardedVideo(const std::string& placement) { ShowAdvert(AdUnitKind::rewarded_video, placement); }

void LocalSdks::ShowInterstitial(const std::string& placement) { ShowAdvert(AdUnitKind::interstitial, placement); }

// Decides the advert's fate at the moment of the request; later frames only play it out. A
// "failed" outcome does not show in the availability queries, so the game can be told a video is
// there and still get a failure here.
void LocalSdks::ShowAdvert(AdUnitKind unit, const std::string& placement) {
  const bool rewarded = unit == AdUnitKind::rewarded_video;
  JsonLine line = Line(kPublishing, "call", rewarded ? "ShowRewardedVideo" : "ShowInterstitial");
  line.Text("placement", placement);
  Write(line);

  bool watched_to_end = true;
  const char* failure = nullptr;
  // An advert that is granted but still opening also refuses a second one, since advert_ can hold
  // only one.
  if (advert_.phase != AdvertPhase::none) {
    failure = "an advert is already on screen";
  } else if (rewarded) {
    RewardedOutcome outcome = settings_.rewarded.OutcomeFor(placement);
    if (!RewardedAvailableNow() || outcome == RewardedOutcome::unavailable) {
      failure = "no video is available";
    } else if (outcome == RewardedOutcome::failed) {
      failure = "the video failed to play";
    }
    watched_to_end = outcome == RewardedOutcome::rewarded;
  } else {
    InterstitialOutcome outcome = settings_.interstitial.OutcomeFor(placement);
    if (!InterstitialReadyNow(&placement)) {
      failure = "no interstitial is ready";
    } else if (outcome == InterstitialOutcome::failed) {
      failure = "the interstitial failed to play";
    }
    watched_to_end = outcome == InterstitialOutcome::shown;
  }

  if (failure) {
    // A refusal is followed by AdClosed with watched false, so a flow that waits for the close is
    // released on failure too. No reward is given and no reload time starts.
    Schedule(0, [this, unit, placement, failure] {
      JsonLine failed = Line(kPublishing, "event", "AdShowFailed");
      failed.Text("unit", EnumName(unit)).Text("placement", placement).Text("reason", failure);
      Write(failed);
      on_ad_show_failed.Invoke(unit, placement, failure);
      JsonLine closed = Line(kPublishing, "event", "AdClosed");
      closed.Text("unit", EnumName(unit)).Text("placement", placement).Bool("watched", false);
      Write(closed);
      on_ad_closed.Invoke(unit, placement);
    });
    return;
  }
  advert_ = Advert{};
  advert_.phase = AdvertPhase::opening;
  advert_.unit = unit;
  advert_.placement = placement;
  advert_.requested_frame = world_.time().FrameCount();
  advert_.watched_to_end = watched_to_end;
  // With the defaults, an advert watched to its end stays 2 seconds and one closed early 1 second.
  advert_.stays_ticks =
      Time::SecondsToTicks(watched_to_end ? settings_.advert_seconds : settings_.closed_early_seconds);
}

void LocalSdks::OpenAdvert() {
  advert_.phase = AdvertPhase::on_screen;
  advert_.opened_real_ticks = world_.time().RealTicks();
  // Only the game clock stops; the stay is measured from opened_real_ticks, so the advert still
  // ends by itself.
  if (pause_while_ad_) HoldGame(true);
  JsonLine line = Line(kPublishing, "event", "AdShown");
  line.Text("unit", EnumName(advert_.unit))
      .Text("placement", advert_.placement)
      .Number("seconds", settings_.advert_seconds);
  Write(line);
  on_ad_shown.Invoke(advert_.unit, advert_.placement);
}

void LocalSdks::CloseAdvert(bool watched) {
  // The slot is emptied, the game released and the reload time set before any listener runs. A
  // listener may therefore ask for the next advert from within on_ad_closed, and it sees
  // availability as it stands after this one.
  Advert closing = std::move(advert_);
  advert_ = Advert{};
  HoldGame(false);
  const std::int64_t now = world_.time().RealTicks();
  if (closing.unit == AdUnitKind::rewarded_video) {
    rewarded_reload_until_ = now + Time::SecondsToTicks(settings_.rewarded.reload_seconds);
  } else {
    interstitial_reload_until_ = now + Time::SecondsToTicks(settings_.interstitial.reload_seconds);
  }
  // The reward comes before the close, so a listener that pays on the
  // reward has paid by the time the close answers the request.
  if (closing.unit == AdUnitKind::rewarded_video && watched) {
    JsonLine line = Line(kPublishing, "event", "RewardedVideoRewarded");
    line.Text("placement", closing.placement);
    Write(line);
    on_rewarded_video_rewarded.Invoke(closing.placement);
  }
  JsonLine line = Line(kPublishing, "event", "AdClosed");
  line.Text("unit", EnumName(closing.unit)).Text("placement", closing.placement).Bool("watched", watched);
  Write(line);
  on_ad_closed.Invoke(closing.unit, closing.placement);
}

std::optional<LocalSdks::AdvertOnScreen> LocalSdks::advert_on_screen() const {
  if (advert_.phase != AdvertPhase::on_screen) return std::nullopt;
  AdvertOnScreen a;
  a.unit = advert_.unit;
  a.placement = advert_.placement;
  a.duration_seconds = settings_.advert_seconds;
  std::int64_t shown = world_.time().RealTicks() - advert_.opened_real_ticks;
  // Counts down from the full length even for an advert that will close early: with 2 and 1
  // seconds, the overlay still shows about 1 second left when it goes. Clamped at zero, since a
  // frame can land past the end.
  a.seconds_left = std::max(0.0, settings_.advert_seconds - Time::TicksToSeconds(shown));
  return a;
}

bool LocalSdks::CloseAdvertNow() {
  if (advert_.phase != AdvertPhase::on_screen) return false;
  // Only marks the advert; Deliver closes it. Asking again before then still returns true but
  // writes no second line.
  if (!advert_.close_now) {
    advert_.close_now = true;
    JsonLine line = Line(kPublishing, "call", "CloseAdvert");
    line.Text("unit", EnumName(advert_.unit)).Text("placement", advert_.placement);
    Write(line);
  }
  return true;
}

void LocalSdks::HoldGame(bool hold) {
  // holding_game_ records this object's own hold, so SetPaused is called only when that changes. A
  // release without a hold leaves a pause set by someone else untouched.
  if (hold == holding_game_) return;
  holding_game_ = hold;
  world_.time().SetPaused(hold);
}

void LocalSdks::SetPauseGameWhileAdShown(bool pause) {
  JsonLine line = Line(kMediation, "call", "SetPauseGameWhileAdShown");
  line.Bool("value", pause);
  Write(line);
  pause_while_ad_ = pause;
  // Applies to an advert already on screen: turning the option on stops the clock at once, turning
  // it off lets it run again.
  HoldGame(pause && advert_.phase == AdvertPhase::on_screen);
}

// ------------------------------------------ configuration and the rest --

std::string LocalSdks::RemoteConfigValue(const std::string& key, const std::string& default_value) {
  // A configured number or bool is handed over as its text; a key with no entry gives the caller's
  // default.
  const EventArg* found = settings_.RemoteConfig(key);
  std::string value = found ? found->ToString() : default_value;
  JsonLine line = Line(kPublishing, "call", "RemoteConfigValue");
  line.Text("key", key).Text("default", default_value).Text("value", value);
  Write(line);
  return value;
}

void LocalSdks::OpenPrivacyPolicy() {
  JsonLine line = Line(kPublishing, "call", "OpenPrivacyPolicy");
  Write(line);
  privacy_policy_open_ = true;
}

void LocalSdks::ClosePrivacyPolicy() {
  // Nothing is written when the page is not open, so a PrivacyPolicyClosed line always follows an
  // opening.
  if (!privacy_policy_open_) return;
  privacy_policy_open_ = false;
  JsonLine line = Line(kPublishing, "event", "PrivacyPolicyClosed");
  Write(line);
}

void LocalSdks::ShowCrossPromotion() {
  JsonLine line = Line(kPublishing, "call", "ShowCrossPromotion");
  Write(line);
  cross_promotion_shown_ = true;
}

void LocalSdks::HideCrossPromotion() {
  JsonLine line = Line(kPublishing, "call", "HideCrossPromotion");
  Write(line);
  cross_promotion_shown_ = false;
}

void LocalSdks::DesignEvent(const std::string& event_id, double value) {
  JsonLine line = Line(kAnalytics, "call", "DesignEvent");
  line.Text("event_id", event_id).Number("value", value);
  Write(line);
}

}  // namespace lumi
