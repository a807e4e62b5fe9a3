// `lumi check` on how levels end: the shipped levels pass; a copy of the
// content with one fault at a time names the level and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lumi {
namespace {

const char* kLevels = "scenes/Quillora/_Scenes/LEVEL_INSTANCES/";

struct Edit {
  const char* level;
  const char* from;
  const char* to;
};

TEST(LevelEndCheck, AFinishThatCannotJudgeOrAGoalThatCannotBeReachedIsAContentFault) {
  // One copy of the content with a fault in each of four levels.
  const std::vector<Edit> edits = {
      {"frost_bend", "\"multiplayer\": true", "\"multiplayer\": false"},
      {"starlight_gala", "\"builds/golden_required\"", "\"builds/nothing_required\""},
      {"meadow_run", "\"builds/meadow_ballerina_required\"", "\"builds/angel_required\""},
      {"rose_garden", "track/sections/finish_photo", "track/sections/finish_line"},
  };
  const std::vector<std::string> says = {
      // a judge podium with no rival
      "frost_bend: a judge podium with no rival would score her as 0",
      // a required build that asks for nothing
      "starlight_gala: the required build \"builds/nothing_required\" asks for nothing",
      // a goal the track cannot dress her in, with body changes
      "meadow_run: the required wings \"angel_wings\" is on no gate or pick-up",
      "meadow_run: the required shoes \"peach_shoe\"",
      "meadow_run: the required skin \"skin_color_1\"",
      "meadow_run: the required build \"builds/angel_required\" asks for body changes",
      // a level without a finish scenario
      "rose_garden: the level has no finish with a LevelCompleteTrigger and a scenario",
  };
  test::TempDir dir;
  std::filesystem::copy(LUMI_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
  dir.Write("data/builds/nothing_required.json", R"({"type": "CharacterStructureBuildData_SO"})");
  for (const Edit& e : edits) {
    const std::string file = std::string(kLevels) + e.level + ".json";
    std::string text = dir.Read(file);
    const std::size_t at = text.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.from;
    text.replace(at, std::string(e.from).size(), e.to);
    dir.Write(file, text);
  }
  auto r = test::RunLumi({"check", "--content", dir.path()});
  EXPECT_EQ(r.exit_code, 1);
  for (const std::string& s : says) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
  EXPECT_EQ(r.err.find("candy_lane:"), std::string::npos) << "the levels left alone pass";

  auto shipped = test::RunLumi({"check"});
  EXPECT_EQ(shipped.exit_code, 0) << shipped.err;
}

}  // namespace
}  // namespace lumi
