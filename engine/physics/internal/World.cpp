#include "engine/physics/internal/World.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

namespace {

constexpr float kFriction = 0.6f;
// Surfaces closer than this count as touching.
constexpr float kContactOffset = 0.01f;
// Bodies slower than this (m/s, rad/s) for two seconds go to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Smallest half extent or radius a shape is given.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

// Collision filter groups: static colliders never meet each other.
constexpr int kGroupDynamic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupStatic = 4;
constexpr int kMaskBodies = kGroupDynamic | kGroupKinematic | kGroupStatic;
constexpr int kMaskStatic = kGroupDynamic | kGroupKinematic;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
  switch (g.shape) {
    case ColliderShape::Box: {
      btVector3 h(std::max(g.halfExtents.x, kMinExtent), std::max(g.halfExtents.y, kMinExtent),
                  std::max(g.halfExtents.z, kMinExtent));
      auto box = std::make_unique<btBoxShape>(h);
      // The margin rounds the edges inside the box; thin boxes get a thinner one.
      box->setMargin(std::min(kBoxMargin, 0.2f * h[h.minAxis()]));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
    case ColliderShape::Capsule: {
      float r = std::max(g.radius, kMinExtent);
      float h = 2 * g.halfSegment;
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  size_t i = item.index;
  if (i >= list.size() || list[i].get() != &item) return;
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
  return d;
}

// Delivers to the enabled components of `g` present when the delivery starts.
template <class F>
void SendTo(GameObject* g, F&& call) {
  if (!g) return;
  const auto& comps = g->components();
  size_t n = comps.size();
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled()) call(*c);
  }
}

template <class F>
void SendToSide(Collider& self, Rigidbody* body, F&& call) {
  GameObject* first = self.gameObject();
  GameObject* second = body ? body->gameObject() : nullptr;
  SendTo(first, call);
  if (second && second != first) SendTo(second, call);
}

}  // namespace

// Trigger touches are found like contacts but must not push: right after the narrow phase
// their manifolds are kept out of the solver.
class World::DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(World& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), _owner(owner) {}

  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    btDispatcher* d = getDispatcher();
    for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      m->setContactProcessingThreshold(_owner.ManifoldIsTrigger(*m) ? -BT_LARGE_FLOAT : BT_LARGE_FLOAT);
    }
  }

 private:
  World& _owner;
};

