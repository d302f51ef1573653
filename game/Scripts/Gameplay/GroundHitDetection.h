#pragma once
#include "engine/core/Component.h"

namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// On the ground where a flight ends. The first contact of a "Player" body after the kick sets
// the ground flag (listeners are told), and 2.5 s of game time later raises
// ShowFinalCamera_Event. The delayed raise is tied to this object: a level left before it
// runs never switches the next level's cameras to the finish view. Later contacts, and
// contacts of anything else, change nothing.
class GroundHitDetection : public engine::Behaviour {
 public:
  static constexpr float kFinalCameraDelay = 2.5f;

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
