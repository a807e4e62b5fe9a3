// The developer scripts under scripts/ run as they are named in the README
// and the design notes: every one that starts with "#!" can be run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lumi {
namespace {

namespace fs = std::filesystem;

TEST(Scripts, EveryScriptWithAnInterpreterLineCanBeRun) {
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(LUMI_SOURCE_DIR) / "scripts")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    char start[2] = {};
    in.read(start, 2);
    if (start[0] != '#' || start[1] != '!') continue;
    ++scripts;
    const fs::perms perms = entry.status().permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << entry.path().filename() << " lacks its run bit";
  }
  EXPECT_GT(scripts, 5);
}

}  // namespace
}  // namespace lumi
