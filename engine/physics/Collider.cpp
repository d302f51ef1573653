/*
 * Turns the collider fields into world-space shapes and keeps the physics world informed of edits.
 * Enabling a collider hands it to the world; setters store the value and then report it through
 * ColliderChanged only while `_slot` is set, so without a slot an edit just changes the field.
 * Scale and the signs of the dimensions are resolved in geometry(), and ClosestPoint works on its
 * result.
 */
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/World.h"

namespace engine {

namespace {
std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string(); }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 UnitAxis(int i) { return i == 0 ? Vector3::right() : (i == 1 ? Vector3::up() : Vector3::forward()); }
}  // namespace

float ColliderGeometry::Volume() const {
  constexpr float kPi = Mathf::PI;
  switch (shape) {
    case ColliderShape::Box:
      // Half extents are half lengths, so the volume is 2 × 2 × 2 = 8 times their product: a unit
      // cube gives 8 × 0.125 = 1.
      return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
    case ColliderShape::Sphere:
      return 4.0f / 3.0f * kPi * radius * radius * radius;
    case ColliderShape::Capsule:
      // A cylinder of length 2 × halfSegment plus two half-sphere caps, which together make one
      // full sphere.
      return kPi * radius * radius * 2 * halfSegment + 4.0f / 3.0f * kPi * radius * radius * radius;
  }
  return 0;
}

Collider::Collider(ColliderShape shape) : _shape(shape) { _receivesFrameCalls = false; }

Collider::~Collider() {
  // `_physics` is null until the first OnEnable, and the slot test skips a collider with nothing
  // to remove.
  if (_slot && _physics) _physics->world().RemoveCollider(*this);
}

void Collider::OnEnable() {
  _physics = &Physics::Get();
  _physics->world().AddCollider(*this);
}

void Collider::OnDisable() {
  if (_physics) _physics->world().RemoveCollider(*this);
}

void Collider::setIsTrigger(bool value) {
  if (value == _isTrigger) return;
  _isTrigger = value;
  // False marks a change that leaves the dimensions alone; GeometryChanged passes true.
  if (_slot) _physics->world().ColliderChanged(*this, false);
}

void Collider::setCenter(Vector3 c) {
  if (!CheckFinite(c, "center")) return;
  _center = c;
  if (_slot) _physics->world().ColliderChanged(*this, false);
}

void Collider::GeometryChanged() {
  if (_slot) _physics->world().ColliderChanged(*this, true);
}

bool Collider::CheckFinite(float v, const char* field) const {
  if (std::isfinite(v)) return true;
  PlatformLog::Warning(
      fmt::format("Collider on '{}': {} {} is not finite; it stays as it was", ObjectName(*this), field, v));
  return false;
}

bool Collider::CheckFinite(Vector3 v, const char* field) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  PlatformLog::Warning(fmt::format("Collider on '{}': {} ({}, {}, {}) is not finite; it stays as it was",
                                   ObjectName(*this), field, v.x, v.y, v.z));
  return false;
}

Rigidbody* Collider::attachedRigidbody() const {
  // With an actor in the world, its body is the answer. Otherwise the search climbs from this
  // object through its parents, and the first active and enabled Rigidbody wins.
  if (_slot && _slot->actor) return _slot->actor->body;
  for (GameObject* g = gameObject(); g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->isActiveAndEnabled()) return r;
  return nullptr;
}

ColliderGeometry Collider::geometry() const {
  ColliderGeometry g;
  g.shape = _shape;
  Transform* t = transform();
  Vector3 s = t->lossyScale();
  // Mirroring scales count by magnitude. This keeps extents and radii from going negative, which
  // the clamps in ClosestPoint depend on.
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  g.center = t->TransformPoint(_center);
  g.rotation = t->rotation();
  switch (_shape) {
    case ColliderShape::Box:
      // Size (2, -4, 6) at scale (1, 1, 0.5) gives half extents (1, 2, 1.5).
      g.halfExtents = Vector3::Scale({std::fabs(_size.x), std::fabs(_size.y), std::fabs(_size.z)}, s) * 0.5f;
      break;
    case ColliderShape::Sphere:
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      g.radius = std::fabs(_radius) * std::max({s.x, s.y, s.z});
      break;
    case ColliderShape::Capsule: {
      // VisitFields passes `_direction` without the range test of setDirection, so a value outside
      // 0..2 is handled here as y.
      g.axis = _direction >= 0 && _direction <= 2 ? _direction : 1;
      float along = Axis(s, g.axis);
      // The two axes across the capsule, wrapping past z: for axis 2 they are 0 and 1.
      float across = std::max(Axis(s, (g.axis + 1) % 3), Axis(s, (g.axis + 2) % 3));
      g.radius = std::fabs(_radius) * across;
      // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5. Height 0.6 would give -0.2, so it
      // is held at 0 and the capsule becomes a sphere.
      g.halfSegment = std::max(0.0f, std::fabs(_height) * along * 0.5f - g.radius);
      break;
    }
  }
  return g;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
  ColliderGeometry g = geometry();
  // Undoing the rotation lines the shape up with the axes. Scale is already part of `g`, so it
  // must not be undone here.
  Vector3 local = Quaternion::Inverse(g.rotation) * (position - g.center);
  Vector3 nearest;
  switch (g.shape) {
    case ColliderShape::Box:
      nearest = {Mathf::Clamp(local.x, -g.halfExtents.x, g.halfExtents.x),
                 Mathf::Clamp(local.y, -g.halfExtents.y, g.halfExtents.y),
                 Mathf::Clamp(local.z, -g.halfExtents.z, g.halfExtents.z)};
      break;
    case ColliderShape::Sphere:
    case ColliderShape::Capsule: {
      // The point the radius is measured from: the centre of a sphere, or the nearest point on the
      // segment between a capsule's cap centres.
      Vector3 core;
      if (g.shape == ColliderShape::Capsule) {
        Vector3 e = UnitAxis(g.axis);
        core = e * Mathf::Clamp(Axis(local, g.axis), -g.halfSegment, g.halfSegment);
      }
      Vector3 d = local - core;
      float m = d.magnitude();
      // Testing for inside first also keeps m = 0 away from the division. Outside, radius 1 and
      // local (3, 0, 0) scale `d` by 1/3 and give (1, 0, 0).
      nearest = m <= g.radius ? local : core + d * (g.radius / m);
      break;
    }
  }
  return g.center + g.rotation * nearest;
}

void Collider::VisitFields(FieldVisitor& v) {
  v.Field("isTrigger", _isTrigger);
  v.Field("center", _center);
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("size", _size);
}

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", _radius);
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Field("radius", _radius);
  v.Field("height", _height);
  v.Field("direction", _direction);
}

void CapsuleCollider::setDirection(int axis) {
  if (axis < 0 || axis > 2) {
    PlatformLog::Warning(fmt::format("CapsuleCollider on '{}': direction must be 0, 1 or 2, got {}; it stays {}",
                                     ObjectName(*this), axis, _direction));
    return;
  }
  _direction = axis;
  GeometryChanged();
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::BoxCollider)
ENGINE_REGISTER_TYPE(engine::SphereCollider)
ENGINE_REGISTER_TYPE(engine::CapsuleCollider)
ENGINE_REGISTER_TYPE_CHECK(engine::CapsuleCollider, [](engine::CapsuleCollider& c, engine::ContentCheckContext& ctx) {
  // Reports stored values that never went through setDirection; geometry() would treat them as y.
  if (c.direction() < 0 || c.direction() > 2)
    ctx.Fault(&c, fmt::format("direction must be 0 (x), 1 (y) or 2 (z), got {}", c.direction()));
})
