/*
 * Solves Bullet's constraint rows with its own arithmetic where Bullet is built without
 * BT_USE_SSE; with it, the calls go to the library unchanged. Row computes one row's impulse and
 * Apply adds it to both bodies, with Velocity or Push choosing which velocities and sums are used.
 * UseRowFunctions puts these rows into the base solver's function pointers. solveSingleIteration
 * runs joints, contacts and friction itself in the plain case and leaves other modes to the base
 * class, which reaches the rows through the pointers.
 */
#include "engine/physics/internal/ConstraintSolver.h"

#include <algorithm>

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

// One row: the impulse that brings the relative velocity along the row to its target, kept
// within the row's bounds (the upper one only for rows that have one). Returns the change as
// the library's rows do (for its residual).
template <class V, bool kUpper>
btScalar Row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  btScalar& applied = V::Applied(c);
  Lanes rel = Add(Add(Mul(Load(c.m_contactNormal1), Load(V::Linear(a))), Mul(Load(c.m_relpos1CrossNormal), Load(V::Angular(a)))),
                  Add(Mul(Load(c.m_contactNormal2), Load(V::Linear(b))), Mul(Load(c.m_relpos2CrossNormal), Load(V::Angular(b)))));
  // Rhs is already scaled by m_jacDiagABInv, so only the measured velocity is multiplied by it.
  // With a target of 2, an applied impulse of 1, no cfm, a relative velocity of 0.5 and an inverse
  // of 2, delta is 1 and the sum 2.
  float delta = V::Rhs(c) - applied * c.m_cfm - Sum3(rel) * c.m_jacDiagABInv;
  const float sum = applied + delta;
  // The bounds hold for the accumulated impulse, not for the change, so a later iteration can take
  // back part of an earlier push. With a lower limit of 0, an applied impulse of 1 and a delta of
  // -4, the change becomes -1 and the sum 0.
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
  // Dividing by the inverse turns the impulse back into a velocity error, so rows for light and
  // heavy bodies can be compared.
  return delta * (1 / c.m_jacDiagABInv);
}

}  // namespace
#endif

ConstraintSolver::ConstraintSolver() { UseRowFunctions(); }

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

btScalar ConstraintSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                btPersistentManifold** manifolds, int numManifolds,
                                                btTypedConstraint** constraints, int numConstraints,
                                                const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
#if !defined(BT_USE_SSE)
  // The loops below handle neither random order, nor interleaved friction, nor rolling friction;
  // with one of these the base class does the iteration.
  if (!(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
      m_tmpSolverContactRollingFrictionConstraintPool.size() == 0) {
    float residual = 0;
    auto solve = [&](auto row, const btSolverConstraint& c) {
      float r = row(m_tmpSolverBodyPool[c.m_solverBodyIdA], m_tmpSolverBodyPool[c.m_solverBodyIdB], c);
      // The iteration reports its largest squared row error, not a sum.
      residual = std::max(residual, r * r);
    };
    for (int j = 0, n = m_tmpSolverNonContactConstraintPool.size(); j < n; ++j) {
      const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
      // Each joint row carries its own iteration count. If that is 20 and m_numIterations is 10,
      // iterations 10 to 19 solve the joint alone, because the test below leaves contacts out.
      if (iteration < c.m_overrideNumSolverIterations) solve(Row<Velocity, true>, c);
    }
    // (The joints' own per-iteration solve is the constraints' empty default.)
    if (iteration < info.m_numIterations) {
      // Contacts go before friction, whose bounds depend on the normal impulses found here. They
      // use the lower bound only, as a contact's push has no upper limit.
      for (int j = 0, n = m_tmpSolverContactConstraintPool.size(); j < n; ++j)
        solve(Row<Velocity, false>, m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]]);
      for (int j = 0, n = m_tmpSolverContactFrictionConstraintPool.size(); j < n; ++j) {
        btSolverConstraint& c = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const float normal = m_tmpSolverContactConstraintPool[c.m_frictionIndex].m_appliedImpulse;
        if (!(normal > 0)) continue;
        // The bounds are set anew in each iteration because the normal impulse keeps changing: a
        // friction of 0.5 under a normal impulse of 8 allows -4 to 4.
        c.m_lowerLimit = -(c.m_friction * normal);
        c.m_upperLimit = c.m_friction * normal;
        solve(Row<Velocity, true>, c);
      }
    }
    return residual;
  }
#endif
  return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds,
                                                                   constraints, numConstraints, info, debugDrawer);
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
