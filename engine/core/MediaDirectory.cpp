/*
 * Stores one process-wide base path and joins relative paths to it.
 */
#include "engine/core/MediaDirectory.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace engine {

namespace {
std::filesystem::path& Base() {
  static std::filesystem::path base;
  return base;
}
}  // namespace

void MediaDirectory::Set(std::filesystem::path dir) { Base() = std::move(dir); }
const std::filesystem::path& MediaDirectory::Get() { return Base(); }

std::filesystem::path MediaDirectory::Resolve(std::string_view path) {
  std::filesystem::path p(path);
  // With the base "content", "a.ogg" becomes "content/a.ogg"; whether the file exists is not
  // checked.
  if (p.is_absolute() || Base().empty()) return p;
  return Base() / p;
}

}  // namespace engine
