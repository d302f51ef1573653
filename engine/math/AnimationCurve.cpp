/*
 * Keeps keys sorted by strictly increasing time and evaluates the cubic Hermite segment around a
 * given time, or defers to a stock ease while one is set.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/math/Ease.h"

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  _keys.reserve(keys.size());
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Both tangents equal to the slope reduce the cubic to a straight line. With equal times the
  // second key replaces the first, leaving a constant v1.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Stock(Ease ease) {
  AnimationCurve c;
  c._stock = ease == Ease::Curve ? Ease::Linear : ease;
  return c;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (!std::isfinite(key.time)) return -1;  // it has no place in the order of the keys
  _stock.reset();
  auto it =
      std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != _keys.end() && it->time == key.time) {
    *it = key;
  } else {
    it = _keys.insert(it, key);
  }
  return static_cast<int>(it - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (_stock) return ApplyEase(*_stock, time);
  if (_keys.empty()) return 0;
  // NaN fails both range tests below, and the search would then return end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return _keys.front().value;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // First key later than `time`; the segment is [hi - 1, hi].
  auto hi = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // The range tests leave `time` strictly between the first and last keys, so both neighbours
  // exist and dt is above 0.
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  float dt = b.time - a.time;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0 to 1 segment. EaseInOut(0, 0,
  // 1, 1) at 0.25 has only the h01 term left: 0.15625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
