/*
 * Copies a particle effect to the point of a collision, for as long as the limit lasts. The tag
 * filter runs before the limit is touched, so contacts with other objects cost nothing.
 */
#include "game/Scripts/Obstacles/ParticlesTrigger.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collision.h"
#include "game/Systems/Core/Log.h"

namespace Orvane::Thudder::Scripts::Events {

void ParticlesTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (_particlesLimit == 0) return;
  if (!_collideWithTag.empty() && !(collision.gameObject && collision.gameObject->CompareTag(_collideWithTag))) return;
  // With a limit of 2, two contacts bring it to 0 and the third returns at the top. A negative
  // limit keeps falling but stops at the smallest int32_t, where another decrement would be signed
  // overflow.
  if (_particlesLimit != std::numeric_limits<int32_t>::min()) --_particlesLimit;
  engine::ParticleSystem* effect = _particleSystem.get();
  if (!effect) {
    Orvane::Systems::Utility::Log::Error("ParticlesTrigger on '" + gameObject()->name() +
                                         "': _particleSystem is not set");
    return;
  }
  engine::Instantiate(effect->gameObject(), collision.GetContact(0).point, engine::Quaternion::identity());
}

void ParticlesTrigger::VisitFields(engine::FieldVisitor& v) {
  v.Field("_collideWithTag", _collideWithTag);
  v.Field("_particleSystem", _particleSystem);
  v.Field("_particlesLimit", _particlesLimit);
}

}  // namespace Orvane::Thudder::Scripts::Events

ENGINE_REGISTER_TYPE(Orvane::Thudder::Scripts::Events::ParticlesTrigger)
