#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "game/Scripts/Gameplay/PowerLevels.h"

class CustomInput;

// The swinging pointer of the kick. StartMove(value, onComplete) turns the pointer's local
// yaw linearly by `value` degrees over 1.6 s of game time, then by -value, and so on: from
// StartMove(85, ...) a triangle wave of period 3.2 s whose ends are reached exactly.
//
// The first press of `_tamselInputSystem` stops it for good: the swing is killed, the zone
// under the pointer gives the multiplier, `onComplete` receives it, and the meter's object is
// destroyed. Later presses (the same frame included) find it stopped and do nothing.
//
// Zones (`_powerLevels`) are searched in list order for the first with x <= yaw < y, the yaw
// read in [0, 360) as the engine reports it. Multipliers: "DR" 3.5, "LR" 4, "DY" 4.3,
// "LY" 4.8, "G" 5.5; any other name, or no zone, 3.5.
class PowerMeter : public engine::Behaviour {
 public:
  static constexpr float kSweepSeconds = 1.6f;

  void StartMove(float value, engine::Delegate<float> onComplete);
  bool stopped() const { return _stopped; }

  // The multiplier of a zone name, and the name of the zone containing `angle` ("" for none).
  static float MultiplierOf(std::string_view zone);
  std::string WrapAngle(float angle) const;
  float CheckPower() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

  engine::Transform* pointer() const { return _pointer.get(); }
  // The present sweep: the yaw it started from and the yaw it ends at (both as read at its
  // start, so a swing that stays inside 0-360 has them in the pointer's yaw form).
  float sweepFrom() const { return _sweepFrom; }
  float sweepTo() const { return _sweepTo; }
  CustomInput* input() const { return _tamselInputSystem; }
  const std::vector<PowerLevels>& powerLevels() const { return _powerLevels; }

 private:
  void StopMove();

  engine::Handle<engine::Transform> _pointer;
  CustomInput* _tamselInputSystem = nullptr;
  std::vector<PowerLevels> _powerLevels;
  engine::TweenHandle _rotate;
  engine::Delegate<float> _onComplete;
  bool _stopped = false;
  float _sweepFrom = 0;
  float _sweepTo = 0;
  engine::Subscriptions<1> _subscriptions;
};