World::World() : _dispatcher(&_config) {
  _world = std::make_unique<DynamicsWorld>(*this, &_dispatcher, &_broadphase, &_solver, &_config);
  _world->setGravity(_gravity);
  InstallLayerFilter();
  // Bounding boxes of resting bodies are updated when they move, not every step.
  _world->setForceUpdateAllAabbs(false);
  _pairs.reserve(256);
  _touching.reserve(256);
  _touchingNext.reserve(256);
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

// ---- lookups ----

ColliderSlot* World::ChildSlot(const Actor& a, int childIndex) const {
  if (a.object->getCollisionShape() != a.compound.get()) return a.colliders.empty() ? nullptr : a.colliders.front();
  if (childIndex < 0 || childIndex >= a.compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderSlot*>(a.compound->getChildShape(childIndex)->getUserPointer());
}

bool World::ManifoldIsTrigger(const btPersistentManifold& m) const {
  auto* a0 = static_cast<const Actor*>(m.getBody0()->getUserPointer());
  auto* a1 = static_cast<const Actor*>(m.getBody1()->getUserPointer());
  if (!a0 || !a1) return false;
  for (int j = 0, n = m.getNumContacts(); j < n; ++j) {
    const btManifoldPoint& p = m.getContactPoint(j);
    const ColliderSlot* s0 = ChildSlot(*a0, p.m_index0);
    const ColliderSlot* s1 = ChildSlot(*a1, p.m_index1);
    if ((s0 && !s0->solid) || (s1 && !s1->solid)) return true;
  }
  return false;
}

Rigidbody* World::FindOwner(const Collider& c) const {
  for (GameObject* g = c.gameObject(); g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->_actor) return r;
  return nullptr;
}

bool World::RelativePlacement(const Collider& c, const Actor& a, Vector3& pos, Quaternion& rot) const {
  pos = c.center();
  rot = Quaternion::identity();
  const Transform* t = c.transform();
  for (; t && t != a.transform; t = t->parent()) {
    pos = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pos);
    rot = t->localRotation() * rot;
  }
  if (!t) return false;
  pos = Vector3::Scale(a.transform->lossyScale(), pos);
  return true;
}

btTransform World::BulletPose(const Actor& a) const {
  return btTransform(ToBt(a.rot), ToBt(a.pos + a.rot * a.com));
}

int World::AddFilterGroup(const Actor& a) const {
  if (!a.body) return kGroupStatic;
  return a.kinematic ? kGroupKinematic : kGroupDynamic;
}

int World::AddFilterMask(const Actor& a) const { return a.body ? kMaskBodies : kMaskStatic; }

// ---- bodies ----

void World::AddBody(Rigidbody& rb) {
  if (rb._actor) return;
  GameObject* go = rb.gameObject();
  for (auto& comp : go->components()) {
    auto* other = dynamic_cast<Rigidbody*>(comp.get());
    if (other && other != &rb && other->_actor) {
      PlatformLog::Error("Rigidbody on '" + go->name() + "': the object already has a rigid body; this one is ignored");
      return;
    }
  }
  auto owned = std::make_unique<Actor>();
  Actor& a = *owned;
  a.body = &rb;
  a.transform = rb.transform();
  a.kinematic = rb._isKinematic;
  a.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb._mass, nullptr, a.compound.get(),
                                                btVector3(1, 1, 1) * (0.1f * rb._mass));
  info.m_friction = kFriction;
  info.m_restitution = 0;
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  auto body = std::make_unique<btRigidBody>(info);
  a.rigid = body.get();
  a.object = std::move(body);
  a.rigid->setUserPointer(&a);
  a.rigid->setFlags(a.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  a.pos = a.transform->position();
  a.rot = a.transform->rotation();
  a.rigid->setWorldTransform(BulletPose(a));
  a.rigid->setInterpolationWorldTransform(a.rigid->getWorldTransform());
  rb._actor = &a;
  a.index = _bodies.size();
  _bodies.push_back(std::move(owned));

  UpdateMass(a);
  ApplyFactors(a);
  _world->addRigidBody(a.rigid, AddFilterGroup(a), AddFilterMask(a));
  if (a.kinematic) {
    a.rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    a.rigid->setLinearVelocity(ToBt(rb._velocity) * a.rigid->getLinearFactor());
    a.rigid->setAngularVelocity(ToBt(rb._angularVelocity) * a.rigid->getAngularFactor());
    rb._velocity = {};
    rb._angularVelocity = {};
    a.rigid->activate(true);
  }
  // Colliders below that now belong to this body move over to it.
  for (Collider* c : rb.GetComponentsInChildren<Collider>())
    if (c->_slot && FindOwner(*c) == &rb) MarkPending(*c->_slot);
  a.dirty = true;
  _anyDirty = true;
}

void World::RemoveBody(Rigidbody& rb) {
  Actor* a = rb._actor;
  if (!a) return;
  while (!a->joints.empty()) DestroyConstraint(*a->joints.back());
  std::vector<ColliderSlot*> colliders = a->colliders;
  for (ColliderSlot* s : colliders) MarkPending(*s);
  _world->removeRigidBody(a->rigid);
  rb._actor = nullptr;
  rb._velocity = {};
  rb._angularVelocity = {};
  SwapRemove(_bodies, *a);
  _anyDirty = true;
}

void World::UpdateMass(Actor& a) {
  btRigidBody& r = *a.rigid;
  if (a.kinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    r.setMassProps(a.body->_mass, Inertia(a));
    r.setCollisionFlags(r.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  r.updateInertiaTensor();
  ApplyGravity(a);
  ApplyContinuousCollision(a);
}

// Diagonal of the inertia tensor about the centre of mass, in the actor's axes, with the mass
// shared among the solid colliders by volume.
btVector3 World::Inertia(const Actor& a) const {
  float m = a.body->_mass;
  float total = 0;
  for (const ColliderSlot* s : a.colliders)
    if (s->solid && s->shape) total += s->volume;
  if (!(total > 0)) return btVector3(1, 1, 1) * (0.1f * m);
  float diag[3] = {0, 0, 0};
  for (const ColliderSlot* s : a.colliders) {
    if (!s->solid || !s->shape) continue;
    float mi = m * s->volume / total;
    btVector3 li;
    s->shape->calculateLocalInertia(mi, li);
    btMatrix3x3 r(ToBt(s->relRot));
    Vector3 d = s->relPos - a.com;
    float dd = Vector3::Dot(d, d);
    float dk[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < 3; ++j) diag[k] += r[k][j] * r[k][j] * li[j];
      diag[k] += mi * (dd - dk[k] * dk[k]);
    }
  }
  float floor = 1e-6f * m;
  return btVector3(std::max(diag[0], floor), std::max(diag[1], floor), std::max(diag[2], floor));
}

void World::ApplyGravity(Actor& a) {
  bool on = a.body->_useGravity && !a.kinematic;
  a.rigid->setGravity(on ? _gravity : btVector3(0, 0, 0));
}

void World::ApplyFactors(Actor& a) {
  RigidbodyConstraints c = a.body->_constraints;
  using RC = RigidbodyConstraints;
  btVector3 lin(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                HasFlag(c, RC::FreezePositionZ) ? 0 : 1);
  btVector3 ang(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                HasFlag(c, RC::FreezeRotationZ) ? 0 : 1);
  a.rigid->setLinearFactor(lin);
  a.rigid->setAngularFactor(ang);
  a.rigid->setLinearVelocity(a.rigid->getLinearVelocity() * lin);
  a.rigid->setAngularVelocity(a.rigid->getAngularVelocity() * ang);
}

void World::SetKinematic(Actor& a, bool kinematic) {
  if (a.kinematic == kinematic) return;
  Rigidbody& rb = *a.body;
  btRigidBody& r = *a.rigid;
  _world->removeRigidBody(&r);
  a.kinematic = kinematic;
  r.setLinearVelocity(btVector3(0, 0, 0));
  r.setAngularVelocity(btVector3(0, 0, 0));
  r.clearForces();
  UpdateMass(a);
  // Kinematic motion is measured from here on.
  r.setInterpolationWorldTransform(r.getWorldTransform());
  _world->addRigidBody(&r, AddFilterGroup(a), AddFilterMask(a));
  if (kinematic) {
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0);
    r.setLinearVelocity(ToBt(rb._velocity) * r.getLinearFactor());
    r.setAngularVelocity(ToBt(rb._angularVelocity) * r.getAngularFactor());
  }
  rb._velocity = {};
  rb._angularVelocity = {};
  a.awake = true;
}

void World::SetGravity(Vector3 g) {
  _gravity = ToBt(g);
  _world->setGravity(_gravity);
  for (auto& a : _bodies) {
    ApplyGravity(*a);
    if (!a->kinematic) a->rigid->activate(true);
  }
}

// ---- colliders ----

void World::AddCollider(Collider& c) {
  if (c._slot) return;
  auto owned = std::make_unique<ColliderSlot>();
  ColliderSlot& s = *owned;
  s.collider = &c;
  s.id = _nextColliderId++;
  s.index = _colliders.size();
  _colliders.push_back(std::move(owned));
  c._slot = &s;
  MarkPending(s);
}

void World::RemoveCollider(Collider& c) {
  ColliderSlot* s = c._slot;
  if (!s) return;
  Detach(*s);
  if (s->pending) std::erase(_pending, s);
  c._slot = nullptr;
  SwapRemove(_colliders, *s);
}

void World::ColliderChanged(Collider& c, bool geometry) {
  ColliderSlot* s = c._slot;
  if (!s) return;
  if (geometry) s->geometryDirty = true;
  if (s->actor) s->actor->dirty = true;
  _anyDirty = true;
}

void World::MarkPending(ColliderSlot& s) {
  Detach(s);
  if (!s.pending) {
    s.pending = true;
    _pending.push_back(&s);
  }
  _anyDirty = true;
}

void World::Detach(ColliderSlot& s) {
  Actor* a = s.actor;
  if (!a) return;
  s.actor = nullptr;
  // The shape goes with the slot: the object must not keep pointing at it.
  if (s.shape && a->object->getCollisionShape() == s.shape.get()) a->object->setCollisionShape(a->compound.get());
  if (s.shape) a->compound->removeChildShape(s.shape.get());
  std::erase(a->colliders, &s);
  if (!a->body) {
    DestroyActor(*a);
  } else {
    a->dirty = true;
    _anyDirty = true;
  }
}

void World::ResolvePending() {
  for (size_t i = 0; i < _pending.size(); ++i) {
    ColliderSlot& s = *_pending[i];
    s.pending = false;
    if (Rigidbody* owner = FindOwner(*s.collider))
      Attach(s, *owner->_actor);
    else
      CreateStaticActor(s);
  }
  _pending.clear();
}

void World::Attach(ColliderSlot& s, Actor& a) {
  s.actor = &a;
  a.colliders.push_back(&s);
  a.dirty = true;
}

void World::CreateStaticActor(ColliderSlot& s) {
  auto owned = std::make_unique<Actor>();
  Actor& a = *owned;
  a.transform = s.collider->transform();
  a.compound = std::make_unique<btCompoundShape>();
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(a.compound.get());
  obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  obj->setFriction(kFriction);
  obj->setRestitution(0);
  obj->setUserPointer(&a);
  a.pos = a.transform->position();
  a.rot = a.transform->rotation();
  obj->setWorldTransform(BulletPose(a));
  a.object = std::move(obj);
  Attach(s, a);
  a.index = _statics.size();
  _statics.push_back(std::move(owned));
  _world->addCollisionObject(a.object.get(), kGroupStatic, kMaskStatic);
}

void World::DestroyActor(Actor& a) {
  // Static actors only; bodies leave through RemoveBody.
  _world->removeCollisionObject(a.object.get());
  SwapRemove(_statics, a);
}

void World::CleanPairs(Actor& a) {
  if (btBroadphaseProxy* proxy = a.object->getBroadphaseHandle())
    _broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &_dispatcher);
}

