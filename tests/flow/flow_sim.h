// One `lumi sim` run of the game for the level flow's tests: a script, the
// log split into frame, clock and text, the state dump at the end and the
// SDK's record.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace lumi::test {

struct SimLine {
  std::int64_t frame = 0;
  double clock = 0;
  std::string text;
};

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

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FlowSim {
 public:
  // Runs `script` from `data` (an empty folder unless a test seeded it), on
  // `content` (the shipped content when empty).
  void Run(const std::string& script, const std::string& content = {}, std::vector<std::string> extra = {}) {
    dir_.Write("script.json", script);
    std::vector<std::string> args = {"sim",    "--data-dir",          data(), "--script", dir_.File("script.json"),
                                     "--dump", dir_.File("dump.json")};
    if (!content.empty()) {
      args.push_back("--content");
      args.push_back(content);
    }
    args.insert(args.end(), extra.begin(), extra.end());
    result = RunLumi(args);
    lines = SplitSimLog(result.out);
    dump = nlohmann::json::parse(ReadText(dir_.File("dump.json")), nullptr, false);
    sdk_events.clear();
    const std::string events = ReadText(data() + "/sdk_events.jsonl");
    std::size_t start = 0;
    while (start < events.size()) {
      std::size_t end = events.find('\n', start);
      if (end == std::string::npos) end = events.size();
      if (end > start) sdk_events.push_back(nlohmann::json::parse(events.substr(start, end - start), nullptr, false));
      start = end + 1;
    }
  }
  std::string data() const { return dir_.File("data"); }
  const TempDir& dir() const { return dir_; }

  // The index of the first line from `from` that contains `text`, or -1.
  int Find(const std::string& text, int from = 0) const {
    for (std::size_t i = std::size_t(from); i < lines.size(); ++i) {
      if (lines[i].text.find(text) != std::string::npos) return int(i);
    }
    return -1;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.text == text ? 1 : 0;
    return n;
  }
  // An object of the dump by path ("meadow_run/lumi"); null when absent.
  const nlohmann::json* Object(const std::string& path) const {
    if (!dump.is_object()) return nullptr;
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
  const nlohmann::json* Component(const std::string& path, const std::string& type) const {
    const nlohmann::json* o = Object(path);
    if (!o) return nullptr;
    for (const auto& c : (*o)["components"]) {
      if (c["type"] == type) return &c;
    }
    return nullptr;
  }
  // The SDK record's entries with this call, answer or event name.
  std::vector<nlohmann::json> Sdk(const std::string& kind, const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : sdk_events) {
      if (e.contains(kind) && e[kind] == name) out.push_back(e);
    }
    return out;
  }

  CommandResult result;
  std::vector<SimLine> lines;
  nlohmann::json dump;
  std::vector<nlohmann::json> sdk_events;

 private:
  TempDir dir_;
};

}  // namespace lumi::test
