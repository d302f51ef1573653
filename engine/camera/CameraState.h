#pragma once
#include "engine/data/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Lens of a virtual camera: vertical field of view in degrees and clip planes.
struct LensSettings {
  float fieldOfView = 60;
  float nearClipPlane = 0.1f;
  float farClipPlane = 5000;
  void VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
  }
};

// Where a camera is, where it looks and its lens, for one frame.
struct CameraState {
  Vector3 position;
  Quaternion rotation;
  LensSettings lens;

  // Positions and lenses blend linearly, rotations along the shortest arc.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// The share of the remaining distance that damping closes in `dt` seconds: a damping time of d
// seconds leaves 1 % of a gap after d seconds, whatever the frame rate. 0 or less: no damping.
float CameraDampFactor(float dampingSeconds, float dt);

}  // namespace engine