// Swaps the object's shape; the object leaves and rejoins the world so that every pair is
// set up afresh for the new shape.
void World::UseShape(Actor& a, btCollisionShape* shape) {
  if (a.object->getCollisionShape() == shape) return;
  if (a.rigid) {
    _world->removeRigidBody(a.rigid);
    a.rigid->setCollisionShape(shape);
    _world->addRigidBody(a.rigid, AddFilterGroup(a), AddFilterMask(a));
  } else {
    _world->removeCollisionObject(a.object.get());
    a.object->setCollisionShape(shape);
    _world->addCollisionObject(a.object.get(), kGroupStatic, kMaskStatic);
  }
}

void World::Rebuild(Actor& a) {
  // Cached contacts name the compound's children by index: they go with the old layout.
  CleanPairs(a);
  btCompoundShape& cs = *a.compound;
  for (int i = cs.getNumChildShapes(); i-- > 0;) cs.removeChildShapeByIndex(i);

  float total = 0;
  Vector3 weighted;
  for (ColliderSlot* s : a.colliders) {
    Collider& c = *s->collider;
    Transform* ct = c.transform();
    Vector3 scale = ct->lossyScale();
    ColliderGeometry g = c.geometry();
    if (s->geometryDirty || !s->shape || !(scale == s->builtScale)) {
      s->shape = MakeShape(g);
      s->geometryDirty = false;
    }
    s->builtScale = scale;
    s->builtParent = ct->parent();
    if (!RelativePlacement(c, a, s->relPos, s->relRot)) {
      s->relPos = {};
      s->relRot = Quaternion::identity();
    }
    s->solid = !c.isTrigger();
    s->volume = g.Volume();
    s->shape->setUserPointer(s);
    s->shape->setUserIndex(s->solid ? 0 : 1);
    if (s->solid) {
      total += s->volume;
      weighted += s->relPos * s->volume;
    }
  }
  Vector3 oldCom = a.com;
  ColliderSlot* single = a.colliders.size() == 1 ? a.colliders.front() : nullptr;
  bool direct = single && single->relRot == Quaternion::identity() && (!a.body || single->solid);
  if (direct) {
    // The centre of mass (or a static collider's centre) is the shape's centre.
    a.com = single->relPos;
  } else {
    a.com = (a.body && total > 0) ? weighted / total : Vector3{};
    for (ColliderSlot* s : a.colliders)
      cs.addChildShape(btTransform(ToBt(s->relRot), ToBt(s->relPos - a.com)), s->shape.get());
  }
  UseShape(a, direct ? single->shape.get() : a.compound.get());

  a.pos = a.transform->position();
  a.rot = a.transform->rotation();
  a.object->setWorldTransform(BulletPose(a));
  if (a.body) {
    UpdateMass(a);
    a.rigid->setInterpolationWorldTransform(a.rigid->getWorldTransform());
    a.rigid->activate(true);
    // Joint frames are relative to the centre of mass.
    if (!(oldCom == a.com))
      while (!a.joints.empty()) DestroyConstraint(*a.joints.back());
  }
  _world->updateSingleAabb(a.object.get());
  a.dirty = false;
}

