#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/DataAsset.h"
#include "engine/core/Result.h"

namespace Orvane::Systems::LocalStorage {

// The framework's file asset: whole files in the persistent data directory, by bare file
// name (a name with a path separator or ".." is refused). Nothing here logs; failures are
// returned to the caller.
//
// WriteFileEncrypted and ReadFileEncrypted apply no cipher, despite their names: they store
// one text as a binary serialization stream of a single string object, made of exactly
// three records:
//   - the serialization header: record type 0, root id 1, header id -1, version 1.0
//     (four 32-bit little-endian integers);
//   - one string record: record type 6, object id 1, the text as UTF-8 prefixed with its
//     byte length (7 bits per byte, low bits first, high bit set on every byte but the last);
//   - the end record: record type 11.
class LocalStorageSystem : public engine::DataAsset {
 public:
  using DataAsset::DataAsset;

  // The persistent data directory.
  std::filesystem::path Path() const;

  engine::Result<std::string> ReadFile(std::string_view fileName) const;
  engine::Result<void> WriteFile(std::string_view fileName, std::string_view content);
  bool FileExists(std::string_view fileName) const;
  // Deletes the file; a missing file is not an error.
  engine::Result<void> Delete(std::string_view fileName);

  // Replaces the content of an existing file with the single-string stream of `content`.
  // Fails when the file does not exist yet. The whole file is replaced (atomically), so no
  // bytes of a longer earlier stream stay behind it.
  engine::Result<void> WriteFileEncrypted(std::string_view fileName, std::string_view content);
  // The text of the single-string stream at the start of the file. Any other form (another
  // record where the header, the string or the end record belongs, a damaged length, a
  // stream cut short) is an error naming the file and the offset; it never yields text.
  // Bytes after the end record are not read.
  engine::Result<std::string> ReadFileEncrypted(std::string_view fileName) const;

  // The stream form itself, for the two operations above.
  static std::string EncodeStringStream(std::string_view text);
  static engine::Result<std::string> DecodeStringStream(std::string_view bytes);
};

}  // namespace Orvane::Systems::LocalStorage
