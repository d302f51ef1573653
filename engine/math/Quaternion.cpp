#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

static float Wrap360(float deg) {
  float r = Mathf::Repeat(deg, 360.0f);
  // Values a rounding step below 360 read as 0 so that the result stays in [0, 360).
  return r >= 360.0f - 1e-4f ? 0.0f : r;
}

Vector3 Quaternion::eulerAngles() const {
  // In double precision, normalised here: near ±90 degrees of x the matrix entries that give
  // y and z are tiny, and float rounding would turn them into whole degrees of error.
  const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (len < 1e-12) return {};
  const double qx = x / len, qy = y / len, qz = z / len, qw = w / len;
  constexpr double rad2deg = 180.0 / 3.14159265358979323846;
  // Entries of the rotation matrix Ry(y) Rx(x) Rz(z): m12 = -sin x, (m10, m11) = cos x (sin z,
  // cos z), (m02, m22) = cos x (sin y, cos y). x is read from its sine and cosine both.
  const double m12 = 2 * (qy * qz - qw * qx);
  const double m10 = 2 * (qx * qy + qw * qz);
  const double m11 = 1 - 2 * (qx * qx + qz * qz);
  const double cx = std::sqrt(m10 * m10 + m11 * m11);
  const double ex = std::atan2(-m12, cx) * rad2deg;
  double ey, ez;
  if (cx < 1e-6) {
    // Looking straight up or down: the y and z turns share one axis; put it all in y.
    const double m00 = 1 - 2 * (qy * qy + qz * qz);
    const double m20 = 2 * (qx * qz - qw * qy);
    ey = std::atan2(-m20, m00) * rad2deg;
    ez = 0;
  } else {
    const double m02 = 2 * (qx * qz + qw * qy);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    ey = std::atan2(m02, m22) * rad2deg;
    ez = std::atan2(m10, m11) * rad2deg;
  }
  return {Wrap360(static_cast<float>(ex)), Wrap360(static_cast<float>(ey)), Wrap360(static_cast<float>(ez))};
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The turn from a to b, from its half-angle's sine and cosine: exact for small angles too
  // (the arc cosine of a dot product near 1 loses everything below about 0.2 degrees).
  Quaternion d = Inverse(a.normalized()) * b.normalized();
  float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3::forward(), f).normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace engine
