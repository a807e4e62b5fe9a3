/*
 * Sends each line to the chosen stream, the log file if one is open, and the registered observers,
 * all kept in one state for the whole process. Write adds the prefix once, writes the outputs
 * under the mutex, then hands the bare line to the observers. LogCapture is such an observer for
 * as long as it lives.
 */
#include "platform/log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace lumi {
namespace {

struct LogState {
  LogStream stream = LogStream::standard_error;
  std::FILE* file = nullptr;
  Log::PrefixFunction prefix;
  std::map<int, Log::Observer> observers;
  int next_observer = 1;
  std::set<std::string, std::less<>> once_keys;
  std::mutex mutex;  // the game is single threaded; tests of tools may not be
};

// Built on first use, so logging also works while other globals are still being constructed.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(std::string_view line) {
  LogState& s = State();
  std::string text;
  if (s.prefix) text = s.prefix();
  text.append(line);
  text.push_back('\n');
  {
    // The lock ends with this block, before the observers run, so an observer may call Write or
    // SetFile without locking the same mutex twice.
    std::lock_guard lock(s.mutex);
    if (s.stream == LogStream::standard_error) {
      std::fwrite(text.data(), 1, text.size(), stderr);
    } else if (s.stream == LogStream::standard_output) {
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
    if (s.file) std::fwrite(text.data(), 1, text.size(), s.file);
  }
  if (!s.observers.empty()) {
    // Copy so an observer may remove itself.
    auto observers = s.observers;
    for (auto& [id, observer] : observers) observer(line);
  }
}

void Log::Once(std::string_view key, std::string_view line) {
  LogState& s = State();
  if (s.once_keys.find(key) != s.once_keys.end()) return;
  // Stored before writing, so an observer that logs the same key again is stopped here.
  s.once_keys.emplace(key);
  Write(line);
}

void Log::SetStream(LogStream stream) { State().stream = stream; }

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
  LogState& s = State();
  // Ids only go up, so a removed id never comes to mean another observer.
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
  id_ = Log::AddObserver([this](std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveObserver(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace lumi
