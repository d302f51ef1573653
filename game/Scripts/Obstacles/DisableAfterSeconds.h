#pragma once
#include "engine/core/Component.h"
#include "engine/routines/RoutineHandle.h"

namespace Orvane::Thudder::Scripts::Events {

// Deactivates its own object `_disableAfterThisSeconds` seconds of game time after each
// activation; a new activation cancels the pending call and starts again. The call is tied to
// the object.
class DisableAfterSeconds : public engine::Behaviour {
 public:
  void OnEnable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  float _disableAfterThisSeconds = 0;
  engine::RoutineHandle _disableRoutine;
};

}  // namespace Orvane::Thudder::Scripts::Events
