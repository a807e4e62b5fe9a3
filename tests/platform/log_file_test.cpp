// The log file in the data folder: each line there as soon as it is logged,
// the last five runs kept, none longer than a megabyte.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log.h"
#include "support/test_support.h"

namespace lumi {
namespace {

namespace fs = std::filesystem;

// Leaves the log as the other tests expect it: no file.
struct LogFile {
  ~LogFile() { Log::SetFile(""); }
};

TEST(LogFile, EachLineIsInTheFileAsSoonAsItIsLogged) {
  test::TempDir dir;
  LogFile closes;
  ASSERT_TRUE(Log::SetFile(dir.File("lumi.log")));
  Log::Write("first");
  EXPECT_EQ(dir.Read("lumi.log"), "first\n") << "no buffer holds it back from a kill";
  Log::Write("second");
  EXPECT_EQ(dir.Read("lumi.log"), "first\nsecond\n");
}

TEST(LogFile, TheLastFiveRunsAreKeptNewestFirst) {
  test::TempDir dir;
  LogFile closes;
  for (int run = 1; run <= 7; ++run) {
    ASSERT_TRUE(Log::SetFile(dir.File("lumi.log")));
    Log::Info("run {}", run);
  }
  EXPECT_EQ(dir.Read("lumi.log"), "run 7\n");
  for (int older = 1; older <= 4; ++older) {
    EXPECT_EQ(dir.Read("lumi.log." + std::to_string(older)), "run " + std::to_string(7 - older) + "\n");
  }
  EXPECT_FALSE(fs::exists(dir.File("lumi.log.5"))) << "older runs are gone";
}

TEST(LogFile, ARunsFileIsCutAtAMegabyteAndSaysSo) {
  test::TempDir dir;
  LogFile closes;
  ASSERT_TRUE(Log::SetFile(dir.File("lumi.log")));
  const std::string line(999, 'x');  // a thousand bytes with its newline
  for (int i = 0; i < 1100; ++i) Log::Write(line);
  const std::string text = dir.Read("lumi.log");
  EXPECT_LE(std::int64_t(text.size()), Log::kMaxFileBytes + 64);
  const std::string cut = "The log of this run is cut here at 1 MB.\n";
  ASSERT_GE(text.size(), cut.size());
  EXPECT_EQ(text.substr(text.size() - cut.size()), cut);
  EXPECT_EQ((text.size() - cut.size()) % 1000, 0u) << "only whole lines before the cut";
  // The next run starts a new file.
  ASSERT_TRUE(Log::SetFile(dir.File("lumi.log")));
  Log::Write("again");
  EXPECT_EQ(dir.Read("lumi.log"), "again\n");
}

}  // namespace
}  // namespace lumi
