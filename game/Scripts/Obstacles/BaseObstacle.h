#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/Scripts/Obstacles/IHitable.h"
namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}
namespace Orvane::Systems::Core::ReactiveVariables {
class BoolVariable;
}

// An obstacle of a level: it reacts once, to the first contact with the flying body (an object
// tagged "Player") while the ground flag `_playerHitGround` is false.
//
// OnHit, in this order: fires `onHit` (the OnHitParticle effect is spawned here), invokes the
// shared obstacle-hit notification `_onObstacleHit`, marks the obstacle hit, then hits every
// entry of `_dependentObstacles`, first to last. The plain obstacle's OnHit tests nothing, so
// a plain obstacle listed by two obstacles is hit twice; the kinds derived from it (bend,
// shatter, breakable floor) return at once when the ground flag is set or they were hit.
// Level data must not list plain obstacles in a cycle: a hit that reaches an obstacle whose
// own hit is still running is skipped with a warning, and validation reports such cycles.
class BaseObstacle : public ov_thudder::Scripts::Obstacles::IHitable {
 public:
  void OnHit() override;
  bool wasHit() const { return _wasHit; }
  const std::vector<engine::Handle<ov_thudder::Scripts::Obstacles::IHitable>>& dependentObstacles() const {
    return _dependentObstacles;
  }
  engine::Collider* obstacleCollider() const { return _collider.get(); }
  Orvane::Systems::Core::ReactiveVariables::BoolVariable* playerHitGround() const { return _playerHitGround; }
  Orvane::Systems::Core::Events::SimpleEvent* onObstacleHit() const { return _onObstacleHit; }

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  // Neither on the ground nor hit already: the guard of the derived kinds' OnHit.
  bool CanReact() const;
  void SwitchColliderOff();

  Orvane::Systems::Core::ReactiveVariables::BoolVariable* _playerHitGround = nullptr;
  Orvane::Systems::Core::Events::SimpleEvent* _onObstacleHit = nullptr;
  std::vector<engine::Handle<ov_thudder::Scripts::Obstacles::IHitable>> _dependentObstacles;
  bool _wasHit = false;
  engine::Handle<engine::Collider> _collider;

 private:
  bool _hitting = false;  // inside this obstacle's own OnHit
};
