#include "platform/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace lumi {
namespace {

struct LogState {
  LogStream stream = LogStream::standard_error;
  LogSeverity stream_minimum = LogSeverity::info;
  std::FILE* file = nullptr;
  Log::PrefixFunction prefix;
  std::map<int, Log::SeverityObserver> observers;
  int next_observer = 1;
  std::set<std::string, std::less<>> once_keys;
  std::mutex mutex;  // the game is single threaded; tests of tools may not be
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogSeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::info: return "info";
    case LogSeverity::warning: return "warning";
    case LogSeverity::error: return "error";
  }
  return "info";
}

bool LogSeverityFromName(std::string_view name, LogSeverity& severity) {
  for (LogSeverity s : {LogSeverity::info, LogSeverity::warning, LogSeverity::error}) {
    if (name == LogSeverityName(s)) {
      severity = s;
      return true;
    }
  }
  return false;
}

void Log::Write(LogSeverity severity, std::string_view line) {
  LogState& s = State();
  std::string text;
  if (s.prefix) text = s.prefix();
  text.append(line);
  text.push_back('\n');
  {
    std::lock_guard lock(s.mutex);
    const bool shown = severity >= s.stream_minimum;
    if (shown && s.stream == LogStream::standard_error) {
      std::fwrite(text.data(), 1, text.size(), stderr);
    } else if (shown && s.stream == LogStream::standard_output) {
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (s.file) std::fwrite(text.data(), 1, text.size(), s.file);
  }
  if (!s.observers.empty()) {
    // Copy so an observer may remove itself.
    auto observers = s.observers;
    for (auto& [id, observer] : observers) observer(severity, line);
  }
}

void Log::Once(LogSeverity severity, std::string_view key, std::string_view line) {
  LogState& s = State();
  if (s.once_keys.find(key) != s.once_keys.end()) return;
  s.once_keys.emplace(key);
  Write(severity, line);
}

void Log::SetStream(LogStream stream) { State().stream = stream; }

void Log::SetStreamSeverity(LogSeverity minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stream_minimum = minimum;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "ab");
  return s.file != nullptr;
}

void Log::SetPrefix(PrefixFunction prefix) { State().prefix = std::move(prefix); }

int Log::AddObserver(Observer observer) {
  return AddObserver(SeverityObserver([fn = std::move(observer)](LogSeverity, std::string_view line) { fn(line); }));
}

int Log::AddObserver(SeverityObserver observer) {
  LogState& s = State();
  int id = s.next_observer++;
  s.observers.emplace(id, std::move(observer));
  return id;
}

void Log::RemoveObserver(int id) { State().observers.erase(id); }

void Log::ResetOnce() { State().once_keys.clear(); }

void Log::Flush() {
  LogState& s = State();
  std::fflush(stdout);
  std::fflush(stderr);
  if (s.file) std::fflush(s.file);
}

LogCapture::LogCapture() {
  id_ = Log::AddObserver(Log::SeverityObserver([this](LogSeverity severity, std::string_view line) {
    lines_.emplace_back(line);
    severities_.push_back(severity);
  }));
}

LogCapture::~LogCapture() { Log::RemoveObserver(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

LogSeverity LogCapture::SeverityOf(std::string_view text) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].find(text) != std::string::npos) return severities_[i];
  }
  return LogSeverity::info;
}

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace lumi
