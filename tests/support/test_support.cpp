/*
 * Gives tests disposable directories, game content, a world to step by hand and a way to run the
 * game's binary. Content and save data live in temporary directories that are deleted with their
 * owner, so runs don't share state. The PNG decoder is compiled privately into this source file,
 * with its warnings silenced. A static initialiser turns off the log's stream before main starts.
 */
#include "support/test_support.h"

#include "platform/log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace lumi::test {

// Always asks for three channels, so a 4 by 2 picture yields 24 bytes whatever the file stores. On
// failure the pixels in `out` are left alone.
bool DecodePng(const std::string& bytes, PngPicture& out) {
  int channels = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                              &out.width, &out.height, &channels, 3);
  if (!data) return false;
  out.rgb.assign(data, data + std::size_t(out.width) * std::size_t(out.height) * 3);
  stbi_image_free(data);
  return true;
}

namespace fs = std::filesystem;

namespace {
// Tests read the log through LogCapture; keep the terminal quiet.
[[maybe_unused]] const bool quiet_log = [] {
  Log::SetStream(LogStream::none);
  return true;
}();
}  // namespace

// The process id separates parallel runs, the counter separates directories within one process,
// and the random part avoids leftovers from an earlier process with the same id.
TempDir::TempDir() {
  static int counter = 0;
  std::random_device rd;
  fs::path base = fs::temp_directory_path() / ("lumi-test-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
  fs::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  // Owner rights are restored first, since a directory made read-only could not be emptied. The
  // error code keeps these calls from throwing out of a destructor.
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
  // Names may contain folders, such as "templates/ui/x.json"; missing ones are created.
  fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TestContent::TestContent() { fs::create_directories(fs::path(dir_.path()) / "scenes"); }
void TestContent::Scene(const std::string& name, const std::string& json) const {
  dir_.Write("scenes/" + name + ".json", json);
}
void TestContent::Template(const std::string& name, const std::string& json) const {
  dir_.Write("templates/" + name + ".json", json);
}
void TestContent::Data(const std::string& name, const std::string& json) const {
  dir_.Write("data/" + name + ".json", json);
}

TestWorld::TestWorld(const std::string& content_dir, std::uint64_t seed) {
  WorldOptions o;
  o.content_dir = content_dir;
  o.data_dir = data.path();
  o.seed = seed;
  world = std::make_unique<World>(o);
}

// Steps a 60th of a second of game time per frame, without waiting for real time.
void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world->StepFrame(Time::kTicksPerSecond / 60);
}

namespace {
// Quotes a word for the shell. A single quote closes the string, adds an escaped quote and reopens
// it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

CommandResult RunLumi(const std::vector<std::string>& args) { return RunLumi(args, {}); }

// Wrapper words go before the binary, so another program can launch it. Output is read back before
// `io` goes out of scope and deletes the files.
CommandResult RunLumi(const std::vector<std::string>& args, const std::vector<std::string>& wrapper) {
  TempDir io;
  std::string cmd;
  for (const auto& w : wrapper) cmd += Quote(w) + " ";
  cmd += Quote(LUMI_BINARY);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " >" + Quote(io.File("out")) + " 2>" + Quote(io.File("err")) + " </dev/null";
  int status = std::system(cmd.c_str());
  CommandResult r;
  // Gives -1 when the shell did not exit normally or could not be started.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(io.File("out"));
  r.err = Slurp(io.File("err"));
  return r;
}

}  // namespace lumi::test
