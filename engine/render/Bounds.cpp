/*
 * Builds, grows, tests and transforms axis-aligned boxes held as centre and half-extents.
 * Operations that think in corners read them through min() and max(), work per axis, and go back
 * through SetMinMax, the one place here that turns corners into the stored form.
 */
#include "engine/render/Bounds.h"

#include <cmath>
#include <span>

#include "engine/math/Vector3.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
  Bounds b;
  b.SetMinMax(min, max);
  return b;
}

Bounds Bounds::FromPoints(std::span<const Vector3> points) {
  if (points.empty()) return {};
  Vector3 lo = points[0], hi = points[0];
  for (Vector3 p : points) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  return FromMinMax(lo, hi);
}

// The corners are not sorted: each component of min must not exceed that of max, or an extent
// turns negative. Corners 1 and 5 give centre 3 and extent 2.
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  center = (min + max) * 0.5f;
  extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) { SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max())); }

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& b) const {
  Vector3 alo = min(), ahi = max(), blo = b.min(), bhi = b.max();
  return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z && ahi.z >= blo.z;
}

Bounds Bounds::Transformed(const Matrix4x4& m) const {
  // The new half-extents are the absolute linear part applied to the old ones.
  Bounds r;
  r.center = m.MultiplyPoint3x4(center);
  float e[3] = {extents.x, extents.y, extents.z};
  float out[3];
  for (int row = 0; row < 3; ++row)
    out[row] = std::fabs(m.m[row][0]) * e[0] + std::fabs(m.m[row][1]) * e[1] + std::fabs(m.m[row][2]) * e[2];
  // A quarter turn about z takes extents (2, 1, 1) to (1, 2, 1).
  r.extents = {out[0], out[1], out[2]};
  return r;
}

}  // namespace engine
