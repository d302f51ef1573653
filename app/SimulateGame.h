#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"

namespace engine {
class AssetDatabase;
}
class LevelsManager;

namespace thudder {

// The game as a simulated flight starts from: the content's assets placed in a runtime, every
// template built and the persistent scene built but not yet placed. Placing the scene (Start)
// boots the game, and the boot spawns the level the level variable points at, so a flight sets
// the level (and the upgrades) first and starts the game then. Flights run in copies of the
// loaded state (forked processes) or, for one replay, in it directly; either way each starts
// fresh.
//
// The save is cut off: the persistent data directory is an empty directory of its own,
// removed again with this object, and the save notifications no longer reach the storage, so
// no save is read and none is written.
//
// Everything the game logs is kept in `log()`, not printed.
class SimulateGame {
 public:
  SimulateGame();
  ~SimulateGame();
  SimulateGame(const SimulateGame&) = delete;
  SimulateGame& operator=(const SimulateGame&) = delete;

  // Loads the content directory. False with `error` set when it cannot be used at all;
  // faults of single files are in `contentErrors()` and the game goes on without them.
  bool Load(const std::filesystem::path& content, std::string& error);
  // Places the scene: its objects wake and the boot sequence runs (it may spawn the first level
  // at once). Once per loaded game; false with `error` set when it cannot start.
  bool Start(std::string& error);

  engine::Runtime& runtime() { return *_runtime; }
  // The content's level list; null when the content has none.
  LevelsManager* levels() const { return _levels; }
  const std::vector<std::string>& contentErrors() const { return _contentErrors; }
  engine::LogCapture& log() { return _log; }

 private:
  engine::LogCapture _log;
  std::unique_ptr<engine::Runtime> _runtime;
  std::unique_ptr<engine::AssetDatabase> _database;
  std::filesystem::path _dataDir;
  LevelsManager* _levels = nullptr;
  bool _started = false;
  std::vector<std::string> _contentErrors;
};

}  // namespace thudder
