#include "engine/physics/internal/ConstraintSolver.h"

#include "engine/physics/internal/BallJoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics_detail {

#if !defined(BT_USE_SSE)
namespace {

// Four lanes of floats: vector instructions where the target has them, else the same
// operations lane by lane, so that every build computes the same impulses bit for bit.
#if defined(__SSE2__)
using Lanes = __m128;
inline Lanes Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
inline Lanes Splat(float x) { return _mm_set1_ps(x); }
inline Lanes Mul(Lanes a, Lanes b) { return _mm_mul_ps(a, b); }
inline Lanes Add(Lanes a, Lanes b) { return _mm_add_ps(a, b); }
// Lane 3 of Bullet's vectors is not always set: it is left out of every sum and never changed.
inline void AddXyz(btVector3& v, Lanes x) {
  // _mm_set_epi32 takes lane 3 first, so the mask clears that lane of x and keeps the other three.
  _mm_storeu_ps(v.m_floats, _mm_add_ps(Load(v), _mm_and_ps(x, _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)))));
}
// The order (x + y) + z must match the scalar version below, since float addition depends on
// grouping: for 1e8, -1e8 and 1 it gives 1, while x + (y + z) gives 0.
inline float Sum3(Lanes v) {
  Lanes y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
  Lanes z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
  return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, y), z));
}
#else
struct Lanes {
  float x, y, z;
};
inline Lanes Load(const btVector3& v) { return {v.m_floats[0], v.m_floats[1], v.m_floats[2]}; }
inline Lanes Splat(float s) { return {s, s, s}; }
inline Lanes Mul(Lanes a, Lanes b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Lanes Add(Lanes a, Lanes b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline void AddXyz(btVector3& v, Lanes x) {
  v.m_floats[0] += x.x;
  v.m_floats[1] += x.y;
  v.m_floats[2] += x.z;
}
inline float Sum3(Lanes v) { return (v.x + v.y) + v.z; }
#endif

// Which velocities a row acts on: the velocity change of the solve, or the push that takes
// bodies out of each other's way without adding speed (split impulses).
struct Velocity {
  static btVector3& Linear(btSolverBody& b) { return b.internalGetDeltaLinearVelocity(); }
  static btVector3& Angular(btSolverBody& b) { return b.internalGetDeltaAngularVelocity(); }
  static float Rhs(const btSolverConstraint& c) { return c.m_rhs; }
  // The sum is mutable in Bullet's row, so it can be updated through a const reference.
  static btScalar& Applied(const btSolverConstraint& c) { return c.m_appliedImpulse; }
};
struct Push {
  static btVector3& Linear(btSolverBody& b) { return b.internalGetPushVelocity(); }
  static btVector3& Angular(btSolverBody& b) { return b.internalGetTurnVelocity(); }
  static float Rhs(const btSolverConstraint& c) { return c.m_rhsPenetration; }
  static btScalar& Applied(const btSolverConstraint& c) { return c.m_appliedPushImpulse; }
};

template <class V>
inline void Apply(btSolverBody& b, const btVector3& normal, const btVector3& angularComponent, float impulse) {
  // A solver body without a rigid body behind it stands for something immovable and takes no
  // impulse.
  if (!b.m_originalBody) return;
  Lanes s = Splat(impulse);
  AddXyz(V::Linear(b), Mul(Mul(Mul(Load(normal), Load(b.internalGetInvMass())), s), Load(b.m_linearFactor)));
  // No mass appears here because Bullet's angular component already includes the inverse inertia.
  AddXyz(V::Angular(b), Mul(Load(angularComponent), Mul(s, Load(b.m_angularFactor))));
}

// The bodies' relative velocity along a row (as far as the solve has changed it).
template <class V>
inline float RelativeVelocity(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  Lanes rel = Add(
      Add(Mul(Load(c.m_contactNormal1), Load(V::Linear(a))), Mul(Load(c.m_relpos1CrossNormal), Load(V::Angular(a)))),
      Add(Mul(Load(c.m_contactNormal2), Load(V::Linear(b))), Mul(Load(c.m_relpos2CrossNormal), Load(V::Angular(b)))));
  return Sum3(rel);
}

// One row: the impulse that brings the relative velocity along the row to its target, kept
// within the row's bounds (the upper one only for rows that have one). Returns the change as
// the library's rows do (for its residual).
template <class V, bool kUpper>
btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar& applied = V::Applied(c);
  float delta = V::Rhs(c) - applied * c.m_cfm - RelativeVelocity<V>(a, b, c) * c.m_jacDiagABInv;
  const float sum = applied + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - applied;
    applied = c.m_lowerLimit;
  } else if (kUpper && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - applied;
    applied = c.m_upperLimit;
  } else {
    applied = sum;
  }
  Apply<V>(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  Apply<V>(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return delta * (1 / c.m_jacDiagABInv);
}

// Keeps `applied + delta` within [lower, upper]; returns the change made.
inline float Bound(btScalar& applied, float delta, float lower, float upper) {
  const float sum = applied + delta;
  if (sum < lower) {
    delta = lower - applied;
    applied = lower;
  } else if (sum > upper) {
    delta = upper - applied;
    applied = upper;
  } else {
    applied = sum;
  }
  return delta;
}

// Two rows along the same direction between the same bodies (the low and high limit of a
// joint's angle), one after the other: the second sees the velocity the first left, found
// from the first's change (a change of the impulse by d changes the row's velocity by
// d ÷ jacDiagABInv), so the bodies are read and pushed once for both.
btScalar RowPair(btSolverBody& a, btSolverBody& b, const btSolverConstraint& first, const btSolverConstraint& second) {
  using V = Velocity;
  const float seen = RelativeVelocity<V>(a, b, first) * first.m_jacDiagABInv;
  btScalar& appliedFirst = V::Applied(first);
  btScalar& appliedSecond = V::Applied(second);
  const float d1 =
      Bound(appliedFirst, V::Rhs(first) - appliedFirst * first.m_cfm - seen, first.m_lowerLimit, first.m_upperLimit);
  const float d2 = Bound(appliedSecond, V::Rhs(second) - appliedSecond * second.m_cfm - (seen + d1),
                         second.m_lowerLimit, second.m_upperLimit);
  Apply<V>(a, first.m_contactNormal1, first.m_angularComponentA, d1 + d2);
  Apply<V>(b, first.m_contactNormal2, first.m_angularComponentB, d1 + d2);
  const float r1 = d1 * (1 / first.m_jacDiagABInv), r2 = d2 * (1 / first.m_jacDiagABInv);
  return std::max(r1 * r1, r2 * r2);
}

// Three rows of one joint without bounds or mixing (its anchors held together along three
// axes, or its three angles locked) can be solved as one.
bool Triple(const btSolverConstraint* c) {
  for (int i = 0; i < 3; ++i) {
    if (c[i].m_originalContactPoint != c[0].m_originalContactPoint || c[i].m_solverBodyIdA != c[0].m_solverBodyIdA ||
        c[i].m_solverBodyIdB != c[0].m_solverBodyIdB ||
        c[i].m_overrideNumSolverIterations != c[0].m_overrideNumSolverIterations)
      return false;
    if (!(c[i].m_lowerLimit <= -SIMD_INFINITY && c[i].m_upperLimit >= SIMD_INFINITY && c[i].m_cfm == 0 &&
          c[i].m_jacDiagABInv > 0))
      return false;
  }
  return true;
}

// Adds how much an impulse along row s changes the velocity along row r through one body (as
// Apply pushes it) to k[r][s].
template <class Normal, class Turn, class Angular>
void AddCoupling(float k[3][3], const btSolverBody& body, const btSolverConstraint* c, Normal normal, Turn turn,
                 Angular angular) {
  if (!body.m_originalBody) return;
  const btVector3 linearShare = body.internalGetInvMass() * body.m_linearFactor;
  for (int s = 0; s < 3; ++s) {
    const btVector3 pushLinear = (c[s].*normal) * linearShare;
    const btVector3 pushAngular = (c[s].*angular) * body.m_angularFactor;
    for (int r = 0; r < 3; ++r) k[r][s] += (c[r].*normal).dot(pushLinear) + (c[r].*turn).dot(pushAngular);
  }
}

// Three rows solved at once (RowBlock's set-up): the impulses that bring all three row
// velocities to their targets together, with the rows' coupling through the bodies inverted.
// False when the coupling cannot be inverted.
bool MakeBlock(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint* c, float inverse[9],
               float target[3]) {
  float k[3][3] = {};
  using S = btSolverConstraint;
  AddCoupling(k, a, c, &S::m_contactNormal1, &S::m_relpos1CrossNormal, &S::m_angularComponentA);
  AddCoupling(k, b, c, &S::m_contactNormal2, &S::m_relpos2CrossNormal, &S::m_angularComponentB);
  const float c00 = k[1][1] * k[2][2] - k[1][2] * k[2][1];
  const float c01 = k[1][2] * k[2][0] - k[1][0] * k[2][2];
  const float c02 = k[1][0] * k[2][1] - k[1][1] * k[2][0];
  const float det = k[0][0] * c00 + k[0][1] * c01 + k[0][2] * c02;
  // The coupling of independent rows is positive definite; a nearly flat one is left to the rows.
  if (!(det > 1e-6f * k[0][0] * k[1][1] * k[2][2]) || !std::isfinite(det)) return false;
  const float s = 1 / det;
  inverse[0] = c00 * s;
  inverse[1] = (k[0][2] * k[2][1] - k[0][1] * k[2][2]) * s;
  inverse[2] = (k[0][1] * k[1][2] - k[0][2] * k[1][1]) * s;
  inverse[3] = c01 * s;
  inverse[4] = (k[0][0] * k[2][2] - k[0][2] * k[2][0]) * s;
  inverse[5] = (k[0][2] * k[1][0] - k[0][0] * k[1][2]) * s;
  inverse[6] = c02 * s;
  inverse[7] = (k[0][1] * k[2][0] - k[0][0] * k[2][1]) * s;
  inverse[8] = (k[0][0] * k[1][1] - k[0][1] * k[1][0]) * s;
  // The rows' right-hand sides are impulses for their own diagonal: back to velocities.
  for (int i = 0; i < 3; ++i) target[i] = c[i].m_rhs / c[i].m_jacDiagABInv;
  return true;
}

// Pushes one body by the impulses of three rows solved at once.
template <class V>
inline void PushBlock(btSolverBody& body, const btSolverConstraint* c, btVector3 btSolverConstraint::*normal,
                      btVector3 btSolverConstraint::*angularComponent, const float delta[3]) {
  if (!body.m_originalBody) return;
  const Lanes d0 = Splat(delta[0]), d1 = Splat(delta[1]), d2 = Splat(delta[2]);
  Lanes linear = Add(Add(Mul(Load(c[0].*normal), d0), Mul(Load(c[1].*normal), d1)), Mul(Load(c[2].*normal), d2));
  Lanes angular = Add(Add(Mul(Load(c[0].*angularComponent), d0), Mul(Load(c[1].*angularComponent), d1)),
                      Mul(Load(c[2].*angularComponent), d2));
  AddXyz(V::Linear(body), Mul(Mul(linear, Load(body.internalGetInvMass())), Load(body.m_linearFactor)));
  AddXyz(V::Angular(body), Mul(angular, Load(body.m_angularFactor)));
}

// Solves three rows at once: what RowBlock's set-up found for them.
btScalar RowBlock(btSolverBody& a, btSolverBody& b, const btSolverConstraint* c, const float inverse[9],
                  const float target[3]) {
  using V = Velocity;
  float error[3];
  for (int i = 0; i < 3; ++i) error[i] = target[i] - RelativeVelocity<V>(a, b, c[i]);
  float delta[3];
  float residual = 0;
  for (size_t i = 0; i < 3; ++i) {
    delta[i] = (inverse[3 * i] * error[0] + inverse[3 * i + 1] * error[1]) + inverse[3 * i + 2] * error[2];
    V::Applied(c[i]) += delta[i];
    const float r = delta[i] * (1 / c[i].m_jacDiagABInv);
    residual = std::max(residual, r * r);
  }
  using S = btSolverConstraint;
  PushBlock<V>(a, c, &S::m_contactNormal1, &S::m_angularComponentA, delta);
  PushBlock<V>(b, c, &S::m_contactNormal2, &S::m_angularComponentB, delta);
  return residual;
}

bool SameVector(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

// The second row can be solved with the first in RowPair: the same bodies, the same
// directions and pushes, the same iterations.
bool Pairs(const btSolverConstraint& a, const btSolverConstraint& b) {
  return a.m_solverBodyIdA == b.m_solverBodyIdA && a.m_solverBodyIdB == b.m_solverBodyIdB &&
         a.m_overrideNumSolverIterations == b.m_overrideNumSolverIterations && a.m_jacDiagABInv == b.m_jacDiagABInv &&
         SameVector(a.m_contactNormal1, b.m_contactNormal1) && SameVector(a.m_contactNormal2, b.m_contactNormal2) &&
         SameVector(a.m_relpos1CrossNormal, b.m_relpos1CrossNormal) &&
         SameVector(a.m_relpos2CrossNormal, b.m_relpos2CrossNormal) &&
         SameVector(a.m_angularComponentA, b.m_angularComponentA) &&
         SameVector(a.m_angularComponentB, b.m_angularComponentB);
}

}  // namespace
#endif

ConstraintSolver::ConstraintSolver() {
  UseRowFunctions();
  _groups.reserve(256);
  _blocks.reserve(64);
}

btScalar ConstraintSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                        btPersistentManifold** manifolds, int numManifolds,
                                                        btTypedConstraint** constraints, int numConstraints,
                                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Installed again after the base setup, so the iterations use these rows whatever the setup left
  // in the pointers.
  UseRowFunctions();
  return r;
}

void ConstraintSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                     const btContactSolverInfo& info) {
  _groups.clear();
  _blocks.clear();
  // As the library's conversion: sizes first, then the rows of each constraint in turn.
  for (int i = 0; i < numConstraints; ++i) {
    constraints[i]->buildJacobian();
    constraints[i]->internalSetAppliedImpulse(0);
  }
  int total = 0;
  m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
  for (int i = 0; i < numConstraints; ++i) {
    btTypedConstraint::btConstraintInfo1& sizes = m_tmpConstraintSizesPool[i];
    if (btJointFeedback* fb = constraints[i]->getJointFeedback()) {
      fb->m_appliedForceBodyA.setZero();
      fb->m_appliedTorqueBodyA.setZero();
      fb->m_appliedForceBodyB.setZero();
      fb->m_appliedTorqueBodyB.setZero();
    }
    if (constraints[i]->isEnabled()) {
      constraints[i]->getInfo1(&sizes);
    } else {
      sizes.m_numConstraintRows = 0;
      sizes.nub = 0;
    }
    total += sizes.m_numConstraintRows;
  }
  m_tmpSolverNonContactConstraintPool.resizeNoInitialize(total);
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const btTypedConstraint::btConstraintInfo1& sizes = m_tmpConstraintSizesPool[i];
    if (sizes.m_numConstraintRows == 0) continue;
    btTypedConstraint* constraint = constraints[i];
    const int idA = getOrInitSolverBody(constraint->getRigidBodyA(), info.m_timeStep);
    const int idB = getOrInitSolverBody(constraint->getRigidBodyB(), info.m_timeStep);
    btSolverConstraint* rows = &m_tmpSolverNonContactConstraintPool[row];
    if (constraint->getUserConstraintType() == BallJoint::kTypeTag) {
      const int iterations = constraint->getOverrideNumSolverIterations() > 0
                                 ? constraint->getOverrideNumSolverIterations()
                                 : info.m_numIterations;
      m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
      int groups[BallJoint::kMaxRows];
      const int count =
          static_cast<const BallJoint*>(constraint)
              ->WriteRows(rows, m_tmpSolverBodyPool[idA], m_tmpSolverBodyPool[idB], idA, idB, iterations, info, groups);
      for (int g = 0, first = row; g < count; first += groups[g], ++g) AddGroup(first, groups[g]);
    } else {
      convertJoint(rows, constraint, sizes, idA, idB, info);
      GroupRows(row, sizes.m_numConstraintRows);
    }
    row += sizes.m_numConstraintRows;
  }
}

