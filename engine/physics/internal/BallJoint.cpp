#include "engine/physics/internal/BallJoint.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// An axis beyond its limits by more than this holds the linear rows' turning share back
// when one body cannot move (as the library's constraint does).
constexpr float kHoldThreshold = 1e-3f;

// atan2 to within a few parts in ten million of a radian, from arithmetic alone (the same in
// every build, and cheaper than the C library's, which every build computes in double).
float Atan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  if (!(ax > 0) && !(ay > 0)) return 0;
  // atan of t in [0, 1], brought to [-tan(pi/8), tan(pi/8)] about pi/4 when larger.
  float t = ay > ax ? ax / ay : ay / ax;
  float base = 0;
  if (t > 0.41421356f) {
    base = SIMD_PI / 4;
    t = (t - 1) / (t + 1);
  }
  const float z = t * t;
  float a =
      base + ((((0.0805374449538f * z - 0.138776856032f) * z + 0.199777106478f) * z - 0.333329491539f) * z * t + t);
  if (ay > ax) a = SIMD_HALF_PI - a;
  if (x < 0) a = SIMD_PI - a;
  return y < 0 ? -a : a;
}

// The x-y-z angles of a relative turn, as the library's constraint reads them.
btVector3 EulerXyz(const btMatrix3x3& m) {
  const float fi = m[2][0];
  if (fi < 1.0f) {
    if (fi > -1.0f)
      return {Atan2(-m[2][1], m[2][2]), Atan2(fi, std::sqrt((1 - fi) * (1 + fi))), Atan2(-m[1][0], m[0][0])};
    return {-Atan2(m[0][1], m[1][1]), -SIMD_HALF_PI, 0};
  }
  return {Atan2(m[0][1], m[1][1]), SIMD_HALF_PI, 0};
}

void SetRow(float* row, int srow, const btVector3& v) {
  row[srow + 0] = v.x();
  row[srow + 1] = v.y();
  row[srow + 2] = v.z();
}

}  // namespace

BallJoint::BallJoint(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
    : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, a, b),
      _frameA(frameA),
      _frameB(frameB),
      _worldA(a.getCenterOfMassTransform() * frameA),
      _worldB(b.getCenterOfMassTransform() * frameB),
      _angles(0, 0, 0) {
  setUserConstraintType(kTypeTag);
  for (btVector3& axis : _angleAxes) axis.setZero();
}

void BallJoint::SetAngle(int axis, Motion motion, float lo, float hi, float bounce) {
  Axis& a = _axes[axis];
  a.motion = motion;
  a.lo = btNormalizeAngle(lo);
  a.hi = btNormalizeAngle(hi);
  // Equal limits hold the angle as a locked axis does.
  if (motion == Motion::Limited && !(a.lo < a.hi)) a.motion = a.lo == a.hi ? Motion::Locked : Motion::Free;
  a.bounce = bounce;
}

void BallJoint::AddAngularRows(int i, float angle) {
  const Axis& a = _axes[i];
  if (a.motion == Motion::Locked) {
    const float offset = angle - a.lo;
    _holdAngular[i] = offset < -kHoldThreshold || offset > kHoldThreshold;
    _rows[_angularRowCount++] = {i, offset, -SIMD_INFINITY, SIMD_INFINITY};
    return;
  }
  // A limited axis has a row for each limit, each pushing only away from its limit.
  angle = btAdjustAngleToLimits(angle, a.lo, a.hi);
  const float low = angle - a.lo;
  const float high = angle - a.hi;
  _holdAngular[i] = low < -kHoldThreshold || high > kHoldThreshold;
  _rows[_angularRowCount++] = {i, low, 0, SIMD_INFINITY};
  _rows[_angularRowCount++] = {i, high, -SIMD_INFINITY, 0};
}

void BallJoint::FindAngles() {
  _worldA = m_rbA.getCenterOfMassTransform() * _frameA;
  _worldB = m_rbB.getCenterOfMassTransform() * _frameB;
  const btMatrix3x3& basisA = _worldA.getBasis();
  const btMatrix3x3& basisB = _worldB.getBasis();
  _angles = EulerXyz(basisA.transposeTimes(basisB));
  // The axes the x-y-z angles turn about: x of B's frame, z of A's frame, and the line
  // across both.
  const btVector3 x = basisB.getColumn(0);
  const btVector3 z = basisA.getColumn(2);
  _angleAxes[1] = z.cross(x);
  _angleAxes[0] = _angleAxes[1].cross(z);
  _angleAxes[2] = x.cross(_angleAxes[1]);
  for (btVector3& axis : _angleAxes) axis.normalize();
}

