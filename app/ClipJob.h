#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace thudder {

// "Save clip" from the window: `thudder simulate --replay ID --clip FILE` in a process of its
// own, so the game's frame never waits for the replay or the encoder. Poll() reads what the
// process said so far without waiting: its progress lines ("clip NN%") and, once it ended,
// whether the file was written and, if not, the reason it gave. A game that quits meanwhile
// leaves the clip to finish on its own.
class ClipJob {
 public:
  ClipJob() = default;
  ~ClipJob();
  ClipJob(const ClipJob&) = delete;
  ClipJob& operator=(const ClipJob&) = delete;

  // Starts `executable` with `args`. False with `error` set when it cannot be started.
  bool Start(const std::filesystem::path& executable, const std::vector<std::string>& args, std::string& error);
  // Reads what came; true once the process has ended (then ok() and reason() hold).
  bool Poll();
  bool running() const { return _pid > 0; }
  double progress() const { return _progress; }
  bool ok() const { return _ok; }
  // The process's last line of complaint, without its "thudder: simulate: " prefix.
  const std::string& reason() const { return _reason; }

 private:
  void TakeLines();

  pid_t _pid = -1;
  int _fd = -1;
  std::string _pending;
  double _progress = 0;
  bool _ok = false;
  std::string _reason;
};

// Where clips go: $XDG_VIDEOS_DIR, else ~/Videos.
std::filesystem::path VideosDirectory();
// "thudder-2027-01-04-103012-Level1-152m.webm": the date and time, the level and the distance.
std::string ClipFileName(const std::string& level, int distance);

}  // namespace thudder
