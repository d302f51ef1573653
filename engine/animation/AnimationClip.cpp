/*
 * Stores a clip's keys per bone path and computes the pose at a given time. Sampling finds the key
 * at or before the time by binary search and blends towards the next one, so it depends on the
 * keys being in time order. The Add methods insert in place to keep that order, and OnEnable
 * restores it for keys that were stored out of order.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

ENGINE_REGISTER_TYPE(engine::AnimationClip)

namespace engine {

namespace {
void Insert(std::vector<Vector3Key>& keys, float time, Vector3 value) {
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Vector3Key& k, float t) { return k.time < t; });
  // Only an exactly equal time replaces a key; one that differs by a rounding error becomes a
  // second key beside it.
  if (it != keys.end() && it->time == time)
    it->value = value;
  else
    keys.insert(it, {time, value});
}

// Index of the last key at or before `time` (0 when before the first), and the blend to the next.
size_t Locate(const std::vector<Vector3Key>& keys, float time, float& blend) {
  blend = 0;
  // Reads the first key, so `keys` must not be empty; both samplers return early for an empty
  // list.
  if (time <= keys.front().time) return 0;
  if (time >= keys.back().time) return keys.size() - 1;
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Vector3Key& k) { return t < k.time; });
  // With keys at 0, 1 and 3 s and time 2, the search stops at index 2, so i is 1 and the blend is
  // (2 - 1) / 2 = 0.5.
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  blend = span > 0 ? (time - keys[i].time) / span : 0;
  return i;
}

bool Sorted(const std::vector<Vector3Key>& keys) {
  return std::is_sorted(keys.begin(), keys.end(),
                        [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; });
}
}  // namespace

float AnimationClip::length() const {
  // A positive stored length wins even when keys lie beyond it. Otherwise the latest key counts,
  // and events do not lengthen the clip.
  if (_length > 0) return _length;
  float end = 0;
  for (auto& c : _curves) {
    if (!c.positions.empty()) end = std::max(end, c.positions.back().time);
    if (!c.rotations.empty()) end = std::max(end, c.rotations.back().time);
  }
  return end;
}

// The reference points into the vector, so adding another path may invalidate it; use it at once,
// as the Add methods do.
BoneCurve& AnimationClip::Curve(std::string_view path) {
  for (auto& c : _curves)
    if (c.path == path) return c;
  _curves.push_back({std::string(path), {}, {}});
  return _curves.back();
}

void AnimationClip::AddPositionKey(std::string_view path, float time, Vector3 position) {
  Insert(Curve(path).positions, time, position);
}

void AnimationClip::AddRotationKey(std::string_view path, float time, Vector3 eulerDegrees) {
  Insert(Curve(path).rotations, time, eulerDegrees);
}

void AnimationClip::AddEvent(float time, std::string functionName) {
  auto it = std::upper_bound(_events.begin(), _events.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  _events.insert(it, {time, std::move(functionName)});
}

Vector3 AnimationClip::SamplePosition(const BoneCurve& c, float time) {
  if (c.positions.empty()) return {};
  float t;
  size_t i = Locate(c.positions, time, t);
  // A zero blend also marks the last key, where reading i + 1 would run past the end.
  if (t == 0) return c.positions[i].value;
  return Vector3::LerpUnclamped(c.positions[i].value, c.positions[i + 1].value, t);
}

Quaternion AnimationClip::SampleRotation(const BoneCurve& c, float time) {
  if (c.rotations.empty()) return Quaternion::identity();
  float t;
  size_t i = Locate(c.rotations, time, t);
  // The angles become quaternions before blending, so a turn from 350 to 10 degrees about one axis
  // covers 20 degrees instead of going back through 340.
  Quaternion a = Quaternion::Euler(c.rotations[i].value);
  if (t == 0) return a;
  return Quaternion::Slerp(a, Quaternion::Euler(c.rotations[i + 1].value), t);
}

void AnimationClip::OnEnable() {
  auto byTime = [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; };
  for (auto& c : _curves) {
    if (!Sorted(c.positions) || !Sorted(c.rotations)) {
      PlatformLog::Warning("Animation clip '" + name() + "': keys of '" + c.path + "' are out of time order; sorted");
      // The sort is stable, so keys with equal times keep their stored order; unlike Insert, it
      // does not merge them.
      std::stable_sort(c.positions.begin(), c.positions.end(), byTime);
      std::stable_sort(c.rotations.begin(), c.rotations.end(), byTime);
    }
  }
  // Events are put in order without a warning. FirePass in AnimationEvent.cpp calls them in list
  // order, so this order decides which of them fires first within a step.
  std::stable_sort(_events.begin(), _events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::VisitFields(FieldVisitor& v) {
  v.Field("length", _length);
  v.Field("loop", _loop);
  v.Field("curves", _curves);
  v.Field("events", _events);
}

}  // namespace engine
