/*
 * Each activation swaps the delayed call held in one routine handle, so this component has at most
 * one deactivation pending.
 */
#include "game/Scripts/Obstacles/DisableAfterSeconds.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"

namespace Orvane::Thudder::Scripts::Events {

void DisableAfterSeconds::OnEnable() {
  _disableRoutine.Kill();
  // The callback captures a handle and looks the object up when it runs, so an object that is gone
  // by then is skipped.
  engine::Handle<engine::GameObject> self = gameObject();
  _disableRoutine = engine::Scheduler::Get().Delay(
      _disableAfterThisSeconds,
      [self] {
        if (engine::GameObject* g = self.get()) g->SetActive(false);
      },
      gameObject());
}

void DisableAfterSeconds::VisitFields(engine::FieldVisitor& v) {
  v.Field("_disableAfterThisSeconds", _disableAfterThisSeconds);
}

}  // namespace Orvane::Thudder::Scripts::Events

ENGINE_REGISTER_TYPE(Orvane::Thudder::Scripts::Events::DisableAfterSeconds)
