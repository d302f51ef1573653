/*
 * Filters trigger overlaps by tag and activates the object of the camera assigned in data. A
 * repeated entry asks for the same active state again, so no played flag is kept.
 */
#include "game/Scripts/Camera/CinematicCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace ov_thudder::Scripts::Camera {

void CinematicCamera::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (engine::VirtualCamera* c = _camera.get()) c->gameObject()->SetActive(true);
}

void CinematicCamera::VisitFields(engine::FieldVisitor& v) { v.Field("_camera", _camera); }

}  // namespace ov_thudder::Scripts::Camera

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Camera::CinematicCamera)
