/*
 * Builds and combines 4×4 transforms for column vectors: translation, rotation, scale, projection,
 * products and inverses. A fresh matrix is the identity, so the affine builders write only the
 * cells that differ, while the projection and the product start from Zero. In a product the
 * right-hand matrix acts first, and LocalToWorldMatrix depends on that order to climb the parent
 * chain.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

Matrix4x4 Matrix4x4::Zero() {
  Matrix4x4 r;
  for (auto& row : r.m)
    for (float& v : row) v = 0;
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// Expects a unit quaternion; with any other length the result is no longer a pure rotation.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 r;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y - z * w);
  r.m[0][2] = 2 * (x * z + y * w);
  r.m[1][0] = 2 * (x * y + z * w);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z - x * w);
  r.m[2][0] = 2 * (x * z - y * w);
  r.m[2][1] = 2 * (y * z + x * w);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r = Rotate(q);
  // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, without
  // the cost of a full product.
  for (int row = 0; row < 3; ++row) {
    r.m[row][0] *= s.x;
    r.m[row][1] *= s.y;
    r.m[row][2] *= s.z;
  }
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// The planes must differ and aspect must not be 0, since both are divided by. With near 1 and far
// 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  Matrix4x4 r = Zero();
  float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  r.m[0][0] = f / aspect;
  r.m[1][1] = f;
  r.m[2][2] = (zFar + zNear) / (zFar - zNear);
  r.m[2][3] = -2.0f * zFar * zNear / (zFar - zNear);
  r.m[3][2] = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = Zero();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
          m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
  // A w of 0 has no finite point, so the coordinates are returned undivided.
  float w = r.w != 0 ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double for headroom.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // The left half starts as this matrix and the right half as the identity. The row steps that
      // reduce the left half to the identity turn the right half into the inverse.
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    // Taking the largest remaining entry in the column avoids dividing by a zero or tiny value
    // when a usable row lies below.
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-12) return Zero();
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[col][j], a[pivot][j]);
    double inv = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      // Copied first, because the loop below overwrites a[r][col] on its way through the row.
      double f = a[r][col];
      if (f == 0) continue;
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[col][j];
    }
  }
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
  return r;
}

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
  Matrix4x4 r = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  // Each ancestor is multiplied on the left so that it acts after everything below it: with parent
  // P and grandparent G the result is G · P · local.
  for (const Transform* p = t.parent(); p; p = p->parent())
    r = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * r;
  return r;
}

}  // namespace engine
