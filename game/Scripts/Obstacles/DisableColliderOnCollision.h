#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {
class Collider;
}

// Switches the object's collider off `_waitForSeconds` seconds of game time after a contact
// with an object tagged `_collisionTag` (empty: any object). A contact while the delay runs
// neither restarts nor extends it. The call is tied to the object.
class DisableColliderOnCollision : public engine::Behaviour {
 public:
  const engine::RoutineHandle& waitRoutineHandler() const { return _waitRoutineHandler; }
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::string _collisionTag = "Ground";
  float _waitForSeconds = 2;
  engine::Handle<engine::Collider> _collider;
  engine::RoutineHandle _waitRoutineHandler;
};
