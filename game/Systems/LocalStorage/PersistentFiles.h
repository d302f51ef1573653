#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace Orvane::Systems::LocalStorage {

// Whole text files in the persistent data directory, by bare file name ("data.pv").
// A name holding a path separator or ".." is refused, so no caller reaches outside the
// directory. Nothing here logs: every failure goes back to the caller.
class PersistentFiles {
 public:
  // The persistent data directory joined with a checked bare file name.
  static engine::Result<std::filesystem::path> PathOf(std::string_view fileName);

  // Fails while another process holds the data directory (engine::DataDirectoryLock), with
  // a message saying so: this process must not write there.
  static engine::Result<void> CheckWritable();

  // Replaces the whole file (atomically) with the text as UTF-8 without a byte-order mark;
  // creates the directory when it is missing. Refused as CheckWritable says.
  static engine::Result<void> WriteText(std::string_view fileName, std::string_view content);
  // The whole file as text. A leading byte-order mark selects the encoding it names and is
  // dropped; otherwise UTF-8. Ill-formed sequences read as U+FFFD. Fails if there is no file
  // or it holds more than `maxBytes`.
  static engine::Result<std::string> ReadText(std::string_view fileName,
                                              size_t maxBytes = std::numeric_limits<size_t>::max());
  // Whether a regular file of that name exists (false for a refused name).
  static bool Exists(std::string_view fileName);
};

}  // namespace Orvane::Systems::LocalStorage
