/*
 * Reads whole files up to a size limit and replaces files in one step. WriteAtomic fills a
 * temporary file beside the target, flushes it and renames it over the target, so a reader sees
 * the old content or the new; TempFile removes the temporary when a step fails. A process that
 * ends midway leaves its temporary behind, and RemoveLeftoverTemporaries recognises it by name.
 * That sweep must run only while nobody else writes in the directory, since it would delete their
 * temporaries too.
 */
#include "engine/storage/FileIO.h"

#include <sys/types.h>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// The static is built on first use, whatever the order of initialisation between source files.
// While the hook is empty, writes run through uninterrupted.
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

// Links need no case here: ReadAll passes the mode of an open file, and NonRegularKind resolves a
// link first.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Whole multiples are shown in MiB: 2097152 reads "2 MiB", 256 reads "256 bytes".
std::string SizeText(size_t bytes) {
  if (bytes % (static_cast<size_t>(1024 * 1024)) == 0)
    return std::to_string(bytes / (static_cast<size_t>(1024 * 1024))) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// ".<name>.<pid>.<n>.tmp": made by WriteAtomic, and recognised again by
// RemoveLeftoverTemporaries.
std::string TemporaryName(const std::string& name, unsigned long serial) {
  return "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(serial) + ".tmp";
}

// Works from the end, because the file's own name may hold dots and digits. In ".save.1.42.7.tmp"
// the runs 7 and 42 are taken off, which leaves ".save.1" with end at 7, and the name is accepted.
bool IsTemporaryName(const std::string& file) {
  constexpr std::string_view suffix = ".tmp";
  // The shortest match is ".a.1.2.tmp", 10 characters; testing the size first keeps the
  // subtraction from wrapping.
  if (file.size() < 1 + 1 + 2 * 2 + suffix.size() || file[0] != '.' ||
      file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  // Two dot-separated runs of digits before the suffix, and a name before them.
  size_t end = file.size() - suffix.size();
  for (int run = 0; run < 2; ++run) {
    size_t start = end;
    while (start > 0 && file[start - 1] >= '0' && file[start - 1] <= '9') --start;
    if (start == end || start < 2 || file[start - 1] != '.') return false;
    end = start - 1;
  }
  return end > 1;
}

// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
  // Empty while there is no file of ours to remove.
  std::filesystem::path path;
  int fd = -1;
  bool keep = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

// write may take only part of the bytes: if 60 of 100 go out, the next call offers the other 40. A
// call interrupted by a signal is repeated; other errors are handed back in err.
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

Result<std::string> FileIO::ReadAll(const std::filesystem::path& path, size_t maxBytes) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer; it is refused below
  // like every other file that is not a regular one. Reads of a regular file ignore the flag.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Result<std::string>::Failure("cannot read " + Quote(path) + ": " + ErrnoText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved before close, which may change errno.
    int err = errno;
    ::close(fd);
    return Result<std::string>::Failure("cannot read " + Quote(path) + ": " + ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Result<std::string>::Failure("cannot read " + Quote(path) + ": it is not a regular file (" +
                                        KindOf(st.st_mode) + ")");
  }
  // Also closes the descriptor, so both callers can return its result directly.
  auto tooLarge = [&](unsigned long long size) {
    ::close(fd);
    return Result<std::string>::Failure("cannot read " + Quote(path) + ": it holds " + std::to_string(size) +
                                        " bytes, more than the limit of " + SizeText(maxBytes));
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return tooLarge(static_cast<unsigned long long>(st.st_size));
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  // The size from fstat only guides the reserve; reading goes on until read returns 0.
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return Result<std::string>::Failure("cannot read " + Quote(path) + ": " + ErrnoText(err));
    }
    if (n == 0) break;
    // out never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 256 and 200
    // bytes held, 57 more are refused.
    if (static_cast<size_t>(n) > maxBytes - out.size())
      return tooLarge(out.size() + static_cast<size_t>(n));  // grew meanwhile
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return Result<std::string>(std::move(out));
}

Result<void> FileIO::WriteAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode) {
  auto fail = [&](const std::string& what) {
    return Result<void>::Failure("cannot write " + Quote(path) + ": " + what);
  };
  if (path.filename().empty()) return fail("no file name");
  // rename would replace a pipe, device or socket without complaint, so they are refused before
  // anything is created.
  if (auto kind = NonRegularKind(path)) return fail("it is not a regular file (" + *kind + "); it is left as it is");
  std::filesystem::path dir = path.parent_path();
  TempFile tmp;
  // A fresh name for every write: two writers (two processes, or a write started while
  // another is under way) never remove or rename each other's file. O_EXCL with O_NOFOLLOW
  // keeps anything planted under the name, a link included, from receiving the write.
  static std::atomic<unsigned long> serial{0};
  // rename works only within one file system, so the temporary goes beside the target. A bare file
  // name has an empty parent, which stands for the current directory.
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : dir;
  // A taken name (EEXIST) moves on to the next serial; another error ends the loop with errno
  // intact for the message below.
  for (int attempt = 0; attempt < 100 && tmp.fd < 0; ++attempt) {
    tmp.path = base / TemporaryName(path.filename().string(), serial++);
    tmp.fd = ::open(tmp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (tmp.fd < 0 && errno != EEXIST) break;
  }
  if (tmp.fd < 0) {
    int err = errno;
    std::string message = "cannot create the temporary file " + Quote(tmp.path) + ": " + ErrnoText(err);
    tmp.path.clear();  // not ours to remove
    return fail(message);
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  // Done before the first byte is written, so the new content of a private file is not readable
  // under a wider mode meanwhile.
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(tmp.fd, old.st_mode & 07777) != 0)
    return fail("cannot set the permissions of the temporary file: " + ErrnoText(errno));
  auto& hook = InterruptHook();
  int err = 0;
  if (!WriteAll(tmp.fd, bytes, err)) return fail(ErrnoText(err));
  // A hook that returns false ends the write like a failed step: the target is untouched and tmp's
  // destructor removes the temporary.
  if (hook && !hook(WriteStage::TemporaryWritten)) return fail("interrupted before the flush");
  // Without the flush, a power loss after the rename could leave the target's name on content that
  // never reached the disk.
  if (::fsync(tmp.fd) != 0) return fail("cannot flush: " + ErrnoText(errno));
  int fd = tmp.fd;
  // Cleared before the close, so that after a failed close the destructor does not close the same
  // number again, which another open may have been given.
  tmp.fd = -1;
  if (::close(fd) != 0) return fail("cannot close the temporary file: " + ErrnoText(errno));
  if (hook && !hook(WriteStage::BeforeRename)) return fail("interrupted before the rename");
  if (::rename(tmp.path.c_str(), path.c_str()) != 0) return fail(ErrnoText(errno));
  // The temporary's name is gone after the rename, so the destructor has nothing to unlink.
  tmp.keep = true;
  // Make the rename itself durable; a failure here does not undo the replacement.
  int dfd = ::open((dir.empty() ? std::filesystem::path(".") : dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#ifdef __EMSCRIPTEN__
  // The browser holds files in memory; the page copies them to its persistent storage
  // (web/index.html) after every completed write.
  EM_ASM(if (Module.persistFiles) Module.persistFiles(););
#endif
  return Result<void>();
}

// Gives nullopt for a regular file, reached directly or through a link, and also when lstat fails,
// which lets WriteAtomic create a file that does not exist yet.
std::optional<std::string> FileIO::NonRegularKind(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  // For a link, stat overwrites st with the target's data, so the tests below judge the target.
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return std::string("a link to nothing");
  if (S_ISREG(st.st_mode)) return std::nullopt;
  return KindOf(st.st_mode);
}

// Returns how many files were deleted. A directory that cannot be opened gives 0, and an error
// while stepping ends the sweep without a report.
size_t FileIO::RemoveLeftoverTemporaries(const std::filesystem::path& dir) {
  std::error_code ec;
  size_t removed = 0;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (IsTemporaryName(name) && it->symlink_status(ec).type() == std::filesystem::file_type::regular &&
        ::unlink(it->path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

// Accepts a name without a directory part. The ".." test matches anywhere, so "a..b" is refused as
// well as "../x".
Result<void> FileIO::CheckBareFileName(std::string_view name) {
  auto refuse = [&](const char* why) {
    return Result<void>::Failure("refused file name '" + std::string(name) + "': " + why);
  };
  if (name.empty()) return Result<void>::Failure("refused file name: the name is empty");
  if (name == ".") return refuse("it names a directory, not a file");
  if (name.find("..") != std::string_view::npos) return refuse("a file name may not hold \"..\"");
  for (char c : name) {
    if (c == '/' || c == '\\') return refuse("a file name may not hold a path separator");
    // System calls read a path up to its first NUL, so the file opened would not be the one named.
    if (c == '\0') return refuse("a file name may not hold a NUL character");
  }
  return Result<void>();
}

// An empty function removes the hook. No lock guards it and WriteAtomic holds a reference to it,
// so set it only while no write is running.
void FileIO::SetInterruptHookForTesting(std::function<bool(WriteStage)> hook) { InterruptHook() = std::move(hook); }

}  // namespace engine