void BallJoint::getInfo1(btConstraintInfo1* info) {
  FindAngles();
  _angularRowCount = 0;
  for (int i = 0; i < 3; ++i) {
    _holdAngular[i] = false;
    if (_axes[i].motion != Motion::Free) AddAngularRows(i, _angles[i]);
  }
  info->m_numConstraintRows = _angularRowCount + 3;
  info->nub = 0;
}

int BallJoint::MakeRows(float erp, float erpPerSecond, Row* rows, int* groups, int& groupCount) const {
  int n = 0;
  groupCount = 0;
  // The angles first (they hold better solved before the point).
  const btVector3& wA = m_rbA.getAngularVelocity();
  const btVector3& wB = m_rbB.getAngularVelocity();
  const btVector3 zero(0, 0, 0);
  for (int r = 0; r < _angularRowCount; ++r) {
    const AngularRow& angular = _rows[r];
    const btVector3& axis = _angleAxes[angular.axis];
    float error = -erpPerSecond * angular.offset;
    // A bounciness sends back part of the speed the limit is hit with.
    const bool low = angular.lower == 0;
    const bool high = angular.upper == 0;
    if (low || high) {
      const float vel = wA.dot(axis) - wB.dot(axis);
      const float bounced = -_axes[angular.axis].bounce * vel;
      if (low && error - vel * erp > 0 && bounced > error) error = bounced;
      if (high && error - vel * erp < 0 && bounced < error) error = bounced;
    }
    // A limit's high row follows its low row along the same axis: the two are one group.
    const bool second = r > 0 && _rows[r - 1].axis == angular.axis;
    Row& row = rows[n++];  // (member by member: a whole-struct copy through the stack stalls)
    row.linear = zero;
    row.turnA = axis;
    row.turnB = axis;
    row.error = error;
    row.lower = angular.lower;
    row.upper = angular.upper;
    row.sameAsPrevious = second;
    if (second)
      ++groups[groupCount - 1];
    else
      groups[groupCount++] = 1;
  }

  // The point: both anchors held together along the axes of A's frame.
  const btTransform& transA = m_rbA.getCenterOfMassTransform();
  const btTransform& transB = m_rbB.getCenterOfMassTransform();
  const btMatrix3x3& basisA = _worldA.getBasis();
  const btVector3 relA = _worldA.getOrigin() - transA.getOrigin();
  const btVector3 relB = _worldB.getOrigin() - transB.getOrigin();
  const btVector3 gap = (_worldB.getOrigin() - _worldA.getOrigin()) * basisA;  // in A's frame
  const float invMassA = m_rbA.getInvMass();
  const float invMassB = m_rbB.getInvMass();
  const bool oneFixed = invMassA < SIMD_EPSILON || invMassB < SIMD_EPSILON;
  const float sum = invMassA + invMassB;
  const float shareA = sum > 0 ? invMassB / sum : 0.5f;
  const float shareB = 1 - shareA;
  for (int i = 0; i < 3; ++i) {
    const btVector3 axis = basisA.getColumn(i);
    btVector3 turnA = relA.cross(axis);
    btVector3 turnB = relB.cross(axis);
    // Against a body that cannot move, with both other angles beyond their limits, the
    // point's rows turn each body by its share only.
    if (oneFixed && _holdAngular[(i + 1) % 3] && _holdAngular[(i + 2) % 3]) {
      turnA *= shareA;
      turnB *= shareB;
    }
    Row& row = rows[n++];
    row.linear = axis;
    row.turnA = turnA;
    row.turnB = turnB;
    row.error = erpPerSecond * gap[i];
    row.lower = -SIMD_INFINITY;
    row.upper = SIMD_INFINITY;
    row.sameAsPrevious = false;
  }
  groups[groupCount++] = 3;
  return n;
}

