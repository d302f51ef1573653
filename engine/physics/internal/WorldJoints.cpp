// Joints: building the constraints once their bodies are ready, limits and drives.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BallJoint.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

namespace {

// Turns registered joints into Bullet six-axis spring constraints, in stages. AddJoint only makes
// a slot and raises _anyDirty; TryBuildJoint creates the constraint once the bodies' actors exist
// and are not dirty, and DestroyConstraint puts the slot back to dirty so that it can be built
// again. ApplyJointParameters writes limits and drives, at build time and on later changes. What a
// drive cannot express through the constraint it flags as explicitDrive, and ApplyExplicitDrives
// then applies it as a force. Axes 0 to 2 are linear, 3 to 5 angular.
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A joint's limits about x, y and z in radians, the low one first, with their bounciness.
struct AngleLimit {
  float lo, hi, bounce;
};
std::array<AngleLimit, 3> AngleLimits(const ConfigurableJoint& j) {
  const float lx = j.lowAngularXLimit().limit * Mathf::Deg2Rad, hx = j.highAngularXLimit().limit * Mathf::Deg2Rad;
  const float ly = std::fabs(j.angularYLimit().limit) * Mathf::Deg2Rad;
  const float lz = std::fabs(j.angularZLimit().limit) * Mathf::Deg2Rad;
  return {{{std::min(lx, hx), std::max(lx, hx),
            Mathf::Clamp01(std::max(j.lowAngularXLimit().bounciness, j.highAngularXLimit().bounciness))},
           {-ly, ly, Mathf::Clamp01(j.angularYLimit().bounciness)},
           {-lz, lz, Mathf::Clamp01(j.angularZLimit().bounciness)}}};
}

// Every linear axis locked and no drive: a BallJoint holds it (cheaper to set up each step,
// and it leaves out the rows of limits out of reach).
bool IsBallKind(const ConfigurableJoint& j) {
  using M = ConfigurableJointMotion;
  if (j.xMotion() != M::Locked || j.yMotion() != M::Locked || j.zMotion() != M::Locked) return false;
  for (const JointDrive& d : {j.xDrive(), j.yDrive(), j.zDrive(), j.angularXDrive(), j.angularYZDrive()})
    if (d.positionSpring > 0 || d.positionDamper > 0) return false;
  return true;
}

}  // namespace

void World::AddJoint(ConfigurableJoint& j) {
  if (j._slot) return;
  auto owned = std::make_unique<JointSlot>();
  owned->joint = &j;
  owned->index = _joints.size();
  // This raw pointer survives growth of _joints, since the vector moves the owning pointers and
  // not the slots.
  j._slot = owned.get();
  _joints.push_back(std::move(owned));
  _anyDirty = true;
}

void World::RemoveJoint(ConfigurableJoint& j) {
  JointSlot* s = j._slot;
  if (!s) return;
  // The simulation and both actors hold raw pointers to the constraint or the slot, so they are
  // unhooked before the slot leaves _joints.
  DestroyConstraint(*s);
  j._slot = nullptr;
  SwapRemove(_joints, *s);
}

void World::JointFramesChanged(ConfigurableJoint& j) {
  if (!j._slot) return;
  // The frames are fixed when the constraint is constructed, so a change of anchor or basis needs
  // a new one; limits and drives can be altered in place.
  DestroyConstraint(*j._slot);
  _anyDirty = true;
}

void World::JointParametersChanged(ConfigurableJoint& j) {
  JointSlot* s = j._slot;
  if (!s || !s->constraint) return;
  if ((s->ball != nullptr) != IsBallKind(j)) {
    // The other kind of constraint holds it now.
    DestroyConstraint(*s);
    TryBuildJoint(*s);
    return;
  }
  ApplyJointParameters(*s);
  if (s->own) s->own->rigid->activate(true);
  if (s->connected) s->connected->rigid->activate(true);
}

int World::holdingJointCount() const {
  int n = 0;
  for (auto& j : _joints)
    if (j->constraint) ++n;
  return n;
}

