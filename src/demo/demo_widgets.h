// The demo scene's pieces: a runner that follows a path while a finger is
// down, trigger volumes that report the runner once, spinning props, a
// timing check of slow motion against real time, and a director that
// changes the camera's shot at the finish. They show the engine at work
// without any of the game's own systems.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/cameras/camera_brain.h"
#include "platform/component.h"
#include "platform/physics.h"
#include "platform/render/particle_emitter.h"
#include "platform/spline/spline_follower.h"

namespace lumi::demo {

// Runs along a path at `speed` while finger 0 is down, or always when
// `autorun` is set; the finger's sideways movement shifts it within
// ±`corridor_half_width`. The path is the one of a SplineFollower on the same
// object when it has one (the runner rides the follower, steering its
// offset), else `waypoints` joined by straight lines. The control that
// starts the run (`start_control`, a button) goes once it has.
//   "waypoints": [[0,0,0], [0,0,20], ...], "speed": 4, "autorun": false,
//   "steer_world_per_pixel": 0.01, "corridor_half_width": 1.2,
//   "start_control": "hud/start_button"
class DemoRunnerWidget : public Component {
  LUMI_COMPONENT(DemoRunnerWidget)
 public:
  std::vector<glm::vec3> waypoints;
  float speed = 4.0f;
  bool autorun = false;
  float steer_world_per_pixel = 0.01f;
  float corridor_half_width = 1.2f;
  Ref<GameObject> start_control;

  template <class V>
  void Fields(V& v) {
    v("waypoints", waypoints);
    v("speed", speed, kSpeedRange);
    v("autorun", autorun);
    v("steer_world_per_pixel", steer_world_per_pixel);
    v("corridor_half_width", corridor_half_width);
    v("start_control", start_control);
  }
  static void Operations(OperationTable<DemoRunnerWidget>& ops);

  void OnFirstFrame() override;
  void Tick() override;
  // Allows the runner to move; before it, a finger does nothing.
  void StartRun();
  void SetSpeed(float new_speed) { speed = new_speed; }

  float distance() const;
  float lateral() const { return lateral_; }
  float path_length() const;
  bool finished() const;

 private:
  bool HasPath() const;
  void Advance(float step);
  void Place();
  Ref<SplineFollower> follower_;
  bool started_run_ = false;
  bool finish_logged_ = false;
  float distance_ = 0;
  float lateral_ = 0;
  float total_length_ = 0;
  int followed_finger_ = -1;
  float last_finger_x_ = 0;
  std::vector<float> cumulative_;
};

// Logs the first body that enters it, then switches its collider off.
//   "label": "gate 3"
class DemoTriggerWidget : public Component {
  LUMI_COMPONENT(DemoTriggerWidget)
 public:
  std::string label;
  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  void OnTriggerEnter(Collider& other) override;
  bool fired() const { return fired_; }

 private:
  bool fired_ = false;
};

// Turns its object about the up axis; the props that make a track lively.
//   "degrees_per_second": 90
class DemoSpinnerWidget : public Component {
  LUMI_COMPONENT(DemoSpinnerWidget)
 public:
  float degrees_per_second = 90.0f;
  template <class V>
  void Fields(V& v) {
    v("degrees_per_second", degrees_per_second);
  }
  void Tick() override;

 private:
  // The turn of one frame, kept while the frame time and speed hold.
  glm::quat step_{1.0f, 0.0f, 0.0f, 0.0f};
  float step_seconds_ = -1.0f;
  float step_speed_ = 0.0f;
};

// Bobs its object up and down from a routine that waits between beats.
//   "period": 0.5, "height": 0.2
class DemoPulseWidget : public Component {
  LUMI_COMPONENT(DemoPulseWidget)
 public:
  float period = 0.5f;
  float height = 0.2f;
  template <class V>
  void Fields(V& v) {
    v("period", period);
    v("height", height);
  }
  void OnEnable() override;
  int beats() const { return beats_; }

 private:
  Routine PulseRoutine();
  int beats_ = 0;
};

// Slow motion against real time: "StartSlowMotion" sets the time scale to
// 0.0001 and starts a routine waiting one second of game clock beside one
// waiting `real_seconds` of real time; only the second finishes in a
// sensible time.
//   "real_seconds": 2
class DemoTimingWidget : public Component {
  LUMI_COMPONENT(DemoTimingWidget)
 public:
  float real_seconds = 2.0f;
  template <class V>
  void Fields(V& v) {
    v("real_seconds", real_seconds);
  }
  static void Operations(OperationTable<DemoTimingWidget>& ops);
  void StartSlowMotion();
  void EndSlowMotion();

 private:
  Routine GameClockRoutine();
  Routine RealTimeRoutine();
};

// When the runner reaches the end of its path, switches on the finish shot
// (a virtual camera of higher priority, so the brain blends to it) and
// plays the confetti; logs how far the blend has come every
// `log_interval` seconds until it is over ("Camera blend 0.50").
//   "runner": "runner", "finish_shot": "shots/finish", "brain": "main_camera",
//   "confetti": "track/finish_line", "log_interval": 0.25
class DemoCameraWidget : public Component {
  LUMI_COMPONENT(DemoCameraWidget)
 public:
  Ref<DemoRunnerWidget> runner;
  Ref<VirtualCamera> finish_shot;
  Ref<CameraBrain> brain;
  Ref<ParticleEmitter> confetti;
  float log_interval = 0.25f;
  template <class V>
  void Fields(V& v) {
    v("runner", runner);
    v("finish_shot", finish_shot);
    v("brain", brain);
    v("confetti", confetti);
    v("log_interval", log_interval);
  }
  static void Operations(OperationTable<DemoCameraWidget>& ops);
  void Tick() override;
  // Switches the finish shot on or off (the brain blends either way).
  void ShowFinish(bool show);

 private:
  bool finish_seen_ = false;
  bool was_blending_ = false;
  double next_log_ = 0;
};

// Asks the publishing SDK for a rewarded video and logs how it ended:
// "Advert answered: rewarded" when the video was watched to the end, "Advert
// answered: not rewarded" when it was closed early, failed or was missing.
//   "placement": "Default"
class DemoAdvertWidget : public Component {
  LUMI_COMPONENT(DemoAdvertWidget)
 public:
  std::string placement = "Default";
  template <class V>
  void Fields(V& v) {
    v("placement", placement);
  }
  static void Operations(OperationTable<DemoAdvertWidget>& ops);
  void OnEnable() override;
  void OnDisable() override;
  void RequestAdvert();

 private:
  bool waiting_ = false;
  bool rewarded_ = false;
  int rewarded_listener_ = 0;
  int closed_listener_ = 0;
};

// Writes a line to the log when an event list or an animation asks: the
// demo's way of showing that something happened ("Say" with the text).
class DemoLogWidget : public Component {
  LUMI_COMPONENT(DemoLogWidget)
 public:
  static void Operations(OperationTable<DemoLogWidget>& ops);
  void Say(const std::string& text);
};

}  // namespace lumi::demo
