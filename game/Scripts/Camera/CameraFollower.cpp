/*
 * Caches the virtual camera, then hands it the transform held by the reference, once in Awake and
 * again on each change signal received between OnEnable and OnDisable.
 */
#include "game/Scripts/Camera/CameraFollower.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/References/TransformReference.h"

void CameraFollower::Awake() {
  _cam = GetComponent<engine::VirtualCamera>();
  // Has to follow the lookup above: without a camera handle StartFollow does nothing.
  StartFollow();
}

void CameraFollower::OnEnable() {
  if (_target) _target->onValueChanged.Add<&CameraFollower::StartFollow>(this);
}

void CameraFollower::OnDisable() {
  if (_target) _target->onValueChanged.Remove<&CameraFollower::StartFollow>(this);
}

void CameraFollower::StartFollow() {
  // A missing reference asset clears the follow target rather than leaving the previous one in
  // place.
  if (engine::VirtualCamera* cam = _cam.get()) cam->setFollow(_target ? _target->thisReference.get() : nullptr);
}

void CameraFollower::VisitFields(engine::FieldVisitor& v) { v.Field("_target", _target); }

ENGINE_REGISTER_TYPE(CameraFollower)
