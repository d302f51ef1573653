#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ConfigurableJoint;
class LineRenderer;
}  // namespace engine

// A balloon tied to a stand. Fly() releases it: its string (the first line renderer on the
// balloon's parent or below it) is hidden, its joint destroyed, and it rises 50 world units
// straight up from where it is over 30 seconds (default ease), a tween that dies with the
// balloon's object.
class BallonFly : public engine::Behaviour {
 public:
  static constexpr float kRise = 50;
  static constexpr float kRiseSeconds = 30;

  void Fly();
  void Awake() override;

 private:
  engine::Handle<engine::LineRenderer> _rope;
  engine::Handle<engine::ConfigurableJoint> _joint;
};