void World::Flush() {
  if (!_anyDirty) return;
  _anyDirty = false;
  ResolvePending();
  for (auto& a : _bodies)
    if (a->dirty) Rebuild(*a);
  for (size_t i = 0; i < _statics.size(); ++i)
    if (_statics[i]->dirty) Rebuild(*_statics[i]);
  bool waiting = false;
  for (auto& j : _joints)
    if (j->dirty && !TryBuildJoint(*j)) waiting = true;
  // Joints waiting for a body are tried again before the next step.
  if (waiting) _anyDirty = true;
}

void World::Ensure(Actor& a) {
  if (_anyDirty || a.dirty) Flush();
}

// ---- the step ----

void World::Step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  DetectChanges();
  Flush();
  SyncBeforeStep(dt);
  _world->stepSimulation(dt, 0, dt);
  WriteBack();
  CollectContacts();
  Deliver();
}

// Finds colliders moved by code: static ones are moved in the simulation, rescaled or
// re-parented ones rebuilt or placed again.
void World::DetectChanges() {
  _scratch.clear();
  for (auto& ap : _statics) {
    Actor& a = *ap;
    ColliderSlot& s = *a.colliders.front();
    Transform* t = a.transform;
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
    if (!(p == a.pos) || !(q == a.rot)) {
      a.pos = p;
      a.rot = q;
      a.object->setWorldTransform(BulletPose(a));
      _world->updateSingleAabb(a.object.get());
    }
  }
  for (auto& ap : _bodies) {
    Actor& a = *ap;
    for (ColliderSlot* s : a.colliders) {
      Transform* ct = s->collider->transform();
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
        }
      }
    }
  }
  for (ColliderSlot* s : _scratch) MarkPending(*s);
  _scratch.clear();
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
    Vector3 p = a.transform->position();
    Quaternion q = a.transform->rotation();
    if (!(p == a.pos) || !(q == a.rot)) {
      a.pos = p;
      a.rot = q;
      // Kinematic bodies keep the motion so that they push what they meet.
      PushPose(a, !a.kinematic);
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
    } else {
      KeepInMovingTree(r);
    }
    a.preLin = r.getLinearVelocity();
    a.preAng = r.getAngularVelocity();
    a.preTransform = r.getWorldTransform();
  }
  for (auto& j : _joints)
    if (j->explicitDrive && j->constraint) ApplyExplicitDrives(*j);
}

