/*
 * Answers the hit event through a chain of gates, each letting fewer effects pass: the sound comes
 * first, then scoring and feedbacks, then slow motion, the shove and the haptic tap. The two
 * routine handles are the state between hits, and their running timers are what close the gates.
 * Awake gathers the bodies that the shove later goes through.
 */
#include "game/Scripts/Gameplay/PlayerImpactReceiver.h"

#include "game/Scripts/Gameplay/HapticTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/feedback/FeedbackSet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Scheduler.h"
#include "game/Scripts/Gameplay/ScoreManager.h"
#include "game/Scripts/Utils/ScoreFeedbackHandler.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"

void PlayerImpactReceiver::Awake() { CollectRigidbodies(); }

void PlayerImpactReceiver::CollectRigidbodies() {
  _rigidbodies.clear();
  for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) _rigidbodies.emplace_back(rb);
}

void PlayerImpactReceiver::OnEnable() {
  if (_onHit) _subscriptions.Add<&PlayerImpactReceiver::OnBallsHit>(*_onHit, this);
}

void PlayerImpactReceiver::OnDisable() { _subscriptions.Clear(); }

void PlayerImpactReceiver::OnBallsHit() {
  if (_audioData) _audioData->Play();
  // Tested after the sound, so a hit on the ground or during the cooldown is still heard but
  // scores nothing.
  if ((_playerHitGround && _playerHitGround->Value()) || _cooldownRoutine.IsRunning()) return;
  int32_t points = _scoreManager ? _scoreManager->AddScore() : 0;
  if (auto* feedback = _scoreFeedback.get()) feedback->PlayFeedback(points);
  if (engine::FeedbackSet* effects = _hitFeedbacks.get())
    effects->Play(transform()->position(), static_cast<float>(points), engine::FeedbackDirection::Normal);
  // With a cooldown of 0.1 s, a second hit at 0.15 s scores and plays its feedbacks but stops
  // here, since the return to normal time is due at 0.2 s. It does not restart the cooldown
  // either.
  if (_timeScaleRoutine.IsRunning()) return;
  if (_timeScalingSystem) _timeScalingSystem->SlowMotion(kSlowMotionScale, kSlowMotionTransition);
  engine::Scheduler& scheduler = engine::Scheduler::Get();
  // The callback is empty because only the handle's IsRunning matters. Real time keeps the slow
  // motion from stretching the wait: 0.2 s of game time at scale 0.2 would last a full second.
  _cooldownRoutine = scheduler.DelayRealtime(
      _hitCooldown, [] {}, gameObject());
  TimeScalingSystem* timeScaling = _timeScalingSystem;
  _timeScaleRoutine = scheduler.DelayRealtime(
      kResetDelay,
      [timeScaling] {
        if (timeScaling) timeScaling->Reset(kResetTransition);
      },
      gameObject());
  float power = _obstacleThrowPower ? _obstacleThrowPower->Value() : 0.0f;
  for (auto& handle : _rigidbodies) {
    engine::Rigidbody* rb = handle.get();
    // Bodies with gravity off are left alone. With a power of 300 each of the others gets the
    // force (-300, 300, 0).
    if (rb && rb->useGravity()) rb->AddForce({-power, power, 0}, engine::ForceMode::Force);
  }
  HapticTap(_vibrationOn);
}

void PlayerImpactReceiver::VisitFields(engine::FieldVisitor& v) {
  v.Field("_obstacleThrowPower", _obstacleThrowPower);
  v.Field("_hitFeedbacks", _hitFeedbacks);
  v.Field("_onHit", _onHit);
  v.Field("_audioData", _audioData);
  v.Field("_timeScalingSystem", _timeScalingSystem);
  v.Field("_hitCooldown", _hitCooldown);
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_scoreManager", _scoreManager);
  v.Field("_vibrationOn", _vibrationOn);
  v.Field("_scoreFeedback", _scoreFeedback);
}

ENGINE_REGISTER_TYPE(PlayerImpactReceiver)
