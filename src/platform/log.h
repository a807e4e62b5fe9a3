// The game's diagnostic log: lines to standard error (standard output under
// the headless simulation) and to "lumi.log" in the data folder. Each line
// reaches the file whole as it is written, so a run that is killed loses no
// line it logged; the file keeps the last runs, each cut at a megabyte.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumi {

enum class LogStream { standard_error, standard_output, none };

// How much a line matters. The game goes on after each: an error is an
// exception caught, content that cannot be used, or a file that cannot be
// read or written; a warning is something skipped or stood in for (a
// missing registry, a part of the game not built yet); the rest is info.
// The text of a line never shows its severity.
enum class LogSeverity { info, warning, error };
const char* LogSeverityName(LogSeverity severity);
bool LogSeverityFromName(std::string_view name, LogSeverity& severity);

class Log {
 public:
  // Writes one line exactly as given, after the prefix of the current frame.
  static void Write(std::string_view line) { Write(LogSeverity::info, line); }
  static void Write(LogSeverity severity, std::string_view line);
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogSeverity::info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogSeverity::warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogSeverity::error, fmt::format(format, std::forward<Args>(args)...));
  }
  // Writes a line only the first time `key` is seen in this run: for faults
  // that would otherwise repeat every frame. A warning unless said.
  static void Once(std::string_view key, std::string_view line) { Once(LogSeverity::warning, key, line); }
  static void Once(LogSeverity severity, std::string_view key, std::string_view line);

  // A run's log file holds at most this much; the last runs' files are kept
  // beside it as "lumi.log.1" (the one before) to "lumi.log.4".
  static constexpr std::int64_t kMaxFileBytes = 1024 * 1024;
  static constexpr int kKeptRuns = 5;

  static void SetStream(LogStream stream);
  // Lines below `minimum` are not written to the stream (`lumi sim
  // --log-level`); the file and the observers still get every line.
  static void SetStreamSeverity(LogSeverity minimum);
  // Starts this run's log file at `path`, after moving the earlier runs'
  // files up by one (the oldest goes); an empty path closes it.
  static bool SetFile(const std::string& path);
  // Under the simulation every line starts with the frame number and game
  // clock, never the wall clock, so two runs give identical text.
  using PrefixFunction = std::function<std::string()>;
  static void SetPrefix(PrefixFunction prefix);
  // Observers see every line without its prefix (tests, "wait until a log
  // line" in scripts). Returns an id for RemoveObserver.
  using Observer = std::function<void(std::string_view line)>;
  static int AddObserver(Observer observer);
  // The same, told each line's severity.
  using SeverityObserver = std::function<void(LogSeverity severity, std::string_view line)>;
  static int AddObserver(SeverityObserver observer);
  static void RemoveObserver(int id);
  static void ResetOnce();
  static void Flush();
};

// Collects lines while alive; for tests that check what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  // The severity of the first line holding `text`; info when none does.
  LogSeverity SeverityOf(std::string_view text) const;
  void Clear() {
    lines_.clear();
    severities_.clear();
  }

 private:
  std::vector<std::string> lines_;
  std::vector<LogSeverity> severities_;
  int id_ = 0;
};

}  // namespace lumi
