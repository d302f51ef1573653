#pragma once
#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

// The persistent data directory: --data-dir, else $THUDDER_DATA_DIR, else
// $XDG_DATA_HOME/thudder, else ~/.local/share/thudder.
class PersistentData {
 public:
  // Sets the directory given on the command line (empty clears it).
  static void SetOverride(std::filesystem::path dir);
  // The directory path, not created.
  static std::filesystem::path Path();
  // The directory, created when missing; a failure names the path.
  static Result<std::filesystem::path> Ensure();
};

}  // namespace engine
