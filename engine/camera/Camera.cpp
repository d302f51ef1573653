/*
 * Converts between world, camera, viewport and screen space for a perspective camera, and keeps
 * enabled cameras in the CameraRegistry. The matrices are computed from the transform and fields
 * on every call, so there is no cached state to refresh after a change. Projection matrix, point
 * conversions and frustum all take their shape from verticalFieldOfView() and aspect(), which
 * keeps drawing, picking and culling in agreement.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/Frustum.h"
#include "engine/camera/Ray.h"
#include "engine/core/GameObject.h"  // IWYU pragma: keep (defines the component lookups)
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_TYPE(engine::Camera)

namespace engine {

namespace {
// One size for the whole process, used by cameras that have no pixel size of their own.
int g_screenWidth = 1920;
int g_screenHeight = 1080;
}  // namespace

Camera* Camera::main() {
  CameraRegistry* reg = CameraRegistry::Find();
  if (!reg || reg->cameras().empty()) return nullptr;
  for (Camera* c : reg->cameras())
    if (c->CompareTag("MainCamera")) return c;
  return reg->cameras().front();
}

// Sizes below 1 become 1, so aspect() does not divide by zero when a window is minimised to
// nothing.
void Camera::SetScreenSize(int width, int height) {
  g_screenWidth = width > 0 ? width : 1;
  g_screenHeight = height > 0 ? height : 1;
}
int Camera::screenWidth() { return g_screenWidth; }
int Camera::screenHeight() { return g_screenHeight; }

// At 0 the tangent of the half angle is 0 and at 180 it has no finite value; both would break the
// projection, so the ends are kept out.
void Camera::setFieldOfView(float degrees) { _fieldOfView = Mathf::Clamp(degrees, 0.00001f, 179.0f); }

int Camera::pixelWidth() const { return _pixelWidth > 0 ? _pixelWidth : g_screenWidth; }
int Camera::pixelHeight() const { return _pixelHeight > 0 ? _pixelHeight : g_screenHeight; }

// A width or height of 0 or less falls back to the screen's, each on its own.
void Camera::SetPixelSize(int width, int height) {
  _pixelWidth = width;
  _pixelHeight = height;
}

float Camera::aspect() const {
  if (_aspect > 0) return _aspect;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Uses a scale of one, so scaling the camera's object does not distort the view and
// worldToCameraMatrix stays the exact inverse.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The inverse of a rigid motion: rotate back, then move back.
  Quaternion inv = Quaternion::Inverse(transform()->rotation());
  Matrix4x4 r = Matrix4x4::Rotate(inv);
  // R⁻¹(p - pos) equals R⁻¹p + R⁻¹(-pos), so the moved part is the rotated negative position. An
  // unrotated camera at (0, 0, -10) sees the world origin at (0, 0, 10), in front of it.
  Vector3 t = inv * (-transform()->position());
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

float Camera::verticalFieldOfView() const {
  float a = aspect();
  if (_holdWidthBelowAspect <= 0 || a >= _holdWidthBelowAspect) return _fieldOfView;
  // The horizontal half tangent is the vertical one times the aspect, so it is held by scaling
  // with the ratio of aspects. With 90 degrees held below aspect 2, a screen of aspect 1 gets tan
  // = 1 * 2 / 1 = 2, about 126.9 degrees.
  float tanHalf = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f) * _holdWidthBelowAspect / a;
  return Mathf::Clamp(2 * std::atan(tanHalf) * Mathf::Rad2Deg, 0.00001f, 179.0f);
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(verticalFieldOfView(), aspect(), _near, _far);
}

Frustum Camera::frustum() const { return Frustum::FromMatrix(projectionMatrix() * worldToCameraMatrix()); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  float tanHalf = std::tan(verticalFieldOfView() * Mathf::Deg2Rad * 0.5f);
  // A point in the camera's plane has no projection; keep it finite.
  float z = std::fabs(c.z) > 1e-7f ? c.z : 1e-7f;
  float nx = c.x / (z * tanHalf * aspect());
  float ny = c.y / (z * tanHalf);
  // Returns the true depth, not the adjusted `z`. Behind the camera it is negative and x and y
  // come out mirrored, so callers must check its sign.
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, c.z};
}

// Undoes WorldToViewportPoint for the same depth. With 90 degrees and aspect 2, (0.75, 0.75, 2)
// gives the camera-space point (2, 1, 2).
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float tanHalf = std::tan(verticalFieldOfView() * Mathf::Deg2Rad * 0.5f);
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  Vector3 c{nx * v.z * tanHalf * aspect(), ny * v.z * tanHalf, v.z};
  return cameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return ViewportToWorldPoint({s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z});
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
  // The near distance must be above 0: at 0 this point is the camera's position and the ray has no
  // direction.
  Vector3 nearPoint = ScreenToWorldPoint({s.x, s.y, _near});
  return Ray(nearPoint, nearPoint - transform()->position());
}

// Builds the frustum anew on each call; to test many boxes, take frustum() once.
bool Camera::IsVisible(const Bounds& b) const { return frustum().Intersects(b); }

bool Camera::IsVisible(const Renderer& r) const { return r.isActiveAndEnabled() && IsVisible(r.bounds()); }

void Camera::OnEnable() { CameraRegistry::Get().Add(this); }

// The registry holds plain pointers, so a disabled camera must be taken out. Find may give null,
// and then there is nothing to remove.
void Camera::OnDisable() {
  if (auto* reg = CameraRegistry::Find()) reg->Remove(this);
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("fieldOfView", _fieldOfView);
  v.Field("holdWidthBelowAspect", _holdWidthBelowAspect);
  v.Field("nearClipPlane", _near);
  v.Field("farClipPlane", _far);
  v.Field("backgroundColor", _background);
}

}  // namespace engine
