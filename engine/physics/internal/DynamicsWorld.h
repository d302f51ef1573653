#pragma once
// The Bullet world behind World, with trigger manifolds kept out of the solver.
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

// Trigger touches are found like contacts but must not push: right after the narrow phase
// their manifolds are kept out of the solver.
class World::DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(World& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), _owner(owner) {}

  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    // Without triggers every manifold keeps the default threshold and goes to the solver.
    if (!_owner.anyTriggers()) return;
    btDispatcher* d = getDispatcher();
    for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      m->setContactProcessingThreshold(_owner.ManifoldIsTrigger(*m) ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT);
    }
  }

 private:
  World& _owner;
};

}  // namespace engine::physics_detail
