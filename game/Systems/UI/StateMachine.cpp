// The UI state machine: states, the system, sub-states, state buttons and delayed changes.
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/AssetListReferencer.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/UI/ChangeStateOnEvent.h"
#include "game/Systems/UI/PanelComponents.h"
#include "game/Systems/UI/UIState.h"
#include "game/Systems/UI/UIStateButton.h"
#include "game/Systems/UI/UISubState.h"
#include "game/Systems/UI/UISystem.h"

namespace Orvane::Systems::UI {

using Utility::ActionExtensions;
using Utility::Log;

// Without a _system the request is logged and dropped. Otherwise the system decides, so the state
// that ends up current may be a remembered one instead of this one.
void UIState::Activate() {
  if (!_system) {
    Log::Error("UI state '" + name() + "' has no _system; it cannot be activated");
    return;
  }
  _system->ChangeState(this);
}

void UIState::VisitFields(engine::FieldVisitor& v) {
  v.Field("_system", _system);
  v.Field("isPopUp", isPopUp);
  v.Field("subStates", subStates);
}

// With plain state A current, a request for pop-up P stores A in _memorizedState and makes P
// current. A following request for plain state B finds A remembered, so A becomes current and B is
// dropped. The memory is then empty, and the next request for B goes through.
void UISystem::ChangeState(UIState* newState) {
  if (!newState) {
    Log::Error("UISystem '" + name() + "': a change to no state was asked for");
    return;
  }
  // A request while a state is remembered brings that state back; a pop-up (possibly the
  // remembered state itself) remembers the current one.
  while (!newState->isPopUp && _memorizedState) {
    newState = _memorizedState;
    _memorizedState = nullptr;
  }
  // Read before CurrentState is overwritten below; afterwards the pop-up would remember itself.
  if (newState->isPopUp) _memorizedState = CurrentState;
  // The lock is compared with the state chosen above, which may differ from the one asked for. On
  // a mismatch CurrentState stays and no listener is told.
  if (_lockState && _lockState != newState) return;
  // Set before the callbacks run, so a listener that reads CurrentState sees the new state. Asking
  // for the state that is already current notifies again.
  CurrentState = newState;
  ActionExtensions::Fire(onStateChanged, newState);
}

// Null is passed on too: no sub-state equals it, so the listening ones hide their content.
void UISystem::ChangeSubstate(UISubState* newSubState) {
  CurrentSubState = newSubState;
  ActionExtensions::Fire(onSubStateChanged, newSubState);
}

void UISystem::Initialize() {
  OrvaneSystem::Initialize();
  // Without the scene's asset list no registration can be dropped; the system still
  // completes so that the boot sequence goes on.
  auto* list = engine::Runtime::Current().FindFirstObjectOfType<Orvane::AssetListReferencer>();
  if (!list) {
    Log::Error("UISystem '" + name() + "': the scene has no AssetListReferencer; sub-state registrations are kept");
  } else {
    // The cast gives null for empty entries and for assets of other types, so only sub-states are
    // reset.
    for (engine::DataAsset* a : list->assetList)
      if (auto* sub = dynamic_cast<UISubState*>(a)) sub->Reset();
  }
  ActionExtensions::Fire(onSystemInitialized);
}

// The two states are cleared here without firing onStateChanged, so panels are not told.
void UISystem::Reset() {
  OrvaneSystem::Reset();
  CurrentState = nullptr;
  _memorizedState = nullptr;
}

// Registering the same sub-panel twice keeps one entry. The sibling index is taken at this moment
// and does not follow later reordering.
void UISubState::Register(UISubBehaviour* b) {
  for (auto& [h, index] : subBehaviours)
    if (h.get() == b) return;
  subBehaviours.emplace_back(b, b->transform()->GetSiblingIndex());
}

void UISubState::UnRegister(UISubBehaviour* b) {
  std::erase_if(subBehaviours, [b](const auto& e) { return e.first.get() == b; });
}

// Gives the lowest recorded sibling index, for example 2 for entries with 4, 2 and 7, and INT_MAX
// when nothing is registered.
int UISubState::FirstActiveIndex() const {
  int first = INT_MAX;
  for (auto& [h, index] : subBehaviours) first = std::min(first, index);
  return first;
}

void UISubState::OnEnable() {
  if (_system) _system->onSubStateChanged.Add<&UISubState::OnSubStateChanged>(this);
}

void UISubState::OnDisable() {
  if (_system) _system->onSubStateChanged.Remove<&UISubState::OnSubStateChanged>(this);
}

// Each subscribed sub-state hears the change and compares the selection with itself: the selected
// one shows its sub-panels, the others hide theirs.
void UISubState::OnSubStateChanged(UISubState* selected) {
  // Over a copy: showing or hiding content may register or unregister sub-panels.
  auto entries = subBehaviours;
  for (auto& [h, index] : entries) {
    UISubBehaviour* b = h.get();
    if (!b) continue;
    if (selected == this)
      b->ActivateContent();
    else
      b->DeactivateContent();
  }
}

void UISubState::VisitFields(engine::FieldVisitor& v) { v.Field("_system", _system); }

void UIStateButton::OnButtonClick() {
  if (_state) _state->Activate();
}

void UIStateButton::VisitFields(engine::FieldVisitor& v) { v.Field("_state", _state); }

}  // namespace Orvane::Systems::UI

using Orvane::Systems::UI::UIState;

void ChangeStateOnEvent::OnEnable() {
  if (_event) _event->Subscribe<&ChangeStateOnEvent::OnEvent>(this);
  if (_cancelEvent) _cancelEvent->Subscribe<&ChangeStateOnEvent::OnCancel>(this);
}

void ChangeStateOnEvent::OnDisable() {
  if (_event) _event->Unsubscribe<&ChangeStateOnEvent::OnEvent>(this);
  if (_cancelEvent) _cancelEvent->Unsubscribe<&ChangeStateOnEvent::OnCancel>(this);
}

// A new event replaces the pending change and starts the wait again: with a _delay of 2, events at
// 0 and 1.5 seconds lead to one change at 3.5. The state is copied first, so the callback uses the
// one set when the event arrived.
void ChangeStateOnEvent::OnEvent() {
  _pending.Kill();
  UIState* state = _state;
  _pending = engine::Scheduler::Get().Delay(_delay, [state] {
    if (state) state->Activate();
  }, gameObject());
}

void ChangeStateOnEvent::VisitFields(engine::FieldVisitor& v) {
  v.Field("_event", _event);
  v.Field("_cancelEvent", _cancelEvent);
  v.Field("_state", _state);
  v.Field("_delay", _delay);
}

ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIState)
ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UISystem)
ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UISubState)
ENGINE_REGISTER_TYPE(Orvane::Systems::UI::UIStateButton)
ENGINE_REGISTER_TYPE(ChangeStateOnEvent)
