// The physics world: construction, bringing pending changes up to date, and the order of one step.
// Bodies and colliders, synchronisation, contacts, joints and queries live in the World*.cpp
// files beside this one.
#include "engine/physics/internal/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/CapsuleBoxAlgorithm.h"
#include "engine/physics/internal/DynamicsWorld.h"

namespace engine::physics_detail {

World::World() : _dispatcher(&_config) {
  CapsuleBoxAlgorithm::Install(_dispatcher, _config, _capsuleBox);
  _world = std::make_unique<DynamicsWorld>(*this, &_dispatcher, _broadphase.get(), &_solver, &_config);
  _world->setGravity(_gravity);
  InstallLayerFilter();
  // Bounding boxes of resting bodies are updated when they move, not every step.
  _world->setForceUpdateAllAabbs(false);
  SetIterations(10, 10);  // the library's count, for both
  _touches.reserve(1024);
  _reports.reserve(64);
}

World::~World() {
  for (auto& j : _joints) {
    if (j->constraint) _world->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->joint->_slot = nullptr;
  }
  for (auto& a : _bodies) {
    _world->removeRigidBody(a->rigid);
    a->body->_actor = nullptr;
  }
  for (auto& a : _statics) _world->removeCollisionObject(a->object.get());
  for (auto& c : _colliders) c->collider->_slot = nullptr;
  _joints.clear();
  _bodies.clear();
  _statics.clear();
  _colliders.clear();
  _world.reset();
}

// Brings shapes, masses, placements and joints up to date in that order: joints need built bodies.
void World::Flush() {
  if (!_anyDirty) return;
  _anyDirty = false;
  ResolvePending();
  for (auto& a : _bodies)
    if (a->dirty) Rebuild(*a);
  for (size_t i = 0; i < _statics.size(); ++i)
    if (_statics[i]->dirty) Rebuild(*_statics[i]);
  _anyTriggers = std::any_of(_colliders.begin(), _colliders.end(), [](const auto& s) { return !s->solid; });
  bool waiting = false;
  for (auto& j : _joints)
    if (j->dirty && !TryBuildJoint(*j)) waiting = true;
  // Joints waiting for a body are tried again before the next step.
  if (waiting) _anyDirty = true;
}

void World::ReserveObject() { _broadphase.Reserve(*_world, _world->getNumCollisionObjects() + 1); }

void World::SetIterations(int contacts, int joints) {
  _world->getSolverInfo().m_numIterations = contacts;
  _jointIterations = joints;
  for (auto& j : _joints)
    if (j->constraint) j->constraint->setOverrideNumSolverIterations(joints);
}

int World::contactIterations() const { return _world->getSolverInfo().m_numIterations; }

void World::Ensure(Actor& a) {
  if (_anyDirty || a.dirty) Flush();
}

void World::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  DetectChanges();
  Flush();
  SyncBeforeStep(dt);
  LeaveOutIdleJoints(dt);
  // The simulation keeps the stillness time in one global: this world's is set for its step.
  gDeactivationTime = _stillnessTime;
  _world->stepSimulation(dt, 0, dt);
  CorrectJointPositions(dt);
  WriteBack();
  RememberUnchanged();
  CollectContacts();
  Deliver();
}

}  // namespace engine::physics_detail
