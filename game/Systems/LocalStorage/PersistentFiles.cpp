/*
 * Maps bare file names to paths in the persistent data directory and reads and writes whole text
 * files there. PathOf comes first in every operation that takes a name, so a refused name never
 * reaches the disk.
 */
#include "game/Systems/LocalStorage/PersistentFiles.h"

#include <system_error>

#include "engine/core/PersistentData.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/TextEncoding.h"

namespace Orvane::Systems::LocalStorage {

using engine::Result;

Result<std::filesystem::path> PersistentFiles::PathOf(std::string_view fileName) {
  if (auto ok = engine::FileIO::CheckBareFileName(fileName); !ok)
    return Result<std::filesystem::path>::Failure(ok.error());
  // Joining with an absolute path would discard the directory on the left, hence the name check
  // before it.
  return Result<std::filesystem::path>(engine::PersistentData::Path() / std::string(fileName));
}

Result<void> PersistentFiles::CheckWritable() {
  if (engine::DataDirectoryLock::writesRefused())
    return Result<void>::Failure(engine::DataDirectoryLock::refusalMessage() + ", so nothing is written here");
  return Result<void>();
}

Result<void> PersistentFiles::WriteText(std::string_view fileName, std::string_view content) {
  auto path = PathOf(fileName);
  if (!path) return Result<void>::Failure(path.error());
  // Asked before Ensure, so a refused write returns without preparing the directory.
  if (auto writable = CheckWritable(); !writable) return writable;
  if (engine::Result<std::filesystem::path> dir = engine::PersistentData::Ensure(); !dir)
    return Result<void>::Failure("cannot write '" + std::string(fileName) + "': " + dir.error());
  return engine::FileIO::WriteAtomic(path.value(), engine::TextEncoding::EncodeUtf8(content));
}

Result<std::string> PersistentFiles::ReadText(std::string_view fileName, size_t maxBytes) {
  auto path = PathOf(fileName);
  if (!path) return Result<std::string>::Failure(path.error());
  // The limit applies to the stored bytes, before decoding.
  auto bytes = engine::FileIO::ReadAll(path.value(), maxBytes);
  if (!bytes) return bytes;
  return Result<std::string>(engine::TextEncoding::DecodeFileText(bytes.value()));
}

bool PersistentFiles::Exists(std::string_view fileName) {
  auto path = PathOf(fileName);
  if (!path) return false;
  std::error_code ec;
  // With an error code the query does not throw; a failed query, like a directory, counts as no
  // file.
  return std::filesystem::is_regular_file(path.value(), ec);
}

}  // namespace Orvane::Systems::LocalStorage
