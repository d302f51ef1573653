/*
 * Runs a timed shake, flash and scale punch from one shared clock. Play fixes the intensity and
 * direction and restarts the clock, LateUpdate advances it, and Stop ends the run once the longest
 * enabled effect is over. The shake, flash and multiplier values are computed on demand from the
 * clock and stored nowhere; only the punch writes to another object, so its target's original
 * scale is kept and put back on every stop.
 */
#include "engine/feedback/FeedbackSet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/feedback/ScreenEffects.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {
// 0 at the start of an effect of length `d`, 1 at its end; past it (or without length) 1.
float Progress(float t, float d) { return d > 0 ? Mathf::Clamp01(t / d) : 1.0f; }
bool Running(bool enabled, float t, float d) { return enabled && d > 0 && t >= 0 && t < d; }
}  // namespace

float FeedbackSet::duration() const {
  float d = 0;
  if (shake.enabled) d = std::max(d, shake.duration);
  if (flash.enabled) d = std::max(d, flash.duration);
  if (punch.enabled) d = std::max(d, punch.duration);
  return d;
}

void FeedbackSet::Play(Vector3 position, float intensity, FeedbackDirection direction) {
  if (!isActiveAndEnabled()) return;
  // Checked twice because a finite intensity times the multiplier can still overflow; either way a
  // non-finite value plays at 0.
  float i = std::isfinite(intensity) ? intensity * intensityMultiplier : 0.0f;
  // The inner max keeps the upper bound from falling below the lower one when maxIntensity is
  // negative.
  _intensity = Mathf::Clamp(std::isfinite(i) ? i : 0.0f, 0.0f, std::max(0.0f, maxIntensity));
  _position = position;
  _direction = direction;
  _elapsed = 0;
  _playing = duration() > 0;
  // LateUpdate skips the time step on this frame, so the effects are first seen at elapsed 0 and
  // not one frame in.
  _playedOnFrame = Time::frameCount();
  if (_playing) ApplyPunch();
}

void FeedbackSet::Stop() {
  _playing = false;
  _elapsed = 0;
  ReleasePunch();
}

float FeedbackSet::Position() const {
  // Reverse counts down from the length of the whole set, so shorter effects come last: with a 0.3
  // s shake and a 0.15 s flash, the flash stays dark for the first 0.15 s, then brightens until
  // the set ends.
  return _direction == FeedbackDirection::Normal ? _elapsed : duration() - _elapsed;
}

Vector3 FeedbackSet::CameraOffsetAt(float t, float intensity) const {
  if (!Running(shake.enabled, t, shake.duration)) return {};
  float fade = (1 - Progress(t, shake.duration)) * intensity;
  // Three unrelated phases and rates so the offset wanders instead of swinging on a line.
  float w = 2 * Mathf::PI * shake.frequency * t;
  return {shake.amplitude.x * std::sin(w) * fade, shake.amplitude.y * std::sin(w * 1.31f + 1.7f) * fade,
          shake.amplitude.z * std::sin(w * 0.73f + 3.1f) * fade};
}

float FeedbackSet::FlashAlphaAt(float t, float intensity) const {
  if (!Running(flash.enabled, t, flash.duration)) return 0;
  // Clamped before fading, so an over-strong flash starts at 1 and fades at once instead of
  // holding full alpha for a while. At alpha 0.5 and intensity 1, halfway through gives 0.25.
  return Mathf::Clamp01(flash.alpha * intensity) * (1 - Progress(t, flash.duration));
}

float FeedbackSet::ScaleMultiplierAt(float t, float intensity) const {
  if (!Running(punch.enabled, t, punch.duration)) return 1;
  // Half a sine wave: amount 0.15 at intensity 1 peaks at 1.15 halfway through and is back at 1 at
  // the end.
  return 1 + punch.amount * intensity * std::sin(Mathf::PI * Progress(t, punch.duration));
}

Vector3 FeedbackSet::cameraOffset() const { return _playing ? CameraOffsetAt(Position(), _intensity) : Vector3{}; }
float FeedbackSet::flashAlpha() const { return _playing ? FlashAlphaAt(Position(), _intensity) : 0.0f; }
Color FeedbackSet::flashColor() const {
  Color c = flash.color;
  c.a = flashAlpha();
  return c;
}
float FeedbackSet::scaleMultiplier() const { return _playing ? ScaleMultiplierAt(Position(), _intensity) : 1.0f; }

void FeedbackSet::ApplyPunch() {
  Transform* t = punch.enabled ? punch.target.get() : nullptr;
  // Also catches a target that was swapped or a punch that was disabled during play: the old
  // transform gets its scale back before the new one's is saved.
  if (_punched.get() != t) {
    ReleasePunch();
    if (t) _punchBase = t->localScale();  // a restart keeps the scale from before the punch
    _punched = t;
  }
  // Multiplies the saved scale, not the current one; otherwise the factor would compound every
  // frame.
  if (t) t->setLocalScale(_punchBase * scaleMultiplier());
}

void FeedbackSet::ReleasePunch() {
  if (Transform* t = _punched.get()) t->setLocalScale(_punchBase);
  _punched.Reset();
}

void CameraShake::VisitFields(FieldVisitor& v) {
  v.Field("enabled", enabled);
  v.Field("duration", duration);
  v.Field("amplitude", amplitude);
  v.Field("frequency", frequency);
}

void ScreenFlash::VisitFields(FieldVisitor& v) {
  v.Field("enabled", enabled);
  v.Field("duration", duration);
  v.Field("color", color);
  v.Field("alpha", alpha);
}

void ScalePunch::VisitFields(FieldVisitor& v) {
  v.Field("enabled", enabled);
  v.Field("duration", duration);
  v.Field("amount", amount);
  v.Field("target", target);
}

void FeedbackSet::VisitFields(FieldVisitor& v) {
  v.Field("shake", shake);
  v.Field("flash", flash);
  v.Field("punch", punch);
  v.Field("intensityMultiplier", intensityMultiplier);
  v.Field("maxIntensity", maxIntensity);
  v.Field("unscaledTime", unscaledTime);
}

void FeedbackSet::OnEnable() { ScreenEffects::Current().Register(this); }

void FeedbackSet::LateUpdate() {
  if (!_playing) return;
  // The clock stops with scaled time only when unscaledTime is off.
  if (Time::frameCount() != _playedOnFrame) _elapsed += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (_elapsed >= duration()) {
    Stop();
    return;
  }
  ApplyPunch();
}

void FeedbackSet::OnDisable() {
  // Puts the punched scale back now, without waiting for a LateUpdate to end the run.
  Stop();
  ScreenEffects::Current().Unregister(this);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::FeedbackSet)
