/*
 * Sends each log line to the innermost capture first, then to the console when the capture echoes
 * and the level allows. Captures form a stack linked through _outer, with g_capture at its top, so
 * they must be destroyed in the reverse order of their creation. The console level is shared by
 * the whole process.
 */
#include "engine/core/PlatformLog.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_consoleLevel = LogLevel::Info;

#ifdef __EMSCRIPTEN__
constexpr bool kPlainLinesToStdout = true;
#else
constexpr bool kPlainLinesToStdout = false;
#endif
}  // namespace

void PlatformLog::Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    // Stored before the level check below, so a capture also holds lines the console would drop.
    g_capture->_entries.push_back({level, std::string(text)});
    if (!g_capture->_echo) return;
  }
  if (level < g_consoleLevel) return;
  const bool plain = level < LogLevel::Warning;
  FILE* out = plain && kPlainLinesToStdout ? stdout : stderr;
  const char* tag = plain ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
  // The view need not end in a null character, so its length is passed as the precision.
  std::fprintf(out, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  std::fflush(out);
}

void PlatformLog::SetConsoleLevel(LogLevel least) { g_consoleLevel = least; }

LogCapture::LogCapture(bool echo) : _echo(echo), _outer(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _outer; }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> r;
  for (auto& e : _entries) r.push_back(e.text);
  return r;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::vector<std::string> r;
  for (auto& e : _entries)
    if (e.level == level) r.push_back(e.text);
  return r;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (auto& e : _entries)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
