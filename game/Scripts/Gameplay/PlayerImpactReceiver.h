#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {
class FeedbackSet;
class Rigidbody;
}  // namespace engine
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class FloatVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables
namespace Orvane::Systems::Audio {
class AudioData;
}
namespace ov_thudder::Scripts::Utils {
class ScoreFeedbackHandler;
}
class ScoreManager;
class TimeScalingSystem;

// On the body: celebrates every obstacle hit (`_onHit`). Each hit plays the impact sound. A
// hit in flight (ground flag false) outside the cooldown scores: points, a floating score and
// the screen feedbacks at the body with the points as intensity. Unless the slow-motion return
// of an earlier hit is still pending, it then also slows time to 0.2 over 0.2 s, starts the
// `_hitCooldown` (real time), schedules the return to normal over 0.3 s after 0.2 s of real
// time, shoves every body with gravity on by (−T, T, 0) (T = `_obstacleThrowPower`, as a
// continuous force over one physics step) and asks for a light haptic tap. Both pending calls
// die with the body's object.
//
// `_rigidbodies` is collected like PlayerKickReceiver's, when the object is created.
class PlayerImpactReceiver : public engine::Behaviour {
 public:
  static constexpr float kSlowMotionScale = 0.2f;
  static constexpr float kSlowMotionTransition = 0.2f;
  static constexpr float kResetDelay = 0.2f;
  static constexpr float kResetTransition = 0.3f;

  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _obstacleThrowPower = nullptr;
  engine::Handle<engine::FeedbackSet> _hitFeedbacks;
  Orvane::Systems::Core::Events::SimpleEvent* _onHit = nullptr;
  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
  TimeScalingSystem* _timeScalingSystem = nullptr;
  float _hitCooldown = 0;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  ScoreManager* _scoreManager = nullptr;
  // The player's vibration switch; its haptic taps follow it.
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _vibrationOn = nullptr;
  engine::Handle<ov_thudder::Scripts::Utils::ScoreFeedbackHandler> _scoreFeedback;
  engine::RoutineHandle _timeScaleRoutine;
  engine::RoutineHandle _cooldownRoutine;
  std::vector<engine::Handle<engine::Rigidbody>> _rigidbodies;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  void OnBallsHit();

 protected:
  // Fills `_rigidbodies` (the creation step).
  virtual void CollectRigidbodies();

 private:
  engine::Subscriptions<1> _subscriptions;
};
