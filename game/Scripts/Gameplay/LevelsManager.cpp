/*
 * Runs the cycle of levels: pick an entry, spawn it, announce it, and on its end decide whether
 * the stored index moves on. The scene event starts the first round, and OnLevelEnded starts each
 * later one by calling StartLevel itself. StartExtraLevel swaps in another instance between the
 * two, and `_extraLevel` carries that fact to the next end event. The progression variable is
 * shared state: it is reset at every spawn and read at the end, so the order of those two steps
 * matters.
 */
#include "game/Scripts/Gameplay/LevelsManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/UI/Message.h"

using Orvane::Systems::Utility::Log;
using Orvane::Thudder::Scripts::Events::EventManager;

int32_t LevelsManager::CurrentLevelIndex() const {
  if (_levels.empty()) return -1;
  const int64_t count = static_cast<int64_t>(_levels.size());
  const int64_t stored = _currentLevel ? _currentLevel->Value() : 0;
  // The remainder in C++ takes the sign of the dividend, hence the second step. With 5 levels a
  // stored 7 gives 2, and a stored -1 gives -1, then 4, then 4. The signed 64-bit type keeps a
  // negative index from being turned into a huge unsigned number and leaves room for the addition.
  return static_cast<int32_t>(((stored % count) + count) % count);
}

const ov_thudder::Level* LevelsManager::CurrentLevel() const {
  const int32_t index = CurrentLevelIndex();
  // The pointer refers to an element of `_levels`, so it holds only as long as that list is not
  // changed.
  return index < 0 ? nullptr : &_levels[static_cast<size_t>(index)];
}

void LevelsManager::StartLevel() {
  const int32_t current = CurrentLevelIndex();
  if (current < 0) {
    Log::Error("LevelsManager '" + name() + "': the level list (_levels) is empty; no level is spawned");
    return;
  }
  // A level that cannot be built is skipped: the next one in the list that can be is played in
  // its place. The index stays, so the level plays again once its content is fixed.
  const size_t count = _levels.size();
  engine::GameObject* spawned = nullptr;
  std::string fault;
  // Tries each entry at most once, beginning with the current one and wrapping at the end: with 4
  // levels and current index 2 the order is 2, 3, 0, 1. It stops at the first that spawns.
  for (size_t step = 0; step < count && !spawned; ++step) {
    const size_t index = (static_cast<size_t>(current) + step) % count;
    const engine::TemplateRef& obj = _levels[index].obj;
    if (obj) spawned = engine::Instantiate(obj);
    if (spawned) {
      if (step > 0) ReportSkipped(static_cast<size_t>(current), fault, index);
    } else if (step == 0) {
      // Only the first step records a fault, because the report is about the current level; faults
      // of later entries tried in its place are passed over without a message.
      fault = !obj ? "_levels[" + std::to_string(index) + "].obj is not set"
                   : (obj.get()->fault().empty() ? "its template '" + obj.name() + "' has faults" : obj.get()->fault());
    }
  }
  _currentLevelGO = spawned;
  // Passing the list's length as the level played instead is the sign for "none", which
  // ReportSkipped tells from a real index by comparing it with the size.
  if (!spawned) ReportSkipped(static_cast<size_t>(current), fault, count);
  // Reset before the event, so that listeners already read 0. Both steps also run when nothing
  // could be spawned.
  if (_playerProgression) _playerProgression->SetValue(0);
  EventManager::Raise(LevelSpawned_Event{});
}

void LevelsManager::StartExtraLevel(const engine::TemplateRef& level) {
  // Checked before the current level goes: a template that cannot be built leaves it in place.
  if (!level || !level.get()->prototype()) {
    const std::string fault = !level                         ? "has no template"
                              : level.get()->fault().empty() ? "cannot be built"
                                                             : "cannot be built (" + level.get()->fault() + ")";
    Log::Error("LevelsManager '" + name() + "': the extra level " + fault + "; the current level stays");
    return;
  }
  if (engine::GameObject* go = _currentLevelGO.get()) engine::Object::Destroy(go);
  // Set before LevelSpawned_Event is raised, so that a listener asking extraLevel() during the
  // event gets true.
  _extraLevel = true;
  _currentLevelGO = engine::Instantiate(level);
  if (_playerProgression) _playerProgression->SetValue(0);
  EventManager::Raise(LevelSpawned_Event{});
}

