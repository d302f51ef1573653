#include "game/Storage/StorageSystem.h"

#include <filesystem>
#include <system_error>

#include "engine/data/TypeRegistry.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/FileIO.h"
#include "game/Storage/DamagedSaves.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/LocalStorage/PersistentFiles.h"
#include "game/Systems/UI/Message.h"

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
  if (_unopened) {
    SaveFailed("the save '" + FilePath() + "' could not be opened (" + *_unopened +
               "); it is left as it is and this game plays without saving");
    return;
  }
  if (_damage && !KeepDamagedFile()) return;
  if (auto written = _storageUtility.WriteFile(fileName, *text); !written) {
    SaveFailed(written.error() + "; the previous save is kept");
    return;
  }
  _lastSaveFault.clear();
  ++_saves;
}

void StorageSystem::SaveFailed(const std::string& why) {
  // A refusal (the data directory held by another process, a save that could not be opened)
  // is the run's announced way of playing, not a failed write.
  if (!_unopened && !engine::DataDirectoryLock::writesRefused()) ++_failedSaves;
  // Said once: a refusal that holds for the whole run (a held data directory, a save that
  // could not be opened) would otherwise repeat at every level.
  if (why == _lastSaveFault) return;
  _lastSaveFault = why;
  Log::Error("Storage system \"" + name() + "\" cannot save: " + why);
}

std::string StorageSystem::FilePath() const {
  if (auto path = PersistentFiles::PathOf(fileName)) return path.value().string();
  return fileName;
}

void StorageSystem::ShowNotice(const std::string& text) {
  _notice = text;
  Orvane::UI::Message::Message::ShowNextFrame(text, kNoticeSeconds);
}

bool StorageSystem::KeepDamagedFile() {
  auto kept = DamagedSaves::MoveAside(fileName);
  const std::string file = FilePath();
  if (!kept) {
    SaveFailed("the damaged save '" + file + "' cannot be kept aside (" + kept.error() +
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
  _unopened.reset();
  _notice.reset();
  _lastSaveFault.clear();
  auto path = PersistentFiles::PathOf(fileName);
  std::error_code ec;
  if (!path) {
    Log::Error("Storage system \"" + name() + "\": " + path.error() + "; nothing is loaded");
  } else if (auto kind = engine::FileIO::NonRegularKind(path.value())) {
    Log::Error("Storage system \"" + name() + "\" cannot load: '" + path.value().string() +
               "' is not a regular file (" + *kind + "); every variable keeps its value and nothing is saved over it");
  } else if (!_storageUtility.FileExists(fileName)) {
    Log::Message("File does not exist");
  } else if (const auto size = std::filesystem::file_size(path.value(), ec); !ec && size > kMaxFileBytes) {
    // Too large to be a save: refused unread, and kept aside as damaged.
    // (It reads only if the file shrank since its size was taken; it is still not loaded then.)
    auto text = _storageUtility.ReadFile(fileName, kMaxFileBytes);
    const std::string why = text ? std::string() : text.error();
    Log::Error("Storage system \"" + name() + "\" cannot load: " + why + "; every variable keeps its value");
    _damage = why;
  } else if (auto text = _storageUtility.ReadFile(fileName, kMaxFileBytes); !text) {
    // An intact save may sit behind a permission or an I/O error: it stays where it is, and
    // nothing is written over it.
    Log::Error("Storage system \"" + name() + "\" cannot load: " + text.error() +
               "; every variable keeps its value, the file is left as it is and nothing is saved");
    _unopened = text.error().substr(text.error().rfind(": ") + 2);
    ShowNotice(kUnopenedNotice);
  } else {
    _damage = _gameData.Load(text.value());
  }
  // The lock's state, not the platform: a browser tab open twice is told the same way.
  if (engine::DataDirectoryLock::writesRefused() && !_notice) ShowNotice(kHeldElsewhereNotice);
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
