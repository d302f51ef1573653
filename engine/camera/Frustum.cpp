#include "engine/camera/Frustum.h"

#include <cmath>

#include "engine/camera/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

namespace {
Plane Normalised(Vector4 p) {
  Vector3 n{p.x, p.y, p.z};
  float len = n.magnitude();
  if (len <= 0) return Plane(Vector3::zero(), 0);
  return Plane(n / len, p.w / len);
}
Vector4 Add(Vector4 a, Vector4 b, float sign) {
  return {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
}
}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
  // A point is inside when -w <= x, y, z <= w in clip space: each bound is one plane.
  Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes[Left] = Normalised(Add(r3, r0, 1));
  f.planes[Right] = Normalised(Add(r3, r0, -1));
  f.planes[Bottom] = Normalised(Add(r3, r1, 1));
  f.planes[Top] = Normalised(Add(r3, r1, -1));
  f.planes[Near] = Normalised(Add(r3, r2, 1));
  f.planes[Far] = Normalised(Add(r3, r2, -1));
  return f;
}

bool Frustum::Contains(Vector3 p) const {
  for (const Plane& pl : planes)
    if (pl.GetDistanceToPoint(p) < 0) return false;
  return true;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Plane& pl : planes) {
    // The box's reach towards the inside of the plane.
    float r = std::fabs(pl.normal.x) * b.extents.x + std::fabs(pl.normal.y) * b.extents.y +
              std::fabs(pl.normal.z) * b.extents.z;
    if (pl.GetDistanceToPoint(b.center) + r < 0) return false;
  }
  return true;
}

}  // namespace engine
