#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {
class Collider;
}

namespace ov_thudder {

// Switches the object's collider off `_disableAfterThisSeconds` seconds of game time after
// each activation; a new activation cancels the pending call and starts again. The call is
// tied to the object (deactivating it does not cancel the call).
class DisableColliderAfterSeconds : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  float _disableAfterThisSeconds = 0;
  engine::RoutineHandle _disableRoutine;
  engine::Handle<engine::Collider> _collider;
};

}  // namespace ov_thudder
