/*
 * Filters the physics contacts of one body part by tag and by the ground flag, and passes those
 * that remain to the shared event, where HitVideoPlayer applies its cooldown.
 */
#include "game/Scripts/Video/PlayerImpactVideoTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "game/Systems/Core/Events/BodyPartEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

void PlayerImpactVideoTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Obstacle")) return;
  // A flag that is not assigned counts as not having hit the ground.
  if (_playerHitGround && _playerHitGround->Value()) return;
  if (_onBodyVideoTriggered) _onBodyVideoTriggered->Invoke(_bodyPart);
}

void PlayerImpactVideoTrigger::VisitFields(engine::FieldVisitor& v) {
  v.Field("_bodyPart", _bodyPart);
  v.Field("_onBodyVideoTriggered", _onBodyVideoTriggered);
  v.Field("_playerHitGround", _playerHitGround);
}

ENGINE_REGISTER_TYPE(PlayerImpactVideoTrigger)
