/*
 * Holds a joint's settings and rest configuration and passes changes to the physics world, which
 * runs the constraint. Edits to the frame, the connected body or the collision flag go through
 * FramesChanged; motions, limits, drives and targets go through ParametersChanged. Both notify the
 * world only while the joint has a slot. The rest configuration has to be computed before the
 * joint is added, so OnEnable does that first and later reuses it until a frame change marks it
 * stale.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/data/ContentChecks.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/World.h"

namespace engine {

namespace {
std::string ObjectName(const Component& c) { return c.gameObject() ? c.gameObject()->name() : std::string(); }

// The rotation whose columns are the orthonormal axes x, y, z.
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
  // The axes become the columns of a rotation matrix; the digits in each name are row and column.
  float m00 = x.x, m01 = y.x, m02 = z.x;
  float m10 = x.y, m11 = y.y, m12 = z.y;
  float m20 = x.z, m21 = y.z, m22 = z.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes one component from a square root and divides by it to get the others, so the
  // branch is chosen to keep that component away from 0. The identity basis has trace 3, which
  // gives s = 4 and (0, 0, 0, 1).
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
  } else if (m00 > m11 && m00 > m22) {
    // A half turn about x has m00 = 1 and m11 = m22 = -1, so the trace is -1. Here s = 4 and the
    // result is (1, 0, 0, 0), where the first branch would have no real root to divide by.
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
  }
  return q.normalized();
}
}  // namespace

Quaternion ConfigurableJoint::JointBasis() const {
  Vector3 x = _axis.normalized();
  // setAxis only tests for finite values, so a zero axis can get this far; it falls back to x.
  if (x == Vector3::zero()) x = Vector3::right();
  Vector3 z = Vector3::Cross(x, _secondaryAxis).normalized();
  // A secondary axis that is zero or parallel to x spans no plane with it. Up is tried next, and
  // forward covers the case where x itself is vertical.
  if (z == Vector3::zero()) {
    z = Vector3::Cross(x, Vector3::up()).normalized();
    if (z == Vector3::zero()) z = Vector3::Cross(x, Vector3::forward()).normalized();
  }
  // y is rebuilt from z and x, so it is perpendicular even if the secondary axis is not: axis (1,
  // 0, 0) with secondary (1, 1, 0) gives z = (0, 0, 1) and y = (0, 1, 0).
  return FromBasis(x, Vector3::Cross(z, x), z);
}

ConfigurableJoint::ConfigurableJoint() { _receivesFrameCalls = false; }

ConfigurableJoint::~ConfigurableJoint() {
  if (_slot && _physics) _physics->world().RemoveJoint(*this);
}

void ConfigurableJoint::OnEnable() {
  _physics = &Physics::Get();
  // OnDisable leaves the rest valid, so switching the joint off and on keeps the earlier rest pose
  // instead of adopting the present one.
  if (!_restValid) ComputeRest();
  _physics->world().AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  if (_physics) _physics->world().RemoveJoint(*this);
}

// A slot alone is not enough: the joint can be registered with the world while no constraint
// exists.
bool ConfigurableJoint::isHolding() const { return _slot && _slot->constraint; }

void ConfigurableJoint::ComputeRest() {
  Transform* t = transform();
  Rigidbody* connected = _connectedBody.get();
  // A connected body that has gone must not be mistaken for a tie to the world, which is why the
  // handle is tested as well as the pointer. `_restValid` stays false, so the next OnEnable tries
  // again.
  if (!t || (hasConnectedBody() && !connected)) return;
  // The joint frame in world space, then in the connected body's space.
  Vector3 worldAnchor = t->TransformPoint(_anchor);
  Quaternion worldRotation = (t->rotation() * JointBasis()).normalized();
  if (connected) {
    Transform* ct = connected->transform();
    if (_autoConfigureConnectedAnchor) _connectedAnchor = ct->InverseTransformPoint(worldAnchor);
    // Stored relative to the connected body, so that body's rotation times this basis gives the
    // joint's rest frame wherever it turns. A body at 90 degrees about y and a joint frame at 120
    // give 30 degrees about y.
    _connectedBasis = (Quaternion::Inverse(ct->rotation()) * worldRotation).normalized();
  } else {
    // Without a body, world space takes the place of the body's space, so both values are stored
    // as they are.
    if (_autoConfigureConnectedAnchor) _connectedAnchor = worldAnchor;
    _connectedBasis = worldRotation;
  }
  _restValid = true;
}

void ConfigurableJoint::FramesChanged(bool resetRest) {
  if (resetRest) {
    // Without a slot the rest is only marked stale and OnEnable computes it later. With one it is
    // retaken now from the present poses, before the world is told below.
    _restValid = false;
    if (_slot) ComputeRest();
  }
  if (_slot) _physics->world().JointFramesChanged(*this);
}

void ConfigurableJoint::ParametersChanged() {
  if (_slot) _physics->world().JointParametersChanged(*this);
}

bool ConfigurableJoint::CheckFinite(Vector3 v, const char* field) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  PlatformLog::Warning(fmt::format("ConfigurableJoint on '{}': {} ({}, {}, {}) is not finite; it stays as it was",
                                   ObjectName(*this), field, v.x, v.y, v.z));
  return false;
}

bool ConfigurableJoint::CheckLimit(SoftJointLimit l, const char* field) const {
  // Only finiteness is tested. Negative limits pass, which allows an angular x range such as -30
  // to 45.
  if (std::isfinite(l.limit) && std::isfinite(l.bounciness)) return true;
  PlatformLog::Warning(fmt::format("ConfigurableJoint on '{}': {} {} (bounciness {}) is not finite; it stays as it was",
                                   ObjectName(*this), field, l.limit, l.bounciness));
  return false;
}

void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
  _connectedBody = body;
  // The rest is relative to the connected body, so a new body needs a new one.
  FramesChanged(true);
}

void ConfigurableJoint::setAnchor(Vector3 a) {
  if (!CheckFinite(a, "anchor")) return;
  _anchor = a;
  FramesChanged(true);
}

void ConfigurableJoint::setConnectedAnchor(Vector3 a) {
  if (!CheckFinite(a, "connectedAnchor")) return;
  _connectedAnchor = a;
  // Keeps the rest: recomputing it would overwrite the anchor just set while auto-configuration is
  // on. A later change of anchor, axis or body still replaces it in that mode.
  FramesChanged(false);
}

// Read by ComputeRest, so a change shows only the next time the rest is taken; the current
// connected anchor stays.
void ConfigurableJoint::setAutoConfigureConnectedAnchor(bool on) { _autoConfigureConnectedAnchor = on; }

void ConfigurableJoint::setAxis(Vector3 a) {
  if (!CheckFinite(a, "axis")) return;
  _axis = a;
  FramesChanged(true);
}

void ConfigurableJoint::setSecondaryAxis(Vector3 a) {
  if (!CheckFinite(a, "secondaryAxis")) return;
  _secondaryAxis = a;
  FramesChanged(true);
}

void ConfigurableJoint::setEnableCollision(bool on) {
  // An unchanged flag returns early, which spares the world a rebuild of the constraint.
  if (on == _enableCollision) return;
  _enableCollision = on;
  FramesChanged(false);
}

void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion m) {
  // Indices 0..2 are linear x, y, z and 3..5 angular x, y, z. The index is not checked; the public
  // setters pass constants.
  _motion[axis] = m;
  ParametersChanged();
}

void ConfigurableJoint::SetDrive(int index, JointDrive d) {
  // maximumForce is tested for NaN alone, so infinity is accepted as a cap.
  if (!std::isfinite(d.positionSpring) || !std::isfinite(d.positionDamper) || std::isnan(d.maximumForce)) {
    PlatformLog::Warning(
        fmt::format("ConfigurableJoint on '{}': drive spring {} damper {} is not finite; it stays as it was",
                    ObjectName(*this), d.positionSpring, d.positionDamper));
    return;
  }
  _drive[index] = d;
  ParametersChanged();
}

void ConfigurableJoint::setLinearLimit(SoftJointLimit l) {
  if (!CheckLimit(l, "linearLimit")) return;
  _linearLimit = l;
  ParametersChanged();
}

void ConfigurableJoint::setLowAngularXLimit(SoftJointLimit l) {
  if (!CheckLimit(l, "lowAngularXLimit")) return;
  _lowAngularXLimit = l;
  ParametersChanged();
}

void ConfigurableJoint::setHighAngularXLimit(SoftJointLimit l) {
  if (!CheckLimit(l, "highAngularXLimit")) return;
  _highAngularXLimit = l;
  ParametersChanged();
}

void ConfigurableJoint::setAngularYLimit(SoftJointLimit l) {
  if (!CheckLimit(l, "angularYLimit")) return;
  _angularYLimit = l;
  ParametersChanged();
}

void ConfigurableJoint::setAngularZLimit(SoftJointLimit l) {
  if (!CheckLimit(l, "angularZLimit")) return;
  _angularZLimit = l;
  ParametersChanged();
}

void ConfigurableJoint::setTargetPosition(Vector3 p) {
  if (!CheckFinite(p, "targetPosition")) return;
  _targetPosition = p;
  ParametersChanged();
}

void ConfigurableJoint::setTargetVelocity(Vector3 v) {
  if (!CheckFinite(v, "targetVelocity")) return;
  _targetVelocity = v;
  ParametersChanged();
}

void ConfigurableJoint::setTargetRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    PlatformLog::Warning("ConfigurableJoint on '" + ObjectName(*this) +
                         "': targetRotation is not finite; it stays as it was");
    return;
  }
  // Stored at unit length, so (0, 0, 0, 2) is kept as (0, 0, 0, 1).
  _targetRotation = q.normalized();
  ParametersChanged();
}

void ConfigurableJoint::setTargetAngularVelocity(Vector3 w) {
  if (!CheckFinite(w, "targetAngularVelocity")) return;
  _targetAngularVelocity = w;
  ParametersChanged();
}

void SoftJointLimit::VisitFields(FieldVisitor& v) {
  v.Field("limit", limit);
  v.Field("bounciness", bounciness);
}

void JointDrive::VisitFields(FieldVisitor& v) {
  v.Field("positionSpring", positionSpring);
  v.Field("positionDamper", positionDamper);
  v.Field("maximumForce", maximumForce);
}

void ConfigurableJoint::VisitFields(FieldVisitor& v) {
  v.Field("connectedBody", _connectedBody);
  v.Field("anchor", _anchor);
  v.Field("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
  v.Field("connectedAnchor", _connectedAnchor);
  v.Field("axis", _axis);
  v.Field("secondaryAxis", _secondaryAxis);
  // The array order must match the indices used by the accessors in the header, or a stored motion
  // would land on another axis.
  v.Field("xMotion", _motion[0]);
  v.Field("yMotion", _motion[1]);
  v.Field("zMotion", _motion[2]);
  v.Field("angularXMotion", _motion[3]);
  v.Field("angularYMotion", _motion[4]);
  v.Field("angularZMotion", _motion[5]);
  v.Field("linearLimit", _linearLimit);
  v.Field("lowAngularXLimit", _lowAngularXLimit);
  v.Field("highAngularXLimit", _highAngularXLimit);
  v.Field("angularYLimit", _angularYLimit);
  v.Field("angularZLimit", _angularZLimit);
  v.Field("xDrive", _drive[0]);
  v.Field("yDrive", _drive[1]);
  v.Field("zDrive", _drive[2]);
  v.Field("angularXDrive", _drive[3]);
  // One entry serves both angular y and z, so five drives cover six axes.
  v.Field("angularYZDrive", _drive[4]);
  v.Field("targetPosition", _targetPosition);
  v.Field("targetVelocity", _targetVelocity);
  v.Field("targetRotation", _targetRotation);
  v.Field("targetAngularVelocity", _targetAngularVelocity);
  v.Field("enableCollision", _enableCollision);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ConfigurableJoint)
ENGINE_REGISTER_TYPE_CHECK(engine::ConfigurableJoint,
                           [](engine::ConfigurableJoint& j, engine::ContentCheckContext& ctx) {
                             // These are content checks only; OnEnable adds the joint without
                             // testing either condition.
                             if (!j.GetComponent<engine::Rigidbody>())
                               ctx.Fault(&j, "needs a Rigidbody on the same object");
                             if (j.connectedBody() && j.connectedBody()->gameObject() == j.gameObject())
                               ctx.Fault(&j, "connectedBody is the joint's own body");
                           })
