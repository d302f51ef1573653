#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"

namespace Orvane::Systems::UI {
class UISystem;
class UIState;
}  // namespace Orvane::Systems::UI
class LevelBegin_Event;
class LevelEnded_Event;
class LevelDestroyed_Event;

// Switches the screens along the level cycle: at its first frame it initialises the UI system
// and shows the initial state; then LevelBegin_Event shows the gameplay state, LevelEnded_Event
// the finish state and LevelDestroyed_Event the upgrades state, each time the event comes
// (also when that state is already current). It listens while its object is active.
class UIHandler : public engine::Behaviour {
 public:
  using UISystem = Orvane::Systems::UI::UISystem;
  using UIState = Orvane::Systems::UI::UIState;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  UISystem* uiSystem() const { return _uiSystem; }
  UIState* initialState() const { return _initialState; }
  UIState* gameplayState() const { return _gameplayState; }
  UIState* finishState() const { return _finishState; }
  UIState* upgradesState() const { return _upgradesState; }

 private:
  void OnLevelLoaded(const LevelBegin_Event&) { Show(_gameplayState); }
  void OnLevelEnded(const LevelEnded_Event&) { Show(_finishState); }
  void OnLevelDestroyed(const LevelDestroyed_Event&) { Show(_upgradesState); }
  static void Show(UIState* state);

  UISystem* _uiSystem = nullptr;
  UIState* _initialState = nullptr;
  UIState* _gameplayState = nullptr;
  UIState* _finishState = nullptr;
  UIState* _upgradesState = nullptr;
  engine::Subscriptions<3> _subscriptions;
};
