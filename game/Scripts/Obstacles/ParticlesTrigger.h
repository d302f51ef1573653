#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace Orvane::Thudder::Scripts::Events {

// Spawns particles where something collides: each contact with an object tagged
// `_collideWithTag` (empty: any object), while `_particlesLimit` is not exactly 0, uses one of
// the limit and makes a copy of the particle system's object at the first contact point, with
// no rotation and no parent. A limit that starts negative never stops the copies.
class ParticlesTrigger : public engine::Behaviour {
 public:
  int32_t particlesLimit() const { return _particlesLimit; }
  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::string _collideWithTag;
  engine::Handle<engine::ParticleSystem> _particleSystem;
  int32_t _particlesLimit = 1;
};

}  // namespace Orvane::Thudder::Scripts::Events