// The broadphase keeps two trees: one for boxes that were updated in the last two steps and
// one for the rest. The simulation stops updating a resting body's box, so its proxy would move
// to the second tree after two steps and back when the body wakes, and every such move takes
// tree nodes from the heap. Setting the box it already has each step costs a list relink, leaves
// the tree as it is and keeps the proxy where it is: no move, no allocation. (Static colliders
// are updated every step by the simulation itself and never move between the trees.)
void World::KeepInMovingTree(btRigidBody& r) {
  if (btBroadphaseProxy* h = r.getBroadphaseHandle()) _broadphase.setAabb(h, h->m_aabbMin, h->m_aabbMax, &_dispatcher);
}

void World::WriteBack() {
  // Parents first: a child's world pose is written after its parent's.
  bool ordered = true;
  int previous = 0;
  for (auto& a : _bodies) {
    a->depth = Depth(a->transform);
    if (a->depth < previous) ordered = false;
    previous = a->depth;
  }
  if (!ordered) {
    std::sort(_bodies.begin(), _bodies.end(), [](const auto& x, const auto& y) { return x->depth < y->depth; });
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->index = i;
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

bool World::Reportable(const Actor& a, const Actor& b, bool trigger) const {
  if (trigger) return a.body || b.body;
  return (a.body && !a.kinematic) || (b.body && !b.kinematic);
}

void World::CollectContacts() {
  _pairs.clear();
  for (int i = 0, n = _dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* a0 = static_cast<Actor*>(o0->getUserPointer());
    auto* a1 = static_cast<Actor*>(o1->getUserPointer());
    if (!a0 || !a1) continue;
    // The points were found before the bodies moved; measure them where the bodies are now.
    m->refreshContactPoints(o0->getWorldTransform(), o1->getWorldTransform());
    for (int j = 0, np = m->getNumContacts(); j < np; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      ColliderSlot* s0 = ChildSlot(*a0, pt.m_index0);
      ColliderSlot* s1 = ChildSlot(*a1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      bool trigger = !s0->solid || !s1->solid;
      if (!Reportable(*a0, *a1, trigger)) continue;
      bool swap = s1->id < s0->id;
      ColliderSlot* lo = swap ? s1 : s0;
      ColliderSlot* hi = swap ? s0 : s1;
      uint64_t key = (static_cast<uint64_t>(lo->id) << 32) | hi->id;
      // The manifold's normal pushes its first object away from its second.
      btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
      if (_pairs.empty() || _pairs.back().key != key) _pairs.push_back({key, lo, hi, trigger, 0, {}});
      PairEntry& e = _pairs.back();
      if (e.count < Collision::kMaxContacts) e.samples[e.count++] = {point, normal, pt.getDistance()};
    }
  }
  std::sort(_pairs.begin(), _pairs.end(), [](const PairEntry& x, const PairEntry& y) { return x.key < y.key; });
  size_t w = 0;
  for (size_t r = 0; r < _pairs.size(); ++r) {
    if (w > 0 && _pairs[w - 1].key == _pairs[r].key) {
      PairEntry& into = _pairs[w - 1];
      for (int k = 0; k < _pairs[r].count && into.count < Collision::kMaxContacts; ++k)
        into.samples[into.count++] = _pairs[r].samples[k];
    } else {
      if (w != r) _pairs[w] = _pairs[r];
      ++w;
    }
  }
  _pairs.resize(w);

  _reports.clear();
  _touchingNext.clear();
  size_t k = 0;
  for (const PairEntry& e : _pairs) {
    _touchingNext.push_back(e.key);
    while (k < _touching.size() && _touching[k] < e.key) ++k;
    if (k < _touching.size() && _touching[k] == e.key) continue;
    MakeReport(e);
  }
  _touching.swap(_touchingNext);
}

Vector3 World::PointVelocity(const Actor& a, const btVector3& p) const {
  if (!a.body) return {};
  if (a.kinematic) {
    const btRigidBody& r = *a.rigid;
    return FromBt(r.getLinearVelocity() + r.getAngularVelocity().cross(p - r.getCenterOfMassPosition()));
  }
  return FromBt(a.preLin + a.preAng.cross(p - a.preTransform.getOrigin()));
}

void World::MakeReport(const PairEntry& e) {
  Report r{};
  r.trigger = e.trigger;
  r.a = e.a->collider;
  r.b = e.b->collider;
  r.idA = e.a->id;
  r.idB = e.b->id;
  r.bodyA = e.a->actor->body;
  r.bodyB = e.b->actor->body;
  r.count = e.count;
  for (int i = 0; i < e.count; ++i) {
    const Sample& s = e.samples[i];
    r.contacts[i] = {FromBt(s.point), FromBt(s.normal).normalized(), s.distance, r.a, r.b};
  }
  r.velA = PointVelocity(*e.a->actor, e.samples[0].point);
  r.velB = PointVelocity(*e.b->actor, e.samples[0].point);
  _reports.push_back(r);
}

void World::Deliver() {
  // Handlers may switch colliders off or add bodies; the reports were taken beforehand.
  for (size_t i = 0; i < _reports.size(); ++i) {
    const Report r = _reports[i];
    if (r.trigger)
      DeliverTrigger(*r.a, r.bodyA, r.idA, *r.b, r.bodyB, r.idB);
    else
      DeliverCollision(*r.a, r.bodyA, r.idA, *r.b, r.bodyB, r.idB, r.contacts, r.count, r.velA, r.velB);
  }
  _reports.clear();
}

namespace {
// A side still takes part when its collider is registered under the same id (0: an
// injected report, which only asks for the collider to be switched on).
bool SideLive(const Collider& c, uint32_t id, const ColliderSlot* slot) {
  if (id == 0) return c.isActiveAndEnabled();
  return slot && slot->id == id;
}

Collision MakeCollision(Collider& self, Collider& other, Rigidbody* otherBody, const ContactPoint* contacts,
                        int count, bool flip, Vector3 relativeVelocity) {
  Collision col;
  col.collider = &other;
  col.rigidbody = otherBody;
  col.gameObject = otherBody ? otherBody->gameObject() : other.gameObject();
  col.transform = col.gameObject ? col.gameObject->transform() : nullptr;
  col.relativeVelocity = relativeVelocity;
  col.contactCount = std::min(count, Collision::kMaxContacts);
  for (int i = 0; i < col.contactCount; ++i) {
    ContactPoint cp = contacts[i];
    if (flip) cp.normal = -cp.normal;
    cp.thisCollider = &self;
    cp.otherCollider = &other;
    col.contacts[static_cast<size_t>(i)] = cp;
  }
  return col;
}
}  // namespace

void World::DeliverCollision(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB,
                             uint32_t idB, const ContactPoint* contacts, int count, Vector3 velA, Vector3 velB) {
  if (SideLive(a, idA, a._slot)) {
    Collision col = MakeCollision(a, b, bodyB, contacts, count, false, velB - velA);
    SendToSide(a, bodyA, [&](Component& c) { c.OnCollisionEnter(col); });
  }
  if (SideLive(b, idB, b._slot)) {
    Collision col = MakeCollision(b, a, bodyA, contacts, count, true, velA - velB);
    SendToSide(b, bodyB, [&](Component& c) { c.OnCollisionEnter(col); });
  }
}

void World::DeliverTrigger(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB,
                           uint32_t idB) {
  if (SideLive(a, idA, a._slot)) SendToSide(a, bodyA, [&](Component& c) { c.OnTriggerEnter(b); });
  if (SideLive(b, idB, b._slot)) SendToSide(b, bodyB, [&](Component& c) { c.OnTriggerEnter(a); });
}

// ---- queries ----

bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers, RaycastHit& hit) {
  Flush();
  Vector3 d = direction.normalized();
  if (d == Vector3::zero()) return false;
  float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  if (!(length > 0)) return false;
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const World& w, bool triggers)
        : ClosestRayResultCallback(from, to), world(w), hitTriggers(triggers) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      auto* a = static_cast<const Actor*>(r.m_collisionObject->getUserPointer());
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = a ? world.ChildSlot(*a, child) : nullptr;
      if (!s || (!hitTriggers && !s->solid)) return m_closestHitFraction;
      slot = s;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const World& world;
    bool hitTriggers;
    ColliderSlot* slot = nullptr;
  };
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + d * length);
  Callback cb(from, to, *this, hitTriggers);
  _world->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.slot) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = cb.slot->collider;
  hit.rigidbody = cb.slot->actor ? cb.slot->actor->body : nullptr;
  return true;
}

