#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/IoResult.h"

namespace engine {

// Whole-file reads and atomic whole-file replacement.
class FileIO {
 public:
  // The whole content of a regular file, as bytes. Anything else (a directory, a named pipe,
  // a device) is refused at once, without waiting on it.
  static IoResult<std::string> ReadAll(const std::filesystem::path& path);

  // Replaces the file's whole content, atomically: the bytes go to a temporary file in the
  // same directory (".<name>.tmp"), which is flushed to the disk and then renamed over the
  // target. A reader sees either the old content or the new one, never a mix; an
  // interruption at any point leaves the old file intact. A replaced file keeps its
  // permissions; `mode` sets those of a new file (before the process umask).
  static IoResult<void> WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                                    unsigned mode = 0644);

  // Refuses file names that are not bare names inside a directory: empty names, ".", and
  // names holding "..", a path separator ('/' or '\') or a NUL character.
  static IoResult<void> CheckBareFileName(std::string_view name);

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
