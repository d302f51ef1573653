/*
 * Mixes two camera states for blends and computes the damping step that camera placement and zoom
 * share.
 */
#include "engine/camera/CameraState.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  t = Mathf::Clamp01(t);
  CameraState r;
  r.position = Vector3::LerpUnclamped(a.position, b.position, t);
  r.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
  r.lens.fieldOfView = Mathf::LerpUnclamped(a.lens.fieldOfView, b.lens.fieldOfView, t);
  r.lens.nearClipPlane = Mathf::LerpUnclamped(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
  r.lens.farClipPlane = Mathf::LerpUnclamped(a.lens.farClipPlane, b.lens.farClipPlane, t);
  return r;
}

float CameraDampFactor(float dampingSeconds, float dt) {
  // Tested before dt, so an undamped value arrives even in a zero-length step.
  if (!(dampingSeconds > 0)) return 1;
  if (!(dt > 0)) return 0;
  // With 1 s damping, 0.5 s closes 0.9 of the gap; two such steps leave 0.01.
  return 1.0f - std::pow(0.01f, dt / dampingSeconds);
}

}  // namespace engine
