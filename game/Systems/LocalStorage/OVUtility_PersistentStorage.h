#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/Systems/LocalStorage/OVUtility_Encryption.h"

// The file utility of the game save: whole text files in the persistent data directory, by
// bare file name, read and written plainly or through its text cipher.
//
// File names are bare names ("data.pv"); a name with a path separator or ".." is refused
// with an error. Writes replace the whole file atomically. Nothing here logs: failures are
// returned to the caller.
class OVUtility_PersistentStorage {
 public:
  // The cipher takes its key from the cipher key setting, at its first use.
  OVUtility_PersistentStorage() = default;
  explicit OVUtility_PersistentStorage(OVUtility_Encryption tool) : encryption_tool(std::move(tool)) {}

  // Creates the file or replaces its whole content with the text as UTF-8 without a
  // byte-order mark.
  engine::Result<void> WriteFile(std::string_view fileName, std::string_view content);
  // The whole file decoded as UTF-8 (a leading byte-order mark selects the encoding it names
  // and is dropped). Fails when the file does not exist or holds more than `maxBytes`.
  engine::Result<std::string> ReadFile(std::string_view fileName,
                                       size_t maxBytes = std::numeric_limits<size_t>::max()) const;
  bool FileExists(std::string_view fileName) const;

  // WriteFile of the enciphered text: one line of Base64.
  engine::Result<void> WriteFileEncrypted(std::string_view fileName, std::string_view content);
  // The deciphered content of the file. Fails when the file is missing, is not Base64, is
  // not whole cipher blocks or has wrong padding; no text is returned then.
  engine::Result<std::string> ReadFileEncrypted(std::string_view fileName);

  OVUtility_Encryption encryption_tool;
};
