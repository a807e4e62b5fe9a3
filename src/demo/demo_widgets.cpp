/*
 * Small scene components that move objects, wait on clocks and log what happens. The runner
 * measures its waypoints in the first frame; after that each tick turns touches into a sideways
 * shift and a step along the path, then places the object. The camera director polls that runner
 * and starts the finish shot and confetti when it is done. The advert piece joins a request to two
 * SDK events through its waiting and rewarded flags. Methods listed in an Operations table can be
 * called by name.
 */
#include "demo/demo_widgets.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/sdk/sdks.h"
#include "platform/world.h"

namespace lumi::demo {

LUMI_REGISTER_COMPONENT(DemoRunnerWidget)
LUMI_REGISTER_COMPONENT(DemoTriggerWidget)
LUMI_REGISTER_COMPONENT(DemoSpinnerWidget)
LUMI_REGISTER_COMPONENT(DemoPulseWidget)
LUMI_REGISTER_COMPONENT(DemoTimingWidget)
LUMI_REGISTER_COMPONENT(DemoAdvertWidget)
LUMI_REGISTER_COMPONENT(DemoLogWidget)
LUMI_REGISTER_COMPONENT(DemoCameraWidget)

// ----------------------------------------------------------------- runner --

void DemoRunnerWidget::Operations(OperationTable<DemoRunnerWidget>& ops) {
  ops.Add("StartRun", &DemoRunnerWidget::StartRun);
  ops.Add("SetSpeed", &DemoRunnerWidget::SetSpeed);
}

void DemoRunnerWidget::OnFirstFrame() {
  follower_ = GetComponent<SplineFollower>();
  if (!follower_ && waypoints.size() < 2) {
    Log::Info("Runner {} has no path: give it a SplineFollower or two waypoints", gameObject().name());
  }
  // Entry i is the path length from the start to waypoint i: waypoints at z = 0, 20 and 50 give 0,
  // 20, 50 and a total of 50. Place() searches this table, and waypoints changed later are not
  // measured again.
  cumulative_.assign(waypoints.size(), 0.0f);
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    cumulative_[i] = cumulative_[i - 1] + glm::distance(waypoints[i - 1], waypoints[i]);
  }
  total_length_ = cumulative_.empty() ? 0.0f : cumulative_.back();
  // Sets the flag directly, so an autorun neither hides the start control nor logs a start as
  // StartRun() does.
  if (autorun) started_run_ = true;
  Place();
}

void DemoRunnerWidget::StartRun() {
  if (started_run_) return;
  started_run_ = true;
  if (start_control) start_control->SetActive(false);
  Log::Info("Runner {} starts", gameObject().name());
}

void DemoRunnerWidget::Tick() {
  if (!started_run_ || !HasPath()) return;
  const Input& input = world().input();
  bool moving = autorun;
  for (const Touch& t : input.touches()) {
    if (t.claimed_by_ui) continue;
    // A finger is taken up only in the frame it goes down, so one already held when the run starts
    // does nothing until it is lifted and pressed again. Storing its x here keeps the first
    // movement from jumping.
    if (followed_finger_ < 0 && t.phase == TouchPhase::began && t.finger_id == 0) {
      followed_finger_ = t.finger_id;
      last_finger_x_ = t.position.x;
    }
    if (t.finger_id != followed_finger_) continue;
    // The release frame leaves before `moving` is set, so without autorun the runner takes no step
    // in it.
    if (t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled) {
      followed_finger_ = -1;
      continue;
    }
    moving = true;
    // At 0.01 per pixel, 50 pixels to the right add 0.5; from 1.0 with a half width of 1.2 the
    // shift stops at 1.2. The finger's x is stored even at the limit, so turning back steers at
    // once.
    lateral_ = std::clamp(lateral_ + (t.position.x - last_finger_x_) * steer_world_per_pixel, -corridor_half_width,
                          corridor_half_width);
    last_finger_x_ = t.position.x;
  }
  if (moving && !finished()) {
    Advance(speed * world().time().FrameTime());
    if (finished() && !finish_logged_) {
      finish_logged_ = true;
      Log::Info("Runner {} reached the end of the path", gameObject().name());
    }
  }
  // Also reached after the finish, where the finger can still shift the runner sideways though it
  // no longer advances.
  Place();
}

