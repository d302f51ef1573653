#pragma once
#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "game/Storage/StoredGameData.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/OrvaneSystem.h"
#include "game/Systems/LocalStorage/OVUtility_PersistentStorage.h"

// The game save: writes the listed variables to one JSON file in the persistent data
// directory whenever one of its save notifications fires, and reads them back once, when the
// boot sequence initialises it.
//
// The file is replaced atomically: a save interrupted midway leaves the previous save whole.
// Load reports completion itself, and Initialize reports it again after Load returns, so one
// Initialize fires onSystemInitialized twice.
class StorageSystem : public Orvane::Systems::Core::OrvaneSystem {
 public:
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;

  std::vector<SimpleEvent*> onSaveEvents;
  std::string fileName = "data.pv";

  // Hooks completion, then subscribes Save to every save notification (and the reverse).
  void OnEnable() override;
  void OnDisable() override;
  // The base Initialize (its BEGIN line), Load, then fires onSystemInitialized.
  void Initialize() override;

  // Writes the whole file from the current values. Nothing is written when the save has
  // duplicate names; a failed write is logged and leaves the previous file as it was.
  void Save();
  // Applies the file when there is one ("File does not exist" otherwise), then fires
  // onSystemInitialized.
  void Load();

  // The data reset: ResetValue on every saved variable (upgrade systems go back to level 0).
  // Reset() on a StorageSystem runs this one; Reset() through the OrvaneSystem interface, as
  // the boot sequence calls it, runs the system reset and leaves the variables alone.
  struct DataReset {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
  void Reset(DataReset = {}) { ResetData(); }  // hides OrvaneSystem::Reset on purpose
#pragma GCC diagnostic pop
  void ResetData();

  StoredGameData& gameData() { return _gameData; }

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  StoredGameData _gameData;
  OVUtility_PersistentStorage _storageUtility;
};
