/*
 * Turns a player's landing into a flag write and one delayed camera event. The shared ground flag
 * is also the latch: while it is true contacts are ignored, and clearing it elsewhere re-arms
 * detection.
 */
#include "game/Scripts/Gameplay/GroundHitDetection.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/routines/Scheduler.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

void GroundHitDetection::OnCollisionEnter(const engine::Collision& collision) {
  if (!_playerHitGround || _playerHitGround->Value()) return;
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  // Set before the delay is queued, so a second contact meanwhile returns at the first check and
  // cannot queue another raise.
  _playerHitGround->SetValue(true);
  engine::Scheduler::Get().Delay(
      kFinalCameraDelay, [] { EventManager::Raise(ShowFinalCamera_Event{}); }, gameObject());
}

void GroundHitDetection::VisitFields(engine::FieldVisitor& v) { v.Field("_playerHitGround", _playerHitGround); }

ENGINE_REGISTER_TYPE(GroundHitDetection)