bool DemoRunnerWidget::HasPath() const {
  if (follower_) return follower_->path && follower_->path->IsUsable();
  return waypoints.size() >= 2;
}

float DemoRunnerWidget::distance() const {
  if (follower_) return follower_->path ? float(follower_->path->PercentToDistance(follower_->percent)) : 0.0f;
  return distance_;
}

float DemoRunnerWidget::path_length() const {
  if (follower_) return follower_->path ? float(follower_->path->Length()) : 0.0f;
  return total_length_;
}

bool DemoRunnerWidget::finished() const {
  if (follower_) return follower_->AtEnd();
  return distance_ >= total_length_;
}

void DemoRunnerWidget::Advance(float step) {
  if (follower_) {
    // Placed below, with this frame's steering.
    if (follower_->path) follower_->percent = follower_->path->Travel(follower_->percent, step);
    return;
  }
  // Capped at the total so that finished() can compare plainly: at 49.95 of 50, a step of 0.1 ends
  // on 50.
  distance_ = std::min(total_length_, distance_ + step);
}

void DemoRunnerWidget::Place() {
  if (follower_) {
    follower_->offset = lateral_;
    follower_->Place();
    return;
  }
  if (waypoints.empty()) return;
  // With no length there is no direction to face, so only the position is set.
  if (waypoints.size() == 1 || total_length_ <= 0) {
    transform().SetPosition(waypoints.front());
    return;
  }
  // Finds the last waypoint at or before the distance. With 0, 20, 50 a distance of 20 gives
  // segment 1 at t = 0. At 50 the search runs off the end and would give 2, so the clamp holds it
  // to segment 1, where t = 30 / 30 = 1.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance_);
  std::size_t seg = std::size_t(std::clamp<long>(long(it - cumulative_.begin()) - 1, 0, long(waypoints.size()) - 2));
  glm::vec3 a = waypoints[seg], b = waypoints[seg + 1];
  float len = cumulative_[seg + 1] - cumulative_[seg];
  float t = len > 0 ? (distance_ - cumulative_[seg]) / len : 0.0f;
  glm::vec3 forward = glm::normalize(b - a);
  // Up cross forward: for a path along +z this is +x, the side a positive shift goes to.
  glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
  transform().SetPosition(a + (b - a) * std::clamp(t, 0.0f, 1.0f) + right * lateral_);
  transform().SetRotation(LookRotation(forward));
}

// ---------------------------------------------------------------- trigger --

void DemoTriggerWidget::OnTriggerEnter(Collider& other) {
  if (fired_) return;
  fired_ = true;
  GameObject& body = other.body_object();
  Log::Info("Trigger {} entered by {} ({})", label.empty() ? gameObject().name() : label, body.name(), body.tag());
  // One-shot: switch the volume off so it never reports again.
  if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
}

// --------------------------------------------------------------- spinner --

void DemoSpinnerWidget::Tick() {
  const float seconds = world().time().FrameTime();
  // The stored time starts at -1, so the first tick builds the turn. At 90 degrees a second and
  // 1/60 s it is 1.5 degrees, multiplied on the right to turn about the object's own up axis.
  if (seconds != step_seconds_ || degrees_per_second != step_speed_) {
    step_seconds_ = seconds;
    step_speed_ = degrees_per_second;
    step_ = glm::angleAxis(glm::radians(degrees_per_second * seconds), glm::vec3(0, 1, 0));
  }
  transform().SetLocalRotation(transform().local_rotation() * step_);
}

// ----------------------------------------------------------------- pulse --

void DemoPulseWidget::OnEnable() { StartRoutine(PulseRoutine()); }

Routine DemoPulseWidget::PulseRoutine() {
  // Read once, so beats set positions from a fixed base and do not add up: odd beats stand at
  // `height`, even ones at the base. A local position set elsewhere is overwritten at the next
  // beat.
  glm::vec3 base = transform().local_position();
  for (;;) {
    ++beats_;
    transform().SetLocalPosition(base + glm::vec3(0, (beats_ % 2) ? height : 0.0f, 0));
    co_await WaitSeconds(period);
  }
}

// ---------------------------------------------------------------- timing --

void DemoTimingWidget::Operations(OperationTable<DemoTimingWidget>& ops) {
  ops.Add("StartSlowMotion", &DemoTimingWidget::StartSlowMotion);
  ops.Add("EndSlowMotion", &DemoTimingWidget::EndSlowMotion);
}

