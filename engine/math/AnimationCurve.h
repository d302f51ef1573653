#pragma once
#include <optional>
#include <vector>

#include "engine/math/Ease.h"

namespace engine {

// One key of an AnimationCurve: a value at a time, with the slopes (value per unit of time)
// of the curve arriving at the key (inTangent) and leaving it (outTangent).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr bool operator==(const Keyframe&) const = default;
};

// An authored curve: keys joined by cubic Hermite segments. Before the first key and after
// the last the curve holds the end values. A segment whose out- or in-tangent is infinite is
// a step (it holds the left key's value). An empty curve reads 0.
//
// A curve may instead stand for one of the tweens' stock eases (Stock): it has no keys and
// reads ApplyEase(ease, time) exactly, 0 before time 0 and 1 after time 1. Content names a
// stock curve by its ease name ("OutQuad"); adding a key to it makes it an authored curve of
// that key alone.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time (a key at an existing time replaces it,
  // one at a time that is not a finite number is left out).
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // A smooth S from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The stock ease `ease` over [0, 1]. Ease::Curve names no stock ease and reads as Linear.
  static AnimationCurve Stock(Ease ease);

  float Evaluate(float time) const;

  // Inserts a key (replacing one at the same time); returns its index, or -1 for a key whose
  // time is not a finite number (it is left out).
  int AddKey(Keyframe key);
  // No keys and no stock ease, keeping the storage: a curve assigned later reuses it.
  void Clear() {
    _keys.clear();
    _stock.reset();
  }
  const std::vector<Keyframe>& keys() const { return _keys; }
  int length() const { return static_cast<int>(_keys.size()); }
  // The stock ease this curve stands for; empty for an authored curve.
  std::optional<Ease> stockEase() const { return _stock; }

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> _keys;
  std::optional<Ease> _stock;
};

}  // namespace engine
