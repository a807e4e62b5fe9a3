/*
 * Sends each logged line, with an optional prefix, to a standard stream if it is severe enough and
 * to a size-limited file, then hands it bare to the registered observers. One LogState, made on
 * first use, holds the settings that the static Log functions share. LogCapture is itself such an
 * observer, registered for as long as it lives, and answers questions about the lines it kept.
 * Until SetFile opens a file, only the stream and the observers get lines.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace lumi {
namespace {

struct LogState {
  LogStream stream = LogStream::standard_error;
  LogSeverity stream_minimum = LogSeverity::info;
  int file = -1;
  std::int64_t file_bytes = 0;
  bool file_cut = false;
  Log::PrefixFunction prefix;
  std::map<int, Log::SeverityObserver> observers;
  int next_observer = 1;
  // The transparent comparison lets Once look up a string_view without building a string.
  std::set<std::string, std::less<>> once_keys;
  std::mutex mutex;  // the game is single threaded; tests of tools may not be
};

LogState& State() {
  static LogState state;
  return state;
}

// One write of the whole line, so a kill never leaves half of one.
void WriteWhole(int fd, std::string_view text) {
  // A write may take only part of the text, so the loop goes on with the rest; EINTR means nothing
  // was written and the same bytes are tried again.
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full disk: the line is lost, the game goes on
    text.remove_prefix(std::size_t(n));
  }
}

void WriteToFile(LogState& s, std::string_view text) {
  if (s.file < 0 || s.file_cut) return;
  // A line that would pass the limit is dropped whole: at 1,048,500 bytes, 100 more make
  // 1,048,600, over 1,048,576, so the notice goes out instead. Later lines are dropped too,
  // however short, until SetFile clears file_cut.
  if (s.file_bytes + std::int64_t(text.size()) > Log::kMaxFileBytes) {
    WriteWhole(s.file, "The log of this run is cut here at 1 MB.\n");
    s.file_cut = true;
    return;
  }
  WriteWhole(s.file, text);
  s.file_bytes += std::int64_t(text.size());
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

// Names match exactly, case included; on false, `severity` keeps its old value.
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
    // Relies on LogSeverity being declared from least to most severe.
    const bool shown = severity >= s.stream_minimum;
    if (shown && s.stream == LogStream::standard_error) {
      std::fwrite(text.data(), 1, text.size(), stderr);
    } else if (shown && s.stream == LogStream::standard_output) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    }
    WriteToFile(s, text);
  }
  if (!s.observers.empty()) {
    // Copy so an observer may remove itself.
    auto observers = s.observers;
    // Runs after the lock is released, since the mutex is not recursive and an observer may log a
    // line itself. An observer removed during this round still gets this line.
    for (auto& [id, observer] : observers) observer(severity, line);
  }
}

void Log::Once(LogSeverity severity, std::string_view key, std::string_view line) {
  LogState& s = State();
  if (s.once_keys.find(key) != s.once_keys.end()) return;
  // The key is stored before writing, so an observer that calls Once with the same key returns
  // instead of recursing.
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
  if (s.file >= 0) {
    ::close(s.file);
    s.file = -1;
  }
  s.file_bytes = 0;
  s.file_cut = false;
  if (path.empty()) return true;
  // lumi.log.3 becomes lumi.log.4, ..., lumi.log becomes lumi.log.1.
  for (int i = kKeptRuns - 1; i >= 1; --i) {
    // Goes from the oldest down, so each name has been vacated before the next file takes it; the
    // other order would overwrite them. A rename that fails because an early run has no such file
    // is ignored.
    const std::string older = fmt::format("{}.{}", path, i);
    const std::string newer = i == 1 ? path : fmt::format("{}.{}", path, i - 1);
    ::rename(newer.c_str(), older.c_str());
  }
  // O_NOFOLLOW makes the open fail if the path ends in a symbolic link; file is then -1 and
  // WriteToFile skips it.
  s.file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  return s.file >= 0;
}

void Log::SetPrefix(PrefixFunction prefix) { State().prefix = std::move(prefix); }

int Log::AddObserver(Observer observer) {
  return AddObserver(SeverityObserver([fn = std::move(observer)](LogSeverity, std::string_view line) { fn(line); }));
}

int Log::AddObserver(SeverityObserver observer) {
  LogState& s = State();
  // Ids are not reused, so removing an old one cannot hit a newer observer.
  int id = s.next_observer++;
  s.observers.emplace(id, std::move(observer));
  return id;
}

void Log::RemoveObserver(int id) { State().observers.erase(id); }

void Log::ResetOnce() { State().once_keys.clear(); }

void Log::Flush() {
  // The file is written a whole line at a time and needs none.
  std::fflush(stdout);
  std::fflush(stderr);
}

LogCapture::LogCapture() {
  // The lambda holds `this`, so the destructor must unregister it. Both lists grow together, which
  // lets SeverityOf use one index for both.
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

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace lumi