// ---- joints ----

void World::AddJoint(ConfigurableJoint& j) {
  if (j._slot) return;
  auto owned = std::make_unique<JointSlot>();
  owned->joint = &j;
  owned->index = _joints.size();
  j._slot = owned.get();
  _joints.push_back(std::move(owned));
  _anyDirty = true;
}

void World::RemoveJoint(ConfigurableJoint& j) {
  JointSlot* s = j._slot;
  if (!s) return;
  DestroyConstraint(*s);
  j._slot = nullptr;
  SwapRemove(_joints, *s);
}

void World::JointFramesChanged(ConfigurableJoint& j) {
  if (!j._slot) return;
  DestroyConstraint(*j._slot);
  _anyDirty = true;
}

void World::JointParametersChanged(ConfigurableJoint& j) {
  JointSlot* s = j._slot;
  if (!s || !s->constraint) return;
  ApplyJointParameters(*s);
  if (s->own) s->own->rigid->activate(true);
  if (s->connected) s->connected->rigid->activate(true);
}

int World::holdingJointCount() const {
  int n = 0;
  for (auto& j : _joints)
    if (j->constraint) ++n;
  return n;
}


bool World::TryBuildJoint(JointSlot& js) {
  ConfigurableJoint& j = *js.joint;
  Rigidbody* own = j.GetComponent<Rigidbody>();
  if (!own) {
    if (!js.reportedMissingBody)
      PlatformLog::Error("ConfigurableJoint on '" + j.gameObject()->name() +
                         "': needs a Rigidbody on the same object; the joint holds nothing");
    js.reportedMissingBody = true;
    return false;
  }
  if (!own->_actor || own->_actor->dirty) return false;
  Actor* a = own->_actor;
  Actor* c = nullptr;
  if (j.hasConnectedBody()) {
    Rigidbody* cb = j._connectedBody.get();
    if (!cb || !cb->_actor || cb->_actor->dirty) return false;
    c = cb->_actor;
    if (c == a) {
      if (!js.reportedMissingBody)
        PlatformLog::Error("ConfigurableJoint on '" + j.gameObject()->name() +
                           "': the connected body is its own body; the joint holds nothing");
      js.reportedMissingBody = true;
      return false;
    }
  }
  if (!j._restValid) j.ComputeRest();
  if (!j._restValid) return false;

  Quaternion basis = j.JointBasis();
  btTransform frameOwn(ToBt(basis), ToBt(Vector3::Scale(a->transform->lossyScale(), j._anchor) - a->com));
  btTransform frameConnected;
  if (c)
    frameConnected = btTransform(ToBt(j._connectedBasis),
                                 ToBt(Vector3::Scale(c->transform->lossyScale(), j._connectedAnchor) - c->com));
  else
    frameConnected = btTransform(ToBt(j._connectedBasis), ToBt(j._connectedAnchor));
  btRigidBody& bodyA = c ? *c->rigid : btTypedConstraint::getFixedBody();
  // The connected side is the constraint's first body, so that positions read as this
  // body's anchor relative to the connected one.
  js.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *a->rigid, frameConnected, frameOwn, RO_XYZ);
  ApplyJointParameters(js);
  _world->addConstraint(js.constraint.get(), c && !j._enableCollision);
  js.own = a;
  js.connected = c;
  a->joints.push_back(&js);
  if (c) c->joints.push_back(&js);
  a->rigid->activate(true);
  if (c) c->rigid->activate(true);
  js.dirty = false;
  return true;
}

