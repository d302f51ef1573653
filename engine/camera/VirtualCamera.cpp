/*
 * Places a virtual camera once per frame: it moves the object's transform towards the follow
 * target, turns it towards the look-at target, copies the result and the lens into _state, and
 * lets the extensions adjust that. Enabling and disabling enter the camera in the registry and
 * take it out, which decides whether it can become live.
 */
#include "engine/camera/VirtualCamera.h"

#include <cstdint>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCameraExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

ENGINE_REGISTER_TYPE(engine::VirtualCamera)

namespace engine {

VirtualCameraExtension::VirtualCameraExtension() { _receivesFrameCalls = false; }

Transform* VirtualCamera::follow() const { return _follow.get(); }
void VirtualCamera::setFollow(Transform* t) { _follow = t; }
Transform* VirtualCamera::lookAt() const { return _lookAt.get(); }
void VirtualCamera::setLookAt(Transform* t) { _lookAt = t; }

const CameraState& VirtualCamera::UpdateCameraState(float dt, float aspect) {
  int64_t frame = Time::frameCount();
  if (frame == _lastUpdateFrame) return _state;
  // A gap in the frame numbers means the camera was not shown last frame. The start value -2 makes
  // even frame 0 snap, since 0 - 1 is -1.
  bool snap = _lastUpdateFrame != frame - 1;
  _lastUpdateFrame = frame;

  Transform* t = transform();
  Vector3 pos = t->position();
  if (Transform* target = follow()) {
    Vector3 desired = target->position() + _followOffset;
    if (snap) {
      pos = desired;
    } else {
      Vector3 gap = desired - pos;
      // With a damping of 1 on an axis, a gap of 10 units shrinks to 0.1 after one second. The
      // moved position goes back to the transform, where the next frame starts from it.
      pos += Vector3(gap.x * CameraDampFactor(_damping.x, dt), gap.y * CameraDampFactor(_damping.y, dt),
                     gap.z * CameraDampFactor(_damping.z, dt));
    }
    t->setPosition(pos);
  }
  Quaternion rot = t->rotation();
  if (Transform* target = lookAt()) {
    Vector3 dir = target->position() - pos;
    // A target at the camera's own position gives no direction to look in, so the rotation stays.
    if (dir.sqrMagnitude() > 1e-10f) {
      Quaternion desired = Quaternion::LookRotation(dir);
      rot = snap ? desired : Quaternion::Slerp(rot, desired, CameraDampFactor(_lookAtDamping, dt));
      t->setRotation(rot);
    }
  }
  _state.position = pos;
  _state.rotation = rot;
  _state.lens = _lens;
  // Extensions run in component order on a state whose lens was just reset, so their changes do
  // not pile up over frames.
  for (auto& c : gameObject()->components())
    if (auto* ext = dynamic_cast<VirtualCameraExtension*>(c.get()); ext && ext->isActiveAndEnabled())
      ext->PostPipeline(*this, _state, dt, aspect, snap);
  return _state;
}

void VirtualCamera::OnEnable() {
  _lastUpdateFrame = -2;
  // Until its first update the camera reads where its object is.
  _state.position = transform()->position();
  _state.rotation = transform()->rotation();
  _state.lens = _lens;
  CameraRegistry::Get().Add(this);
}

void VirtualCamera::OnDisable() {
  // Find rather than Get, so that disabling also works when there is no current runtime or
  // registry.
  if (auto* reg = CameraRegistry::Find()) reg->Remove(this);
}

void VirtualCamera::VisitFields(FieldVisitor& v) {
  v.Field("priority", _priority);
  v.Field("follow", _follow);
  v.Field("lookAt", _lookAt);
  v.Field("followOffset", _followOffset);
  v.Field("damping", _damping);
  v.Field("lookAtDamping", _lookAtDamping);
  v.Field("lens", _lens);
}

}  // namespace engine