bool World::TryBuildJoint(JointSlot& js) {
  ConfigurableJoint& j = *js.joint;
  Rigidbody* own = j.GetComponent<Rigidbody>();
  if (!own) {
    if (!js.reportedMissingBody)
      PlatformLog::Error("ConfigurableJoint on '" + j.gameObject()->name() +
                         "': needs a Rigidbody on the same object; the joint holds nothing");
    js.reportedMissingBody = true;
    return false;
  }
  if (!own->_actor || own->_actor->dirty) return false;
  Actor* a = own->_actor;
  Actor* c = nullptr;
  if (j.hasConnectedBody()) {
    Rigidbody* cb = j._connectedBody.get();
    if (!cb || !cb->_actor || cb->_actor->dirty) return false;
    c = cb->_actor;
    if (c == a) {
      if (!js.reportedMissingBody)
        PlatformLog::Error("ConfigurableJoint on '" + j.gameObject()->name() +
                           "': the connected body is its own body; the joint holds nothing");
      js.reportedMissingBody = true;
      return false;
    }
  }
  if (!j._restValid) j.ComputeRest();
  if (!j._restValid) return false;

  Quaternion basis = j.JointBasis();
  btTransform frameOwn(ToBt(basis), ToBt(Vector3::Scale(a->transform->lossyScale(), j._anchor) - a->com));
  btTransform frameConnected;
  if (c)
    frameConnected = btTransform(ToBt(j._connectedBasis),
                                 ToBt(Vector3::Scale(c->transform->lossyScale(), j._connectedAnchor) - c->com));
  else
    frameConnected = btTransform(ToBt(j._connectedBasis), ToBt(j._connectedAnchor));
  btRigidBody& bodyA = c ? *c->rigid : btTypedConstraint::getFixedBody();
  // The connected side is the constraint's first body, so that positions read as this
  // body's anchor relative to the connected one.
  if (IsBallKind(j)) {
    auto ball = std::make_unique<BallJoint>(bodyA, *a->rigid, frameConnected, frameOwn);
    js.ball = ball.get();
    js.constraint = std::move(ball);
  } else {
    auto generic = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *a->rigid, frameConnected, frameOwn, RO_XYZ);
    js.generic = generic.get();
    js.constraint = std::move(generic);
  }
  ApplyJointParameters(js);
  js.constraint->setOverrideNumSolverIterations(_jointIterations);
  _world->addConstraint(js.constraint.get(), c && !j._enableCollision);
  js.own = a;
  js.connected = c;
  a->joints.push_back(&js);
  if (c) c->joints.push_back(&js);
  a->rigid->activate(true);
  if (c) c->rigid->activate(true);
  js.dirty = false;
  _correctedDirty = true;
  return true;
}

void World::DestroyConstraint(JointSlot& js) {
  js.dirty = true;
  _anyDirty = true;
  _correctedDirty = true;
  if (!js.constraint) return;
  _world->removeConstraint(js.constraint.get());
  if (js.own) {
    std::erase(js.own->joints, &js);
    js.own->rigid->activate(true);
  }
  if (js.connected) {
    std::erase(js.connected->joints, &js);
    js.connected->rigid->activate(true);
  }
  js.constraint.reset();
  js.generic = nullptr;
  js.ball = nullptr;
  js.own = nullptr;
  js.connected = nullptr;
}

void World::ApplyBallParameters(JointSlot& js) {
  BallJoint& c = *js.ball;
  const ConfigurableJoint& j = *js.joint;
  using M = ConfigurableJointMotion;
  const std::array<AngleLimit, 3> limits = AngleLimits(j);
  for (int axis = 0; axis < 3; ++axis) {
    const M motion = j._motion[3 + axis];
    const AngleLimit& l = limits[axis];
    if (motion == M::Locked)
      c.SetAngle(axis, BallJoint::Motion::Locked, 0, 0, l.bounce);
    else
      c.SetAngle(axis, motion == M::Free ? BallJoint::Motion::Free : BallJoint::Motion::Limited, l.lo, l.hi, l.bounce);
  }
  js.explicitDrive = false;
  js.mayIdle = false;
}

