#include "engine/storage/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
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

DataDirectoryLock::State DataDirectoryLock::state() { return Current().state; }

bool DataDirectoryLock::writesRefused() {
  const LockState& s = Current();
  return s.state == State::InUse && s.dir == PersistentData::Path();
}

std::string DataDirectoryLock::inUseMessage() {
  return "the data directory '" + Current().dir.string() + "' is in use by another thudder process";
}

}  // namespace engine
