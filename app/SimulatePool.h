#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace thudder {

// Runs tasks in worker processes forked from the calling one, at most `jobs` at a time, so
// each task starts from this process's state as it is when Run is called (the game's state is
// process-wide) and no task sees another's. A task returns text; the worker hands it back
// through a pipe and the caller receives it, with the task's index, in the order the tasks
// finish. Which worker ran a task never shows in what it returns.
//
// A worker that dies without handing back text (a crash, a signal) is reported through
// `failed` with the reason. Ctrl+C (SIGINT) while Run works stops it early: running workers
// are killed, no further task starts, and Run returns false; workers ignore SIGINT
// themselves. `progress` is called about four times a second with the tasks finished so far.
class SimulatePool {
 public:
  using Task = std::function<std::string(size_t index)>;
  using Done = std::function<void(size_t index, const std::string& text)>;
  using Failed = std::function<void(size_t index, const std::string& why)>;
  using Progress = std::function<void(size_t finished)>;

  explicit SimulatePool(int jobs) : _jobs(jobs < 1 ? 1 : jobs) {}

  // False when stopped by Ctrl+C, or when no worker could be started (`error()` says why).
  bool Run(size_t count, const Task& task, const Done& done, const Failed& failed, const Progress& progress = {});
  const std::string& error() const { return _error; }

 private:
  int _jobs;
  std::string _error;
};

}  // namespace thudder
