/*
 * Counts frame times in fixed buckets, so a session of any length needs the same memory for its
 * figures, and works out the percentiles and the report from the counts. Each frame goes into both
 * series at once, which is why one frame count serves both.
 */
#include "frontend/frame_time_histogram.h"

#include <algorithm>
#include <cmath>

#include "platform/json_document.h"

namespace lumi {

void FrameTimeHistogram::Series::Add(double ms) {
  ms = std::max(0.0, ms);
  // The cap is applied while the value is still a double, before the conversion to an index. 16.7
  // ms lands in bucket 66, which covers 16.5 to 16.75 ms.
  const auto bucket = std::min<double>(kBuckets - 1, std::floor(ms / kBucketMs));
  ++counts[std::size_t(bucket)];
  total_ms += ms;
  worst_ms = std::max(worst_ms, ms);
}

void FrameTimeHistogram::Add(double frame_ms, double busy_ms, std::string_view scene, double logic_ms) {
  frame_.Add(frame_ms);
  busy_.Add(busy_ms);
  // Frames are numbered from 0, as the count is raised only afterwards.
  if (frame_ms > kSlowFrameMs && slow_.size() < kSlowFramesKept) {
    slow_.push_back({frames_, frame_ms, busy_ms, logic_ms, std::string(scene)});
  }
  ++frames_;
}

double FrameTimeHistogram::Percentile(const Series& s, double q) const {
  if (frames_ == 0) return 0;
  if (q >= 1.0) return s.worst_ms;
  // The rank of the frame that a share q of the frames come before.
  const auto rank = std::int64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(frames_)));
  std::int64_t seen = 0;
  for (int i = 0; i < kBuckets; ++i) {
    seen += s.counts[std::size_t(i)];
    // Walks up until the counts reach the rank: of 10 frames the median is the 5th. A rank of 0,
    // from a q of 0, is taken as 1, or an empty first bucket would already satisfy it.
    if (seen >= std::max<std::int64_t>(rank, 1)) {
      // A bucket's upper edge, but never past the worst frame actually seen.
      return std::min(double(i + 1) * kBucketMs, s.worst_ms);
    }
  }
  return s.worst_ms;
}

double FrameTimeHistogram::Percentile(double q, bool busy) const { return Percentile(busy ? busy_ : frame_, q); }

FrameTimeSpread FrameTimeHistogram::Spread(const Series& s) const {
  FrameTimeSpread out;
  if (frames_ == 0) return out;
  out.mean_ms = s.total_ms / double(frames_);
  out.median_ms = Percentile(s, 0.5);
  out.p90_ms = Percentile(s, 0.9);
  out.p99_ms = Percentile(s, 0.99);
  out.worst_ms = s.worst_ms;
  return out;
}

std::vector<FrameTimeBucket> FrameTimeHistogram::Buckets(const Series& s) {
  std::vector<FrameTimeBucket> out;
  for (int i = 0; i < kBuckets; ++i) {
    if (s.counts[std::size_t(i)] > 0) out.push_back({double(i) * kBucketMs, s.counts[std::size_t(i)]});
  }
  return out;
}

FrameTimeReport FrameTimeHistogram::Report(std::string renderer, std::string screen) const {
  FrameTimeReport r;
  r.renderer = std::move(renderer);
  r.screen = std::move(screen);
  r.frames = frames_;
  r.seconds = frame_.total_ms / 1000.0;
  r.bucket_ms = kBucketMs;
  r.frame_ms = Spread(frame_);
  r.busy_ms = Spread(busy_);
  r.frame_histogram = Buckets(frame_);
  r.busy_histogram = Buckets(busy_);
  r.slow_frames = slow_;
  return r;
}

std::string FrameTimeHistogram::ToJson(std::string renderer, std::string screen) const {
  FrameTimeReport r = Report(std::move(renderer), std::move(screen));
  return WriteRecordToText(r, {}, 2);
}

}  // namespace lumi
