#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

namespace engine {
class VirtualCamera;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}
class LevelStarted_Event;
class ShowFinalCamera_Event;

// Switches the level's cameras by activating their objects: the kick camera from the first
// frame, the gameplay camera from the kick, the finish camera on ShowFinalCamera_Event. At
// the landing the gameplay camera stops following the body and stays where it is.
class CameraManager : public engine::Behaviour {
 public:
  engine::Handle<engine::VirtualCamera> _kickCamera;
  engine::Handle<engine::VirtualCamera> _gameplayCamera;
  engine::Handle<engine::VirtualCamera> _finishCamera;
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;

  void OnKick(const LevelStarted_Event& e);
  void ShowFinalCamera(const ShowFinalCamera_Event& e);
  void OnPlayerHitGround();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Subscriptions<3> _subscriptions;
};
