#pragma once
#include "engine/core/CallbackList.h"
#include "game/Systems/Core/OrvaneSystem.h"

namespace Orvane::Systems::UI {

class UIState;
class UISubState;

// The UI state machine: one current state, a memory of the state under a pop-up, an
// optional lock, and an independent sub-state selection.
//   ChangeState(s): a pop-up remembers the current state and becomes current; any other
//   request while a state is remembered brings the remembered one back instead (and forgets
//   it); the lock, when set, refuses every state but itself. An accepted change fires
//   onStateChanged, also when the state is already current.
class UISystem : public Core::OrvaneSystem {
 public:
  UIState* CurrentState = nullptr;
  UISubState* CurrentSubState = nullptr;
  engine::CallbackList<UIState*> onStateChanged;
  engine::CallbackList<UISubState*> onSubStateChanged;

  void ChangeState(UIState* newState);
  void ChangeSubstate(UISubState* newSubState);
  // Null lifts the lock.
  void LockStateFor(UIState* state) { _lockState = state; }
  // Base initialisation, then drops every sub-state registration (the sub-states listed by
  // the scene's asset list), then announces completion.
  void Initialize() override;
  // Not initialised; no current or remembered state (the lock and sub-state stay).
  void Reset() override;

  UIState* memorizedState() const { return _memorizedState; }
  UIState* lockState() const { return _lockState; }

 private:
  UIState* _lockState = nullptr;
  UIState* _memorizedState = nullptr;
};

}  // namespace Orvane::Systems::UI
