/*
 * Takes a level through its kick, gameplay and finish cameras by switching their objects on and
 * off. Start() sets the opening state and two events move it on; the ground flag switches no
 * object and only changes what the gameplay camera follows. No stage is recorded, so each handler
 * sets the objects it needs.
 */
#include "game/Scripts/Camera/CameraManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"

using Orvane::Thudder::Scripts::Events::EventManager;

namespace {
void SetLive(const engine::Handle<engine::VirtualCamera>& camera, bool live) {
  // A handle that yields no camera is skipped, so a level may leave one unset.
  if (engine::VirtualCamera* c = camera.get()) c->gameObject()->SetActive(live);
}
}  // namespace

void CameraManager::Start() {
  SetLive(_kickCamera, true);
  SetLive(_finishCamera, false);
  SetLive(_gameplayCamera, false);
}

void CameraManager::OnEnable() {
  _subscriptions.Add<&CameraManager::OnKick>(EventManager::Channel<LevelStarted_Event>(), this);
  _subscriptions.Add<&CameraManager::ShowFinalCamera>(EventManager::Channel<ShowFinalCamera_Event>(), this);
  if (_playerHitGround) _subscriptions.Add<&CameraManager::OnPlayerHitGround>(_playerHitGround->onValueChanged, this);
}

void CameraManager::OnDisable() { _subscriptions.Clear(); }

void CameraManager::OnKick(const LevelStarted_Event&) {
  SetLive(_kickCamera, false);
  SetLive(_gameplayCamera, true);
}

void CameraManager::ShowFinalCamera(const ShowFinalCamera_Event&) {
  // Both earlier cameras go off here, so the finish camera takes over even if no kick came first.
  SetLive(_kickCamera, false);
  SetLive(_gameplayCamera, false);
  SetLive(_finishCamera, true);
}

void CameraManager::OnPlayerHitGround() {
  if (!_playerHitGround || !_playerHitGround->Value()) return;
  if (engine::VirtualCamera* c = _gameplayCamera.get()) c->setFollow(nullptr);
}

void CameraManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("_kickCamera", _kickCamera);
  v.Field("_gameplayCamera", _gameplayCamera);
  v.Field("_finishCamera", _finishCamera);
  v.Field("_playerHitGround", _playerHitGround);
}

ENGINE_REGISTER_TYPE(CameraManager)
