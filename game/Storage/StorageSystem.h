#pragma once
#include <cstddef>
#include <optional>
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
//
// Nothing the player saved is lost to a save:
// - a file that could not be read (not JSON, not a JSON object, larger than kMaxFileBytes,
//   unreadable) is moved aside by the first save after that load, as a damaged copy
//   (DamagedSaves), with one warning naming the file, the reason and the copy; a copy that
//   cannot be made stops the save;
// - something under the file's name that is not a regular file (a directory, a named pipe,
//   a device, a link to nothing) is reported as such and never replaced;
// - a file that exists but could not be opened (permission, I/O error) is left as it is:
//   nothing is saved for the rest of the run, and a notice says so on screen;
// - while another process holds the data directory, nothing is written, and a notice says so
//   on screen.
// A save that fails reports why once; the same failure again is counted, not repeated.
class StorageSystem : public Orvane::Systems::Core::OrvaneSystem {
 public:
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;

  // Saves are small; a larger file is refused before it is read (and kept as damaged).
  static constexpr size_t kMaxFileBytes = size_t{16} * 1024 * 1024;
  // The notices shown as a toast (when the scene has one) for kNoticeSeconds of game time.
  static constexpr const char* kHeldElsewhereNotice = "This game is open elsewhere; progress here is not saved";
  static constexpr const char* kUnopenedNotice = "Your save could not be opened; progress here is not saved";
  static constexpr float kNoticeSeconds = 8;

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
  // Applies the file when there is one ("File does not exist" when nothing has its name),
  // then fires onSystemInitialized.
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
  // The notice the last load showed, if any.
  const std::optional<std::string>& notice() const { return _notice; }
  // Saves written since the start, and saves whose write failed (not counting those refused
  // on purpose: a data directory held by another process, a save that could not be opened).
  int saves() const { return _saves; }
  int failedSaves() const { return _failedSaves; }

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // Moves the file that the last load could not read aside; false when it must stay.
  bool KeepDamagedFile();
  void SaveFailed(const std::string& why);
  void ShowNotice(const std::string& text);
  std::string FilePath() const;

  StoredGameData _gameData;
  OVUtility_PersistentStorage _storageUtility;
  std::optional<std::string> _damage;    // why the file on disk could not be loaded
  std::optional<std::string> _unopened;  // why the file on disk could not be opened
  std::optional<std::string> _notice;
  std::string _lastSaveFault;  // the failure last reported
  int _saves = 0;
  int _failedSaves = 0;
};
