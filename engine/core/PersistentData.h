#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The persistent data directory: --data-dir, else $THUDDER_DATA_DIR, else
// $XDG_DATA_HOME/thudder, else ~/.local/share/thudder.
class PersistentData {
 public:
  // Sets the directory given on the command line (empty clears it).
  static void SetOverride(std::filesystem::path dir);
  // The directory path, not created.
  static std::filesystem::path Path();
  // The directory, created when missing. On failure returns nothing and sets `error` to a
  // message naming the path.
  static std::optional<std::filesystem::path> Ensure(std::string* error = nullptr);
};

}  // namespace engine
