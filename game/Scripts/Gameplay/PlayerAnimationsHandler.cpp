/*
 * Two separate reactions move the same root transform: a delayed get-up after the landing flag
 * turns true, and a turn when the final camera event arrives. Awake caches the animator and
 * transform handles that both use, and the subscriptions last from OnEnable to OnDisable.
 */
#include "game/Scripts/Gameplay/PlayerAnimationsHandler.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "engine/tween/Tween.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void PlayerAnimationsHandler::Awake() {
  _animator = GetComponent<engine::Animator>();
  _t = transform();
}

void PlayerAnimationsHandler::OnEnable() {
  if (_playerHitGround)
    _subscriptions.Add<&PlayerAnimationsHandler::OnPlayerHitGround>(_playerHitGround->onValueChanged, this);
  _subscriptions.Add<&PlayerAnimationsHandler::ShowFinalCameraAnimation>(EventManager::Channel<ShowFinalCamera_Event>(),
                                                                         this);
}

void PlayerAnimationsHandler::OnDisable() { _subscriptions.Clear(); }

// The flag's change to false is ignored; a change to true starts the wait.
void PlayerAnimationsHandler::OnPlayerHitGround() {
  if (!_playerHitGround || !_playerHitGround->Value()) return;
  // The handle is resolved again when the delay ends, so a component destroyed meanwhile is
  // skipped instead of called through a dangling pointer.
  engine::Handle<PlayerAnimationsHandler> self = this;
  engine::Scheduler::Get().Delay(
      kGetUpDelay,
      [self] {
        if (PlayerAnimationsHandler* h = self.get()) h->GetUp();
      },
      gameObject());
}

void PlayerAnimationsHandler::GetUp() {
  engine::Transform* t = _t.get();
  if (!t) return;
  // Hips at (130, 0.2, 3) put the root at (130, 0.5, 3). Without hips the root keeps its place but
  // still turns and plays the animation.
  if (engine::Transform* hips = _hips.get()) {
    engine::Vector3 at = hips->position();
    t->setPosition({at.x, kStandHeight, at.z});
  }
  engine::Vector3 euler = t->eulerAngles();
  t->setEulerAngles({euler.x, 0, euler.z});
  if (engine::Animator* animator = _animator.get()) {
    animator->setEnabled(true);
    animator->Play("Getting up");
  }
}

void PlayerAnimationsHandler::ShowFinalCameraAnimation(const ShowFinalCamera_Event&) {
  engine::Transform* t = _t.get();
  if (!t) return;
  engine::Vector3 euler = t->eulerAngles();
  engine::Tween::Rotate(t, {euler.x, 90, euler.z}, kTurnSeconds).SetLink(gameObject());
}

// `_animator` and `_t` are not listed because Awake finds them.
void PlayerAnimationsHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_hips", _hips);
}

ENGINE_REGISTER_TYPE(PlayerAnimationsHandler)
