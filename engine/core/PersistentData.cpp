/*
 * Picks the persistent data directory from the first source that gives one, and creates it on
 * request; the choice is made afresh on each call, so a changed override or environment takes
 * effect at once.
 */
#include "engine/core/PersistentData.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Result.h"

namespace engine {

namespace {
std::filesystem::path g_override;

std::filesystem::path FromEnv(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and one set to nothing both give an empty path, which makes Path() try the
  // next source.
  return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}
}  // namespace

void PersistentData::SetOverride(std::filesystem::path dir) { g_override = std::move(dir); }

std::filesystem::path PersistentData::Path() {
  if (!g_override.empty()) return g_override;
  if (auto p = FromEnv("THUDDER_DATA_DIR"); !p.empty()) return p;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention asks.
  if (auto p = FromEnv("XDG_DATA_HOME"); !p.empty() && p.is_absolute()) return p / "thudder";
  if (auto p = FromEnv("HOME"); !p.empty()) return p / ".local" / "share" / "thudder";
  // Reached only when no variable helps, not even HOME: a hidden directory under the working
  // directory.
  return std::filesystem::current_path() / ".thudder";
}

Result<std::filesystem::path> PersistentData::Ensure() {
  std::filesystem::path dir = Path();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return dir;
  // This call overwrites ec, so an error left by the probe above is not reported as a creation
  // failure.
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    return Result<std::filesystem::path>::Failure("cannot create the persistent data directory '" + dir.string() +
                                                  "': " + (ec ? ec.message() : std::string("not a directory")));
  return dir;
}

}  // namespace engine
