#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ConfigurableJoint;
}

// Once, when the balloon is created: its configurable joint's target position becomes (x of the
// parent object's world position, 0, 0) and its target velocity (0.00005, 0, 0).
class BalloonJointFix : public engine::Behaviour {
 public:
  void Awake() override;

 private:
  engine::Handle<engine::ConfigurableJoint> _configurableJoint;
};
