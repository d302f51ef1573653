#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace ov_thudder::Scripts::Gameplay {

// Plays an animation state once when something passes through: the first overlap with an
// object tagged `_onTriggerWithTag` cross-fades the object's animator into
// `_animationStateName` over 0.1 of the state's length.
class AnimationTrigger : public engine::Behaviour {
 public:
  static constexpr float kTransition = 0.1f;

  bool played() const { return _played; }
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::string _onTriggerWithTag;
  std::string _animationStateName;
  engine::Handle<engine::Animator> _animator;
  bool _played = false;
};

}  // namespace ov_thudder::Scripts::Gameplay
