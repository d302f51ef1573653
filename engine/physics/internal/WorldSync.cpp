// Synchronisation between the transforms and the simulation: changes made by code before a
// step, poses written back after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

namespace {

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// Finds colliders moved by code: static ones are moved in the simulation, rescaled or
// re-parented ones rebuilt or placed again.
namespace {

// Nothing along the transform's parent chain changed since `seen` was taken.
bool Untouched(const Transform& t, uint64_t& changes, uint64_t seen, uint32_t seenHierarchy) {
  changes = t.chainChangeCount();
  return changes != Transform::kUntracked && changes == seen && seenHierarchy == Transform::hierarchyGeneration();
}

}  // namespace

void World::DetectChanges() {
  _scratch.clear();
  const uint32_t hierarchy = Transform::hierarchyGeneration();
  for (auto& ap : _statics) {
    Actor& a = *ap;
    Transform* t = a.transform;
    uint64_t changes;
    // (A static's own actor keeps what was seen: the usual case reads nothing but it and
    // the transform.)
    if (Untouched(*t, changes, a.seenChanges, a.seenHierarchy)) continue;
    ColliderSlot& s = *a.colliders.front();
    if (t->parent() != s.builtParent) {
      _scratch.push_back(&s);
      continue;
    }
    if (!(t->lossyScale() == s.builtScale)) {
      a.dirty = true;
      _anyDirty = true;
      continue;
    }
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (!(p == a.pos) || !(q == a.rot)) MoveStatic(a, p, q);
    a.seenChanges = changes;
    a.seenHierarchy = hierarchy;
  }
  for (auto& ap : _bodies) {
    Actor& a = *ap;
    for (ColliderSlot* s : a.colliders) {
      Transform* ct = s->transform;
      uint64_t changes;
      if (Untouched(*ct, changes, s->seenChanges, s->seenHierarchy)) continue;
      if (ct != a.transform && ct->parent() != s->builtParent) {
        _scratch.push_back(s);
        continue;
      }
      if (!(ct->lossyScale() == s->builtScale)) {
        a.dirty = true;
        _anyDirty = true;
        continue;
      }
      if (ct != a.transform) {
        Vector3 p;
        Quaternion q;
        if (!RelativePlacement(*s->collider, a, p, q)) {
          _scratch.push_back(s);
        } else if (!(p == s->relPos) || !(q == s->relRot)) {
          a.dirty = true;
          _anyDirty = true;
        } else {
          s->seenChanges = changes;
          s->seenHierarchy = hierarchy;
        }
      } else {
        s->seenChanges = changes;
        s->seenHierarchy = hierarchy;
      }
    }
  }
  for (ColliderSlot* s : _scratch) MarkPending(*s);
  _scratch.clear();
}

// A static collider moved by code: its box follows and the bodies it left or reached wake.
void World::MoveStatic(Actor& a, Vector3 p, Quaternion q) {
  btVector3 oldLo, oldHi;
  a.object->getCollisionShape()->getAabb(a.object->getWorldTransform(), oldLo, oldHi);
  a.pos = p;
  a.rot = q;
  a.object->setWorldTransform(BulletPose(a));
  _world->updateSingleAabb(a.object.get());
  WakeAroundStatic(a, oldLo, oldHi);
}

// Wakes the bodies whose boxes overlap the static's box now or the one it had (`lo`, `hi`).
void World::WakeAroundStatic(Actor& a, const btVector3& lo, const btVector3& hi) {
  btVector3 newLo, newHi;
  a.object->getCollisionShape()->getAabb(a.object->getWorldTransform(), newLo, newHi);
  btVector3 l = lo, h = hi;
  l.setMin(newLo);
  h.setMax(newHi);
  WakeTouching(l, h);
}

void World::WakeTouching(const btVector3& lo, const btVector3& hi) {
  for (auto& ap : _bodies) {
    Actor& b = *ap;
    if (b.kinematic || b.rigid->isActive()) continue;
    const btBroadphaseProxy* h = b.rigid->getBroadphaseHandle();
    if (h && TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax)) b.rigid->activate();
  }
}

void World::PushPose(Actor& a, bool teleport) {
  btTransform t = BulletPose(a);
  a.object->setWorldTransform(t);
  if (a.rigid && teleport) {
    a.rigid->setInterpolationWorldTransform(t);
    a.rigid->activate(true);
  }
  if (!a.rigid) _world->updateSingleAabb(a.object.get());
}

