#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Rigidbody;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}
class LevelStarted_Event;
class LevelDestroyed_Event;

// Watches the body's speed and ends the level once it has stopped.
//
// 2 s of game time after the kick a per-frame check starts (it ends with this behaviour).
// Each frame: a speed above 0.5 while the ground flag is false counts as flying and calls off
// a pending end; anything else (a speed of at most 0.5, the body on the ground, or the body
// below kFallenHeight, fallen off the end of the ground and never to land) counts as stopped: the first such frame after flying raises PlayerNotMoving_Event and, unless an end
// is already pending, schedules LevelEnded_Event `_waitForSeconds` of real time later.
// LevelDestroyed_Event stops the check, its pending start and the pending end.
class PlayerMoveCheck : public engine::Behaviour {
 public:
  static constexpr float kCheckDelay = 2.0f;
  static constexpr float kStopSpeed = 0.5f;
  // World height under the levels' ground (at height 0) below which the body has left the level.
  static constexpr float kFallenHeight = -50.0f;

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  engine::Handle<engine::Rigidbody> _rb;
  float _waitForSeconds = 0;

  bool _stopped = false;
  engine::TweenHandle _waitToReset;
  // The pending start of the check, then the check itself.
  engine::RoutineHandle _checkMoveRoutine;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

  void OnLevelStarted(const LevelStarted_Event& e);
  void OnLevelDestroyed(const LevelDestroyed_Event& e);
  engine::Routine CheckMoveRoutine();

 private:
  engine::Subscriptions<2> _subscriptions;
};
