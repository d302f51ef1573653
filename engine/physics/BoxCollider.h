#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units, scaled by the transform) around the collider's centre.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  Vector3 size() const { return _size; }
  // Negative components count by their magnitude.
  void setSize(Vector3 s) {
    if (!CheckFinite(s, "size")) return;
    _size = s;
    GeometryChanged();
  }
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