void World::DestroyConstraint(JointSlot& js) {
  js.dirty = true;
  _anyDirty = true;
  if (!js.constraint) return;
  _world->removeConstraint(js.constraint.get());
  if (js.own) {
    std::erase(js.own->joints, &js);
    js.own->rigid->activate(true);
  }
  if (js.connected) {
    std::erase(js.connected->joints, &js);
    js.connected->rigid->activate(true);
  }
  js.constraint.reset();
  js.own = nullptr;
  js.connected = nullptr;
}

void World::ApplyJointParameters(JointSlot& js) {
  btGeneric6DofSpring2Constraint& c = *js.constraint;
  const ConfigurableJoint& j = *js.joint;
  using M = ConfigurableJointMotion;
  auto setAxis = [&](int index, M motion, float lo, float hi, float bounce) {
    if (motion == M::Locked)
      c.setLimit(index, 0, 0);
    else if (motion == M::Free)
      c.setLimit(index, 1, -1);  // lower above upper: free
    else
      c.setLimit(index, std::min(lo, hi), std::max(lo, hi));
    c.setBounce(index, Mathf::Clamp01(bounce));
  };
  float l = std::fabs(j._linearLimit.limit);
  for (int k = 0; k < 3; ++k) setAxis(k, j._motion[k], -l, l, j._linearLimit.bounciness);
  setAxis(3, j._motion[3], j._lowAngularXLimit.limit * Mathf::Deg2Rad, j._highAngularXLimit.limit * Mathf::Deg2Rad,
          std::max(j._lowAngularXLimit.bounciness, j._highAngularXLimit.bounciness));
  float ly = std::fabs(j._angularYLimit.limit) * Mathf::Deg2Rad;
  float lz = std::fabs(j._angularZLimit.limit) * Mathf::Deg2Rad;
  setAxis(4, j._motion[4], -ly, ly, j._angularYLimit.bounciness);
  setAxis(5, j._motion[5], -lz, lz, j._angularZLimit.bounciness);

  btVector3 angles(0, 0, 0);
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(j._targetRotation.normalized())), angles);
  js.explicitDrive = false;
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = j._drive[i < 3 ? i : (i == 3 ? 3 : 4)];
    float target = i < 3 ? Axis(j._targetPosition, i) : angles[i - 3];
    float vt = i < 3 ? Axis(j._targetVelocity, i) : Axis(j._targetAngularVelocity, i - 3);
    float spring = std::max(0.0f, d.positionSpring);
    float damper = std::max(0.0f, d.positionDamper);
    bool on = spring > 0 || damper > 0;
    c.enableSpring(i, on);
    if (!on) continue;
    c.setStiffness(i, spring);
    c.setDamping(i, damper);
    // spring × (target − x) + damper × (vt − v) = spring × (target + damper × vt ÷ spring − x) − damper × v
    c.setEquilibriumPoint(i, target + (spring > 0 ? damper * vt / spring : 0));
    if (spring == 0 && vt != 0) js.explicitDrive = true;
  }
}

