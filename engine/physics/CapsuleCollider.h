#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (`direction`: 0 = x, 1 = y, 2 = z). `height` is the whole
// length including both caps; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  float radius() const { return _radius; }
  void setRadius(float r) {
    if (!CheckFinite(r, "radius")) return;
    _radius = r;
    GeometryChanged();
  }
  float height() const { return _height; }
  void setHeight(float h) {
    if (!CheckFinite(h, "height")) return;
    _height = h;
    GeometryChanged();
  }
  int direction() const { return _direction; }
  // Values outside 0..2 are rejected with a warning.
  void setDirection(int axis);
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
