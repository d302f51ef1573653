#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}
class PlayerNotMoving_Event;

// Plants the distance flag when the body has stopped on the ground: a copy of `_flagTemplate`
// made at the body's position + (−5, 20, 0), under this object's parent, then Flag::Set().
// A stop before the landing plants nothing.
class PlayerFlagHandler : public engine::Behaviour {
 public:
  static constexpr engine::Vector3 kSpawnOffset{-5, 20, 0};

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  engine::TemplateRef _flagTemplate;
  engine::Handle<engine::Rigidbody> _rb;

  void OnPlayerStopped(const PlayerNotMoving_Event& e);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Subscriptions<1> _subscriptions;
};
