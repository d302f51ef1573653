#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// The points p with Dot(normal, p) + distance = 0; the normal's side is positive.
struct Plane {
  Vector3 normal{0, 1, 0};
  float distance = 0;

  constexpr Plane() = default;
  Plane(Vector3 n, float d) : normal(n), distance(d) {}
  Plane(Vector3 n, Vector3 point) : normal(n.normalized()), distance(-Vector3::Dot(n.normalized(), point)) {}

  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
};

}  // namespace engine
