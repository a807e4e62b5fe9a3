// The layers of the code, as the build holds them: every #include of every
// file under src/ is checked against what its layer may see.
//
//   game code (src/<subsystem>/)  the engine layer and other subsystems, the
//                                 standard library, fmt and glm; never the
//                                 renderer, the sound back end, the front
//                                 ends, GL, GLFW, OpenAL, OpenSSL or a JSON
//                                 library
//   src/platform/                 itself and the same libraries; OpenSSL in
//                                 crypto.cpp alone, stb_truetype for text
//                                 metrics; never game code or what is above
//   src/render/, src/sound/       the engine layer and their own back ends
//   src/frontend/                 anything below it, but no window (GLFW is
//                                 app/'s) and no JSON library
//
// A folder under src/ that is none of these is game code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace lumi {
namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string target;  // as written, without its quotes or brackets
  bool angled;
};

std::vector<Include> IncludesUnder(const fs::path& src) {
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      const std::size_t hash = text.find_first_not_of(" \t");
      if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
      const std::size_t open = text.find_first_of("<\"", hash + 8);
      if (open == std::string::npos) continue;
      const std::size_t close = text.find(text[open] == '<' ? '>' : '"', open + 1);
      if (close == std::string::npos) continue;
      out.push_back({fs::relative(entry.path(), src).generic_string(), line, text.substr(open + 1, close - open - 1),
                     text[open] == '<'});
    }
  }
  return out;
}

std::string FirstFolder(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Why `inc` breaks its layer's rule, or empty when it keeps it.
std::string Broken(const Include& inc, const std::set<std::string>& game) {
  const std::string layer = FirstFolder(inc.file);
  const std::string to = FirstFolder(inc.target);
  if (inc.target.find("..") != std::string::npos) return "reaches up the tree instead of naming the folder";
  // The standard library and the system's own headers (<vector>, <unistd.h>).
  const bool system = inc.angled && (to.empty() || to == "sys" || to == "experimental");
  const bool common = system || to == "fmt" || to == "glm";
  if (game.count(layer)) {
    if (common || to == "platform" || game.count(to)) return "";
    if (to == "render" || to == "sound" || to == "frontend") {
      return "game code sees the engine layer, never a back end or a front end";
    }
    return "game code uses the standard library, fmt, glm and the engine layer only";
  }
  if (layer == "platform") {
    if (common || to == "platform") return "";
    if (to == "openssl" && inc.file == "platform/crypto.cpp") return "";
    if (inc.target == "stb/stb_truetype.h" && inc.file == "platform/ui/font_metrics.cpp") return "";
    return "the engine layer sees no game code, no back end and no library but its own few";
  }
  if (layer == "render") {
    if (common || to == "platform" || to == "render" || to == "stb" || to == "GL" || to == "GLES3" || to == "EGL") {
      return "";
    }
    return "the renderer sees the engine layer and GL only";
  }
  if (layer == "sound") {
    if (common || to == "platform" || to == "sound" || to == "AL") return "";
    return "the sound back end sees the engine layer and OpenAL only";
  }
  if (layer == "frontend") {
    if (to == "GLFW") return "the window is app/'s";
    if (to == "nlohmann") return "JSON is read by the engine layer's reader";
    return "";
  }
  return "";
}

TEST(IncludeRules, EveryLayerIncludesOnlyWhatItMaySee) {
  const fs::path src = fs::path(LUMI_SOURCE_DIR) / "src";
  std::set<std::string> game;
  for (const auto& entry : fs::directory_iterator(src)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "platform" && name != "render" && name != "sound" && name != "frontend") {
      game.insert(name);
    }
  }
  ASSERT_TRUE(game.count("track") && game.count("character")) << "the game's folders are where they were";
  const std::vector<Include> includes = IncludesUnder(src);
  EXPECT_GT(includes.size(), 1000u);
  for (const Include& inc : includes) {
    const std::string why = Broken(inc, game);
    EXPECT_EQ(why, "") << "src/" << inc.file << ":" << inc.line << " includes " << (inc.angled ? "<" : "\"")
                       << inc.target << (inc.angled ? ">" : "\"");
  }
}

// The rule itself catches what it must: a table of includes that break it.
TEST(IncludeRules, CatchesIncludesAcrossTheLayers) {
  const std::set<std::string> game = {"track", "character"};
  struct Case {
    Include include;
    bool broken;
  };
  const Case cases[] = {
      {{"track/gate_widget.cpp", 1, "platform/world.h", false}, false},
      {{"track/gate_widget.cpp", 1, "character/body_part_ids.h", false}, false},
      {{"track/gate_widget.cpp", 1, "glm/vec3.hpp", true}, false},
      {{"track/gate_widget.cpp", 1, "vector", true}, false},
      {{"track/gate_widget.cpp", 1, "render/gl_api.h", false}, true},
      {{"track/gate_widget.cpp", 1, "frontend/simulation.h", false}, true},
      {{"track/gate_widget.cpp", 1, "sound/sound_synth.h", false}, true},
      {{"track/gate_widget.cpp", 1, "GL/gl.h", true}, true},
      {{"track/gate_widget.cpp", 1, "GLFW/glfw3.h", true}, true},
      {{"track/gate_widget.cpp", 1, "openssl/evp.h", true}, true},
      {{"track/gate_widget.cpp", 1, "AL/al.h", true}, true},
      {{"track/gate_widget.cpp", 1, "nlohmann/json.hpp", true}, true},
      {{"track/gate_widget.cpp", 1, "../render/gl_api.h", false}, true},
      {{"platform/world.cpp", 1, "track/gate_widget.h", false}, true},
      {{"platform/world.cpp", 1, "openssl/evp.h", true}, true},
      {{"platform/crypto.cpp", 1, "openssl/evp.h", true}, false},
      {{"render/gl_renderer.cpp", 1, "GL/glcorearb.h", true}, false},
      {{"render/gl_renderer.cpp", 1, "track/gate_widget.h", false}, true},
      {{"sound/openal_sound_output.cpp", 1, "AL/alc.h", true}, false},
      {{"frontend/simulation.cpp", 1, "GLFW/glfw3.h", true}, true},
      {{"frontend/simulation.cpp", 1, "track/gate_widget.h", false}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Broken(c.include, game).empty(), c.broken) << c.include.file << " including " << c.include.target;
  }
}

}  // namespace
}  // namespace lumi
