/*
 * Filters each call by level, then passes the composed line to the platform log at the matching
 * severity.
 */
#include "game/Systems/Core/Log.h"

#include "engine/core/PlatformLog.h"

namespace Orvane::Systems::Utility {

// The 2 reserves room for the separator, which is written even after an empty prefix: "" and
// "Start" give ": Start".
std::string Log::Compose(std::string_view prefix, std::string_view message) {
  std::string line;
  line.reserve(prefix.size() + 2 + message.size());
  line.append(prefix).append(": ").append(message);
  return line;
}

void Log::Message(std::string_view message, std::string_view prefix, int level) {
  if (level < _logLevel) return;
  engine::PlatformLog::Info(Compose(prefix, message));
}

void Log::Warning(std::string_view message, std::string_view prefix, int level) {
  if (level < _logLevel) return;
  engine::PlatformLog::Warning(Compose(prefix, message));
}

void Log::Error(std::string_view message, std::string_view prefix, int level) {
  if (level < _logLevel) return;
  engine::PlatformLog::Error(Compose(prefix, message));
}

void Log::TemporaryCode(int level) {
  if (level < _logLevel) return;
  Message("This feature is still Work in Progress!", "", 0);
}

void Log::WriteFormatted(std::string_view format, fmt::format_args args) {
  std::string text;
  // The format string is known only at run time, so a mismatch with the arguments throws here;
  // catching it keeps a bad log text from unwinding the caller.
  try {
    text = fmt::vformat(format, args);
  } catch (const fmt::format_error& e) {
    engine::PlatformLog::Error("Log: cannot format \"" + std::string(format) + "\": " + e.what());
    return;
  }
  engine::PlatformLog::Info(text);
}

}  // namespace Orvane::Systems::Utility
