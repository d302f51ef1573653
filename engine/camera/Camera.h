#pragma once
#include "engine/camera/Frustum.h"
#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"
#include "engine/render/Matrix4x4.h"

namespace engine {

class Renderer;
class RenderTexture;

// The real camera the frontend draws the scene through: a perspective view along the object's
// forward (+z) with a vertical field of view, clip planes and an aspect ratio. Screen points are
// in pixels from the bottom-left corner, with z the distance in front of the camera (along its
// forward); viewport points are the same in 0..1.
class Camera : public Component {
 public:
  // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();
  // The size of the screen in pixels, set by the frontend (1920 × 1080 until then).
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // The vertical field of view as set (by the camera brain, from the live virtual camera).
  float fieldOfView() const { return _fieldOfView; }
  void setFieldOfView(float degrees);
  // On a screen narrower than this aspect (width over height) the view widens vertically so
  // that the horizontal field of view stays what it is at this aspect: a tall phone sees what
  // the reference screen sees across, and more above and below. 0 (the default) holds the
  // vertical field of view at every aspect.
  float holdWidthBelowAspect() const { return _holdWidthBelowAspect; }
  void setHoldWidthBelowAspect(float a) { _holdWidthBelowAspect = a; }
  // The vertical field of view drawn with: fieldOfView, widened as above.
  float verticalFieldOfView() const;
  float nearClipPlane() const { return _near; }
  void setNearClipPlane(float d) { _near = d; }
  float farClipPlane() const { return _far; }
  void setFarClipPlane(float d) { _far = d; }
  // Width over height: the set value, else that of the pixel size.
  float aspect() const;
  void setAspect(float a) { _aspect = a; }
  void ResetAspect() { _aspect = 0; }
  // The pixel size: the set size, else the screen's.
  int pixelWidth() const;
  int pixelHeight() const;
  void SetPixelSize(int width, int height);
  Color backgroundColor() const { return _background; }
  void setBackgroundColor(Color c) { _background = c; }
  // Where the camera draws: a render target, or the screen when null.
  RenderTexture* targetTexture() const { return _target; }
  void setTargetTexture(RenderTexture* t) { _target = t; }

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Frustum frustum() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(Vector2 screen) const;

  // Whether a world box is at least partly inside the view volume.
  bool IsVisible(const Bounds& b) const;
  // Whether the renderer is switched on, active and inside the view volume.
  bool IsVisible(const Renderer& r) const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  float _fieldOfView = 60;
  float _holdWidthBelowAspect = 0;
  float _near = 0.3f;
  float _far = 1000;
  float _aspect = 0;
  int _pixelWidth = 0, _pixelHeight = 0;
  Color _background{0.19f, 0.3f, 0.47f, 1};
  RenderTexture* _target = nullptr;
};

}  // namespace engine
