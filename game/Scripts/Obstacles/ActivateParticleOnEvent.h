#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class ParticleSystem;
}
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// Plays `_particleSystem` on the first notification of `_whenToActivate`, once per component.
// Listens from its activation to its deactivation.
class ActivateParticleOnEvent : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Activate();

  Orvane::Systems::Core::Events::SimpleEvent* _whenToActivate = nullptr;
  engine::Handle<engine::ParticleSystem> _particleSystem;
  bool _wasActivated = false;
  engine::Subscriptions<1> _subscriptions;
};
