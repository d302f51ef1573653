#include "engine/storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

std::function<bool(FileIO::WriteStage)>& InterruptHook() {
  static std::function<bool(FileIO::WriteStage)> hook;
  return hook;
}

// Built by appending: GCC 12 misreports `"'" + std::string&&` under -O2 (-Wrestrict).
std::string Quote(const std::filesystem::path& p) {
  std::string out = p.string();
  out.insert(out.begin(), '\'');
  out.push_back('\'');
  return out;
}

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
  std::filesystem::path path;
  int fd = -1;
  bool keep = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

IoResult<std::string> FileIO::ReadAll(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer; it is refused below
  // like every other file that is not a regular one. Reads of a regular file ignore the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return IoResult<std::string>::Fail("cannot read " + Quote(path) + ": " + ErrnoText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return IoResult<std::string>::Fail("cannot read " + Quote(path) + ": " + ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return IoResult<std::string>::Fail("cannot read " + Quote(path) + ": " +
                                       (S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file"));
  }
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return IoResult<std::string>::Fail("cannot read " + Quote(path) + ": " + ErrnoText(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return IoResult<std::string>::Ok(std::move(out));
}

IoResult<void> FileIO::WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                                   unsigned mode) {
  auto fail = [&](const std::string& what) {
    return IoResult<void>::Fail("cannot write " + Quote(path) + ": " + what);
  };
  if (path.filename().empty()) return fail("no file name");
  std::filesystem::path dir = path.parent_path();
  TempFile tmp;
  tmp.path = (dir.empty() ? std::filesystem::path(".") : dir) / (path.filename().string().insert(0, 1, '.') + ".tmp");
  // A temporary file left by an interrupted write (or anything planted under its name) is
  // removed first and the file is made afresh: reusing it would keep its permissions, which
  // may be wider than `mode`. O_EXCL with O_NOFOLLOW keeps a link from redirecting the write.
  if (::unlink(tmp.path.c_str()) != 0 && errno != ENOENT) {
    int err = errno;
    std::string message = "cannot remove the stale temporary file " + Quote(tmp.path) + ": " + ErrnoText(err);
    tmp.path.clear();  // not ours to remove
    return fail(message);
  }
  tmp.fd = ::open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  static_cast<mode_t>(mode));
  if (tmp.fd < 0) {
    int err = errno;
    std::string message = "cannot create the temporary file " + Quote(tmp.path) + ": " + ErrnoText(err);
    tmp.path.clear();  // not ours to remove
    return fail(message);
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(tmp.fd, old.st_mode & 07777) != 0)
    return fail("cannot set the permissions of the temporary file: " + ErrnoText(errno));
  auto& hook = InterruptHook();
  int err = 0;
  if (!WriteAll(tmp.fd, bytes, err)) return fail(ErrnoText(err));
  if (hook && !hook(WriteStage::TemporaryWritten)) return fail("interrupted before the flush");
  if (::fsync(tmp.fd) != 0) return fail("cannot flush: " + ErrnoText(errno));
  int fd = tmp.fd;
  tmp.fd = -1;
  if (::close(fd) != 0) return fail("cannot close the temporary file: " + ErrnoText(errno));
  if (hook && !hook(WriteStage::BeforeRename)) return fail("interrupted before the rename");
  if (::rename(tmp.path.c_str(), path.c_str()) != 0) return fail(ErrnoText(errno));
  tmp.keep = true;
  // Make the rename itself durable; a failure here does not undo the replacement.
  int dfd = ::open((dir.empty() ? std::filesystem::path(".") : dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return IoResult<void>::Ok();
}

IoResult<void> FileIO::CheckBareFileName(std::string_view name) {
  auto refuse = [&](const char* why) {
    return IoResult<void>::Fail("refused file name '" + std::string(name) + "': " + why);
  };
  if (name.empty()) return IoResult<void>::Fail("refused file name: the name is empty");
  if (name == ".") return refuse("it names a directory, not a file");
  if (name.find("..") != std::string_view::npos) return refuse("a file name may not hold \"..\"");
  for (char c : name) {
    if (c == '/' || c == '\\') return refuse("a file name may not hold a path separator");
    if (c == '\0') return refuse("a file name may not hold a NUL character");
  }
  return IoResult<void>::Ok();
}

void FileIO::SetInterruptHookForTesting(std::function<bool(WriteStage)> hook) {
  InterruptHook() = std::move(hook);
}

}  // namespace engine
