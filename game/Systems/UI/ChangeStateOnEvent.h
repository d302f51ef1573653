#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/routines/RoutineHandle.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::UI {
class UIState;
}

// Activates a state a while after an event (game time, tied to this object); a second event
// restarts the wait and the cancel event drops the pending change. Deactivation stops the
// listening, not a pending change.
class ChangeStateOnEvent : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  Orvane::Systems::Core::Events::SimpleEvent* _event = nullptr;
  Orvane::Systems::Core::Events::SimpleEvent* _cancelEvent = nullptr;
  Orvane::Systems::UI::UIState* _state = nullptr;
  float _delay = 0;

 private:
  void OnEvent();
  void OnCancel() { _pending.Kill(); }
  engine::RoutineHandle _pending;
  engine::Subscriptions<2> _subscriptions;
};
