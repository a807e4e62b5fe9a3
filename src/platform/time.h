// The engine's clocks: game clock (scaled), real time, frame count, target
// frame rate and the device's local clock. Everything counts integer ticks;
// seconds are derived on demand so nothing drifts over a long run.
#pragma once

#include <cstdint>

namespace lumi {

class Time {
 public:
  // 600 million ticks a second: a 60 Hz frame (10,000,000), a 50 Hz physics
  // step (12,000,000) and a frame at time scale 0.0001 (1,000) are all whole.
  static constexpr std::int64_t kTicksPerSecond = 600'000'000;
  static constexpr std::int64_t kPhysicsStepTicks = kTicksPerSecond / 50;
  static constexpr int kMaxPhysicsStepsPerFrame = 5;
  // 100 ns ticks between the start of year 1 and the Unix epoch.
  static constexpr std::int64_t kDeviceTicksAtUnixEpoch = 621355968000000000LL;
  static constexpr std::int64_t kDeviceTicksPerSecond = 10'000'000;

  static std::int64_t SecondsToTicks(double seconds);
  static double TicksToSeconds(std::int64_t ticks) { return double(ticks) / double(kTicksPerSecond); }

  // Seconds of game clock since start; scaled by the time scale.
  double GameClock() const { return TicksToSeconds(game_ticks_); }
  // Scaled seconds of the current frame.
  float FrameTime() const { return float(TicksToSeconds(frame_game_ticks_)); }
  // Seconds of real time since start, and of the current frame.
  double RealTime() const { return TicksToSeconds(real_ticks_); }
  float RealFrameTime() const { return float(TicksToSeconds(frame_real_ticks_)); }
  std::int64_t GameTicks() const { return game_ticks_; }
  std::int64_t RealTicks() const { return real_ticks_; }
  std::int64_t FrameCount() const { return frame_count_; }

  double TimeScale() const { return time_scale_; }
  void SetTimeScale(double scale);
  // An advert on screen holds the game clock still without touching the
  // game's own time scale: the scale read and set meanwhile applies again
  // when the hold ends. Real time runs on.
  void SetPaused(bool paused) { paused_ = paused; }
  bool IsPaused() const { return paused_; }
  int TargetFrameRate() const { return target_frame_rate_; }
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
  // Seconds of a fixed physics step (scaled time).
  static float FixedStep() { return 1.0f / 50.0f; }

  // The device's local clock in 100 ns ticks since the start of year 1, for
  // the calendar features (install time, timed events).
  std::int64_t DeviceNowTicks() const;
  // Fixes the device clock at `ticks` for the current real time; it then
  // advances with real time. Used by `--now` and tests.
  void FixDeviceClock(std::int64_t ticks);

  // Front ends: begin a frame that lasted `real_delta_ticks` of real time.
  // Returns the number of physics steps due in this frame.
  int BeginFrame(std::int64_t real_delta_ticks);

 private:
  std::int64_t game_ticks_ = 0;
  std::int64_t real_ticks_ = 0;
  std::int64_t frame_game_ticks_ = 0;
  std::int64_t frame_real_ticks_ = 0;
  std::int64_t frame_count_ = 0;
  std::int64_t physics_ticks_ = 0;  // game ticks already covered by physics steps
  double time_scale_ = 1.0;
  bool paused_ = false;
  int target_frame_rate_ = 60;
  bool device_clock_fixed_ = false;
  std::int64_t device_ticks_at_fix_ = 0;
  std::int64_t real_ticks_at_fix_ = 0;
};

// Parses "2026-12-23T10:30:00" (local time) or a plain tick count.
bool ParseDeviceTime(const char* text, std::int64_t& ticks);

}  // namespace lumi
