#include "game/Systems/LocalStorage/PersistentFiles.h"

#include <system_error>

#include "engine/core/PersistentData.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/TextEncoding.h"

namespace Orvane::Systems::LocalStorage {

using engine::IoResult;

IoResult<std::filesystem::path> PersistentFiles::PathOf(std::string_view fileName) {
  if (auto ok = engine::FileIO::CheckBareFileName(fileName); !ok)
    return IoResult<std::filesystem::path>::Fail(ok.error());
  return IoResult<std::filesystem::path>::Ok(engine::PersistentData::Path() / std::string(fileName));
}

IoResult<void> PersistentFiles::CheckWritable() {
  if (engine::DataDirectoryLock::writesRefused())
    return IoResult<void>::Fail(engine::DataDirectoryLock::refusalMessage() + ", so nothing is written here");
  return IoResult<void>::Ok();
}

IoResult<void> PersistentFiles::WriteText(std::string_view fileName, std::string_view content) {
  auto path = PathOf(fileName);
  if (!path) return IoResult<void>::Fail(path.error());
  if (auto writable = CheckWritable(); !writable) return writable;
  if (engine::Result<std::filesystem::path> dir = engine::PersistentData::Ensure(); !dir)
    return IoResult<void>::Fail("cannot write '" + std::string(fileName) + "': " + dir.error());
  return engine::FileIO::WriteAtomic(path.value(), engine::TextEncoding::EncodeUtf8(content));
}

IoResult<std::string> PersistentFiles::ReadText(std::string_view fileName, size_t maxBytes) {
  auto path = PathOf(fileName);
  if (!path) return IoResult<std::string>::Fail(path.error());
  auto bytes = engine::FileIO::ReadAll(path.value(), maxBytes);
  if (!bytes) return bytes;
  return IoResult<std::string>::Ok(engine::TextEncoding::DecodeFileText(bytes.value()));
}

bool PersistentFiles::Exists(std::string_view fileName) {
  auto path = PathOf(fileName);
  if (!path) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path.value(), ec);
}

}  // namespace Orvane::Systems::LocalStorage
