#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The platform log sink: information lines go to standard output, warnings and errors to
// standard error. A LogCapture collects lines instead (tests read them).
class PlatformLog {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
};

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

// Collects every log line written while it lives. Captures nest; the innermost one receives
// the lines. With `echo` the lines still reach the console.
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