void ConstraintSolver::AddGroup(int first, int rows) {
#if !defined(BT_USE_SSE)
  const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  if (rows == 3) {
    Block k;
    if (MakeBlock(m_tmpSolverBodyPool[pool[first].m_solverBodyIdA], m_tmpSolverBodyPool[pool[first].m_solverBodyIdB],
                  &pool[first], k.inverse, k.target)) {
      _groups.push_back({first, 3, static_cast<int>(_blocks.size())});
      _blocks.push_back(k);
      return;
    }
    for (int i = 0; i < 3; ++i) _groups.push_back({first + i, 1, -1});
    return;
  }
#endif
  _groups.push_back({first, rows, -1});
}

void ConstraintSolver::GroupRows(int first, int count) {
#if !defined(BT_USE_SSE)
  const btConstraintArray& pool = m_tmpSolverNonContactConstraintPool;
  for (int i = first, end = first + count; i < end;) {
    if (i + 2 < end && Triple(&pool[i])) {
      AddGroup(i, 3);
      i += 3;
      continue;
    }
    const bool pair = i + 1 < end && Pairs(pool[i], pool[i + 1]);
    _groups.push_back({i, pair ? 2 : 1, -1});
    i += pair ? 2 : 1;
  }
#else
  for (int i = first; i < first + count; ++i) _groups.push_back({i, 1, -1});
#endif
}

