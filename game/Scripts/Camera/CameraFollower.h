#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class VirtualCamera;
}
class TransformReference;

// Points the virtual camera on its object at whatever `_target` holds: once when the object is
// created (possibly nothing yet), and again after every write of the reference while active.
class CameraFollower : public engine::Behaviour {
 public:
  TransformReference* _target = nullptr;
  engine::Handle<engine::VirtualCamera> _cam;

  void StartFollow();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Subscriptions<1> _subscriptions;
};
