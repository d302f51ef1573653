#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

// Save files that could not be read, kept beside the save instead of being replaced by the
// next one: "<name>.damaged-<UTC time>" in the persistent data directory
// ("data.pv.damaged-20250314T101502Z"; a second copy within the same second gets ".2",
// ".3" ... after it). Only the newest kKept copies stay.
class DamagedSaves {
 public:
  static constexpr size_t kKept = 5;

  // Renames the file to a new copy name (never over an existing file), then removes the
  // oldest copies beyond kKept. The copy's path, or nothing when there was no file to keep.
  static engine::Result<std::optional<std::filesystem::path>> MoveAside(
      std::string_view fileName, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

  // The kept copies of the file, oldest first.
  static std::vector<std::filesystem::path> Copies(std::string_view fileName);
};
