#pragma once
#include <span>

#include "engine/math/Vector3.h"

namespace engine {

struct Matrix4x4;

// An axis-aligned box: a centre and half-extents (all non-negative).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // From a centre and a full size.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vector3 min, Vector3 max);
  // The smallest box around the points; an empty span gives a zero box at the origin.
  static Bounds FromPoints(std::span<const Vector3> points);

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 min, Vector3 max);
  void Encapsulate(Vector3 p);
  void Encapsulate(const Bounds& b);
  void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
  // Boundaries included.
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& b) const;
  // The box around this box after an affine transform (rotation and scale included).
  Bounds Transformed(const Matrix4x4& m) const;

  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
