#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/TweenHandle.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// The one writer of the time scale and the fixed physics step. Both transitions tween the
// time scale from where it stands, over game time (so a transition slows down as the scale
// it lowers falls), eased by `_ease`; starting either one kills the one in progress without
// completing it, so the latest call wins.
//
//   SlowMotion(value, duration): every step sets the scale x and the fixed step to
//     `_startFixedDeltaTime` × x, so the physics keeps its steps per real second.
//   Reset(duration): every step sets only the scale (towards 1); the fixed step returns to
//     `_startFixedDeltaTime` when the transition completes.
//
// Values the clocks cannot run on are never written: the scale is held in [0, 100] (a negative
// target or an overshooting ease stops at 0), and at a scale of 0 the fixed step keeps its
// value (the paused game needs no physics step, and a step shrunk to nothing would turn the
// time already accumulated into a burst of steps). A transition that starts at a scale of 0
// runs on real time, since game time would never move it.
class TimeScalingSystem : public engine::DataAsset {
 public:
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;

  void SlowMotion();
  void SlowMotion(float value);
  void SlowMotion(float value, float transitionDuration);
  void Reset();
  void Reset(float transitionTime);

  // Records the fixed step and subscribes Reset() to `_onRestart`; OnDisable unsubscribes.
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  float startFixedDeltaTime() const { return _startFixedDeltaTime; }
  bool transitioning() const { return _slowMotionTween.IsPlaying(); }

 private:
  void OnRestart() { Reset(); }
  // The tween of the time scale towards `end`; `followPhysics` also scales the fixed step.
  engine::TweenHandle Transition(float end, float duration, bool followPhysics);

  float _slowMotionValue = 0.2f;
  float _transitionTime = 0.2f;
  SimpleEvent* _onRestart = nullptr;
  engine::AnimationCurve _ease = engine::AnimationCurve::Stock(engine::Ease::Linear);
  float _startFixedDeltaTime = 0.02f;
  engine::TweenHandle _slowMotionTween;
  engine::Subscriptions<1> _subscriptions;
};
