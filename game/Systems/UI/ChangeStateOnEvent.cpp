/*
 * Turns an event into a delayed state change: OnEvent schedules the activation and keeps its
 * handle in _pending, through which a repeat or the cancel event stops it.
 */
#include "game/Systems/UI/ChangeStateOnEvent.h"

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/UI/UIState.h"

using Orvane::Systems::UI::UIState;

void ChangeStateOnEvent::OnEnable() {
  if (_event) _subscriptions.Add<&ChangeStateOnEvent::OnEvent>(*_event, this);
  if (_cancelEvent) _subscriptions.Add<&ChangeStateOnEvent::OnCancel>(*_cancelEvent, this);
}

void ChangeStateOnEvent::OnDisable() { _subscriptions.Clear(); }

void ChangeStateOnEvent::OnEvent() {
  _pending.Kill();
  // The state is read now, not when the wait ends, so assigning another one meanwhile does not
  // redirect a pending change.
  UIState* state = _state;
  _pending = engine::Scheduler::Get().Delay(
      _delay,
      [state] {
        if (state) state->Activate();
      },
      gameObject());
}

void ChangeStateOnEvent::VisitFields(engine::FieldVisitor& v) {
  v.Field("_event", _event);
  v.Field("_cancelEvent", _cancelEvent);
  v.Field("_state", _state);
  v.Field("_delay", _delay);
}

ENGINE_REGISTER_TYPE(ChangeStateOnEvent)
