// Records kept as JSON lines in the data folder (sdk_events.jsonl,
// sounds.jsonl): one compact object per line, appended and flushed at once,
// so a run that stops suddenly still leaves every line it wrote.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/json_text.h"

namespace lumi {

class Time;

// One line: starts with the frame number and the game clock (never the wall
// clock, so two runs of the same script write the same text).
class JsonLine {
 public:
  explicit JsonLine(const Time& time);
  JsonLine& Text(std::string_view key, std::string_view value);
  JsonLine& Int(std::string_view key, std::int64_t value);
  JsonLine& Number(std::string_view key, double value);
  JsonLine& Number(std::string_view key, float value);
  JsonLine& Bool(std::string_view key, bool value);
  // The finished line, without its line break.
  std::string Take();

 private:
  JsonTextWriter out_;
};

class JsonLinesFile {
 public:
  JsonLinesFile() = default;
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Lines go to `path`, appended; the file is opened with the first line, so
  // a run that writes none leaves no file. An empty path stops the lines. A
  // file that cannot be opened is logged once and its lines are dropped.
  void SetPath(std::string path);
  const std::string& path() const { return path_; }
  bool enabled() const { return !path_.empty(); }
  void Append(std::string_view line);

 private:
  void Close();
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

}  // namespace lumi
