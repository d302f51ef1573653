#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscriptions.h"

class BallonFly;
class ShatteredObstacle;

// A stand with balloons tied to it, on an object that is also a ShatteredObstacle: when the
// stand shatters, every balloon of `_balloons` that still exists is released, in order.
// Listens to the obstacle's OnShattered from its activation to its deactivation.
class BalloonStand : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Release();

  std::vector<engine::Handle<BallonFly>> _balloons;
  engine::Handle<ShatteredObstacle> _shatteredObstacle;
  engine::Subscriptions<1> _subscriptions;
};
