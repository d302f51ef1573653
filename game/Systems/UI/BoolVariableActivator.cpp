/*
 * Applies the flag once on activation and again on each change notice, so the objects are right
 * even if the flag changed while this component was off. Every pass sets both lists, then
 * schedules the announcement unless that is turned off.
 */
#include "game/Systems/UI/BoolVariableActivator.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/UI/UIBehaviour.h"
#include "game/Systems/UI/UIState.h"

namespace Orvane::Systems::Utility {

void BoolVariableActivator::OnEnable() {
  Apply();
  if (_variable) _subscriptions.Add<&BoolVariableActivator::Apply>(_variable->onValueChanged, this);
}

void BoolVariableActivator::OnDisable() { _subscriptions.Clear(); }

void BoolVariableActivator::Apply() {
  // A missing variable counts as false: the active list goes off and the inactive list on.
  bool value = _variable && _variable->Value();
  for (auto& g : _activeObjects)
    if (engine::GameObject* o = g.get()) o->SetActive(value);
  for (auto& g : _inactiveObjects)
    if (engine::GameObject* o = g.get()) o->SetActive(!value);
  if (!_announceState) return;
  engine::Handle<BoolVariableActivator> self = this;
  // OnDisable does not cancel this wait, so it holds a handle and gives up if the component is
  // gone by then.
  engine::Scheduler::Get().Delay(0.01f, [self] {
    BoolVariableActivator* a = self.get();
    if (!a) return;
    UIBehaviour* panel = a->GetComponentInParent<UIBehaviour>(true);
    if (panel && panel->currentActiveState) panel->currentActiveState->Activate();
  });
}

void BoolVariableActivator::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_activeObjects", _activeObjects);
  v.Field("_inactiveObjects", _inactiveObjects);
  v.Field("_announceState", _announceState);
}

}  // namespace Orvane::Systems::Utility

ENGINE_REGISTER_TYPE(Orvane::Systems::Utility::BoolVariableActivator)
