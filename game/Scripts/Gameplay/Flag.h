#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class WorldText;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class IntVariable;
}
namespace Orvane::Systems::Audio {
class AudioData;
}
class TransformReference;
class ShowFinalCamera_Event;

// The distance flag. Set() labels it with the distance ("137 m"), plays its "Fly" sound and
// drops it over 1.7 s of game time (in-back: it draws back a little first) to 2.5 in front
// of the body on the ground, then plays "Stuck". While active it turns to face the finish
// camera (world Euler (0, 90, 0) over 1 s) when that comes on.
class Flag : public engine::Behaviour {
 public:
  static constexpr float kDropSeconds = 1.7f;
  static constexpr float kDropAhead = 2.5f;
  static constexpr float kTurnSeconds = 1.0f;

  engine::Handle<engine::WorldText> _distanceText;
  Orvane::Systems::Core::ReactiveVariables::IntVariable* _distance = nullptr;
  Orvane::Systems::Audio::AudioData* _audioData = nullptr;
  TransformReference* _playerTransform = nullptr;

  // "137 m": the whole number and the unit.
  static std::string Label(int32_t distance);

  void Set();
  void OnFinalCameraActive(const ShowFinalCamera_Event& e);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Subscriptions<1> _subscriptions;
};
