/*
 * Turns the body's x distance from the start into a whole number and a share of the level length,
 * and publishes both through shared variables. Awake fixes the length once and then starts the
 * sampling routine, so moving the end point later does not change the share.
 */
#include "game/Scripts/Utils/DistanceChecker.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"

namespace ov_thudder::Scripts::Utils {

float DistanceChecker::LevelLength(const engine::Transform* start, const engine::Transform* end, float multiplier) {
  if (!start || !end) return std::numeric_limits<float>::quiet_NaN();
  return multiplier * std::fabs(start->position().x - end->position().x);
}

void DistanceChecker::Awake() {
  _totalDistance = LevelLength(_startPoint.get(), _endPoint.get(), _distanceMultiplier);
  // Written as a negated comparison so that the NaN of a missing point is caught as well, since
  // comparing NaN with 0 gives false. The routine starts either way, because the distance itself
  // needs no end point.
  if (!(_totalDistance > 0) || !std::isfinite(_totalDistance))
    engine::PlatformLog::Error("DistanceChecker on '" + gameObject()->name() + "': the level length is " +
                               std::to_string(_totalDistance) +
                               " (set _startPoint and _endPoint at different x and a positive "
                               "_distanceMultiplier); the progression stays 0");
  engine::StartRoutine(this, CheckDistance());
}

void DistanceChecker::Measure() {
  engine::Transform* player = _player.get();
  engine::Transform* start = _startPoint.get();
  if (!player || !start) return;
  float units = _distanceMultiplier * std::fabs(player->position().x - start->position().x);
  // Rounding up counts a begun unit as whole: with multiplier 2, start x 0, end x 50 and the
  // player at x 12.3, 24.6 becomes 25 and the progression 25 / 100 = 0.25. NaN or infinity gives
  // 0, since converting either to an integer is undefined.
  int32_t distance = std::isfinite(units) ? static_cast<int32_t>(std::ceil(units)) : 0;
  if (_currentDistance) _currentDistance->SetValue(distance);
  bool validLength = _totalDistance > 0 && std::isfinite(_totalDistance);
  if (_playerProgression)
    _playerProgression->SetValue(validLength ? static_cast<float>(distance) / _totalDistance : 0.0f);
}

engine::Routine DistanceChecker::CheckDistance() {
  for (;;) {
    // Without a flag variable the sampling never pauses. While the flag is true the last values
    // stand, and the loop keeps polling, so sampling resumes if it turns false.
    if (!_playerHitGround || !_playerHitGround->Value()) Measure();
    co_await engine::WaitSeconds(kInterval);
  }
}

void DistanceChecker::VisitFields(engine::FieldVisitor& v) {
  v.Field("_startPoint", _startPoint);
  v.Field("_player", _player);
  v.Field("_endPoint", _endPoint);
  v.Field("_playerProgression", _playerProgression);
  v.Field("_currentDistance", _currentDistance);
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_distanceMultiplier", _distanceMultiplier);
}

}  // namespace ov_thudder::Scripts::Utils

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Utils::DistanceChecker)
