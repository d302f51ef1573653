#pragma once
#include "engine/core/Component.h"
#include "game/Systems/Core/Events/BodyPart.h"

class BodyPartEvent;
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// On each part of the flying body: every contact with an object tagged "Obstacle" while the
// ground flag is false requests the hit video of this body part (`_onBodyVideoTriggered`
// with `_bodyPart`). Every such contact is a request; the player decides what to show.
class PlayerImpactVideoTrigger : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  BodyPart _bodyPart = BodyPart::Head;
  BodyPartEvent* _onBodyVideoTriggered = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
};
