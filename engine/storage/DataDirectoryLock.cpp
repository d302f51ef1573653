#include "engine/storage/DataDirectoryLock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/PersistentData.h"
#include "engine/core/PlatformLog.h"
#include "engine/storage/FileIO.h"

namespace engine {

namespace {
struct LockState {
  DataDirectoryLock::State state = DataDirectoryLock::State::Unlocked;
  std::filesystem::path dir;
  int fd = -1;
  bool moved = false;  // the lock file at the path is no longer the one held
};
LockState& Current() {
  static LockState s;
  return s;
}

// Whether the lock file now at the path is the file the descriptor holds.
bool StillAtItsPath(const LockState& s) {
  struct stat held {
  }, there{};
  if (::fstat(s.fd, &held) != 0) return false;
  const std::filesystem::path file = s.dir / DataDirectoryLock::kLockFileName;
  return ::lstat(file.c_str(), &there) == 0 && there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A page's files have no lock of their own: the page asks for the save's Web Lock before the
// game starts (web/index.html) and holds it while it is open; Acquire reads its answer.
DataDirectoryLock::Outcome DataDirectoryLock::Acquire() {
  Release();
  LockState& s = Current();
  s.dir = PersistentData::Path();
  const int answer = EM_ASM_INT({
    const answer = Module.thudderSaveLock;
    return answer == 'held' ? 1 : answer == 'in-use' ? 2 : 0;
  });
  if (answer == 2) return {s.state = State::InUse, inUseMessage() + "; this one runs without saving"};
  if (answer == 0)
    return {s.state = State::Unlocked,
            "cannot lock the save '" + s.dir.string() + "' (this browser has no Web Locks); saving goes on unguarded"};
  FileIO::RemoveLeftoverTemporaries(s.dir);
  return {s.state = State::Held, {}};
}

// The page's lock goes with the page; here only the state is forgotten.
void DataDirectoryLock::Release() { Current() = LockState{}; }

std::string DataDirectoryLock::inUseMessage() {
  return "the save '" + Current().dir.string() + "' is in use by the game in another tab or window";
}
#else
DataDirectoryLock::Outcome DataDirectoryLock::Acquire() {
  Release();
  LockState& s = Current();
  s.dir = PersistentData::Path();
  auto fail = [&](int err) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    return Outcome{s.state = State::Unlocked, "cannot lock the data directory '" + s.dir.string() + "' (" +
                                                  std::error_code(err, std::generic_category()).message() +
                                                  "); saving goes on unguarded"};
  };
  // O_NOFOLLOW: a link planted under the name is refused rather than followed elsewhere.
  const std::filesystem::path file = s.dir / kLockFileName;
  s.fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (s.fd < 0) return fail(errno);
  if (::flock(s.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return fail(errno);
    ::close(s.fd);
    s.fd = -1;
    return {s.state = State::InUse, inUseMessage() + "; this one runs without saving"};
  }
  FileIO::RemoveLeftoverTemporaries(s.dir);
  return {s.state = State::Held, {}};
}

void DataDirectoryLock::Release() {
  LockState& s = Current();
  if (s.fd >= 0) ::close(s.fd);  // closing the last descriptor drops the lock
  s = LockState{};
}

std::string DataDirectoryLock::inUseMessage() {
  return "the data directory '" + Current().dir.string() + "' is in use by another thudder process";
}
#endif

DataDirectoryLock::State DataDirectoryLock::state() { return Current().state; }

bool DataDirectoryLock::writesRefused() {
  LockState& s = Current();
  if (s.dir != PersistentData::Path()) return false;
  // (A page's lock is the browser's, held by no descriptor here: nothing to look at again.)
  if (s.state == State::Held && s.fd >= 0 && !s.moved && !StillAtItsPath(s)) {
    // Another process may have taken the path, and written there, meanwhile: this one stops
    // writing rather than overwrite it. The lock on the moved directory goes too.
    s.moved = true;
    ::close(s.fd);
    s.fd = -1;
    PlatformLog::Error(refusalMessage() + "; nothing more is saved by this game");
  }
  return s.state == State::InUse || s.moved;
}

std::string DataDirectoryLock::refusalMessage() {
  if (Current().moved)
    return "the data directory '" + Current().dir.string() +
           "' was moved or replaced while this game ran, so its lock no longer guards it";
  return inUseMessage();
}

}  // namespace engine