// The key is the index of the level that failed, not of the one played instead. Indexes count from
// 0 and the text from 1, so index 2 is announced as "Level 3".
void LevelsManager::ReportSkipped(size_t index, const std::string& fault, size_t playedInstead) {
  // Said once per level and run, in the log and on screen.
  if (std::find(_reportedLevels.begin(), _reportedLevels.end(), index) != _reportedLevels.end()) return;
  _reportedLevels.push_back(index);
  std::string text = "Level " + std::to_string(index + 1) + " cannot be built (" + fault + "); ";
  text += playedInstead < _levels.size() ? "level " + std::to_string(playedInstead + 1) + " is played in its place"
                                         : "no level of the list can be built, so none is played";
  Log::Error("LevelsManager '" + name() + "': " + text);
  Orvane::UI::Message::Message::ShowNextFrame(text, kFaultNoticeSeconds);
}

void LevelsManager::OnLevelStarted(const LevelStarted_Event&) {
  if (_playerHitGround) _playerHitGround->SetValue(_playerHitGround->defaultValue);
}

void LevelsManager::OnLevelEnded(const LevelDestroyed_Event&) {
  if (engine::GameObject* go = _currentLevelGO.get()) engine::Object::Destroy(go);
  // Must be read before StartLevel below, which sets the variable to 0. A missing variable counts
  // as 0, and the index then stays.
  const float progression = _playerProgression ? _playerProgression->Value() : 0.0f;
  // Reads the flag and clears it in one step, so the level started below counts as a campaign
  // level again.
  const bool extra = std::exchange(_extraLevel, false);
  // With 5 levels a stored 3 moves to 4, while 4 and 7 stay. The size is made signed before 1 is
  // subtracted, so an empty list gives -1 and not a huge number.
  if (!extra && _currentLevel && progression >= kAdvanceProgression &&
      static_cast<int64_t>(_currentLevel->Value()) < static_cast<int64_t>(_levels.size()) - 1)
    _currentLevel->SetValue(_currentLevel->Value() + 1);
  StartLevel();
  // Invoked last, so that a save made in response finds the new index.
  if (_onSaveEvent) _onSaveEvent->Invoke();
}

void LevelsManager::OnEnable() {
  // Without this event the first StartLevel has no trigger, which is why the content check below
  // reports it.
  if (_sceneCreated) _subscriptions.Add<&LevelsManager::StartLevel>(*_sceneCreated, this);
  _subscriptions.Add<&LevelsManager::OnLevelStarted>(EventManager::Channel<LevelStarted_Event>(), this);
  _subscriptions.Add<&LevelsManager::OnLevelEnded>(EventManager::Channel<LevelDestroyed_Event>(), this);
}

void LevelsManager::OnDisable() { _subscriptions.Clear(); }

void LevelsManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_sceneCreated", _sceneCreated);
  v.Field("_onSaveEvent", _onSaveEvent);
  v.Field("_playerProgression", _playerProgression);
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_levels", _levels);
  v.Field("_currentLevel", _currentLevel);
}

ENGINE_REGISTER_TYPE(LevelsManager)

ENGINE_REGISTER_TYPE_CHECK(LevelsManager, [](LevelsManager& m, engine::ContentCheckContext& ctx) {
  if (m.levels().empty()) ctx.Fault(&m, "_levels is empty: the game needs at least one level to play");
  for (size_t i = 0; i < m.levels().size(); ++i) {
    const ov_thudder::Level& level = m.levels()[i];
    const std::string where = "_levels[" + std::to_string(i) + "]";
    if (!level.obj) ctx.Fault(&m, where + ".obj is not set: the level has no template to spawn");
    if (!level.powerUpgrades) ctx.Fault(&m, where + ".powerUpgrades is not set");
    if (!level.scoreMultiplierUpgrades) ctx.Fault(&m, where + ".scoreMultiplierUpgrades is not set");
  }
  // At run time a missing variable does not stop the game: the index reads as 0, and the first
  // level is played over and over.
  if (!m.currentLevelVariable()) ctx.Fault(&m, "_currentLevel is not set: the level index cannot be kept");
  if (!m.playerProgression()) ctx.Fault(&m, "_playerProgression is not set: no level would ever advance");
  if (!m.sceneCreated()) ctx.Fault(&m, "_sceneCreated is not set: the first level would never start");
})
