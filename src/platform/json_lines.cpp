/*
 * Builds one JSON object per line and appends the lines to a file. The JsonLine constructor opens
 * the object and Take closes it, so members are added between the two and Take is called once,
 * last. The line then goes to JsonLinesFile::Append, which opens the file when needed.
 */
#include "platform/json_lines.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"
#include "platform/time.h"

namespace lumi {

JsonLine::JsonLine(const Time& time) : out_(-1) {
  out_.BeginObject();
  out_.Key("frame");
  out_.Int(time.FrameCount());
  out_.Key("clock");
  // Three fixed decimals: a clock of 1.5 is written as 1.500.
  out_.Raw(fmt::format("{:.3f}", time.GameClock()));
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
  out_.Key(key);
  out_.String(value);
  return *this;
}

JsonLine& JsonLine::Int(std::string_view key, std::int64_t value) {
  out_.Key(key);
  out_.Int(value);
  return *this;
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
  out_.Key(key);
  out_.Double(value);
  return *this;
}

JsonLine& JsonLine::Number(std::string_view key, float value) {
  out_.Key(key);
  out_.Float(value);
  return *this;
}

JsonLine& JsonLine::Bool(std::string_view key, bool value) {
  out_.Key(key);
  out_.Bool(value);
  return *this;
}

std::string JsonLine::Take() {
  out_.EndObject();
  return out_.Take();
}

JsonLinesFile::~JsonLinesFile() { Close(); }

void JsonLinesFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void JsonLinesFile::SetPath(std::string path) {
  Close();
  path_ = std::move(path);
  // A new path gets its own try at opening.
  failed_ = false;
}

void JsonLinesFile::Append(std::string_view line) {
  if (path_.empty() || failed_) return;
  if (!file_) {
    // Binary mode keeps the line break one byte on Windows too.
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
      failed_ = true;
      Log::Error("Cannot write {}: {}", path_, std::strerror(errno));
      return;
    }
  }
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

}  // namespace lumi
