#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class VirtualCamera;
}

namespace ov_thudder::Scripts::Camera {

// A trigger volume that switches `_camera` on when a collider tagged "Player" enters it. The
// camera stays on; it goes with the level.
class CinematicCamera : public engine::Behaviour {
 public:
  engine::Handle<engine::VirtualCamera> _camera;

  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace ov_thudder::Scripts::Camera
