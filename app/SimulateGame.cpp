/*
 * Sets up a game cut off from the player's save and boots it on request. Load makes the temporary
 * data directory, loads the assets and stages the scene; Start places it. The data directory and
 * the video setting are global to the process, so the destructor puts them back.
 */
#include "app/SimulateGame.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/MediaDirectory.h"
#include "engine/core/PersistentData.h"
#include "engine/data/AssetDatabase.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Storage/StorageSystem.h"
#include "game/Systems/Core/EventBus/EventManager.h"

namespace thudder {

// Simulated flights show no pictures: their videos keep time without decoding any.
SimulateGame::SimulateGame() : _runtime(std::make_unique<engine::Runtime>()) {
  engine::VideoPlayer::SetDecodePictures(false);
}

// The runtime goes before the database that holds its templates, then the bus forgets
// whatever the game left on it.
SimulateGame::~SimulateGame() {
  _runtime->Quit();
  _runtime.reset();
  _database.reset();
  Orvane::Thudder::Scripts::Events::EventManager::ClearAll();
  // With an error code, remove_all reports a failure instead of throwing out of the destructor; a
  // leftover directory is tolerated.
  std::error_code ec;
  if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
  engine::PersistentData::SetOverride({});
  engine::VideoPlayer::SetDecodePictures(true);
}

bool SimulateGame::Load(const std::filesystem::path& content, std::string& error) {
  if (!std::filesystem::is_directory(content)) {
    error = "the content directory '" + content.string() + "' does not exist";
    return false;
  }
  // mkdtemp replaces the X's in place, so afterwards `pattern` holds the name of the new
  // directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "thudder-simulate-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error = "cannot create a data directory for the simulation under '" +
            std::filesystem::temp_directory_path().string() + "'";
    return false;
  }
  _dataDir = pattern;
  // Set before the assets load, so that anything they read already comes from the empty directory.
  engine::PersistentData::SetOverride(_dataDir);

  engine::MediaDirectory::Set(content);
  _database = std::make_unique<engine::AssetDatabase>(content);
  _database->LoadAssets(*_runtime);
  _database->BuildTemplates();  // here once, so that no flight pays for it
  _database->StageScene();
  for (const engine::DataError& e : _database->errors()) _contentErrors.push_back(e.ToString());

  for (const auto& asset : _runtime->assets()) {
    if (auto* storage = dynamic_cast<StorageSystem*>(asset.get())) {
      for (auto* e : storage->onSaveEvents)
        if (e) e->Unsubscribe<&StorageSystem::Save>(storage);
    }
    // The first level list found is kept.
    if (!_levels) _levels = dynamic_cast<LevelsManager*>(asset.get());
  }
  return true;
}

bool SimulateGame::Start(std::string& error) {
  if (!_database || _started) {
    error = _started ? "the game has already started: a flight needs a freshly loaded game" : "no content is loaded";
    return false;
  }
  // Set before the scene is placed, so a second Start is refused even while the first is still
  // booting.
  _started = true;
  _database->PlaceScene(*_runtime);
  return true;
}

}  // namespace thudder
