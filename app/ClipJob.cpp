#include "app/ClipJob.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Processes and their pipes: native only (the page starts none); the clip's name is the page's too.
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

extern char** environ;
#endif

namespace thudder {

#ifndef __EMSCRIPTEN__

namespace {
constexpr std::string_view kPrefix = "thudder: simulate: ";
}  // namespace

ClipJob::~ClipJob() {
  // A clip under way is left to finish on its own: the player asked for it.
  if (_fd >= 0) ::close(_fd);
}

bool ClipJob::Start(const std::filesystem::path& executable, const std::vector<std::string>& args, std::string& error) {
  // The clip outlives a game that quits meanwhile: its progress lines then meet a closed pipe,
  // which must not end it. It inherits this process's ignoring of SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = fmt::format("cannot start the clip: {}", std::strerror(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all = {executable.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int rc = ::posix_spawn(&_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    _pid = -1;
    error = fmt::format("cannot start the clip: {}", std::strerror(rc));
    return false;
  }
  _fd = pipeFds[0];
  ::fcntl(_fd, F_SETFL, O_NONBLOCK);
  _pending.clear();
  _progress = 0;
  _ok = false;
  _reason.clear();
  return true;
}

void ClipJob::TakeLines() {
  for (size_t nl; (nl = _pending.find('\n')) != std::string::npos; _pending.erase(0, nl + 1)) {
    std::string_view line(_pending.data(), nl);
    if (line.rfind(kPrefix, 0) == 0) line.remove_prefix(kPrefix.size());
    int percent = 0;
    if (std::sscanf(std::string(line).c_str(), "clip %d%%", &percent) == 1)
      _progress = percent / 100.0;
    else if (!line.empty())
      _reason = line;
  }
}

bool ClipJob::Poll() {
  if (_pid <= 0) return true;
  char buffer[512];
  for (ssize_t n; _fd >= 0 && (n = ::read(_fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;  // nothing more for now
    _pending.append(buffer, static_cast<size_t>(n));
  }
  TakeLines();
  int status = 0;
  if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
  // Whatever it wrote last is in the pipe by now.
  for (ssize_t n; (n = ::read(_fd, buffer, sizeof buffer)) > 0;) _pending.append(buffer, static_cast<size_t>(n));
  _pending += '\n';
  TakeLines();
  ::close(_fd);
  _fd = -1;
  _pid = -1;
  _ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!_ok && _reason.empty()) _reason = "the clip's process stopped";
  return true;
}
#endif

std::filesystem::path VideosDirectory() {
  if (const char* dir = std::getenv("XDG_VIDEOS_DIR"); dir && *dir) return dir;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / "Videos";
}

std::string ClipFileName(const std::string& level, int distance) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string name;
  for (char c : level) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return fmt::format("thudder-{:04}-{:02}-{:02}-{:02}{:02}{:02}-{}-{}m.webm", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, name, distance);
}

}  // namespace thudder
