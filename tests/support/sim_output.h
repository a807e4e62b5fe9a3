// Reading what a `lumi sim` run leaves behind: its log lines split into the
// frame, game clock and text, and the objects of its `--dump` by path.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumi::test {

// A log line of `lumi sim` ("[frame clock] text") split into its parts.
struct SimLine {
  std::int64_t frame = 0;
  double clock = 0;
  std::string text;
};

// The prefixed log lines of a run's output; other lines are left out.
inline std::vector<SimLine> SplitSimLog(const std::string& out) {
  std::vector<SimLine> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    start = end + 1;
    std::size_t close = line.find("] ");
    if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
    SimLine l;
    char* rest = nullptr;
    l.frame = std::strtoll(line.c_str() + 1, &rest, 10);
    l.clock = std::strtod(rest, nullptr);
    l.text = line.substr(close + 2);
    lines.push_back(l);
  }
  return lines;
}

// A whole file as text; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An object of a dump by its path ("meadow_run/lumi"), searched scene by
// scene; null when absent.
inline const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path) {
  if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
  for (const auto& scene : dump["scenes"]) {
    const nlohmann::json* list = &scene["objects"];
    const nlohmann::json* found = nullptr;
    std::size_t start = 0;
    while (true) {
      std::size_t slash = path.find('/', start);
      std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      found = nullptr;
      for (const auto& o : *list) {
        if (o["name"] == name) {
          found = &o;
          break;
        }
      }
      if (!found || slash == std::string::npos) break;
      list = &(*found)["children"];
      start = slash + 1;
    }
    if (found) return found;
  }
  return nullptr;
}

// A component of a dumped object by type; null when absent.
inline const nlohmann::json* DumpComponent(const nlohmann::json& dump, const std::string& path,
                                           const std::string& type) {
  const nlohmann::json* o = DumpObject(dump, path);
  if (!o) return nullptr;
  for (const auto& c : (*o)["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

}  // namespace lumi::test
