// The two components that play a particle system when a shared asset tells them to.
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/Scripts/Obstacles/ActivateParticleOnEvent.h"
#include "game/Scripts/Obstacles/ActivateParticleOnValueChange.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

void ActivateParticleOnEvent::OnEnable() {
  if (_whenToActivate) _subscriptions.Add<&ActivateParticleOnEvent::Activate>(*_whenToActivate, this);
}

void ActivateParticleOnEvent::OnDisable() { _subscriptions.Clear(); }

// The flag goes up before the particle handle is looked at, so a first notification that finds no
// particle system still uses up the one activation. Neither OnEnable nor OnDisable resets it, so
// switching the component off and on does not allow a second play.
void ActivateParticleOnEvent::Activate() {
  if (_wasActivated) return;
  _wasActivated = true;
  if (engine::ParticleSystem* p = _particleSystem.get()) p->Play();
}

void ActivateParticleOnEvent::VisitFields(engine::FieldVisitor& v) {
  v.Field("_whenToActivate", _whenToActivate);
  v.Field("_particleSystem", _particleSystem);
}

// The particle system comes from the object itself, so it is filled here and is not among the
// visited fields.
void ActivateParticleOnValueChange::Awake() { _particleSystem = GetComponent<engine::ParticleSystem>(); }

void ActivateParticleOnValueChange::OnEnable() {
  if (_variable) _subscriptions.Add<&ActivateParticleOnValueChange::OnValueChanged>(_variable->onValueChanged, this);
}

void ActivateParticleOnValueChange::OnDisable() { _subscriptions.Clear(); }

// The new value is read from the variable. With `_activateOnVal` false, a change to true returns
// here and a change to false plays. `_variable` needs no null test because OnEnable subscribes
// only when it is set.
void ActivateParticleOnValueChange::OnValueChanged() {
  if (_variable->Value() != _activateOnVal) return;
  if (engine::ParticleSystem* p = _particleSystem.get()) p->Play();
}

void ActivateParticleOnValueChange::VisitFields(engine::FieldVisitor& v) {
  v.Field("_variable", _variable);
  v.Field("_activateOnVal", _activateOnVal);
}

ENGINE_REGISTER_TYPE(ActivateParticleOnEvent)
ENGINE_REGISTER_TYPE(ActivateParticleOnValueChange)
