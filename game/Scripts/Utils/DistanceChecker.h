#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {
class Transform;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
class FloatVariable;
class IntVariable;
}  // namespace Orvane::Systems::Core::ReactiveVariables

namespace ov_thudder::Scripts::Utils {

// Measures how far along the level the body is, every 0.1 s of game time while the ground
// flag is false: `_currentDistance` = ⌈`_distanceMultiplier` × |x of `_player` − x of
// `_startPoint`|⌉ (world x only), and `_playerProgression` = that whole number ÷ the level
// length `_totalDistance` = `_distanceMultiplier` × |x of `_startPoint` − x of `_endPoint`|.
// The length is taken when the object is created. A length that is not positive (both points
// at the same x, or a multiplier that is not positive) is a content fault: it is logged once
// and the progression stays 0.
class DistanceChecker : public engine::Behaviour {
 public:
  static constexpr float kInterval = 0.1f;

  engine::Handle<engine::Transform> _startPoint;
  engine::Handle<engine::Transform> _player;
  engine::Handle<engine::Transform> _endPoint;
  Orvane::Systems::Core::ReactiveVariables::FloatVariable* _playerProgression = nullptr;
  Orvane::Systems::Core::ReactiveVariables::IntVariable* _currentDistance = nullptr;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  float _distanceMultiplier = 0;
  float _totalDistance = 1;

  // The level length from the two points, or NaN when one of them is missing.
  static float LevelLength(const engine::Transform* start, const engine::Transform* end, float multiplier);

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;
  engine::Routine CheckDistance();

 private:
  // Writes distance and progression once.
  void Measure();
};

}  // namespace ov_thudder::Scripts::Utils
