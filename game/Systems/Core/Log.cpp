/*
 * Builds log lines and passes them to the platform log, dropping those below _logLevel. The plain
 * methods test the level and compose the line themselves. For calls with arguments, the template
 * in the header does both, then gives WriteFormatted the composed format string and an array of
 * tagged values, so WriteFormatted tests no level.
 */
#include "game/Systems/Core/Log.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/PlatformLog.h"

namespace Orvane::Systems::Utility {

std::string Log::Compose(std::string_view prefix, std::string_view message) {
  std::string line;
  // The 2 is for the separator, which is written even when the prefix is empty: "" and "Hi" give
  // ": Hi", 4 characters.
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

void Log::WriteFormatted(std::string_view format, const Arg* args, size_t count) {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  // The 0 reserves no named arguments, since the values are stored by position.
  store.reserve(count, 0);
  for (size_t k = 0; k < count; ++k) {
    const Arg& a = args[k];
    // The tag tells which union member the constructor set, and only that one may be read.
    switch (a.kind) {
      case Arg::Kind::Signed:
        store.push_back(a.i);
        break;
      case Arg::Kind::Unsigned:
        store.push_back(a.u);
        break;
      case Arg::Kind::Float:
        store.push_back(a.f);
        break;
      case Arg::Kind::Double:
        store.push_back(a.d);
        break;
      case Arg::Kind::Char:
        store.push_back(a.c);
        break;
      case Arg::Kind::Text:
        store.push_back(a.text);
        break;
    }
  }
  std::string text;
  try {
    // Prefix and message are both part of the format string, so braces in either are read as
    // placeholders. With two arguments, {2} throws and the error line replaces the message.
    text = fmt::vformat(format, store);
  } catch (const fmt::format_error& e) {
    engine::PlatformLog::Error("Log: cannot format \"" + std::string(format) + "\": " + e.what());
    return;
  }
  engine::PlatformLog::Info(text);
}

}  // namespace Orvane::Systems::Utility