void BallJoint::getInfo2(btConstraintInfo2* info) {
  Row rows[kMaxRows];
  int groups[kMaxRows];
  int groupCount = 0;
  const int n = MakeRows(info->erp, info->fps * info->erp, rows, groups, groupCount);
  const float cfm = info->cfm[0];
  for (int r = 0, srow = 0; r < n; ++r, srow += info->rowskip) {
    SetRow(info->m_J1linearAxis, srow, rows[r].linear);
    SetRow(info->m_J2linearAxis, srow, -rows[r].linear);
    SetRow(info->m_J1angularAxis, srow, rows[r].turnA);
    SetRow(info->m_J2angularAxis, srow, -rows[r].turnB);
    info->m_constraintError[srow] = rows[r].error;
    info->m_lowerLimit[srow] = rows[r].lower;
    info->m_upperLimit[srow] = rows[r].upper;
    info->cfm[srow] = cfm;
  }
}

int BallJoint::WriteRows(btSolverConstraint* out, const btSolverBody& bodyA, const btSolverBody& bodyB, int idA,
                         int idB, int iterations, const btContactSolverInfo& info, int* groups) const {
  Row rows[kMaxRows];
  int groupCount = 0;
  const int n = MakeRows(info.m_erp, (1.f / info.m_timeStep) * info.m_erp, rows, groups, groupCount);
  const btMatrix3x3& inertiaA = m_rbA.getInvInertiaTensorWorld();
  const btMatrix3x3& inertiaB = m_rbB.getInvInertiaTensorWorld();
  const float invMassA = m_rbA.getInvMass();
  const float invMassB = m_rbB.getInvMass();
  const btVector3 zero(0, 0, 0);
  // The velocities the solve starts from: the bodies' own and the forces of the step.
  const btVector3 linearA = m_rbA.getLinearVelocity() + (bodyA.m_originalBody ? bodyA.m_externalForceImpulse : zero);
  const btVector3 angularA = m_rbA.getAngularVelocity() + (bodyA.m_originalBody ? bodyA.m_externalTorqueImpulse : zero);
  const btVector3 linearB = m_rbB.getLinearVelocity() + (bodyB.m_originalBody ? bodyB.m_externalForceImpulse : zero);
  const btVector3 angularB = m_rbB.getAngularVelocity() + (bodyB.m_originalBody ? bodyB.m_externalTorqueImpulse : zero);
  const float threshold = getBreakingImpulseThreshold();
  float relativeVelocity[kMaxRows];
  for (int r = 0; r < n; ++r) {
    const Row& row = rows[r];
    btSolverConstraint& c = out[r];
    if (row.sameAsPrevious) {
      // The same direction as the row before: the same pushes, diagonal and velocity.
      const btSolverConstraint& previous = out[r - 1];
      c.m_contactNormal1 = previous.m_contactNormal1;
      c.m_contactNormal2 = previous.m_contactNormal2;
      c.m_relpos1CrossNormal = previous.m_relpos1CrossNormal;
      c.m_relpos2CrossNormal = previous.m_relpos2CrossNormal;
      c.m_angularComponentA = previous.m_angularComponentA;
      c.m_angularComponentB = previous.m_angularComponentB;
      c.m_jacDiagABInv = previous.m_jacDiagABInv;
      relativeVelocity[r] = relativeVelocity[r - 1];
    } else {
      c.m_contactNormal1 = row.linear;
      c.m_contactNormal2 = -row.linear;
      c.m_relpos1CrossNormal = row.turnA;
      c.m_relpos2CrossNormal = -row.turnB;
      const btVector3 turnedA = inertiaA * row.turnA;
      const btVector3 turnedB = inertiaB * row.turnB;
      c.m_angularComponentA = turnedA * m_rbA.getAngularFactor();
      c.m_angularComponentB = -turnedB * m_rbB.getAngularFactor();
      const float along = row.linear.dot(row.linear);
      const float diagonal = ((invMassA * along + turnedA.dot(row.turnA)) + invMassB * along) + turnedB.dot(row.turnB);
      c.m_jacDiagABInv = btFabs(diagonal) > SIMD_EPSILON ? 1 / diagonal : 0;
      relativeVelocity[r] =
          (row.linear.dot(linearA) + row.turnA.dot(angularA)) - (row.linear.dot(linearB) + row.turnB.dot(angularB));
    }
    // The impulse that brings the row's velocity from where the solve starts to the target.
    c.m_rhs = row.error * c.m_jacDiagABInv + (-relativeVelocity[r] * info.m_damping) * c.m_jacDiagABInv;
    c.m_friction = 0;
    c.m_cfm = info.m_globalCfm;
    c.m_lowerLimit = row.lower <= -threshold ? -threshold : row.lower;
    c.m_upperLimit = row.upper >= threshold ? threshold : row.upper;
    c.m_appliedImpulse = 0;
    c.m_appliedPushImpulse = 0;
    c.m_rhsPenetration = 0;
    c.m_originalContactPoint = const_cast<BallJoint*>(this);
    c.m_overrideNumSolverIterations = iterations;
    c.m_frictionIndex = 0;
    c.m_solverBodyIdA = idA;
    c.m_solverBodyIdB = idB;
  }
  return groupCount;
}

