#include "game/Storage/StorageSystem.h"

#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"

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
  if (auto written = _storageUtility.WriteFile(fileName, *text); !written)
    Log::Error("Storage system \"" + name() + "\" cannot save: " + written.error() +
               "; the previous save is kept");
}

void StorageSystem::Load() {
  if (_storageUtility.FileExists(fileName)) {
    auto text = _storageUtility.ReadFile(fileName);
    if (text)
      _gameData.Load(text.value());
    else
      Log::Error("Storage system \"" + name() + "\" cannot load: " + text.error() +
                 "; every variable keeps its value");
  } else if (auto path = Orvane::Systems::LocalStorage::PersistentFiles::PathOf(fileName); !path) {
    Log::Error("Storage system \"" + name() + "\": " + path.error() + "; nothing is loaded");
  } else {
    Log::Message("File does not exist");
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
