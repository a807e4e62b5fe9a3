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
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"a judge podium with no rival",
       {{"frost_bend", "\"multiplayer\": true", "\"multiplayer\": false"}},
       {"frost_bend: a judge podium with no rival would score her as 0"}},
      {"a required build that asks for nothing",
       {{"meadow_run", "\"builds/meadow_ballerina_required\"", "\"builds/nothing_required\""}},
       {"meadow_run: the required build \"builds/nothing_required\" asks for nothing"}},
      {"a goal the track cannot dress her in, with body changes",
       {{"meadow_run", "\"builds/meadow_ballerina_required\"", "\"builds/angel_required\""}},
       {"the required wings \"angel_wings\" is on no gate or pick-up", "the required shoes \"peach_shoe\"",
        "the required skin \"skin_color_1\"", "asks for body changes"}},
      {"a level without a finish scenario",
       {{"rose_garden", "track/sections/finish_photo", "track/sections/finish_line"}},
       {"rose_garden: the level has no finish with a LevelCompleteTrigger and a scenario"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    std::filesystem::copy(LUMI_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
    dir.Write("data/builds/nothing_required.json", R"({"type": "CharacterStructureBuildData_SO"})");
    for (const Edit& e : c.edits) {
      const std::string file = std::string(kLevels) + e.level + ".json";
      std::string text = dir.Read(file);
      const std::size_t at = text.find(e.from);
      ASSERT_NE(at, std::string::npos) << e.from;
      text.replace(at, std::string(e.from).size(), e.to);
      dir.Write(file, text);
    }
    auto r = test::RunLumi({"check", "--content", dir.path()});
    EXPECT_EQ(r.exit_code, 1);
    for (const std::string& s : c.says) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
  }
  auto shipped = test::RunLumi({"check"});
  EXPECT_EQ(shipped.exit_code, 0) << shipped.err;
}

}  // namespace
}  // namespace lumi
