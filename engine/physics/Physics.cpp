/*
 * Passes settings, ray queries and fixed steps on to the simulation world that each Physics object
 * owns. The setters check their input first and, on a bad value, log a warning and leave the world
 * as it was. Gravity is also kept here, while the other settings are read back from the world. The
 * two Inject methods need no Physics object: they hand a made-up report straight to World's static
 * delivery functions.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/PlatformLog.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/World.h"

namespace engine {

using physics_detail::World;

// _gravity is declared before _world, so it already holds its default here; handing it over makes
// the new world start with what gravity() reports.
Physics::Physics() : _world(std::make_unique<World>()) { _world->SetGravity(_gravity); }
Physics::~Physics() = default;

Physics& Physics::Get() { return Runtime::Current().Service<Physics>(); }

float Physics::stillnessTime() const { return _world->stillnessTime(); }

void Physics::setStillnessTime(float seconds) {
  // The negated comparison also turns away NaN, which fails every comparison.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    PlatformLog::Warning("Physics: the stillness time must be a positive number of seconds; it stays as it was");
    return;
  }
  _world->SetStillnessTime(seconds);
}

int Physics::contactIterations() const { return _world->contactIterations(); }
int Physics::jointIterations() const { return _world->jointIterations(); }

void Physics::setContactIterations(int n) {
  if (n < 1 || n > kMaxIterations) {
    PlatformLog::Warning("Physics: contact iterations must be 1 to " + std::to_string(kMaxIterations) + ", got " +
                         std::to_string(n) + "; they stay as they were");
    return;
  }
  // The world takes both counts at once, so the joint count is read back and passed on unchanged.
  _world->SetIterations(n, _world->jointIterations());
}

void Physics::setJointIterations(int n) {
  if (n < 1 || n > kMaxIterations) {
    PlatformLog::Warning("Physics: joint iterations must be 1 to " + std::to_string(kMaxIterations) + ", got " +
                         std::to_string(n) + "; they stay as they were");
    return;
  }
  _world->SetIterations(_world->contactIterations(), n);
}

CollisionLayers& Physics::layers() { return _world->layers(); }

void Physics::setGravity(Vector3 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
    PlatformLog::Warning("Physics: gravity must be finite; it stays as it was");
    return;
  }
  _gravity = g;
  _world->SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers) {
  return _world->Raycast(origin, direction, maxDistance, hitTriggers, hit);
}

void Physics::FixedStep(float step) { _world->Step(step); }

void Physics::InjectCollision(Collider& a, Collider& b, const InjectedContact& contact) {
  Rigidbody* bodyA = a.attachedRigidbody();
  Rigidbody* bodyB = b.attachedRigidbody();
  ContactPoint cp;
  cp.point = contact.point;
  Vector3 n = contact.normal.normalized();
  // A normal that normalises to zero gives no direction, so up stands in for it.
  cp.normal = n == Vector3::zero() ? Vector3::up() : n;
  cp.thisCollider = &a;
  cp.otherCollider = &b;
  Vector3 velA = bodyA ? bodyA->velocity() : Vector3{};
  Vector3 velB = bodyB ? bodyB->velocity() : Vector3{};
  // The whole relative velocity is put on side b: given (0, -3, 0), a counts as still and b as
  // moving at (0, -3, 0), whatever their bodies do.
  if (contact.relativeVelocity) {
    velA = {};
    velB = *contact.relativeVelocity;
  }
  World::DeliverCollision(a, bodyA, 0, b, bodyB, 0, &cp, 1, velA, velB);
}

void Physics::InjectTrigger(Collider& a, Collider& b) {
  World::DeliverTrigger(a, a.attachedRigidbody(), 0, b, b.attachedRigidbody(), 0);
}

int Physics::bodyCount() const { return _world->bodyCount(); }
int Physics::colliderCount() const { return _world->colliderCount(); }
int Physics::holdingJointCount() const { return _world->holdingJointCount(); }
int Physics::idleJointCount() const { return _world->idleJointCount(); }

}  // namespace engine