void World::SyncBeforeStep(float dt) {
  for (auto& ap : _bodies) {
    Actor& a = *ap;
    btRigidBody& r = *a.rigid;
    uint64_t changes;
    if (!Untouched(*a.transform, changes, a.seenChanges, a.seenHierarchy)) {
      Vector3 p = a.transform->position();
      Quaternion q = a.transform->rotation();
      if (!(p == a.pos) || !(q == a.rot)) {
        a.pos = p;
        a.rot = q;
        // Kinematic bodies keep the motion so that they push what they meet.
        PushPose(a, !a.kinematic);
      }
    }
    if (a.kinematic) {
      a.awake = true;
      continue;
    }
    a.awake = r.isActive();
    if (a.awake) {
      const Rigidbody& rb = *a.body;
      if (rb._drag > 0) r.setLinearVelocity(r.getLinearVelocity() * (1 / (1 + rb._drag * dt)));
      if (rb._angularDrag > 0) r.setAngularVelocity(r.getAngularVelocity() * (1 / (1 + rb._angularDrag * dt)));
    }
    a.preLin = r.getLinearVelocity();
    a.preAng = r.getAngularVelocity();
    a.preTransform = r.getWorldTransform();
  }
  for (auto& j : _joints)
    if (j->explicitDrive && j->generic) ApplyExplicitDrives(*j);
}

void World::WriteBack() {
  // Parents first: a child's world pose is written after its parent's. Depths change only
  // with the hierarchy (or a new body).
  if (_depthsFor != Transform::hierarchyGeneration()) {
    _depthsFor = Transform::hierarchyGeneration();
    bool ordered = true;
    int previous = 0;
    for (auto& a : _bodies) {
      a->depth = Depth(a->transform);
      if (a->depth < previous) ordered = false;
      previous = a->depth;
    }
    if (!ordered) {
      // Bodies of equal depth keep their order (their index is their place): the order reaches
      // the simulation, and the standard libraries of the native and browser builds order
      // ties differently, which made the same flight take other contacts in the two.
      std::sort(_bodies.begin(), _bodies.end(), [](const auto& x, const auto& y) {
        return x->depth != y->depth ? x->depth < y->depth : x->index < y->index;
      });
      for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->index = i;
    }
  }
  for (auto& ap : _bodies) {
    Actor& a = *ap;
    if (a.kinematic) continue;
    btRigidBody& r = *a.rigid;
    if (!a.awake && !r.isActive()) continue;
    if (a.body->_constraints != RigidbodyConstraints::None) EnforceConstraints(a);
    const btTransform& t = r.getWorldTransform();
    Quaternion q = FromBt(t.getRotation());
    Vector3 p = FromBt(t.getOrigin()) - q * a.com;
    a.transform->SetPositionAndRotation(p, q);
    a.pos = a.transform->position();
    a.rot = a.transform->rotation();
  }
}

// After the write-back every body's pose and every collider's placement is as the simulation
// knows it: what nothing changes from here on need not be compared before the next step.
void World::RememberUnchanged() {
  const uint32_t hierarchy = Transform::hierarchyGeneration();
  for (auto& ap : _bodies) {
    Actor& a = *ap;
    if (a.dirty) continue;
    a.seenChanges = a.transform->chainChangeCount();
    a.seenHierarchy = hierarchy;
    for (ColliderSlot* s : a.colliders) {
      s->seenChanges = s->transform->chainChangeCount();
      s->seenHierarchy = hierarchy;
    }
  }
}

// Holds frozen axes exactly where they were before the step.
void World::EnforceConstraints(Actor& a) {
  using RC = RigidbodyConstraints;
  RigidbodyConstraints c = a.body->_constraints;
  btRigidBody& r = *a.rigid;
  btTransform t = r.getWorldTransform();
  btVector3 o = t.getOrigin();
  btVector3 v = r.getLinearVelocity();
  btVector3 w = r.getAngularVelocity();
  const RC pos[3] = {RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ};
  const RC rot[3] = {RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ};
  for (int k = 0; k < 3; ++k) {
    if (HasFlag(c, pos[k])) {
      o[k] = a.preTransform.getOrigin()[k];
      v[k] = 0;
    }
    if (HasFlag(c, rot[k])) w[k] = 0;
  }
  if (HasFlag(c, RC::FreezeRotationX) && HasFlag(c, RC::FreezeRotationY) && HasFlag(c, RC::FreezeRotationZ))
    t.setBasis(a.preTransform.getBasis());
  t.setOrigin(o);
  r.setWorldTransform(t);
  r.setInterpolationWorldTransform(t);
  r.setLinearVelocity(v);
  r.setAngularVelocity(w);
}

}  // namespace engine::physics_detail
