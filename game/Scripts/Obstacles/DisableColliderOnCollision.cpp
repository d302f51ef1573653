/*
 * Filters contacts by tag and lets the first accepted one start a delayed collider switch-off,
 * with the routine handle doubling as the "already waiting" flag.
 */
#include "game/Scripts/Obstacles/DisableColliderOnCollision.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/routines/Scheduler.h"

void DisableColliderOnCollision::Awake() { _collider = GetComponent<engine::Collider>(); }

void DisableColliderOnCollision::OnCollisionEnter(const engine::Collision& collision) {
  // With a tag set, a contact that carries no object is ignored too.
  if (!_collisionTag.empty() && !(collision.gameObject && collision.gameObject->CompareTag(_collisionTag))) return;
  // With a wait of 2 seconds, contacts at 0 and 1.5 seconds still switch the collider off at 2,
  // not 3.5.
  if (_waitRoutineHandler.IsRunning()) return;
  engine::Handle<engine::Collider> collider = _collider;
  _waitRoutineHandler = engine::Scheduler::Get().Delay(
      _waitForSeconds,
      [collider] {
        if (engine::Collider* c = collider.get()) c->setEnabled(false);
      },
      gameObject());
}

void DisableColliderOnCollision::VisitFields(engine::FieldVisitor& v) {
  v.Field("_collisionTag", _collisionTag);
  v.Field("_waitForSeconds", _waitForSeconds);
}

ENGINE_REGISTER_TYPE(DisableColliderOnCollision)
