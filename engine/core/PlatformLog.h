#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Detail: what the engine says about itself (the devices and services it chose); shown only
// when asked for. Info, Warning, Error: the program's log.
enum class LogLevel { Detail, Info, Warning, Error };

// The platform log sink. Every line goes to standard error, so standard output carries only
// what a command produces; warnings and errors are tagged ("warning: ", "error: "). Lines
// below the console level are dropped (default Info: the engine's detail is left out). In
// the browser, lines below Warning go to standard output, the page's plain console log.
// A LogCapture collects lines of every level instead, whatever the console level (tests
// read them).
class PlatformLog {
 public:
  static void Detail(std::string_view text) { Write(LogLevel::Detail, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // The least level written to the console: Warning keeps warnings and errors only, Detail
  // writes everything.
  static void SetConsoleLevel(LogLevel least);
};

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

// Collects every log line written while it lives. Captures nest; the innermost one receives
// the lines. With `echo` the lines still reach the console (as the console level allows).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return _entries; }
  std::vector<std::string> texts() const;
  std::vector<std::string> texts(LogLevel level) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { _entries.clear(); }

 private:
  friend class PlatformLog;
  std::vector<LogEntry> _entries;
  bool _echo;
  LogCapture* _outer;
};

}  // namespace engine
