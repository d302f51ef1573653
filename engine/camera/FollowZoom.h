#pragma once
#include "engine/camera/VirtualCameraExtension.h"

namespace engine {

// Keeps `width` world units in view across the follow target by changing the virtual camera's
// field of view. The width is horizontal, at the target's depth in front of the camera; the
// field of view (vertical, like the lens) is
//   2 · atan(width / (2 · depth · aspect)),
// held within minFOV..maxFOV degrees and approached with `damping` seconds of damping. Without a
// follow target, or with the target beside or behind the camera, the last field of view holds.
class FollowZoom : public VirtualCameraExtension {
 public:
  float width() const { return _width; }
  void setWidth(float w) { _width = w < 0 ? 0 : w; }
  float damping() const { return _damping; }
  void setDamping(float seconds) { _damping = seconds; }
  float minFOV() const { return _minFOV; }
  void setMinFOV(float degrees) { _minFOV = degrees; }
  float maxFOV() const { return _maxFOV; }
  void setMaxFOV(float degrees) { _maxFOV = degrees; }

  // The vertical field of view, in degrees, that shows `width` across at `depth` (unclamped).
  static float FieldOfViewForWidth(float width, float depth, float aspect);

  void PostPipeline(VirtualCamera& vcam, CameraState& state, float dt, float aspect, bool snap) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  float _width = 2;
  float _damping = 1;
  float _minFOV = 3;
  float _maxFOV = 60;
  float _fov = 0;
  bool _hasFov = false;
};

}  // namespace engine
