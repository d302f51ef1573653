/*
 * Turns the event that the player has stopped into a planted flag. The handler checks the landing
 * flag and its two references, instantiates the template at an offset from the rigid body, and
 * hands over to the copy's Flag component. Each failed check ends the work early, so Flag::Set
 * runs only on a copy that exists and has that component.
 */
#include "game/Scripts/Gameplay/PlayerFlagHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Gameplay/Flag.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void PlayerFlagHandler::OnEnable() {
  _subscriptions.Add<&PlayerFlagHandler::OnPlayerStopped>(EventManager::Channel<PlayerNotMoving_Event>(), this);
}

void PlayerFlagHandler::OnDisable() { _subscriptions.Clear(); }

void PlayerFlagHandler::OnPlayerStopped(const PlayerNotMoving_Event&) {
  if (!_playerHitGround || !_playerHitGround->Value()) return;
  engine::Rigidbody* rb = _rb.get();
  // The body is tested first in the message, so with both references missing only `_rb` is named.
  if (!rb || !_flagTemplate) {
    engine::PlatformLog::Error("PlayerFlagHandler on '" + gameObject()->name() +
                               "': " + (rb ? "_flagTemplate is not set" : "_rb is not set") + "; no flag is planted");
    return;
  }
  // The offset is added in world axes whatever the body's rotation: a body at (100, 1, 0) gives
  // (95, 21, 0).
  engine::Vector3 at = rb->transform()->position() + kSpawnOffset;
  engine::GameObject* copy =
      engine::Instantiate(_flagTemplate, at, engine::Quaternion::identity(), transform()->parent());
  if (!copy) return;
  Flag* flag = copy->GetComponent<Flag>();
  if (!flag) {
    engine::PlatformLog::Error("PlayerFlagHandler on '" + gameObject()->name() + "': the template '" +
                               _flagTemplate.name() + "' has no Flag");
    return;
  }
  flag->Set();
}

void PlayerFlagHandler::VisitFields(engine::FieldVisitor& v) {
  v.Field("_playerHitGround", _playerHitGround);
  v.Field("_flagTemplate", _flagTemplate);
  v.Field("_rb", _rb);
}

ENGINE_REGISTER_TYPE(PlayerFlagHandler)
