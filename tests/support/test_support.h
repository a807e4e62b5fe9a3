// Helpers shared by the tests: a world with the built-in content and a
// temporary data folder, content written on the fly, and runs of `lumi`.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace lumi::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path_;
};

// A content folder of its own: tests write the scenes and templates they need.
class TestContent {
 public:
  TestContent();
  const std::string& root() const { return dir_.path(); }
  void Scene(const std::string& name, const std::string& json) const;
  void Template(const std::string& name, const std::string& json) const;
  void Data(const std::string& name, const std::string& json) const;

 private:
  TempDir dir_;
};

// A world over `content_dir` (the built-in content when empty) with a
// temporary data folder.
struct TestWorld {
  explicit TestWorld(const std::string& content_dir = {}, std::uint64_t seed = 1);
  TempDir data;
  std::unique_ptr<World> world;
  World* operator->() { return world.get(); }
  World& operator*() { return *world; }
  // Steps `n` frames of exactly 1/60 s.
  void Frames(int n = 1);
};

// A PNG file's pixels: RGB, the top row first; false when it is not a PNG.
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};
bool DecodePng(const std::string& bytes, PngPicture& out);

struct CommandResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};
// Runs the built `lumi` with arguments (each quoted for the shell).
CommandResult RunLumi(const std::vector<std::string>& args);
// The same under a wrapping command: {"env", "-u", "DISPLAY"}, {"xvfb-run", "-a"}.
CommandResult RunLumi(const std::vector<std::string>& args, const std::vector<std::string>& wrapper);

}  // namespace lumi::test
