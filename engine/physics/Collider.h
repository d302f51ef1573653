#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Physics;
class Rigidbody;
namespace physics_detail {
class World;
struct ColliderSlot;
}  // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape placed in the world, with the transform's scale applied.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  Vector3 center;         // world position of the collider's centre
  Quaternion rotation;    // world rotation of the collider's transform
  Vector3 halfExtents;    // box
  float radius = 0;       // sphere, capsule
  float halfSegment = 0;  // capsule: half the distance between its two cap centres
  int axis = 1;           // capsule: 0 = x, 1 = y, 2 = z (local axes)
  float Volume() const;
};

// Base of the collision shapes. A collider belongs to the nearest enabled Rigidbody on its
// object or above it (several colliders under one body make one compound body); without one
// it is static. Switching a collider off (component disabled, object deactivated) takes it out
// of every contact at once; switching it on again makes its touches new contacts.
//
// A trigger collider reports overlaps (OnTriggerEnter) instead of colliding.
class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape shape() const { return _shape; }
  bool isTrigger() const { return _isTrigger; }
  void setIsTrigger(bool value);
  // Centre in the transform's local (scaled) space.
  Vector3 center() const { return _center; }
  void setCenter(Vector3 c);

  // The rigid body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  // World geometry from the current transform.
  ColliderGeometry geometry() const;
  // The point of the collider nearest to `position`; `position` itself when it lies inside.
  Vector3 ClosestPoint(Vector3 position) const;

  void OnEnable() override;
  void OnDisable() override;
  // Stored: isTrigger, center, then the shape's own fields.
  void VisitFields(FieldVisitor& v) override;

 protected:
  explicit Collider(ColliderShape shape);
  // Subclasses call this when their dimensions change.
  void GeometryChanged();
  // Logs a rejected value and returns false when `v` is not finite.
  bool CheckFinite(float v, const char* field) const;
  bool CheckFinite(Vector3 v, const char* field) const;

  // Shape dimensions, set by the subclasses.
  Vector3 _size{1, 1, 1};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;

 private:
  friend class physics_detail::World;
  ColliderShape _shape;
  Vector3 _center;
  bool _isTrigger = false;
  Physics* _physics = nullptr;
  physics_detail::ColliderSlot* _slot = nullptr;
};

}  // namespace engine
