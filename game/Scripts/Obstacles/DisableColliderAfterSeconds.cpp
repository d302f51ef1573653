/*
 * Awake finds the collider once, and each activation then schedules a delayed call that switches
 * it off. One routine handle holds that call. Nothing here switches the collider back on, so a
 * reactivated object keeps it off unless other code enables it.
 */
#include "game/Scripts/Obstacles/DisableColliderAfterSeconds.h"

#include "engine/core/GameObject.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Scheduler.h"

namespace ov_thudder {

void DisableColliderAfterSeconds::Awake() { _collider = GetComponent<engine::Collider>(); }

void DisableColliderAfterSeconds::OnEnable() {
  // Without this, a call left from an earlier activation could switch the collider off before the
  // new delay has passed.
  _disableRoutine.Kill();
  engine::Handle<engine::Collider> collider = _collider;
  _disableRoutine = engine::Scheduler::Get().Delay(
      _disableAfterThisSeconds,
      [collider] {
        if (engine::Collider* c = collider.get()) c->setEnabled(false);
      },
      gameObject());
}

void DisableColliderAfterSeconds::VisitFields(engine::FieldVisitor& v) {
  v.Field("_disableAfterThisSeconds", _disableAfterThisSeconds);
}

}  // namespace ov_thudder

ENGINE_REGISTER_TYPE(ov_thudder::DisableColliderAfterSeconds)
ENGINE_REGISTER_TYPE_CHECK(ov_thudder::DisableColliderAfterSeconds,
                           [](ov_thudder::DisableColliderAfterSeconds& d, engine::ContentCheckContext& ctx) {
                             // A component without an object is passed over, as there is nothing
                             // to search for a collider.
                             if (d.gameObject() && !d.gameObject()->GetComponent<engine::Collider>())
                               ctx.Fault(&d, "the object has no collider to switch off");
                           })
