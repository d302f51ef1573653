#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/DataAsset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector3Key {
  float time = 0;
  Vector3 value;
  void VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
  }
};

// The keys of one bone: local positions, and local rotations as Euler angles in degrees
// (z, then x, then y). `path` names the bone relative to the animator's object, child names
// joined by '/'; the empty path is the animator's object itself.
struct BoneCurve {
  std::string path;
  std::vector<Vector3Key> positions;
  std::vector<Vector3Key> rotations;
  void VisitFields(FieldVisitor& v) {
    v.Field("path", path);
    v.Field("positions", positions);
    v.Field("rotations", rotations);
  }
};

// Keyframed local positions and rotations of a set of bones. Between keys positions move
// linearly and rotations turn along the shortest arc; before the first and after the last key
// the end values hold.
class AnimationClip : public DataAsset {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, bool loop = false) : DataAsset(std::move(name)), _loop(loop) {}

  // The stored length when positive, else the time of the last key.
  float length() const;
  void setLength(float seconds) { _length = seconds; }
  bool isLooping() const { return _loop; }
  void setLooping(bool loop) { _loop = loop; }

  const std::vector<BoneCurve>& curves() const { return _curves; }
  // The curve of `path`, added when there is none.
  BoneCurve& Curve(std::string_view path);
  // Keys are kept in time order; a key at the time of an existing one replaces it.
  void AddPositionKey(std::string_view path, float time, Vector3 position);
  void AddRotationKey(std::string_view path, float time, Vector3 eulerDegrees);

  // The calls the clip makes while it plays, in time order (see AnimationEvent).
  const std::vector<AnimationEvent>& events() const { return _events; }
  // Adds an event, kept in time order (after the events at the same time).
  void AddEvent(float time, std::string functionName);

  static Vector3 SamplePosition(const BoneCurve& c, float time);
  static Quaternion SampleRotation(const BoneCurve& c, float time);

  // Puts keys stored out of order back in order (with a warning naming the clip and bone).
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<BoneCurve> _curves;
  std::vector<AnimationEvent> _events;
  float _length = 0;
  bool _loop = false;
};

}  // namespace engine
