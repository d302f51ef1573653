/*
 * Decides when the kicked body has come to rest and turns that into the end of the level. The
 * level-start event arms a delayed start, which hands over to a routine that samples the body once
 * a frame. The routine flips `_stopped` between flying and stopped, and that flag keeps the events
 * from being raised again on every resting frame.
 */
#include "game/Scripts/Gameplay/PlayerMoveCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void PlayerMoveCheck::OnEnable() {
  _subscriptions.Add<&PlayerMoveCheck::OnLevelStarted>(EventManager::Channel<LevelStarted_Event>(), this);
  _subscriptions.Add<&PlayerMoveCheck::OnLevelDestroyed>(EventManager::Channel<LevelDestroyed_Event>(), this);
}

void PlayerMoveCheck::OnDisable() { _subscriptions.Clear(); }

void PlayerMoveCheck::OnLevelStarted(const LevelStarted_Event&) {
  engine::Handle<PlayerMoveCheck> self = this;
  // The callback runs after this method has returned, so it goes through a handle that can be
  // found empty instead of using `this`.
  _checkMoveRoutine = engine::Scheduler::Get().Delay(
      kCheckDelay,
      [self] {
        PlayerMoveCheck* check = self.get();
        // A check switched off meanwhile would end at once: start none.
        if (!check || !check->isActiveAndEnabled()) return;
        // Replaces the handle of the delay that has just fired, so a later Kill reaches the
        // running check.
        check->_checkMoveRoutine = engine::StartRoutine(check, check->CheckMoveRoutine());
      },
      gameObject());
}

void PlayerMoveCheck::OnLevelDestroyed(const LevelDestroyed_Event&) {
  _checkMoveRoutine.Kill();
  _waitToReset.Kill();
}

engine::Routine PlayerMoveCheck::CheckMoveRoutine() {
  for (;;) {
    engine::Rigidbody* rb = _rb.get();
    // A missing body reads as speed 0 and so takes the stopped branch.
    float speed = rb ? rb->velocity().magnitude() : 0.0f;
    bool onGround = _playerHitGround && _playerHitGround->Value();
    // A body that fell past the end of the ground keeps its speed for ever; it has left the
    // level and counts as stopped like a stuck one.
    bool fallen = rb && rb->transform()->position().y < kFallenHeight;
    // With the flag false, speed 3 at height -10 is flying; speed 3 at -60, or exactly 0.5 at any
    // height, is not.
    if (speed > kStopSpeed && !onGround && !fallen) {
      _stopped = false;
      _waitToReset.Kill();
    } else if (!_stopped) {
      EventManager::Raise(PlayerNotMoving_Event{});
      _stopped = true;
      if (!_waitToReset.IsPlaying())
        _waitToReset = engine::Tween::DelayedCall(_waitForSeconds, [] {
                         EventManager::Raise(LevelEnded_Event{});
                       }).SetTimeScaleIndependent();
    }
    co_await engine::WaitNextFrame();
  }
}

void PlayerMoveCheck::VisitFields(engine::FieldVisitor& v) {
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_rb", _rb);
  v.Field("_waitForSeconds", _waitForSeconds);
}

ENGINE_REGISTER_TYPE(PlayerMoveCheck)
