/*
 * Sets the lens's field of view so that a given width fits at the follow target's depth, damped
 * from the value that _fov keeps between frames.
 */
#include "engine/camera/FollowZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

ENGINE_REGISTER_TYPE(engine::FollowZoom)

namespace engine {

float FollowZoom::FieldOfViewForWidth(float width, float depth, float aspect) {
  // A width of 20 at depth 10 and aspect 1 gives 2 · atan(1) = 90 degrees.
  return 2.0f * std::atan(width / (2.0f * depth * aspect)) * Mathf::Rad2Deg;
}

void FollowZoom::PostPipeline(VirtualCamera& vcam, CameraState& state, float dt, float aspect, bool snap) {
  if (snap) _hasFov = false;
  Transform* target = vcam.follow();
  // Depth runs along the view direction, not straight to the target; it is negative for a target
  // behind the camera.
  float depth = target ? Vector3::Dot(target->position() - state.position, state.rotation * Vector3::forward()) : 0;
  if (target && depth > 1e-4f && aspect > 0) {
    // std::clamp needs its lower bound first, hence the swap when the limits are reversed.
    float lo = std::clamp(_minFOV, 1.0f, 179.0f), hi = std::clamp(_maxFOV, 1.0f, 179.0f);
    if (lo > hi) std::swap(lo, hi);
    float desired = std::clamp(FieldOfViewForWidth(_width, depth, aspect), lo, hi);
    _fov = _hasFov ? _fov + (desired - _fov) * CameraDampFactor(_damping, dt) : desired;
    _hasFov = true;
  }
  // After a snap without a usable target there is no kept value, and the lens's own field of view
  // stands.
  if (_hasFov) state.lens.fieldOfView = _fov;
}

void FollowZoom::VisitFields(FieldVisitor& v) {
  v.Field("width", _width);
  v.Field("damping", _damping);
  v.Field("minFOV", _minFOV);
  v.Field("maxFOV", _maxFOV);
}

}  // namespace engine
