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

#include "support/sim_output.h"
#include "support/test_support.h"

namespace lumi::test {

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
  const nlohmann::json* Object(const std::string& path) const { return DumpObject(dump, path); }
  const nlohmann::json* Component(const std::string& path, const std::string& type) const {
    return DumpComponent(dump, path, type);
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