// A damper-only drive with a target velocity pushes by damper × target velocity on top of
// the damping the constraint does itself.
void World::ApplyExplicitDrives(JointSlot& js) {
  const ConfigurableJoint& j = *js.joint;
  btTransform frame = js.connected ? js.connected->rigid->getWorldTransform() : btTransform::getIdentity();
  frame = frame * js.constraint->getFrameOffsetA();
  const btMatrix3x3& basis = frame.getBasis();
  btRigidBody& own = *js.own->rigid;
  btRigidBody* other = js.connected && !js.connected->kinematic ? js.connected->rigid : nullptr;
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = j._drive[i < 3 ? i : (i == 3 ? 3 : 4)];
    float vt = i < 3 ? Axis(j._targetVelocity, i) : Axis(j._targetAngularVelocity, i - 3);
    if (d.positionSpring > 0 || !(d.positionDamper > 0) || vt == 0) continue;
    float cap = std::max(0.0f, d.maximumForce);
    float f = Mathf::Clamp(d.positionDamper * vt, -cap, cap);
    btVector3 axis = basis.getColumn(i % 3) * f;
    if (i < 3) {
      own.applyCentralForce(axis);
      if (other) other->applyCentralForce(-axis);
    } else {
      own.applyTorque(axis);
      if (other) other->applyTorque(-axis);
    }
    own.activate(true);
  }
}

}  // namespace engine::physics_detail