btScalar ConstraintSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                btPersistentManifold** manifolds, int numManifolds,
                                                btTypedConstraint** constraints, int numConstraints,
                                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#if !defined(BT_USE_SSE)
  if (!(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
      m_tmpSolverContactRollingFrictionConstraintPool.size() == 0) {
    float residual = 0;
    auto solve = [&](auto row, const btSolverConstraint& c) {
      float r = row(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
      residual = std::max(residual, r * r);
    };
    // The joints' rows in their own order (the order pool is the identity without shuffling).
    for (const Group& g : _groups) {
      const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[g.first];
      if (!(iteration < c.m_overrideNumSolverIterations)) continue;
      if (g.rows == 3) {
        const Block& k = _blocks[g.block];
        const float r = RowBlock(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], &c,
                                 k.inverse, k.target);
        residual = std::max(residual, r);
      } else if (g.rows == 2) {
        const float r = RowPair(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c,
                                m_tmpSolverNonContactConstraintPool[g.first + 1]);
        residual = std::max(residual, r);
      } else {
        solve(Row<Velocity, true>, c);
      }
    }
    // (The joints' own per-iteration solve is the constraints' empty default.)
    if (iteration < info.m_numIterations) {
      for (int j = 0, n = m_tmpSolverContactConstraintPool.size(); j < n; ++j)
        solve(Row<Velocity, false>, m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]]);
      for (int j = 0, n = m_tmpSolverContactFrictionConstraintPool.size(); j < n; ++j) {
        btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const float normal = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
        if (!(normal > 0)) continue;
        c.m_lowerLimit = -(c.m_friction * normal);
        c.m_upperLimit = c.m_friction * normal;
        solve(Row<Velocity, true>, c);
      }
    }
    return residual;
  }
#endif
  return btSequentialImpulseConstraintSolver::solveSingleIteration(
      iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
}

void ConstraintSolver::UseRowFunctions() {
#if !defined(BT_USE_SSE)
  // The signatures of Row must match the base class's pointer type. Split penetration gets the
  // Push row without an upper bound, so its impulse stays apart from the velocity solve.
  m_resolveSingleConstraintRowGeneric = &Row<Velocity, true>;
  m_resolveSingleConstraintRowLowerLimit = &Row<Velocity, false>;
  m_resolveSplitPenetrationImpulse = &Row<Push, false>;
#endif
}

}  // namespace engine::physics_detail