void DemoTimingWidget::StartSlowMotion() {
  // At this scale one game-clock second takes 10,000 real ones, unless EndSlowMotion() comes first
  // and lets the rest of the wait run at full speed.
  world().time().SetTimeScale(0.0001);
  Log::Info("Slow motion on");
  StartRoutine(GameClockRoutine());
  StartRoutine(RealTimeRoutine());
}

void DemoTimingWidget::EndSlowMotion() {
  world().time().SetTimeScale(1.0);
  Log::Info("Slow motion off");
}

Routine DemoTimingWidget::GameClockRoutine() {
  co_await WaitSeconds(1.0);
  Log::Info("Game-clock second passed");
}

Routine DemoTimingWidget::RealTimeRoutine() {
  co_await WaitRealSeconds(real_seconds);
  Log::Info("Real-time wait of {} s passed", real_seconds);
}

// ---------------------------------------------------------------- camera --

void DemoCameraWidget::Operations(OperationTable<DemoCameraWidget>& ops) {
  ops.Add("ShowFinish", &DemoCameraWidget::ShowFinish);
}

void DemoCameraWidget::ShowFinish(bool show) {
  if (!finish_shot) return;
  finish_shot->SetEnabled(show);
  Log::Info("Camera to the {} shot", show ? "finish" : "chase");
}

void DemoCameraWidget::Tick() {
  // The latch makes this happen once, even if ShowFinish(false) switches the shot off later.
  if (runner && runner->finished() && !finish_seen_) {
    finish_seen_ = true;
    ShowFinish(true);
    if (confetti) confetti->Play();
  }
  if (!brain) return;
  const double now = world().time().GameClock();
  if (brain->is_blending()) {
    // Logs a blend's first frame at once, then at intervals: begun at 10.0 with 0.25, the next
    // line is due at 10.25. The branch below logs once more when the blend is over.
    if (!was_blending_ || now >= next_log_) {
      Log::Info("Camera blend {:.2f}", brain->blend_fraction());
      next_log_ = now + log_interval;
    }
    was_blending_ = true;
  } else if (was_blending_) {
    was_blending_ = false;
    Log::Info("Camera blend {:.2f}", brain->blend_fraction());
  }
}

// ---------------------------------------------------------------- advert --

void DemoAdvertWidget::Operations(OperationTable<DemoAdvertWidget>& ops) {
  ops.Add("RequestAdvert", &DemoAdvertWidget::RequestAdvert);
}

void DemoAdvertWidget::OnEnable() {
  PublishingSdk& sdk = world().Service<Sdks>().publishing();
  // Only notes the reward; the close event gives the answer. A reward arriving after the close is
  // ignored, as `waiting_` is false by then.
  rewarded_listener_ = sdk.on_rewarded_video_rewarded.Add([this](const std::string& where) {
    if (waiting_ && where == placement) rewarded_ = true;
  });
  closed_listener_ = sdk.on_ad_closed.Add([this](AdUnitKind kind, const std::string& where) {
    if (!waiting_ || kind != AdUnitKind::rewarded_video || where != placement) return;
    waiting_ = false;
    Log::Info("Advert answered: {}", rewarded_ ? "rewarded" : "not rewarded");
  });
}

// The listeners hold `this`, so they must come off with the ids kept by OnEnable.
void DemoAdvertWidget::OnDisable() {
  PublishingSdk& sdk = world().Service<Sdks>().publishing();
  sdk.on_rewarded_video_rewarded.Remove(rewarded_listener_);
  sdk.on_ad_closed.Remove(closed_listener_);
}

void DemoAdvertWidget::RequestAdvert() {
  if (waiting_) return;
  // Both flags are set before the SDK is called, so an answer raised during the call still counts.
  waiting_ = true;
  rewarded_ = false;
  Log::Info("Advert requested for {}", placement);
  world().Service<Sdks>().publishing().ShowRewardedVideo(placement);
}

// ------------------------------------------------------------------- log --

void DemoLogWidget::Operations(OperationTable<DemoLogWidget>& ops) { ops.Add("Say", &DemoLogWidget::Say); }

void DemoLogWidget::Say(const std::string& text) { Log::Info("{}: {}", gameObject().name(), text); }

}  // namespace lumi::demo
