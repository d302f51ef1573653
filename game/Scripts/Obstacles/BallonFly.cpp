/*
 * Lets a balloon go on request. Awake caches the rope and the joint, and Fly uses those handles,
 * so Awake has to run first; whichever of the two is missing is skipped and the rise starts
 * anyway.
 */
#include "game/Scripts/Obstacles/BallonFly.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tween.h"

void BallonFly::Awake() {
  engine::GameObject* parent = gameObject()->parentObject();
  _rope =
      parent ? parent->GetComponentInChildren<engine::LineRenderer>() : GetComponentInChildren<engine::LineRenderer>();
  _joint = GetComponent<engine::ConfigurableJoint>();
}

void BallonFly::Fly() {
  if (engine::LineRenderer* rope = _rope.get()) rope->setEnabled(false);
  if (engine::ConfigurableJoint* joint = _joint.get()) engine::Object::Destroy(joint);
  // The offset is relative: a balloon released at y = 3 ends at y = 53.
  engine::Tween::Move(transform(), {0, kRise, 0}, kRiseSeconds).SetRelative().SetLink(gameObject());
}

ENGINE_REGISTER_TYPE(BallonFly)
