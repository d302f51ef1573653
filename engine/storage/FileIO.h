#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// Whole-file reads and atomic whole-file replacement.
class FileIO {
 public:
  // The whole content of a regular file, as bytes. Anything else (a directory, a named pipe,
  // a device) is refused at once, without waiting on it, and so is a file larger than
  // `maxBytes`, before anything is read.
  static Result<std::string> ReadAll(const std::filesystem::path& path,
                                     size_t maxBytes = std::numeric_limits<size_t>::max());

  // Replaces the file's whole content, atomically: the bytes go to a temporary file in the
  // same directory, named afresh for every write (".<name>.<process id>.<n>.tmp", so two
  // writers never share one), which is flushed to the disk and then renamed over the
  // target. A reader sees either the old content or the new one, never a mix; an
  // interruption at any point leaves the old file intact. A replaced file keeps its
  // permissions; `mode` sets those of a new file (before the process umask). A target that
  // exists but is not a regular file (a directory, a named pipe, a device, a link to
  // nothing) is refused and left as it is.
  static Result<void> WriteAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

  // What the path is when something other than a regular file (or a link to one) is there:
  // "a directory", "a named pipe", "a device", "a socket", "a link to nothing". Nothing when
  // the path is a regular file or does not exist.
  static std::optional<std::string> NonRegularKind(const std::filesystem::path& path);

  // Removes the temporary files that interrupted writes left in `dir` (only names of the
  // form WriteAtomic makes). Only the sole writer of the directory may call it: another
  // writer's temporary file in flight would be removed too. Returns how many went.
  static size_t RemoveLeftoverTemporaries(const std::filesystem::path& dir);

  // Refuses file names that are not bare names inside a directory: empty names, ".", and
  // names holding "..", a path separator ('/' or '\') or a NUL character.
  static Result<void> CheckBareFileName(std::string_view name);

  // Points of WriteAtomic at which a test can interrupt it.
  enum class WriteStage {
    TemporaryWritten,  // the temporary file holds the new bytes, not yet flushed
    BeforeRename,      // flushed and closed, the target not yet replaced
  };
  // While a hook is set, WriteAtomic asks it at each stage; a hook returning false makes
  // the write stop there as if the process had been interrupted, and WriteAtomic reports a
  // failure. Pass an empty function to clear it.
  static void SetInterruptHookForTesting(std::function<bool(WriteStage)> hook);
};

}  // namespace engine
