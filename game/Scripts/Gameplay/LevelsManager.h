#pragma once
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscriptions.h"
#include "game/Scripts/Gameplay/Level.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class FloatVariable;
class IntVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables
class LevelStarted_Event;
class LevelDestroyed_Event;

// Owns the level list and the current level's instance.
//
//   StartLevel (on `_sceneCreated`, and after a level is left): instantiates the current
//     level's template at the scene root, sets the progression to 0, raises LevelSpawned_Event.
//   On LevelStarted_Event (the kick): the ground flag returns to its default value (notified).
//   On LevelDestroyed_Event: the instance is destroyed (gone at the end of the frame, so it
//     still hears the rest of the event), the index advances by one when the progression
//     reached 0.95 and a later level exists, the next level starts (its LevelSpawned_Event is
//     delivered inside this handler), then `_onSaveEvent` asks for a save.
//
// An extra level (the daily flight) may take the current instance's place: StartExtraLevel
// destroys the instance, instantiates the given template in its place and raises
// LevelSpawned_Event; the index and the current entry (and so its upgrades) stay the
// campaign's, and the LevelDestroyed_Event that ends it never advances the index. A template
// that cannot be built is named in the log and the current instance stays.
//
// A level whose template cannot be built (faults in its file, none set, no such template) is
// skipped: the next entry of the list that can be built is spawned in its place, the index left
// as it is; the fault is named once per level and run, in the log and as a toast. When no
// entry can be built, nothing is spawned (said the same way) and LevelSpawned_Event is still
// raised.
//
// The current level is the entry at the stored index modulo the list's length, the remainder
// taken non-negative: an index beyond the list (a save of a longer list) plays the level at
// the remainder and never advances; a negative one maps into the list too. An empty list is a
// content fault; at run time it logs an error and spawns nothing.
class LevelsManager : public engine::DataAsset {
 public:
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;
  using BoolVariable = Orvane::Systems::Core::ReactiveVariables::BoolVariable;
  using FloatVariable = Orvane::Systems::Core::ReactiveVariables::FloatVariable;
  using IntVariable = Orvane::Systems::Core::ReactiveVariables::IntVariable;

  static constexpr float kAdvanceProgression = 0.95f;
  // How long the toast naming a level that cannot be built stays (game seconds).
  static constexpr float kFaultNoticeSeconds = 10;

  // The current entry; null when the list is empty.
  const ov_thudder::Level* CurrentLevel() const;
  // The index CurrentLevel reads; -1 when the list is empty.
  int32_t CurrentLevelIndex() const;
  // The instance of the current level; null before the first level and once it is destroyed.
  engine::GameObject* currentLevelGO() const { return _currentLevelGO.get(); }
  void StartExtraLevel(const engine::TemplateRef& level);
  // True from StartExtraLevel until the LevelDestroyed_Event that ends the extra level.
  bool extraLevel() const { return _extraLevel; }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  const std::vector<ov_thudder::Level>& levels() const { return _levels; }
  IntVariable* currentLevelVariable() const { return _currentLevel; }
  FloatVariable* playerProgression() const { return _playerProgression; }
  BoolVariable* playerHitGround() const { return _playerHitGround; }
  SimpleEvent* sceneCreated() const { return _sceneCreated; }
  SimpleEvent* onSaveEvent() const { return _onSaveEvent; }

 private:
  void StartLevel();
  void OnLevelStarted(const LevelStarted_Event&);
  void OnLevelEnded(const LevelDestroyed_Event&);
  // Names the fault of the level at `index` and the level played instead (`playedInstead`,
  // or none when it is the list's length).
  void ReportSkipped(size_t index, const std::string& fault, size_t playedInstead);

  SimpleEvent* _sceneCreated = nullptr;
  SimpleEvent* _onSaveEvent = nullptr;
  FloatVariable* _playerProgression = nullptr;
  BoolVariable* _playerHitGround = nullptr;
  std::vector<ov_thudder::Level> _levels;
  IntVariable* _currentLevel = nullptr;
  engine::Handle<engine::GameObject> _currentLevelGO;
  bool _extraLevel = false;
  //
  std::vector<size_t> _reportedLevels;  // levels whose fault was named
  engine::Subscriptions<3> _subscriptions;
};
