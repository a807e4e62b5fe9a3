// `lumi play` as a player starts it: with no display it says so and plays
// headless; in a virtual X display it opens the window, shows the game with
// bars beside it when the window is too wide, and survives a 1 × 1 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/test_support.h"

namespace lumi {
namespace {

using test::RunLumi;

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

const std::vector<std::string> kNoDisplay = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};

TEST(Window, WithNoDisplayTheGameSaysSoAndRunsHeadless) {
  test::TempDir dir;
  auto r = RunLumi({"play", "--scene", "demo", "--data-dir", dir.File("d")}, kNoDisplay);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("No game window:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Running the game headless for ten seconds instead."), std::string::npos);
  EXPECT_NE(r.err.find("frames 600"), std::string::npos) << "ten seconds of frames, with their figures";
}

// The game in a window draws from the device's entropy, so no two launches
// (or installs) share a save id, sky tints or money-gate picks; the seed is
// logged, and --seed plays a run again.
TEST(Window, EveryLaunchHasASeedOfItsOwnAndLogsIt) {
  test::TempDir dir;
  auto seed_of = [](const std::string& out) {
    const std::size_t at = out.find("Seed: ");
    return at == std::string::npos ? std::string() : out.substr(at + 6, out.find('\n', at) - at - 6);
  };
  auto a = RunLumi({"play", "--scene", "demo", "--data-dir", dir.File("a")}, kNoDisplay);
  auto b = RunLumi({"play", "--scene", "demo", "--data-dir", dir.File("b")}, kNoDisplay);
  auto given = RunLumi({"play", "--scene", "demo", "--seed", "7", "--data-dir", dir.File("c")}, kNoDisplay);
  ASSERT_FALSE(seed_of(a.out).empty()) << a.out;
  EXPECT_NE(seed_of(a.out), seed_of(b.out)) << "two launches, two seeds";
  EXPECT_EQ(seed_of(given.out), "7");
  EXPECT_NE(dir.Read("c/lumi.log").find("Seed: 7"), std::string::npos) << "the log file keeps it too";
}

TEST(Window, TheWindowShowsTheGameAndKeepsItsShape) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  test::TempDir dir;
  // Under the sanitizers the leak check at exit stops every thread, and the
  // X and graphics driver threads of a virtual display can trip it up; the
  // tests in this process check leaks, and the addresses are checked here.
  const std::vector<std::string> xvfb = {
      "xvfb-run", "-a", "-s", "-screen 0 800x900x24", "env", "ALSOFT_DRIVERS=null", "ASAN_OPTIONS=detect_leaks=0"};
  // A window wider than the game's portrait shape: the picture keeps its
  // shape, with bars beside it.
  auto r = RunLumi({"play", "--scene", "demo", "--size", "600x800", "--frames", "10", "--screenshot",
                    dir.File("shot.png"), "--data-dir", dir.File("d")},
                   xvfb);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("Window: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Seed: "), std::string::npos) << r.err;
  test::PngPicture shot;
  ASSERT_TRUE(test::DecodePng(dir.Read("shot.png"), shot));
  EXPECT_EQ(shot.width, 450);
  EXPECT_EQ(shot.height, 800);

  // With --stats the session's frame times are left in the data folder.
  auto stats = RunLumi({"play", "--scene", "demo", "--frames", "12", "--stats", "--data-dir", dir.File("s")}, xvfb);
  ASSERT_EQ(stats.exit_code, 0) << stats.out << stats.err;
  EXPECT_NE(stats.err.find("Frame times of 12 frames"), std::string::npos) << stats.err;
  const auto times = nlohmann::json::parse(dir.Read("s/frame_times.json"));
  EXPECT_EQ(times["frames"], 12);
  std::int64_t counted = 0;
  for (const auto& bucket : times["frame_histogram"]) counted += bucket["frames"].get<std::int64_t>();
  EXPECT_EQ(counted, 12);
  EXPECT_LE(times["frame_ms"]["median_ms"].get<double>(), times["frame_ms"]["worst_ms"].get<double>());
  EXPECT_EQ(times["screen"], "450x800");

  auto tiny = RunLumi({"play", "--scene", "demo", "--size", "1x1", "--frames", "5", "--data-dir", dir.File("d")}, xvfb);
  EXPECT_EQ(tiny.exit_code, 0) << tiny.out << tiny.err;
}

// The machine's own sound, whatever it is: a sound card gives one line of
// what is ready, none gives one line that the game runs silent; the sound
// libraries' own complaints about missing cards are not shown.
TEST(Window, SoundOrItsAbsenceIsOneLine) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/deps installs it)";
  test::TempDir dir;
  const std::vector<std::string> xvfb = {"xvfb-run", "-a", "-s",           "-screen 0 500x900x24",
                                         "env",      "-u", "ALSOFT_DRIVERS", "ASAN_OPTIONS=detect_leaks=0"};
  auto r = RunLumi({"play", "--scene", "demo", "--frames", "5", "--data-dir", dir.File("d")}, xvfb);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const bool ready = r.err.find("Sound: ") != std::string::npos;
  const bool silent = r.err.find("the game runs silent") != std::string::npos;
  EXPECT_NE(ready, silent) << r.err;
  EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("AL lib"), std::string::npos) << r.err;
}

TEST(Window, BadArgumentsAreNamedBeforeAnyWindowOpens) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"play", "--size", "huge"}, "--size \"huge\" is not a size like 450x800"},
      {{"play", "--scene", "nope", "--data-dir", dir.File("d")}, "no scene \"nope\""},
      {{"play", "--content", dir.File("nothing"), "--data-dir", dir.File("d")}, "no content folder at"},
  };
  for (const Case& c : cases) {
    auto r = RunLumi(c.args, kNoDisplay);
    EXPECT_EQ(r.exit_code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("No game window"), std::string::npos) << "nothing runs";
  }
}

}  // namespace
}  // namespace lumi
