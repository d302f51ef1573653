#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Transform;

// A 4×4 matrix acting on column vectors (M · v), stored by rows: m[row][column].
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Zero();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Translation · rotation · scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
  // Perspective projection of a camera looking along +z (left-handed): vertical field of view in
  // degrees; depth maps to [-1, 1] between the near and the far plane, w = camera-space z.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

  float operator()(int row, int col) const { return m[row][col]; }
  float& operator()(int row, int col) { return m[row][col]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4&) const = default;

  // Full transform of a point, divided by w.
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine transform of a point (the last row is ignored).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }
  Matrix4x4 transpose() const;
  // The inverse; the zero matrix when the matrix is singular.
  Matrix4x4 inverse() const;
};

// The matrix that takes points from `t`'s local space to world space (the parent chain
// included), equal to Transform::TransformPoint.
Matrix4x4 LocalToWorldMatrix(const Transform& t);

}  // namespace engine
