// How long the window's frames took over a whole session of `lumi play
// --stats`, written to "frame_times.json" in the data folder on exit so that
// anyone can take the game's frame-rate figures on their own machine: a
// histogram in quarter milliseconds, the median, 99th percentile and worst,
// and the slow frames with the scene that was showing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

// One series of frame times, in milliseconds.
struct FrameTimeSpread {
  double mean_ms = 0;
  double median_ms = 0;
  double p90_ms = 0;
  double p99_ms = 0;
  double worst_ms = 0;

  template <class V>
  void Fields(V& v) {
    v("mean_ms", mean_ms);
    v("median_ms", median_ms);
    v("p90_ms", p90_ms);
    v("p99_ms", p99_ms);
    v("worst_ms", worst_ms);
  }
};

// The frames that took from `from_ms` to `from_ms` + the bucket's width.
struct FrameTimeBucket {
  double from_ms = 0;
  std::int64_t frames = 0;

  template <class V>
  void Fields(V& v) {
    v("from_ms", from_ms);
    v("frames", frames);
  }
};

// A frame a player would feel: longer than two frames of 60 a second.
struct SlowFrame {
  std::int64_t frame = 0;
  double frame_ms = 0;
  double busy_ms = 0;
  double logic_ms = 0;  // of the busy time, the game's step
  std::string scene;

  template <class V>
  void Fields(V& v) {
    v("frame", frame);
    v("frame_ms", frame_ms);
    v("busy_ms", busy_ms);
    v("logic_ms", logic_ms);
    v("scene", scene);
  }
};

// What "frame_times.json" holds. `frame_ms` is the time from one frame's
// start to the next one's, what the player sees as the frame rate; `busy_ms`
// the time spent making the frame (events, the game's step, drawing and the
// swap), without the wait for the next frame's turn.
struct FrameTimeReport {
  std::string renderer;
  std::string screen;
  std::int64_t frames = 0;
  double seconds = 0;
  double bucket_ms = 0;
  FrameTimeSpread frame_ms;
  FrameTimeSpread busy_ms;
  std::vector<FrameTimeBucket> frame_histogram;
  std::vector<FrameTimeBucket> busy_histogram;
  std::vector<SlowFrame> slow_frames;

  template <class V>
  void Fields(V& v) {
    v("renderer", renderer);
    v("screen", screen);
    v("frames", frames);
    v("seconds", seconds);
    v("bucket_ms", bucket_ms);
    v("frame_ms", frame_ms);
    v("busy_ms", busy_ms);
    v("frame_histogram", frame_histogram);
    v("busy_histogram", busy_histogram);
    v("slow_frames", slow_frames);
  }
};

class FrameTimeHistogram {
 public:
  static constexpr double kBucketMs = 0.25;
  // Quarter milliseconds up to a quarter of a second; anything longer is
  // counted in the last bucket (and its time kept for the worst).
  static constexpr int kBuckets = 1000;
  static constexpr double kSlowFrameMs = 33.0;
  // The slow frames kept, the first ones of a session (a level opening).
  static constexpr std::size_t kSlowFramesKept = 64;

  // One frame: from its start to the next frame's start, and the part of it
  // spent making it.
  void Add(double frame_ms, double busy_ms, std::string_view scene, double logic_ms = 0);

  std::int64_t frames() const { return frames_; }
  // Of the frames' times (`busy` picks the series): the least time at least
  // a share `q` (0..1) of the frames took no longer than, to a bucket's
  // upper edge (the worst frame itself for 1).
  double Percentile(double q, bool busy = false) const;

  FrameTimeReport Report(std::string renderer, std::string screen) const;
  // The report as JSON text.
  std::string ToJson(std::string renderer, std::string screen) const;

 private:
  struct Series {
    std::array<std::int64_t, kBuckets> counts{};
    double total_ms = 0;
    double worst_ms = 0;
    void Add(double ms);
  };
  double Percentile(const Series& s, double q) const;
  FrameTimeSpread Spread(const Series& s) const;
  static std::vector<FrameTimeBucket> Buckets(const Series& s);

  Series frame_;
  Series busy_;
  std::int64_t frames_ = 0;
  std::vector<SlowFrame> slow_;
};

}  // namespace lumi