void World::ApplyJointParameters(JointSlot& js) {
  if (js.ball) {
    ApplyBallParameters(js);
    return;
  }
  btGeneric6DofSpring2Constraint& c = *js.generic;
  const ConfigurableJoint& j = *js.joint;
  using M = ConfigurableJointMotion;
  // lo and hi in order, bounce within 0..1.
  auto setAxis = [&](int index, M motion, float lo, float hi, float bounce) {
    if (motion == M::Locked)
      c.setLimit(index, 0, 0);
    else if (motion == M::Free)
      c.setLimit(index, 1, -1);  // lower above upper: free
    else
      c.setLimit(index, lo, hi);
    c.setBounce(index, bounce);
  };
  float l = std::fabs(j._linearLimit.limit);
  for (int k = 0; k < 3; ++k) setAxis(k, j._motion[k], -l, l, Mathf::Clamp01(j._linearLimit.bounciness));
  const std::array<AngleLimit, 3> limits = AngleLimits(j);
  for (int k = 0; k < 3; ++k) setAxis(3 + k, j._motion[3 + k], limits[k].lo, limits[k].hi, limits[k].bounce);

  btVector3 angles(0, 0, 0);
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j._targetRotation.normalized())), angles);
  js.explicitDrive = false;
  js.mayIdle = j._motion[3] == M::Free && j._motion[4] == M::Free && j._motion[5] == M::Free;
  for (int k = 0; k < 3; ++k) js.mayIdle = js.mayIdle && j._motion[k] != M::Locked;
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = j._drive[i < 3 ? i : (i == 3 ? 3 : 4)];
    float target = i < 3 ? Axis(j._targetPosition, i) : angles[i - 3];
    float vt = i < 3 ? Axis(j._targetVelocity, i) : Axis(j._targetAngularVelocity, i - 3);
    float spring = std::max(0.0f, d.positionSpring);
    float damper = std::max(0.0f, d.positionDamper);
    bool on = spring > 0 || damper > 0;
    c.enableSpring(i, on);
    if (!on) continue;
    js.mayIdle = false;
    c.setStiffness(i, spring);
    c.setDamping(i, damper);
    // spring × (target − x) + damper × (vt − v) = spring × (target + damper × vt ÷ spring − x) − damper × v
    c.setEquilibriumPoint(i, target + (spring > 0 ? damper * vt / spring : 0));
    if (spring == 0 && vt != 0) js.explicitDrive = true;
  }
}

// A damper-only drive with a target velocity pushes by damper × target velocity on top of
// the damping the constraint does itself.
void World::ApplyExplicitDrives(JointSlot& js) {
  const ConfigurableJoint& j = *js.joint;
  btTransform frame = js.connected ? js.connected->rigid->getWorldTransform() : btTransform::getIdentity();
  frame = frame * js.generic->getFrameOffsetA();
  const btMatrix3x3& basis = frame.getBasis();
  btRigidBody& own = *js.own->rigid;
  btRigidBody* other = js.connected && !js.connected->kinematic ? js.connected->rigid : nullptr;
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = j._drive[i < 3 ? i : (i == 3 ? 3 : 4)];
    float vt = i < 3 ? Axis(j._targetVelocity, i) : Axis(j._targetAngularVelocity, i - 3);
    if (d.positionSpring > 0 || !(d.positionDamper > 0) || vt == 0) continue;
    float cap = std::max(0.0f, d.maximumForce);
    float f = Mathf::Clamp(d.positionDamper * vt, -cap, cap);
    btVector3 axis = basis.getColumn(i % 3) * f;
    if (i < 3) {
      own.applyCentralForce(axis);
      if (other) other->applyCentralForce(-axis);
    } else {
      own.applyTorque(axis);
      if (other) other->applyTorque(-axis);
    }
    own.activate(true);
    js.own->awake = true;
  }
}

// A joint with limits on its linear axes only adds two limit rows per limited axis, and such a
// row pushes only once the anchor nears an end of its range faster than the row's correction
// rate (the solver's error reduction per second times the distance left). Well inside every
// range and slower than half that rate, each row's impulse is clamped to zero from the first
// iteration on: the bodies move exactly as if the joint were left out. So such a joint is left
// out of the step, saving the building and iterating of its rows (balloons on their strings).
// Only joints held by the world or a kinematic body: a dynamic connected body would be one
// island with this one, and islands decide how bodies fall asleep.
bool World::JointIsIdle(const JointSlot& js, float dt) const {
  if (!js.mayIdle || !js.generic || (js.connected && !js.connected->kinematic)) return false;
  constexpr float kMargin = 0.001f;  // metres left to the limit, far above the rounding
  const btGeneric6DofSpring2Constraint& c = *js.generic;
  const btRigidBody& a = c.getRigidBodyA();
  const btRigidBody& b = c.getRigidBodyB();
  const btTransform frameA = a.getCenterOfMassTransform() * c.getFrameOffsetA();
  const btTransform frameB = b.getCenterOfMassTransform() * c.getFrameOffsetB();
  const btVector3 offset = frameB.getOrigin() - frameA.getOrigin();
  const btVector3 leverA = frameA.getOrigin() - a.getCenterOfMassPosition();
  const btVector3 leverB = frameB.getOrigin() - b.getCenterOfMassPosition();
  // A kinematic body's velocity is taken from how far it was moved since the last step: none
  // at all for an unturned one that stayed put, the usual anchor, which saves the arc cosine.
  btVector3 linearA(0, 0, 0), angularA(0, 0, 0);
  const btTransform& was = a.getInterpolationWorldTransform();
  const btTransform& now = a.getWorldTransform();
  if (js.connected && !(was == now && now.getBasis() == btMatrix3x3::getIdentity()))
    btTransformUtil::calculateVelocity(was, now, dt, linearA, angularA);
  // The own body's velocity as the solver sees it, with this step's forces and gravity.
  const btVector3 linearB = b.getLinearVelocity() + (b.getTotalForce() * b.getInvMass() + b.getGravity()) * dt;
  const btVector3 angularB = b.getAngularVelocity() + b.getInvInertiaTensorWorld() * b.getTotalTorque() * dt;
  const float rate = _world->getSolverInfo().m_erp / dt;
  const float limit = std::fabs(js.joint->_linearLimit.limit);
  for (int k = 0; k < 3; ++k) {
    if (js.joint->_motion[k] == ConfigurableJointMotion::Free) continue;
    const btVector3 axis = frameA.getBasis().getColumn(k);
    const float room = limit - std::fabs(axis.dot(offset));
    if (!(room > kMargin)) return false;
    const float speed = std::fabs(axis.dot(linearA - linearB)) + std::fabs(leverA.cross(axis).dot(angularA)) +
                        std::fabs(leverB.cross(axis).dot(angularB));
    if (!(speed < 0.5f * rate * room)) return false;
  }
  return true;
}

