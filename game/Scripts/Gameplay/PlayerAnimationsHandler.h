#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}
class ShowFinalCamera_Event;

// On the body's root, beside its animator. 2 s of game time after the landing the body gets
// up: the root moves to the hips (at height 0.5), turns to yaw 0 keeping its tilt, and the
// animator comes on with "Getting up" (its bones follow the pose again, see Animator). When
// the finish camera comes on the root turns to yaw 90 over 1 s.
class PlayerAnimationsHandler : public engine::Behaviour {
 public:
  static constexpr float kGetUpDelay = 2.0f;
  static constexpr float kStandHeight = 0.5f;
  static constexpr float kTurnSeconds = 1.0f;

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  engine::Handle<engine::Transform> _hips;
  engine::Handle<engine::Animator> _animator;
  engine::Handle<engine::Transform> _t;

  void OnPlayerHitGround();
  void ShowFinalCameraAnimation(const ShowFinalCamera_Event& e);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void GetUp();
  engine::Subscriptions<2> _subscriptions;
};
