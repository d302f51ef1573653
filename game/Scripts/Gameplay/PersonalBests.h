#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class FloatVariable;
class IntVariable;
class StringVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables
class CustomInput;
class DailyFlight;
class LevelsManager;
class LevelSpawned_Event;
class LevelBegin_Event;
class LevelEnded_Event;
class Thudder_Event;

// The player's best flight of every level: the best distance, the best score (each beaten on
// its own) and the flight id of the farthest flight, which `thudder simulate --replay` and
// "Watch best" play again.
//
// All of it lives in one saved string variable (`_bests`), a JSON object keyed by the level
// template's name, and the daily flight's by "Daily " and its date (only today's is kept):
//   {"Level1":{"distance":137,"score":240,"level":1,"zone":"G","seed":4711,"power":0,"multiplier":0},
//    "Daily 2027-01-04":{"distance":120,"score":180}}
// The daily flight keeps no flight id: replays play the campaign's levels only.
// A flight's id is "LEVEL:ZONE:SEED:POWER:MULTIPLIER": the level's place in the list (from 1),
// the meter zone under the pointer at the tap, the seed of the replay (the frame count at the
// kick) and the two upgrade levels at the kick (from 0).
//
//   On a press of `_tapInput` while the level's meter swings: the zone under its pointer.
//   On Thudder_Event: the seed and the upgrade levels.
//   On LevelBegin_Event: `_newBest` becomes false.
//   On LevelEnded_Event: the flight becomes the last flight ("Save clip" writes it); its
//     distance and score go against the record; a farther flight or a higher score is kept,
//     `_newBest` becomes true and `_onSaveEvent` asks for a save.
//   On LevelSpawned_Event: `_bestText` shows the current level's record ("" without one),
//     `_hasBest` says whether there is one, `_hasBestFlight` whether it has a flight to watch,
//     and `_dailyBestText` shows today's daily record.
// The replay of an id flies the same kick from a fresh level at the fixed frame step; a flight
// flown by hand in a window, whose frames follow the wall clock, may land elsewhere.
//
// A stored flight that no longer fits the content (its level moved or is gone, its zone left
// the level's meter, its upgrade level left the table) cannot replay: it is dropped with a
// warning naming the level and the reason, and the distance and score stay. A `_bests` text
// that is not such an object is reported once and replaced by the next record.
class PersonalBests : public engine::DataAsset {
 public:
  using BoolVariable = Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  using FloatVariable = Orvane::Systems::Core::ReactiveVariables::FloatVariable;
  using IntVariable = Orvane::Systems::Core::ReactiveVariables::IntVariable;
  using StringVariable = Orvane::Systems::Core::ReactiveVariables::StringVariable;
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;

  // The record of one level.
  struct Record {
    int32_t distance = 0;
    int32_t score = 0;
    std::string flight;  // the farthest flight's id; "" when there is none to replay
  };

  // The current level's record (the daily flight's while it is flown); nothing before its
  // first finished flight.
  std::optional<Record> CurrentRecord() const;
  // The record under a key; nothing when there is none.
  std::optional<Record> RecordOf(const std::string& key) const;
  // "Watch best": asks for the current level's best flight to be played again. The window
  // takes the request with TakeWatchRequest; without a flight to watch nothing is asked.
  void RequestWatch();
  // The flight id asked for since the last call ("" when none), and forgets it.
  std::string TakeWatchRequest();

  // The flight that ended last, as the finish screen shows it.
  struct Flight {
    std::string level;  // the key of its record: the level template's name, or the daily's
    int32_t distance = 0;
    std::string id;  // "" when it cannot be replayed (no zone seen, the daily flight)
  };
  // "Save clip": asks for the flight that ended last to be written as a clip. The window takes
  // the request with TakeClipRequest.
  void RequestClip();
  std::optional<Flight> TakeClipRequest();

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  LevelsManager* levels() const { return _levels; }
  StringVariable* bests() const { return _bests; }

 private:
  void OnTap();
  void OnKick(const Thudder_Event&);
  void OnLevelBegin(const LevelBegin_Event&);
  void OnLevelEnded(const LevelEnded_Event&);
  void OnLevelSpawned(const LevelSpawned_Event&);
  // Shows the current level's record, dropping a flight that no longer fits the content.
  void Refresh();
  // The key of the level being flown; "" without one.
  std::string CurrentKey() const;
  // Writes a record into `target` through `context` ({0} distance, {1} score); "" for none.
  void Show(StringVariable* target, const char* field, const std::string& context, const std::optional<Record>& record);

  StringVariable* _bests = nullptr;
  LevelsManager* _levels = nullptr;
  IntVariable* _distance = nullptr;
  FloatVariable* _score = nullptr;
  CustomInput* _tapInput = nullptr;
  BoolVariable* _newBest = nullptr;
  BoolVariable* _hasBest = nullptr;
  BoolVariable* _hasBestFlight = nullptr;
  StringVariable* _bestText = nullptr;
  SimpleEvent* _onSaveEvent = nullptr;
  DailyFlight* _daily = nullptr;
  StringVariable* _dailyBestText = nullptr;
  std::string _bestTextContext = "Best {0} m  Score {1}";
  std::string _dailyBestTextContext = "Today's best {0} m  Score {1}";

  // The flight under way.
  std::string _zone;
  uint64_t _seed = 0;
  int32_t _power = 0;
  int32_t _multiplier = 0;
  std::string _watchRequest;
  std::optional<Flight> _lastFlight;
  std::optional<Flight> _clipRequest;
  bool _clipRequested = false;
  bool _reportedUnreadable = false;
  engine::Subscriptions<5> _subscriptions;
};
