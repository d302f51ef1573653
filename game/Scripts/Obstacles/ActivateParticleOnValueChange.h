#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class ParticleSystem;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// Plays the object's own particle system on every change of `_variable` to `_activateOnVal`
// (no once-only guard). Listens from its activation to its deactivation.
class ActivateParticleOnValueChange : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnValueChanged();

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _variable = nullptr;
  bool _activateOnVal = false;
  engine::Handle<engine::ParticleSystem> _particleSystem;
  engine::Subscriptions<1> _subscriptions;
};
