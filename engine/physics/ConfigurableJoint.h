#pragma once
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Physics;
class Rigidbody;
namespace physics_detail {
class World;
struct JointSlot;
}  // namespace physics_detail

enum class ConfigurableJointMotion { Locked, Limited, Free };

// A limit of a limited axis: a distance for linear axes, degrees for angular ones.
struct SoftJointLimit {
  float limit = 0;
  float bounciness = 0;  // 0..1: how much of the speed a hit of the limit sends back
  void VisitFields(FieldVisitor& v);
};

// A spring along (or about) one joint axis: force = positionSpring × (target − position)
// + positionDamper × (targetVelocity − velocity).
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  // Caps the push of a damper-only drive towards its target velocity.
  float maximumForce = std::numeric_limits<float>::max();
  void VisitFields(FieldVisitor& v);
};

// Ties the Rigidbody on this object to a connected body, or to the world when there is none.
//
// The joint frame sits at `anchor` (this object's local space) with its x axis along `axis`
// and its y axis along `secondaryAxis` (made perpendicular); z completes it. When the joint
// is switched on, the connected anchor (the connected body's local space, or world space
// without a body) is set to where the anchor is now, unless autoConfigureConnectedAnchor is
// off, and the present relative rotation becomes the rest rotation.
//
// Positions along the joint axes are this body's anchor relative to the connected anchor,
// in the joint frame; angles are this body's turn from the rest rotation, as x-y-z angles in
// degrees. Each axis is locked (held at 0), limited (linear: within ±linearLimit on every
// limited axis; angular x: between lowAngularXLimit and highAngularXLimit; angular y and z:
// within ±their limit) or free. Drives pull towards targetPosition / targetRotation and
// targetVelocity / targetAngularVelocity (rad/s); angularYZDrive drives y and z.
//
// Switching the joint off or destroying it frees the bodies at once. When the connected body
// is destroyed or switched off the joint holds nothing until it is back.
class ConfigurableJoint : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  // Null ties the joint to the world.
  Rigidbody* connectedBody() const { return _connectedBody.get(); }
  void setConnectedBody(Rigidbody* body);

  Vector3 anchor() const { return _anchor; }
  void setAnchor(Vector3 a);
  Vector3 connectedAnchor() const { return _connectedAnchor; }
  void setConnectedAnchor(Vector3 a);
  bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void setAutoConfigureConnectedAnchor(bool on);
  Vector3 axis() const { return _axis; }
  void setAxis(Vector3 a);
  Vector3 secondaryAxis() const { return _secondaryAxis; }
  void setSecondaryAxis(Vector3 a);
  bool enableCollision() const { return _enableCollision; }
  void setEnableCollision(bool on);

  ConfigurableJointMotion xMotion() const { return _motion[0]; }
  ConfigurableJointMotion yMotion() const { return _motion[1]; }
  ConfigurableJointMotion zMotion() const { return _motion[2]; }
  ConfigurableJointMotion angularXMotion() const { return _motion[3]; }
  ConfigurableJointMotion angularYMotion() const { return _motion[4]; }
  ConfigurableJointMotion angularZMotion() const { return _motion[5]; }
  void setXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void setYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void setZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void setAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void setAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void setAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

  SoftJointLimit linearLimit() const { return _linearLimit; }
  void setLinearLimit(SoftJointLimit l);
  SoftJointLimit lowAngularXLimit() const { return _lowAngularXLimit; }
  void setLowAngularXLimit(SoftJointLimit l);
  SoftJointLimit highAngularXLimit() const { return _highAngularXLimit; }
  void setHighAngularXLimit(SoftJointLimit l);
  SoftJointLimit angularYLimit() const { return _angularYLimit; }
  void setAngularYLimit(SoftJointLimit l);
  SoftJointLimit angularZLimit() const { return _angularZLimit; }
  void setAngularZLimit(SoftJointLimit l);

  JointDrive xDrive() const { return _drive[0]; }
  JointDrive yDrive() const { return _drive[1]; }
  JointDrive zDrive() const { return _drive[2]; }
  JointDrive angularXDrive() const { return _drive[3]; }
  JointDrive angularYZDrive() const { return _drive[4]; }
  void setXDrive(JointDrive d) { SetDrive(0, d); }
  void setYDrive(JointDrive d) { SetDrive(1, d); }
  void setZDrive(JointDrive d) { SetDrive(2, d); }
  void setAngularXDrive(JointDrive d) { SetDrive(3, d); }
  void setAngularYZDrive(JointDrive d) { SetDrive(4, d); }

  Vector3 targetPosition() const { return _targetPosition; }
  void setTargetPosition(Vector3 p);
  Vector3 targetVelocity() const { return _targetVelocity; }
  void setTargetVelocity(Vector3 v);
  Quaternion targetRotation() const { return _targetRotation; }
  void setTargetRotation(Quaternion q);
  Vector3 targetAngularVelocity() const { return _targetAngularVelocity; }
  void setTargetAngularVelocity(Vector3 w);

  // True while the joint holds its bodies together in the simulation.
  bool isHolding() const;

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class physics_detail::World;
  // Tied to a body (which may since have gone), not to the world.
  bool hasConnectedBody() const { return _connectedBody.id().generation != 0; }
  void SetMotion(int axis, ConfigurableJointMotion m);
  void SetDrive(int index, JointDrive d);
  bool CheckFinite(Vector3 v, const char* field) const;
  bool CheckLimit(SoftJointLimit l, const char* field) const;
  // Frames changed: the simulation's constraint is rebuilt before the next step.
  void FramesChanged(bool resetRest);
  // Limits, drives or targets changed: applied to the live constraint now.
  void ParametersChanged();
  // Takes the connected anchor and the rest rotation from the present poses.
  void ComputeRest();
  // The joint frame in this object's space.
  Quaternion JointBasis() const;

  Handle<Rigidbody> _connectedBody;
  Vector3 _anchor;
  Vector3 _connectedAnchor;
  bool _autoConfigureConnectedAnchor = true;
  Vector3 _axis{1, 0, 0};
  Vector3 _secondaryAxis{0, 1, 0};
  bool _enableCollision = false;
  ConfigurableJointMotion _motion[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  SoftJointLimit _linearLimit;
  SoftJointLimit _lowAngularXLimit;
  SoftJointLimit _highAngularXLimit;
  SoftJointLimit _angularYLimit;
  SoftJointLimit _angularZLimit;
  JointDrive _drive[5];
  Vector3 _targetPosition;
  Vector3 _targetVelocity;
  Quaternion _targetRotation;
  Vector3 _targetAngularVelocity;

  // Rest configuration, taken when the joint is first switched on (and after frame changes).
  bool _restValid = false;
  Quaternion _connectedBasis;  // the joint frame in the connected body's space (or world)

  Physics* _physics = nullptr;
  physics_detail::JointSlot* _slot = nullptr;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::ConfigurableJointMotion> {
  static constexpr engine::EnumEntry entries[] = {{"Locked", 0}, {"Limited", 1}, {"Free", 2}};
};
