#pragma once
// The constraint solver behind World: Bullet's sequential impulse solver with its innermost step,
// one constraint row applied to its two bodies, done four lanes at a time.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <btBulletDynamicsCommon.h>

#include <vector>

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
// Joint rows are solved in groups: two rows in a row along the same direction between the
// same bodies (an angle's low and high limit) in one pass over the bodies, and three rows of
// one joint without bounds (a held point) as one block, exactly, with their coupling through
// the bodies inverted at set-up. Our own joints (BallJoint) write their rows and name their
// groups themselves; the library's constraints are converted by the library and grouped by
// what their rows hold.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
 public:
  ConstraintSolver();

 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info,
                                btIDebugDraw* debugDrawer) override;
  // Our joints write their rows directly (BallJoint::WriteRows); the others go through the
  // library's conversion.
  void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
  // The library chooses its row functions again in every set-up.
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  // Consecutive joint rows solved as one: one row, two along the same direction, or three
  // without bounds solved together (with _blocks[block]).
  struct Group {
    int first;
    int rows;
    int block;
  };
  struct Block {
    float inverse[9];  // the rows' coupling through the bodies, inverted (row-major)
    float target[3];   // the velocities the rows ask for
  };

  void UseRowFunctions();
  // Groups the rows [first, first + count) of one of the library's constraints.
  void GroupRows(int first, int count);
  void AddGroup(int first, int rows);

  std::vector<Group> _groups;  // the joint rows of the present solve
  std::vector<Block> _blocks;
};

}  // namespace engine::physics_detail
