/*
 * Joins a component's stored settings and velocities to a Bullet rigid body. OnEnable checks the
 * stored values and adds the body to the world; OnDisable or the destructor takes it out. A
 * non-null _actor marks a simulated body, and setters that must tell the world do so only then.
 * Velocities live in Bullet while the body is simulated and dynamic, and in the fields otherwise.
 * Forces act only on a simulated dynamic body, which they also wake.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/World.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string(); }
}  // namespace

Rigidbody::Rigidbody() { _receivesFrameCalls = false; }

Rigidbody::~Rigidbody() {
  if (_actor && _physics) _physics->world().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // Stored values arrive unchecked: bring them into range (with the setters' messages).
  if (!(_mass >= 1e-7f)) setMass(_mass);
  // The negated comparison catches NaN as well as negatives; the setter then stores 0.
  if (!(_drag >= 0) || !std::isfinite(_drag)) setDrag(_drag);
  if (!(_angularDrag >= 0) || !std::isfinite(_angularDrag)) setAngularDrag(_angularDrag);
  // Set before AddBody, since the methods below use _physics unchecked whenever _actor is set.
  _physics = &Physics::Get();
  _physics->world().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (_physics) _physics->world().RemoveBody(*this);
}

bool Rigidbody::CheckFinite(Vector3 v, const char* what) const {
  if (Finite(v)) return true;
  PlatformLog::Warning(
      fmt::format("Rigidbody on '{}': {} ({}, {}, {}) is not finite; ignored", ObjectName(*this), what, v.x, v.y, v.z));
  return false;
}

void Rigidbody::setMass(float m) {
  // A non-finite mass is refused and the old one kept, while a finite one that is too small is
  // raised: -5 becomes 1e-7.
  if (!std::isfinite(m)) {
    PlatformLog::Warning(
        fmt::format("Rigidbody on '{}': mass {} is not finite; it stays {}", ObjectName(*this), m, _mass));
    return;
  }
  if (m < 1e-7f) {
    PlatformLog::Warning(
        fmt::format("Rigidbody on '{}': mass must be positive, got {}; using 1e-07", ObjectName(*this), m));
    m = 1e-7f;
  }
  _mass = m;
  if (_actor) _physics->world().UpdateMass(*_actor);
}

void Rigidbody::setDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    PlatformLog::Warning(
        fmt::format("Rigidbody on '{}': drag must be zero or more, got {}; using 0", ObjectName(*this), d));
    d = 0;
  }
  _drag = d;
}

void Rigidbody::setAngularDrag(float d) {
  if (!(d >= 0) || !std::isfinite(d)) {
    PlatformLog::Warning(
        fmt::format("Rigidbody on '{}': angular drag must be zero or more, got {}; using 0", ObjectName(*this), d));
    d = 0;
  }
  _angularDrag = d;
}

void Rigidbody::setUseGravity(bool on) {
  _useGravity = on;
  if (_actor) {
    _physics->world().ApplyGravity(*_actor);
    // A sleeping body is not simulated, so without waking it would hang where it is after gravity
    // is turned on.
    _actor->rigid->activate(true);
  }
}

void Rigidbody::setIsKinematic(bool on) {
  // Setting the same state again must not clear velocities stored on a kinematic body.
  if (on == _isKinematic) return;
  _isKinematic = on;
  if (on) {
    // Only the turn to kinematic clears these; on the turn to dynamic they still hold what was set
    // meanwhile.
    _velocity = {};
    _angularVelocity = {};
  }
  if (_actor) _physics->world().SetKinematic(*_actor, on);
}

void Rigidbody::setContinuousCollision(bool on) {
  _continuousCollision = on;
  if (_actor && _actor->rigid) _physics->world().ApplyContinuousCollision(*_actor);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
  _constraints = c;
  if (_actor) _physics->world().ApplyFactors(*_actor);
}

Vector3 Rigidbody::velocity() const {
  if (_actor && !_actor->kinematic) return FromBt(_actor->rigid->getLinearVelocity());
  return _velocity;
}

void Rigidbody::setVelocity(Vector3 v) {
  if (!CheckFinite(v, "velocity")) return;
  if (_actor && !_actor->kinematic) {
    // Bullet does not apply the factor when a velocity is set, so it is done here: with a factor
    // of (1, 0, 1), (3, 5, 2) becomes (3, 0, 2).
    _actor->rigid->setLinearVelocity(ToBt(v) * _actor->rigid->getLinearFactor());
    // Stopping a sleeping body leaves it asleep.
    if (!(v == Vector3::zero()) || _actor->rigid->isActive()) _actor->rigid->activate(true);
  } else {
    _velocity = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (_actor && !_actor->kinematic) return FromBt(_actor->rigid->getAngularVelocity());
  return _angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!CheckFinite(w, "angular velocity")) return;
  if (_actor && !_actor->kinematic) {
    _actor->rigid->setAngularVelocity(ToBt(w) * _actor->rigid->getAngularFactor());
    // A zero spin leaves a sleeping body asleep, as a zero velocity does in setVelocity.
    if (!(w == Vector3::zero()) || _actor->rigid->isActive()) _actor->rigid->activate(true);
  } else {
    _angularVelocity = w;
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  Transform* t = transform();
  if (!_actor) return t->position();
  _physics->world().Ensure(*_actor);
  // Only the rotation is applied to com, not the scale. An unturned object at (1, 0, 0) with com
  // (0, 0.5, 0) gives (1, 0.5, 0).
  return t->position() + t->rotation() * _actor->com;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!CheckFinite(force, "force")) return;
  // A force on a kinematic or unsimulated body is dropped, not kept for later as a velocity is.
  if (!_actor || _actor->kinematic) return;
  btRigidBody& r = *_actor->rigid;
  btVector3 f = ToBt(force);
  // Bullet divides by the mass, so the two modes that ignore mass multiply by it first: an
  // acceleration of 10 on mass 4 goes in as a force of 40 and comes out as 10 again.
  switch (mode) {
    case ForceMode::Force:
      r.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      r.applyCentralForce(f * _mass);
      break;
    case ForceMode::Impulse:
      r.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      r.applyCentralImpulse(f * _mass);
      break;
  }
  r.activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!CheckFinite(force, "force") || !CheckFinite(position, "force position")) return;
  if (!_actor || _actor->kinematic) return;
  btRigidBody& r = *_actor->rigid;
  btVector3 f = ToBt(force);
  // Bullet wants the point as a world-axis offset from the centre of mass, not from the object's
  // origin. A push of (0, 10, 0) at offset (1, 0, 0) adds a torque of (0, 0, 10).
  btVector3 rel = ToBt(position - worldCenterOfMass());
  switch (mode) {
    case ForceMode::Force:
      r.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      r.applyForce(f * _mass, rel);
      break;
    case ForceMode::Impulse:
      r.applyImpulse(f, rel);
      break;
    // The mass cancels for the straight motion only; the spin gained still depends on the body's
    // inertia.
    case ForceMode::VelocityChange:
      r.applyImpulse(f * _mass, rel);
      break;
  }
  r.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!CheckFinite(torque, "torque")) return;
  if (!_actor || _actor->kinematic) return;
  btRigidBody& r = *_actor->rigid;
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      r.applyTorque(t);
      break;
    case ForceMode::Impulse:
      r.applyTorqueImpulse(t);
      break;
    // Bullet multiplies a torque by the inverse inertia during the step, so multiplying by the
    // inertia here cancels it.
    case ForceMode::Acceleration: {
      // Torque = inertia × angular acceleration.
      btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
      r.applyTorque(inertia * t);
      break;
    }
    case ForceMode::VelocityChange:
      // Added straight to the spin, with no inertia involved; the factor is applied by hand
      // because setAngularVelocity does not do it.
      r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
      break;
  }
  r.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
      !CheckFinite(centre, "explosion centre")) {
    PlatformLog::Warning(
        fmt::format("Rigidbody on '{}': explosion force {} radius {} upwards {} is not finite; ignored",
                    ObjectName(*this), force, radius, upwardsModifier));
    return;
  }
  // Turning away a radius of zero or less also keeps the division by radius below sound.
  if (!_actor || _actor->kinematic || !(radius > 0)) return;
  _physics->world().Ensure(*_actor);
  Vector3 com = worldCenterOfMass();
  // Stays infinite when the body has no solid collider, which is how the fallback to the centre of
  // mass is chosen below.
  float nearest = std::numeric_limits<float>::infinity();
  for (const physics_detail::ColliderSlot* s : _actor->colliders)
    if (s->solid) nearest = std::min(nearest, Vector3::Distance(s->collider->ClosestPoint(centre), centre));
  if (!std::isfinite(nearest)) nearest = Vector3::Distance(com, centre);
  if (nearest >= radius) return;
  // With the blast at (3, 0, 0), the centre of mass at the origin and upwardsModifier 4, the blast
  // counts as at (3, -4, 0) and the push runs along (-0.6, 0.8, 0).
  Vector3 dir = (com - (centre - Vector3(0, upwardsModifier, 0))).normalized();
  if (dir == Vector3::zero()) return;
  // Force 100 with radius 5 and nearest 2 gives 100 × (1 - 0.4) = 60, which mode then interprets.
  AddForce(dir * (force * (1 - nearest / radius)), mode);
}

// A kinematic or unsimulated body never counts as sleeping.
bool Rigidbody::IsSleeping() const { return _actor && !_actor->kinematic && !_actor->rigid->isActive(); }

void Rigidbody::WakeUp() {
  if (_actor) _actor->rigid->activate(true);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
  v.Field("mass", _mass);
  v.Field("drag", _drag);
  v.Field("angularDrag", _angularDrag);
  v.Field("useGravity", _useGravity);
  v.Field("isKinematic", _isKinematic);
  v.Field("constraints", _constraints);
  v.Field("continuousCollision", _continuousCollision);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::Rigidbody)
ENGINE_REGISTER_TYPE_CHECK(engine::Rigidbody, [](engine::Rigidbody& rb, engine::ContentCheckContext& ctx) {
  // Written so that NaN is reported as well.
  if (!(rb.mass() > 0)) ctx.Fault(&rb, fmt::format("mass must be positive, got {}", rb.mass()));
  if (!(rb.drag() >= 0)) ctx.Fault(&rb, fmt::format("drag must be zero or more, got {}", rb.drag()));
  if (!(rb.angularDrag() >= 0))
    ctx.Fault(&rb, fmt::format("angularDrag must be zero or more, got {}", rb.angularDrag()));
})
