#pragma once
#include "engine/core/Component.h"
#include "engine/core/Subscriptions.h"
#include "engine/math/AnimationCurve.h"

namespace Orvane::Systems::Core::Events {
class SimpleEvent;
}

// Bobs its object on a notification: the world height goes from where it is to `_height`
// above it over `_time` seconds and back the same way (2 back-and-forth legs, each shaped by
// `_animationCurve`), in game time; no physics force is involved. A notification during a
// bob starts a second one from the height at that moment. The bob dies with the object.
// Listens from its activation to its deactivation.
class AddForceOnEvent : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Bob();

  Orvane::Systems::Core::Events::SimpleEvent* _whenToAddForce = nullptr;
  engine::AnimationCurve _animationCurve;
  float _time = 1;
  float _height = 1.5f;
  engine::Subscriptions<1> _subscriptions;
};
