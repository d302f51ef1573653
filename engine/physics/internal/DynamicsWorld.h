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
      : btDiscreteDynamicsWorld(d, b, s, c), _owner(owner) {
    _sweptBodies.reserve(16);
  }

  // The stock prediction visits sleeping bodies too, which do not move.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

  // The stock pass integrates every awake body ahead once more to find the few that move
  // farther than their swept-sphere threshold; only bodies with a threshold can.
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    _sweptBodies.clear();
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1);
      if (body->getCcdSquareMotionThreshold() > 0) _sweptBodies.push_back(body);
    }
    if (!_sweptBodies.empty())
      createPredictiveContactsInternal(_sweptBodies.data(), static_cast<int>(_sweptBodies.size()), timeStep);
  }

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
  std::vector<btRigidBody*> _sweptBodies;  // scratch of createPredictiveContacts
};

}  // namespace engine::physics_detail
