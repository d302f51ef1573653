#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// A camera shake: an offset of the view that trembles at `frequency` and dies away linearly
// over `duration`. `amplitude` is the largest offset per axis (view axes) at intensity 1.
struct CameraShake {
  bool enabled = true;
  float duration = 0.3f;
  Vector3 amplitude{0.25f, 0.25f, 0.0f};
  float frequency = 22.0f;  // oscillations a second
  void VisitFields(FieldVisitor& v);
};

// A full-screen flash of `color` that starts at `alpha` × intensity (at most 1) and fades out
// linearly over `duration`.
struct ScreenFlash {
  bool enabled = true;
  float duration = 0.15f;
  Color color = Color::white();
  float alpha = 0.5f;
  void VisitFields(FieldVisitor& v);
};

// A punch of scale: a multiplier that swells to 1 + `amount` × intensity halfway through
// `duration` and returns to 1. When `target` is set, its local scale is multiplied while the
// punch lasts and given back afterwards.
struct ScalePunch {
  bool enabled = true;
  float duration = 0.25f;
  float amount = 0.15f;
  Handle<Transform> target;
  void VisitFields(FieldVisitor& v);
};

enum class FeedbackDirection { Normal, Reverse };

// A set of screen feedbacks played together at a hit: Play(position, intensity). The set only
// models the effects over time (camera offset, flash colour and alpha, scale multiplier);
// the frontend reads them, summed over all sets, from ScreenEffects.
//
// Intensity: the value passed to Play times `intensityMultiplier`, clamped to
// [0, maxIntensity], scales every effect. Playing again restarts the whole set with the new
// intensity. By default the set runs in real time, so the slow motion that often starts at
// the same hit does not drag the effects out. Disabling the set stops it.
class FeedbackSet : public Behaviour {
 public:
  CameraShake shake;
  ScreenFlash flash;
  ScalePunch punch;
  float intensityMultiplier = 1.0f;
  float maxIntensity = 1.0f;
  bool unscaledTime = true;

  void Play(Vector3 position, float intensity, FeedbackDirection direction = FeedbackDirection::Normal);
  void Stop();
  bool isPlaying() const { return _playing; }

  // Seconds since the last Play, and the length of the set (its longest enabled effect).
  float elapsed() const { return _elapsed; }
  float duration() const;
  // The clamped intensity of the last Play, and where it was played.
  float intensity() const { return _intensity; }
  Vector3 position() const { return _position; }

  // The effects now (neutral when not playing).
  Vector3 cameraOffset() const;
  float flashAlpha() const;
  // The flash colour with flashAlpha() as its alpha.
  Color flashColor() const;
  float scaleMultiplier() const;

  // The effects `seconds` into a play of the given clamped intensity, in the normal direction.
  Vector3 CameraOffsetAt(float seconds, float intensity) const;
  float FlashAlphaAt(float seconds, float intensity) const;
  float ScaleMultiplierAt(float seconds, float intensity) const;

  // Stored fields: "shake", "flash", "punch", "intensityMultiplier", "maxIntensity",
  // "unscaledTime".
  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The timeline position of the effects: elapsed time, or what is left of it in reverse.
  float Position() const;
  void ApplyPunch();
  void ReleasePunch();

  bool _playing = false;
  FeedbackDirection _direction = FeedbackDirection::Normal;
  float _elapsed = 0;
  float _intensity = 0;
  Vector3 _position;
  int64_t _playedOnFrame = -1;
  // The punched transform's own scale, given back when the punch ends.
  Handle<Transform> _punched;
  Vector3 _punchBase{1, 1, 1};
};

}  // namespace engine
