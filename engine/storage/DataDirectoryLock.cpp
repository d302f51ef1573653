#include "engine/storage/DataDirectoryLock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/core/PersistentData.h"
#include "engine/storage/FileIO.h"

namespace engine {

namespace {
struct LockState {
  DataDirectoryLock::State state = DataDirectoryLock::State::Unlocked;
  std::filesystem::path dir;
  int fd = -1;
};
LockState& Current() {
  static LockState s;
  return s;
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A page's files have no lock of their own: the page asks for the save's Web Lock before the
// game starts (web/index.html) and holds it while it is open; Acquire reads its answer.
DataDirectoryLock::State DataDirectoryLock::Acquire(std::string* message) {
  Release();
  LockState& s = Current();
  s.dir = PersistentData::Path();
  const int answer = EM_ASM_INT({
    const answer = Module.thudderSaveLock;
    return answer == 'held' ? 1 : answer == 'in-use' ? 2 : 0;
  });
  if (answer == 2) {
    if (message) *message = inUseMessage() + "; this one runs without saving";
    return s.state = State::InUse;
  }
  if (answer == 0) {
    if (message)
      *message =
          "cannot lock the save '" + s.dir.string() + "' (this browser has no Web Locks); saving goes on unguarded";
    return s.state = State::Unlocked;
  }
  FileIO::RemoveLeftoverTemporaries(s.dir);
  return s.state = State::Held;
}

// The page's lock goes with the page; here only the state is forgotten.
void DataDirectoryLock::Release() { Current() = LockState{}; }

std::string DataDirectoryLock::inUseMessage() {
  return "the save '" + Current().dir.string() + "' is in use by the game in another tab or window";
}
#else
DataDirectoryLock::State DataDirectoryLock::Acquire(std::string* message) {
  Release();
  LockState& s = Current();
  s.dir = PersistentData::Path();
  auto fail = [&](int err) {
    if (message)
      *message = "cannot lock the data directory '" + s.dir.string() + "' (" +
                 std::error_code(err, std::generic_category()).message() + "); saving goes on unguarded";
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    return s.state = State::Unlocked;
  };
  s.fd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (s.fd < 0) return fail(errno);
  if (::flock(s.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return fail(errno);
    ::close(s.fd);
    s.fd = -1;
    if (message) *message = inUseMessage() + "; this one runs without saving";
    return s.state = State::InUse;
  }
  FileIO::RemoveLeftoverTemporaries(s.dir);
  return s.state = State::Held;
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
  const LockState& s = Current();
  return s.state == State::InUse && s.dir == PersistentData::Path();
}

}  // namespace engine
