#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre. The radius scales with the largest scale axis.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius() const { return _radius; }
  void setRadius(float r) {
    if (!CheckFinite(r, "radius")) return;
    _radius = r;
    GeometryChanged();
  }
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
