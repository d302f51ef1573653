/*
 * Sets the targets of the object's joint in Awake and does nothing without a joint.
 */
#include "game/Scripts/Obstacles/BalloonJointFix.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

void BalloonJointFix::Awake() {
  _configurableJoint = GetComponent<engine::ConfigurableJoint>();
  engine::ConfigurableJoint* joint = _configurableJoint.get();
  if (!joint) return;
  engine::Transform* parent = transform()->parent();
  // Only x is taken: a parent at (4, 2, 7) gives (4, 0, 0), no parent gives the origin.
  joint->setTargetPosition({parent ? parent->position().x : 0.0f, 0, 0});
  joint->setTargetVelocity({0.00005f, 0, 0});
}

ENGINE_REGISTER_TYPE(BalloonJointFix)
