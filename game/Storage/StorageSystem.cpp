#include "game/Storage/StorageSystem.h"

#include "engine/data/TypeRegistry.h"
#include "engine/storage/FileIO.h"
#include "game/Storage/DamagedSaves.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"

using Orvane::Systems::LocalStorage::PersistentFiles;
using Orvane::Systems::Utility::ActionExtensions;
using Orvane::Systems::Utility::Log;

void StorageSystem::OnEnable() {
  OrvaneSystem::OnEnable();
  for (SimpleEvent* e : onSaveEvents)
    if (e) e->Subscribe<&StorageSystem::Save>(this);
}

void StorageSystem::OnDisable() {
  OrvaneSystem::OnDisable();
  for (SimpleEvent* e : onSaveEvents)
    if (e) e->Unsubscribe<&StorageSystem::Save>(this);
}

void StorageSystem::Initialize() {
  OrvaneSystem::Initialize();
  Load();
  ActionExtensions::Fire(onSystemInitialized);
}

void StorageSystem::Save() {
  std::optional<std::string> text = _gameData.Save();
  if (!text) return;
  if (_damage && !KeepDamagedFile()) return;
  if (auto written = _storageUtility.WriteFile(fileName, *text); !written)
    Log::Error("Storage system \"" + name() + "\" cannot save: " + written.error() + "; the previous save is kept");
}

bool StorageSystem::KeepDamagedFile() {
  auto kept = DamagedSaves::MoveAside(fileName);
  std::string file = fileName;
  if (auto path = PersistentFiles::PathOf(fileName)) file = path.value().string();
  if (!kept) {
    Log::Error("Storage system \"" + name() + "\" cannot keep the damaged save '" + file + "' aside (" + kept.error() +
               "); nothing is saved, so it is not lost");
    return false;
  }
  if (kept.value())
    Log::Warning("Save file '" + file + "' could not be loaded (" + *_damage + "); it is kept as '" +
                 kept.value()->string() + "' and a new save is written");
  _damage.reset();
  return true;
}

void StorageSystem::Load() {
  _damage.reset();
  auto path = PersistentFiles::PathOf(fileName);
  if (!path) {
    Log::Error("Storage system \"" + name() + "\": " + path.error() + "; nothing is loaded");
  } else if (auto kind = engine::FileIO::NonRegularKind(path.value())) {
    Log::Error("Storage system \"" + name() + "\" cannot load: '" + path.value().string() +
               "' is not a regular file (" + *kind + "); every variable keeps its value and nothing is saved over it");
  } else if (!_storageUtility.FileExists(fileName)) {
    Log::Message("File does not exist");
  } else if (auto text = _storageUtility.ReadFile(fileName, kMaxFileBytes); !text) {
    Log::Error("Storage system \"" + name() + "\" cannot load: " + text.error() + "; every variable keeps its value");
    _damage = text.error();
  } else {
    _damage = _gameData.Load(text.value());
  }
  ActionExtensions::Fire(onSystemInitialized);
}

void StorageSystem::ResetData() { _gameData.Reset(); }

void StorageSystem::VisitFields(engine::FieldVisitor& v) {
  OrvaneSystem::VisitFields(v);
  v.Field("_gameData", _gameData);
  v.Field("onSaveEvents", onSaveEvents);
  v.Field("fileName", fileName);
}

ENGINE_REGISTER_TYPE(StorageSystem)
