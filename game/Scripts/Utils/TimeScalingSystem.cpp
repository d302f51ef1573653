/*
 * Moves the game clock's scale through a single tween handle. The short overloads fill in the
 * configured defaults and end in the full ones, which kill the running tween and store the one
 * Transition builds. OnEnable has to run before a transition, because it records the fixed step
 * that slow motion multiplies and a completed reset writes back.
 */
#include "game/Scripts/Utils/TimeScalingSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/Events/SimpleEvent.h"

using engine::Time;

void TimeScalingSystem::SlowMotion() { SlowMotion(_slowMotionValue, _transitionTime); }
void TimeScalingSystem::SlowMotion(float value) { SlowMotion(value, _transitionTime); }
void TimeScalingSystem::SlowMotion(float value, float transitionDuration) {
  _slowMotionTween.Kill();
  _slowMotionTween = Transition(value, transitionDuration, true);
}

void TimeScalingSystem::Reset() { Reset(_transitionTime); }
void TimeScalingSystem::Reset(float transitionTime) {
  _slowMotionTween.Kill();
  _slowMotionTween =
      Transition(1.0f, transitionTime, false).OnComplete([this] { Time::SetFixedDeltaTime(_startFixedDeltaTime); });
}

engine::TweenHandle TimeScalingSystem::Transition(float end, float duration, bool followPhysics) {
  // Read before the tween moves anything: the choice of clock depends on the scale at the start,
  // not on the target.
  const bool paused = Time::timeScale() == 0;
  engine::TweenHandle h = engine::Tween::Float([] { return Time::timeScale(); },
                                               [this, followPhysics](float x) {
                                                 // std::clamp returns a NaN unchanged, as comparisons
                                                 // with it are false, so it has to be dropped before
                                                 // the clamp.
                                                 if (std::isnan(x)) return;
                                                 const float scale = std::clamp(x, 0.0f, Time::kMaxTimeScale);
                                                 Time::SetTimeScale(scale);
                                                 // With a recorded step of 0.02 and x = 0.2, the
                                                 // fixed step becomes 0.004.
                                                 if (followPhysics && scale > 0)
                                                   Time::SetFixedDeltaTime(_startFixedDeltaTime * scale);
                                               },
                                               end, duration);
  h.SetEase(_ease);
  if (paused) h.SetTimeScaleIndependent();
  return h;
}

void TimeScalingSystem::OnEnable() {
  _startFixedDeltaTime = Time::fixedDeltaTime();
  if (_onRestart) _subscriptions.Add<&TimeScalingSystem::OnRestart>(*_onRestart, this);
}

void TimeScalingSystem::OnDisable() { _subscriptions.Clear(); }

void TimeScalingSystem::VisitFields(engine::FieldVisitor& v) {
  v.Field("_slowMotionValue", _slowMotionValue);
  v.Field("_transitionTime", _transitionTime);
  v.Field("_onRestart", _onRestart);
  v.Field("_ease", _ease);
}

ENGINE_REGISTER_TYPE(TimeScalingSystem)
