// The window's frame-time histogram (`lumi play --stats`): what its figures
// say about a session's frames, and the file it leaves in the data folder.
#include "frontend/frame_time_histogram.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumi {
namespace {

// A hundred frames: 98 of 16.6 ms, frame 10 of 40 ms (a hitch) and frame
// 50 of 300 ms (a level opening), each busy for half its time.
FrameTimeHistogram HundredFrames() {
  FrameTimeHistogram h;
  for (int i = 0; i < 100; ++i) {
    const double ms = i == 10 ? 40.0 : i == 50 ? 300.0 : 16.6;
    h.Add(ms, ms / 2, i < 50 ? "_index" : "level_0");
  }
  return h;
}

TEST(FrameTimeHistogram, PercentilesAreTheUpperEdgesOfQuarterMillisecondBuckets) {
  const FrameTimeHistogram h = HundredFrames();
  // Worked by hand: 16.6 ms falls in the bucket from 16.5 to 16.75 and 40 ms
  // in the one from 40 to 40.25. The median is the 50th frame and the 99th
  // percentile the 99th: 98 frames reach 16.75, the 40 ms one makes 99.
  struct Case {
    const char* name;
    double q;
    bool busy;
    double ms;
  };
  const Case cases[] = {
      {"median", 0.5, false, 16.75},    {"90th", 0.9, false, 16.75},      {"99th", 0.99, false, 40.25},
      {"worst", 1.0, false, 300.0},     {"busy median", 0.5, true, 8.5},  // 8.3 ms: 8.25 to 8.5
      {"busy 99th", 0.99, true, 20.25}, {"busy worst", 1.0, true, 150.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(h.Percentile(c.q, c.busy), c.ms) << c.name;
  EXPECT_EQ(h.frames(), 100);
  EXPECT_DOUBLE_EQ(FrameTimeHistogram().Percentile(0.99), 0.0) << "no frames, no figure";
}

TEST(FrameTimeHistogram, TheReportCountsEveryFrameAndNamesTheSlowOnes) {
  const FrameTimeReport r = HundredFrames().Report("llvmpipe", "450x800");
  EXPECT_EQ(r.frames, 100);
  EXPECT_NEAR(r.seconds, (98 * 16.6 + 40 + 300) / 1000.0, 1e-9);
  std::int64_t counted = 0;
  for (const FrameTimeBucket& b : r.frame_histogram) counted += b.frames;
  EXPECT_EQ(counted, 100) << "a frame longer than the histogram is counted in its last bucket";
  ASSERT_EQ(r.frame_histogram.size(), 3u);
  EXPECT_DOUBLE_EQ(r.frame_histogram[0].from_ms, 16.5);
  EXPECT_EQ(r.frame_histogram[0].frames, 98);
  EXPECT_DOUBLE_EQ(r.frame_histogram[2].from_ms, 249.75) << "the last bucket holds the 300 ms frame";
  EXPECT_DOUBLE_EQ(r.frame_ms.worst_ms, 300.0);
  ASSERT_EQ(r.slow_frames.size(), 2u) << "frames over 33 ms";
  EXPECT_EQ(r.slow_frames[0].frame, 10);
  EXPECT_EQ(r.slow_frames[0].scene, "_index");
  EXPECT_EQ(r.slow_frames[1].frame, 50);
  EXPECT_DOUBLE_EQ(r.slow_frames[1].busy_ms, 150.0);
  EXPECT_EQ(r.slow_frames[1].scene, "level_0");

  const auto json = nlohmann::json::parse(HundredFrames().ToJson("llvmpipe", "450x800"));
  EXPECT_EQ(json["renderer"], "llvmpipe");
  EXPECT_EQ(json["frames"], 100);
  EXPECT_DOUBLE_EQ(json["frame_ms"]["p99_ms"].get<double>(), 40.25);
  EXPECT_EQ(json["slow_frames"].size(), 2u);
}

TEST(FrameTimeHistogram, ASessionOfHitchesKeepsItsFirstSlowFramesOnly) {
  FrameTimeHistogram h;
  for (int i = 0; i < 1000; ++i) h.Add(50.0, 50.0, "level_0");
  const FrameTimeReport r = h.Report("", "");
  ASSERT_EQ(r.slow_frames.size(), FrameTimeHistogram::kSlowFramesKept);
  EXPECT_EQ(r.slow_frames.front().frame, 0);
  EXPECT_EQ(r.frames, 1000);
}

}  // namespace
}  // namespace lumi
