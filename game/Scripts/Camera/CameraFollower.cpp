/*
 * Hands the transform held by a shared reference to the virtual camera as its follow target, with
 * StartFollow() as the one path for both creation and later changes.
 */
#include "game/Scripts/Camera/CameraFollower.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/References/TransformReference.h"

void CameraFollower::Awake() {
  _cam = GetComponent<engine::VirtualCamera>();
  StartFollow();
}

void CameraFollower::OnEnable() {
  if (_target) _subscriptions.Add<&CameraFollower::StartFollow>(_target->onValueChanged, this);
}

void CameraFollower::OnDisable() { _subscriptions.Clear(); }

void CameraFollower::StartFollow() {
  // An unset `_target` clears the follow target instead of keeping the previous one.
  if (engine::VirtualCamera* cam = _cam.get()) cam->setFollow(_target ? _target->thisReference.get() : nullptr);
}

void CameraFollower::VisitFields(engine::FieldVisitor& v) { v.Field("_target", _target); }

ENGINE_REGISTER_TYPE(CameraFollower)
