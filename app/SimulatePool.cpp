/*
 * Runs numbered tasks in forked child processes and collects their text through one pipe each. Run
 * keeps up to `_jobs` workers going, polls their pipes and takes the end of a pipe as the sign to
 * reap that worker and report its result. The callbacks run in the calling process, between polls.
 * An interrupt or an entry in `_error` ends the loop, after which the remaining workers are killed
 * and reaped.
 */
#include "app/SimulatePool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace thudder {

namespace {

// The handler does no more than set this flag; the loop in Run acts on it.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// SIGINT goes to the handler while a pool runs, and back as it was afterwards.
class InterruptGuard {
 public:
  InterruptGuard() {
    // A Ctrl+C left over from an earlier Run must not stop this one.
    g_interrupted = 0;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: poll returns at once
    sigaction(SIGINT, &sa, &_previous);
  }
  ~InterruptGuard() { sigaction(SIGINT, &_previous, nullptr); }

 private:
  struct sigaction _previous {};
};

// `fd` is the read end of the worker's pipe, owned by the parent, and `text` grows until that pipe
// ends.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  size_t index = 0;
  std::string text;
};

// A pipe may take only part of the text at a time, so the rest is offered again until all is
// written.
bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Used for workers that did not exit with 0; a task that threw ends with status 3.
std::string ExitReason(int status) {
  if (WIFSIGNALED(status)) return "the worker process was ended by signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status))
    return "the worker process exited with status " + std::to_string(WEXITSTATUS(status)) + " without a result";
  return "the worker process ended without a result";
}

}  // namespace

bool SimulatePool::Run(size_t count, const Task& task, const Done& done, const Failed& failed,
                       const Progress& progress) {
  InterruptGuard guard;
  std::fflush(nullptr);  // a worker must not write out what the caller buffered
  std::vector<Worker> running;
  size_t next = 0, finished = 0;
  auto lastProgress = std::chrono::steady_clock::now();

  while ((next < count || !running.empty()) && !g_interrupted && _error.empty()) {
    while (next < count && _error.empty() && running.size() < static_cast<size_t>(_jobs)) {
      int fds[2];
      if (::pipe(fds) != 0) {
        _error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
        break;
      }
      pid_t pid = ::fork();
      if (pid < 0) {
        _error = std::string("cannot start a worker process: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        break;
      }
      if (pid == 0) {
        // Ctrl+C in a terminal reaches the whole process group, so the parent alone decides when
        // the workers end.
        std::signal(SIGINT, SIG_IGN);
        ::close(fds[0]);
        bool ok = false;
        try {
          ok = WriteAll(fds[1], task(next));
        } catch (...) {
          ok = false;  // the parent reads the exit status
        }
        ::close(fds[1]);
        ::_exit(ok ? 0 : 3);  // no exit handlers: they belong to the caller
      }
      ::close(fds[1]);
      // The parent has closed its write end by now; otherwise the pipe would never report its end,
      // and later workers would inherit it.
      running.push_back({pid, fds[0], next, {}});
      ++next;
    }
    if (running.empty()) break;  // nothing could be started

    std::vector<pollfd> polls;
    for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
    // The 250 ms limit lets progress and a Ctrl+C be noticed while all workers are silent. After
    // EINTR the revents are still 0, so no pipe is read.
    if (::poll(polls.data(), polls.size(), 250) < 0 && errno != EINTR) {
      _error = std::string("cannot wait for the workers: ") + std::strerror(errno);
      break;
    }
    // Backwards, because erasing a finished worker shifts those behind it, and polls[i] must keep
    // matching running[i].
    for (size_t i = polls.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running[i];
      char buffer[4096];
      // One read per round; 10000 bytes take at least three, and poll reports the rest again.
      ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.text.append(buffer, static_cast<size_t>(n));
        continue;
      }
      // End of the worker's output: it is done.
      ::close(w.fd);
      // Text from a worker with a bad exit status may be cut short, so it is dropped and only the
      // reason is passed on.
      int status = 0;
      while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        done(w.index, w.text);
      else
        failed(w.index, ExitReason(status));
      ++finished;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - lastProgress >= std::chrono::milliseconds(250)) {
      progress(finished);
      lastProgress = now;
    }
  }

  // Stopped early (Ctrl+C or a fault): the workers still running are ended and reaped.
  for (Worker& w : running) {
    ::kill(w.pid, SIGKILL);
    ::close(w.fd);
    while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (progress) progress(finished);
  return !g_interrupted && _error.empty();
}

}  // namespace thudder
