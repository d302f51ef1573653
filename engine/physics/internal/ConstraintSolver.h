#pragma once
// The constraint solver behind World: Bullet's sequential impulse solver with its innermost step,
// one constraint row applied to its two bodies, done four lanes at a time.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// The system library is built without vector instructions, so every row of every iteration
// runs in scalar code (about a third of a flight's step). Unless the library has vector rows
// of its own, this solver puts rows of the same arithmetic in their place (the same impulses
// up to rounding), with vector instructions where the target has SSE2 and the same
// operations in the same order where it has not: the native and browser builds fly the same
// flights.
// Its iterations go over the rows in the library's order (joints, contacts, then friction)
// and call the rows directly; solver modes that shuffle or interleave the rows, and rolling
// friction, are left to the library's own iteration.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
 public:
  ConstraintSolver();

 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
  // The library chooses its row functions again in every set-up.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  void UseRowFunctions();
};

}  // namespace engine::physics_detail