namespace {

// What a correction may move of one of a joint's bodies: nothing of a static or kinematic
// one, nor of the connected body when only the joint's own body is to move.
struct Movable {
  btRigidBody& body;
  float invMass = 0;
  btMatrix3x3 invInertia{0, 0, 0, 0, 0, 0, 0, 0, 0};
  Movable(btRigidBody& b, bool fixed) : body(b) {
    if (fixed || b.isStaticOrKinematicObject()) return;
    invMass = b.getInvMass();
    invInertia = b.getInvInertiaTensorWorld();
  }
  bool movable() const { return invMass > 0; }
  // Moves the body by `shift` and a small `turn` (a rotation vector in world space), and
  // changes its velocities by as much per step (`perStep`: 1 ÷ the step).
  void Move(const btVector3& shift, const btVector3& turn, float perStep) const {
    if (!movable()) return;
    btTransform t = body.getWorldTransform();
    t.setOrigin(t.getOrigin() + shift);
    if (!turn.isZero()) {
      btQuaternion q = t.getRotation();
      q += (btQuaternion(turn.x(), turn.y(), turn.z(), 0) * q) * 0.5f;
      t.setRotation(q.normalized());
    }
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    // As far again in the next step: the velocities are those of the move the body made.
    body.setLinearVelocity(body.getLinearVelocity() + shift * perStep);
    body.setAngularVelocity(body.getAngularVelocity() + turn * perStep);
  }
};

// Solves k x = rhs for a symmetric positive definite k of size n (row-major, n at most 6) by
// its Cholesky factors, in place of rhs. False when k is too near singular.
bool SolveSymmetric(float* k, float* rhs, int n) {
  for (int j = 0; j < n; ++j) {
    float d = k[j * n + j];
    for (int m = 0; m < j; ++m) d -= k[j * n + m] * k[j * n + m];
    if (!(d > 1e-9f)) return false;
    d = std::sqrt(d);
    k[j * n + j] = d;
    for (int i = j + 1; i < n; ++i) {
      float v = k[i * n + j];
      for (int m = 0; m < j; ++m) v -= k[i * n + m] * k[j * n + m];
      k[i * n + j] = v / d;
    }
  }
  for (int i = 0; i < n; ++i) {
    float v = rhs[i];
    for (int m = 0; m < i; ++m) v -= k[i * n + m] * rhs[m];
    rhs[i] = v / k[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    float v = rhs[i];
    for (int m = i + 1; m < n; ++m) v -= k[m * n + i] * rhs[m];
    rhs[i] = v / k[i * n + i];
  }
  return true;
}

// Below these a joint holds: a gap in metres, an angle past its limit in radians. The shared
// passes leave the last millimetre to the own body's correction, which closes the gap exactly.
constexpr float kHeldGap = 5e-5f;
constexpr float kHeldAngle = 1e-3f;
constexpr float kSharedGap = 1e-3f;
constexpr float kSharedAngle = 1e-2f;

}  // namespace

float BallJoint::CorrectPositions(bool ownOnly, float step) {
  const Movable a(m_rbA, ownOnly), b(m_rbB, false);
  // Moving the own body alone against a body that could move is no push between the two: it
  // puts the pose right but must not give the body the speed of that move (which no force
  // made, and which would carry the whole body on).
  const bool pushed = !ownOnly || m_rbA.isStaticOrKinematicObject();
  const float perStep = pushed ? 1 / step : 0.0f;
  // Against a body that cannot move the correction is the own body's alone (below).
  if (!b.movable() || (!ownOnly && !a.movable())) return -1;
  FindAngles();
  const btVector3 gap = _worldB.getOrigin() - _worldA.getOrigin();
  const btVector3 leverA = _worldA.getOrigin() - m_rbA.getCenterOfMassPosition();
  const btVector3 leverB = _worldB.getOrigin() - m_rbB.getCenterOfMassPosition();

  // The rows brought to zero together: the gap along x, y and z (shared between the bodies
  // only), and each angle past its limit (or off its locked value). Per unit of a row's push,
  // B shifts by `linear` and turns by its inertia times `turnB`; A shifts by -linear and turns
  // by its inertia times -turnA.
  struct Correction {
    btVector3 linear, turnA, turnB;
    float error;
  };
  Correction rows[6];
  int n = 0;
  const float heldGap = ownOnly ? kHeldGap : kSharedGap, heldAngle = ownOnly ? kHeldAngle : kSharedAngle;
  bool held = gap.length2() < heldGap * heldGap;
  float farthest = 0;
  if (!ownOnly) {
    for (int i = 0; i < 3; ++i) {
      btVector3 axis(0, 0, 0);
      axis[i] = 1;
      rows[n++] = {axis, leverA.cross(axis), leverB.cross(axis), gap[i]};
    }
  }
  for (int i = 0; i < 3; ++i) {
    const Axis& limits = _axes[i];
    if (limits.motion == Motion::Free) continue;
    float past = 0;
    if (limits.motion == Motion::Locked) {
      past = _angles[i] - limits.lo;
    } else {
      const float angle = btAdjustAngleToLimits(_angles[i], limits.lo, limits.hi);
      past = angle < limits.lo ? angle - limits.lo : (angle > limits.hi ? angle - limits.hi : 0);
    }
    if (past == 0) continue;
    held = held && std::fabs(past) < heldAngle;
    farthest = std::max(farthest, std::fabs(past));
    // An angle grows as A turns about its axis against B.
    rows[n++] = {btVector3(0, 0, 0), -_angleAxes[i], -_angleAxes[i], past};
  }
  if (held) return -1;
  if (n > 0) {
    // How a push along row s changes row r, through both bodies.
    float k[36];
    float push[6];
    btVector3 turnedA[6], turnedB[6];
    for (int r = 0; r < n; ++r) {
      turnedA[r] = a.invInertia * rows[r].turnA;
      turnedB[r] = b.invInertia * rows[r].turnB;
      push[r] = -rows[r].error;
    }
    const float invMass = a.invMass + b.invMass;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c <= r; ++c) {
        const float v = invMass * rows[r].linear.dot(rows[c].linear) + rows[r].turnA.dot(turnedA[c]) +
                        rows[r].turnB.dot(turnedB[c]);
        k[r * n + c] = v;
        k[c * n + r] = v;
      }
    if (SolveSymmetric(k, push, n)) {
      btVector3 shiftA(0, 0, 0), shiftB(0, 0, 0), turnA(0, 0, 0), turnB(0, 0, 0);
      for (int r = 0; r < n; ++r) {
        shiftA -= rows[r].linear * (push[r] * a.invMass);
        shiftB += rows[r].linear * (push[r] * b.invMass);
        turnA -= turnedA[r] * push[r];
        turnB += turnedB[r] * push[r];
      }
      a.Move(shiftA, turnA, perStep);
      b.Move(shiftB, turnB, perStep);
    }
  }
  // Alone, the own body turns about its centre for the angles, then shifts to put its anchor
  // on the connected one exactly (a shift changes no angle).
  if (ownOnly) {
    const btTransform& t = m_rbB.getCenterOfMassTransform();
    b.Move(_worldA.getOrigin() - t * _frameB.getOrigin(), btVector3(0, 0, 0), perStep);
  }
  return farthest;
}

}  // namespace engine::physics_detail
