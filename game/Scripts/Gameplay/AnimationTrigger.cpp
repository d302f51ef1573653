/*
 * Caches the animator in Awake and cross-fades it on the first overlap whose object has the
 * configured tag. The _played flag then turns later overlaps away.
 */
#include "game/Scripts/Gameplay/AnimationTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace ov_thudder::Scripts::Gameplay {

void AnimationTrigger::Awake() { _animator = GetComponent<engine::Animator>(); }

void AnimationTrigger::OnTriggerEnter(engine::Collider& other) {
  if (_played || !other.gameObject() || !other.gameObject()->CompareTag(_onTriggerWithTag)) return;
  // Set before the animator is looked up, so a matching overlap uses up the single play even when
  // there is no animator.
  _played = true;
  if (engine::Animator* a = _animator.get()) a->CrossFade(_animationStateName, kTransition);
}

void AnimationTrigger::VisitFields(engine::FieldVisitor& v) {
  v.Field("_onTriggerWithTag", _onTriggerWithTag);
  v.Field("_animationStateName", _animationStateName);
}

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::AnimationTrigger)
