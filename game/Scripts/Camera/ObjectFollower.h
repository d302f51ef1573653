#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

// Keeps its object on `_target`: every frame its world position becomes the target's (the
// rotation is left alone).
class ObjectFollower : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> _target;
  engine::Handle<engine::Transform> _transform;

  void Awake() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
