#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

// A bunch of balloons: when one of them pops, the others that still exist get an explosion push
// of strength 40 away from the popped one, within a radius of 0.5 (falling to zero there).
// The group listens to the OnExplode of every balloon of `_balloons` from its creation on.
class BalloonGroup : public engine::Behaviour {
 public:
  static constexpr float kShakeForce = 40;
  static constexpr float kShakeRadius = 0.5f;

  void Shake(engine::Vector3 explodePosition);
  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::vector<engine::Handle<engine::Rigidbody>> _balloons;
};
