#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine
namespace Orvane::Thudder::Scripts::Events {
class FloatUpgradeReference;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}
class TimeScalingSystem;
class Thudder_Event;

// On the kicked body's root: launches the flight on Thudder_Event.
//
// `_rigidbodies` holds every rigid body on the object and below it, the root's own first (index
// 0), then the bones depth-first; it is collected when the object is created (the overridable
// step). A body without any rigid body is a content fault, logged at creation.
//
// The launch, in one frame: LevelStarted_Event; the animator cross-fades into "Kick" over
// 0.1 s; the bones turn kinematic with drag 0; slow motion to 0.2 over 0.2 s; every body with
// gravity on is pushed by `direction` × the kick-power upgrade as a force over one physics
// step of normal length (the step before slow motion), applied at once as that impulse so that
// the launch does not depend on the tap's timing (only the dynamic root moves); 0.5 s of game time later the time scale returns
// over 0.1 s; 0.6 s later the release; a light haptic tap. Both delayed calls die with the
// receiver's object.
//
// The release: the animator goes off, the root turns kinematic where it is, and on the next
// frame every bone takes the root's velocity and turns dynamic, its drag rising from 0 to
// `_drag` over 1 s of game time (the tween's default ease); the rise dies with the receiver.
class PlayerKickReceiver : public engine::Behaviour {
 public:
  static constexpr float kKickFade = 0.1f;
  static constexpr float kSlowMotionScale = 0.2f;
  static constexpr float kSlowMotionTransition = 0.2f;
  static constexpr float kResetDelay = 0.5f;
  static constexpr float kResetTransition = 0.1f;
  static constexpr float kReleaseDelay = 0.6f;
  static constexpr float kDragRise = 1.0f;

  Orvane::Thudder::Scripts::Events::FloatUpgradeReference* _powerUpgradeReference = nullptr;
  float _drag = 0.25f;
  engine::Handle<engine::Animator> _animator;
  TimeScalingSystem* _timeScalingSystem = nullptr;
  // The player's vibration switch; its haptic taps follow it.
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _vibrationOn = nullptr;
  std::vector<engine::Handle<engine::Rigidbody>> _rigidbodies;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  void OnPlayerThrow(const Thudder_Event& e);
  void ThrowPlayer(engine::Vector3 direction);

 protected:
  // Fills `_rigidbodies` (the creation step).
  virtual void CollectRigidbodies();

 private:
  void Release();
  static engine::Routine TakeOverNextFrame(engine::Handle<PlayerKickReceiver> self, engine::Vector3 velocity);
  // The kick-power upgrade's current value; 0 when the reference holds none (an error is
  // logged unless `reported` is already set; it is set).
  float KickPower(bool& reported) const;
  engine::Subscriptions<1> _subscriptions;
};