void World::LeaveOutIdleJoints(float dt) {
  _idleJoints = 0;
  for (auto& j : _joints) {
    if (!j->generic || !j->mayIdle) continue;
    const bool idle = JointIsIdle(*j, dt);
    j->constraint->setEnabled(!idle);
    _idleJoints += idle ? 1 : 0;
  }
}

// Joints of a chain in order from its root: a joint after the one that holds its connected
// body (ties in the order the joints were added).
void World::OrderCorrectedJoints() {
  _correctedDirty = false;
  _corrected.clear();
  auto heldBy = [](const Actor* body) -> const JointSlot* {
    for (const JointSlot* j : body->joints)
      if (j->own == body && j->ball) return j;
    return nullptr;
  };
  std::vector<std::pair<size_t, JointSlot*>> ranked;
  for (auto& j : _joints) {
    if (!j->ball) continue;
    size_t depth = 0;
    for (const JointSlot* up = j.get(); up->connected && depth <= _joints.size(); ++depth) {
      up = heldBy(up->connected);
      if (!up) break;
    }
    ranked.emplace_back(depth, j.get());
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first < y.first : x.second->index < y.second->index;
  });
  for (const auto& r : ranked) _corrected.push_back(r.second);
}

// The velocity rows leave a chain of bones hit hard apart by centimetres, an angle past its
// limit by tens of degrees, and close that at a fifth a step. So the step ends with the pose
// put right: two passes over the joints that share each correction between both bodies as
// the bodies' masses say (most of the error goes, the way a real push would take it), then
// one from the chains' roots outwards that moves only each joint's own body, its last
// correction: its anchor exactly, its angles to first order, again while an angle was far
// enough past its limit for that to leave more than a trace.
void World::CorrectJointPositions(float dt) {
  constexpr int kSharedPasses = 2;
  constexpr int kOwnCorrections = 3;
  constexpr float kFirstOrderTurn = 0.02f;  // radians: a turn back by this leaves ~1e-4
  if (_correctedDirty) OrderCorrectedJoints();
  bool any = false;
  auto corrects = [](const JointSlot& j) { return j.constraint->isEnabled() && j.own->rigid->isActive(); };
  for (int pass = 0; pass < kSharedPasses; ++pass)
    for (JointSlot* j : _corrected)
      if (corrects(*j)) any = j->ball->CorrectPositions(false, dt) >= 0 || any;
  for (JointSlot* j : _corrected) {
    if (!corrects(*j)) continue;
    for (int i = 0; i < kOwnCorrections; ++i) {
      const float past = j->ball->CorrectPositions(true, dt);
      any = any || past >= 0;
      if (!(past > kFirstOrderTurn)) break;
    }
  }
  if (!any) return;
  // The moved bodies' inertias follow their turns.
  for (JointSlot* j : _corrected) {
    if (!corrects(*j)) continue;
    j->own->rigid->updateInertiaTensor();
    if (j->connected && !j->connected->kinematic) j->connected->rigid->updateInertiaTensor();
  }
}

}  // namespace engine::physics_detail
