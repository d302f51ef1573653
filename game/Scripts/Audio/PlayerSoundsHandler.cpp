/*
 * Turns two game signals into sounds. A kick event is played at once, while the ground flag
 * turning true queues a crowd reaction on the scheduler. Both signals share one subscription list,
 * filled on enabling and emptied on disabling.
 */
#include "game/Scripts/Audio/PlayerSoundsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Audio/AudioData.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void PlayerSoundsHandler::OnEnable() {
  _subscriptions.Add<&PlayerSoundsHandler::OnKick>(EventManager::Channel<Thudder_Event>(), this);
  if (_playerHitGround)
    _subscriptions.Add<&PlayerSoundsHandler::OnGroundChanged>(_playerHitGround->onValueChanged, this);
}

void PlayerSoundsHandler::OnDisable() { _subscriptions.Clear(); }

void PlayerSoundsHandler::OnKick(const Thudder_Event&) {
  if (_ballsHitAudio) _ballsHitAudio->Play();
}

void PlayerSoundsHandler::OnGroundChanged() {
  // The notification carries no value, so the flag is read here.
  if (!_playerHitGround || !_playerHitGround->Value()) return;
  // The delayed call captures the asset pointer instead of `this`, so it reads no member of this
  // component when it runs.
  Orvane::Systems::Audio::AudioData* crowd = _levelEndAudio;
  engine::Scheduler::Get().Delay(
      kCrowdDelaySeconds,
      [crowd] {
        if (!crowd) return;
        crowd->Play("Congrats");
        crowd->Play("Oh");
      },
      gameObject());
}

void PlayerSoundsHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_levelEndAudio", _levelEndAudio);
  v.Field("_ballsHitAudio", _ballsHitAudio);
}

ENGINE_REGISTER_TYPE(PlayerSoundsHandler)
