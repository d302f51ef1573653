#pragma once
// The constraint behind a joint of the rag-doll kind: every linear axis locked, each angle
// locked, limited or free, and no drive.
//
// It holds the same rows as the library's six-axis constraint does for that kind (the same
// frames, x-y-z angles, error reduction and bounce), computed directly from the bodies'
// transforms once per step, without the general constraint's motors, springs and linear limits.
//
// The positions are those of the library's constraint: the connected body is body A, this
// joint's body is body B, the angles are those of A's frame turned into B's frame.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class BallJoint : public btTypedConstraint {
 public:
  enum class Motion { Free, Locked, Limited };

  BallJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB);

  // Angular axis 0..2 (x, y, z of the joint frame); limits in radians (lo <= hi for Limited).
  void SetAngle(int axis, Motion motion, float lo, float hi, float bounce);

  // The rows: getInfo1 finds them from the bodies' transforms, getInfo2 gives them to the
  // library's conversion, WriteRows writes them for the solver directly (after getInfo1).
  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  // Writes the solver's rows for bodies `bodyA` and `bodyB` (at idA and idB in the solver's
  // pool) as the library's conversion would make them from getInfo2, reusing the work of a
  // limit's first row for its second. `groups` receives the sizes of the runs of rows to be
  // solved together (a limit's two rows, the point's three); returns their count.
  int WriteRows(btSolverConstraint* out, const btSolverBody& bodyA, const btSolverBody& bodyB, int idA, int idB,
                int iterations, const btContactSolverInfo& info, int* groups) const;

  // One correction at the level of positions, after the step has moved the bodies. Shared
  // (both bodies free to move): the two anchors brought together and each angle past its
  // limit (or off its locked value) turned back to it, all at once, by the shifts and turns
  // the bodies' masses and inertias share out as an impulse would (to first order: large
  // errors take a few corrections). `ownOnly`: the connected body stays, this joint's body
  // turns back to the limits and then shifts its anchor onto the connected one's. A joint
  // whose own body is static or kinematic is not corrected. A moved body's velocities change
  // by its move over `step` seconds, so that they are those of the way it went (the next
  // step does not turn a held point's speed away). Returns how far the farthest angle was
  // past its limit (radians), or a negative number when the joint held and nothing moved.
  float CorrectPositions(bool ownOnly, float step);

  static constexpr int kMaxRows = 9;
  // Marks our joints among the library's constraints (their user constraint type).
  static constexpr int kTypeTag = 0x42616c6c;
  // The library's error-reduction and mixing parameters are not set per joint.
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

 private:
  // A row's Jacobian (linear, turnA for body A; -linear, -turnB for body B), the velocity it
  // asks for and its impulse bounds.
  struct Row {
    btVector3 linear;
    btVector3 turnA;
    btVector3 turnB;
    float error;
    float lower, upper;
    bool sameAsPrevious;  // the same direction as the row before (a limit's second row)
  };
  int MakeRows(float erp, float erpPerSecond, Row* rows, int* groups, int& groupCount) const;

  // An angular row about _angleAxes[axis] (body A's turn; body B has the opposite).
  struct AngularRow {
    int axis;
    float offset;        // how far the angle is past the locked value or the limit (radians)
    float lower, upper;  // impulse bounds: one-sided for a limit
  };
  struct Axis {
    Motion motion = Motion::Free;
    float lo = 0, hi = 0;
    float bounce = 0;
  };

  void AddAngularRows(int axis, float angle);
  // The joint frames in world space, their x-y-z angles and the axes those turn about, from
  // the bodies' present transforms.
  void FindAngles();

  btTransform _frameA;
  btTransform _frameB;
  Axis _axes[3];

  // Found by getInfo1 for getInfo2.
  btTransform _worldA;  // the joint frame on body A in world space
  btTransform _worldB;
  btVector3 _angles;
  btVector3 _angleAxes[3];
  bool _holdAngular[3] = {false, false, false};  // the axis is beyond its limits (or off a locked one)
  AngularRow _rows[6];
  int _angularRowCount = 0;
};

}  // namespace engine::physics_detail
