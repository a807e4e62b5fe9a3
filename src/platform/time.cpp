#include "platform/time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lumi {

std::int64_t Time::SecondsToTicks(double seconds) {
  // Held to ±2^62 ticks (over 14,000 years), so a wait of any length added
  // to a clock never overflows; not a number is no time.
  constexpr double kMost = 4611686018427387904.0;
  const double ticks = seconds * double(kTicksPerSecond);
  if (!(ticks == ticks)) return 0;
  if (ticks >= kMost) return std::int64_t(kMost);
  if (ticks <= -kMost) return -std::int64_t(kMost);
  return std::llround(ticks);
}

void Time::SetTimeScale(double scale) { time_scale_ = scale < 0.0 ? 0.0 : scale; }

// At 60 Hz a frame adds 10,000,000 ticks and a step takes 12,000,000, so from the start six frames
// return 0, 1, 1, 1, 1, 1 steps; the remainder carries over in `physics_ticks_`.
int Time::BeginFrame(std::int64_t real_delta_ticks) {
  if (real_delta_ticks < 0) real_delta_ticks = 0;
  ++frame_count_;
  frame_real_ticks_ = real_delta_ticks;
  real_ticks_ += real_delta_ticks;
  frame_game_ticks_ = paused_ ? 0 : std::llround(double(real_delta_ticks) * time_scale_);
  game_ticks_ += frame_game_ticks_;
  int steps = 0;
  while (physics_ticks_ + kPhysicsStepTicks <= game_ticks_ && steps < kMaxPhysicsStepsPerFrame) {
    physics_ticks_ += kPhysicsStepTicks;
    ++steps;
  }
  // After a stall the world drops the steps it could not take rather than
  // running a burst of them next frame.
  if (physics_ticks_ + kPhysicsStepTicks <= game_ticks_) {
    // Rounds down to a step boundary: with 130,000,000 game ticks and 60,000,000 covered by five
    // steps, this moves to 120,000,000, and the last 10,000,000 still count towards the next step.
    physics_ticks_ = game_ticks_ - game_ticks_ % kPhysicsStepTicks;
  }
  return steps;
}

namespace {

std::int64_t SystemDeviceTicks() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::int64_t unix_100ns = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                                now.time_since_epoch())
                                .count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is the local offset from UTC in seconds, daylight saving included; two hours east
  // adds 7200 seconds' worth of ticks.
  return Time::kDeviceTicksAtUnixEpoch + unix_100ns + std::int64_t(local.tm_gmtoff) * Time::kDeviceTicksPerSecond;
}

}  // namespace

std::int64_t Time::DeviceNowTicks() const {
  if (!device_clock_fixed_) return SystemDeviceTicks();
  std::int64_t real_elapsed = real_ticks_ - real_ticks_at_fix_;
  // The divisor is 60. Dividing the whole elapsed time, not each frame's share, keeps rounding
  // from adding up.
  return device_ticks_at_fix_ + real_elapsed / (kTicksPerSecond / kDeviceTicksPerSecond);
}

void Time::FixDeviceClock(std::int64_t ticks) {
  device_clock_fixed_ = true;
  device_ticks_at_fix_ = ticks;
  real_ticks_at_fix_ = real_ticks_;
}

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromYearOne(int y, int m, int d) {
  // Algorithm from the civil-from-days family: count via March-based years.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Counting from March puts the leap day last in the year. For 0001-01-01 the shifted year is 0
  // and doy is 306, so the final result is 0.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days_since_0000_03_01 = era * 146097 + doe;
  // 0001-01-01 is 306 days after 0000-03-01.
  return days_since_0000_03_01 - 306;
}

}  // namespace

bool ParseDeviceTime(const char* text, std::int64_t& ticks) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  int n = std::sscanf(text, "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  // A date alone matches three fields and means midnight. Text after the seconds fills `tail`,
  // making n 7, and is refused.
  if (n == 6 || n == 3) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
        s < 0 || s > 60) {
      return false;
    }
    std::int64_t seconds = DaysFromYearOne(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    ticks = seconds * Time::kDeviceTicksPerSecond;
    return true;
  }
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  // The whole text must be a number: `end != text` refuses an empty one. `ticks` is written only
  // on success.
  if (end && *end == 0 && end != text && v >= 0) {
    ticks = v;
    return true;
  }
  return false;
}

}  // namespace lumi
