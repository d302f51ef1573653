// Bodies and colliders: registering them, building their shapes, masses and placements.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlatformLog.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

namespace {

constexpr float kFriction = 0.6f;
// Bodies slower than this (m/s, rad/s) for the stillness time go to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Smallest half extent or radius a shape is given.
constexpr float kMinExtent = 1e-3f;
// Upper limit, reached once a box's smallest half extent is 0.2; below that MakeShape takes a
// fifth of the extent, so 0.1 gives 0.02.
constexpr float kBoxMargin = 0.04f;

// Collision filter groups: static colliders never meet each other.
constexpr int kGroupDynamic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupStatic = 4;
// As far as this mask goes a body meets every kind of object, kinematic against kinematic or
// static included, so a trigger can be noticed between them.
constexpr int kMaskBodies = kGroupDynamic | kGroupKinematic | kGroupStatic;
constexpr int kMaskStatic = kGroupDynamic | kGroupKinematic;

// Sizes come from the collider's geometry, raised to kMinExtent so that a collider scaled to
// nothing still has a valid shape. A shape kind outside the switch gets a tiny sphere, so the
// result is never null.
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
      // Bullet's capsule height is the distance between the cap centres, without the caps: a half
      // segment of 0.5 with radius 0.25 gives height 1 and a capsule 1.5 long.
      float h = 2 * g.halfSegment;
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace

// ---- lookups ----

Rigidbody* World::FindOwner(const Collider& c) const {
  // The search starts at the collider's own object and climbs, so the nearest body wins. Bodies
  // without an actor are passed over, which is why callers may use the result's _actor unchecked.
  for (GameObject* g = c.gameObject(); g; g = g->parentObject())
    for (auto& comp : g->components())
      if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->_actor) return r;
  return nullptr;
}

// Climbs from the collider to the actor, applying each local scale, rotation and position on the
// way; the actor's world scale comes last, its position and rotation not at all. With centre
// (1,0,0), a child at (0,2,0) scaled by 2 and an actor scaled by 3, the point becomes (2,2,0),
// then (6,6,0). Returns false when the actor's transform is not the collider's or an ancestor of
// it; the outputs are then of no use.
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

// Bullet puts a body's origin at its centre of mass, while `pos` is the transform's origin; the
// offset is turned by the rotation before it is added.
btTransform World::BulletPose(const Actor& a) const { return btTransform(ToBt(a.rot), ToBt(a.pos + a.rot * a.com)); }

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
    // Only a registered body stands in the way. The refused one keeps a null _actor, so FindOwner
    // and RemoveBody pass over it.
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
  // The null motion state means poses are pushed and read back by hand. Mass and inertia here are
  // provisional: UpdateMass below sets them, and again once Rebuild knows the colliders.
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
  // Without this flag Bullet would overwrite the body's own gravity, set by ApplyGravity, whenever
  // the body joins the world or the world's gravity changes.
  a.rigid->setFlags(a.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  a.pos = a.transform->position();
  a.rot = a.transform->rotation();
  a.rigid->setWorldTransform(BulletPose(a));
  a.rigid->setInterpolationWorldTransform(a.rigid->getWorldTransform());
  rb._actor = &a;
  a.index = _bodies.size();
  _bodies.push_back(std::move(owned));
  // The body was appended whatever its depth in the hierarchy, so the ancestors-first order must
  // be worked out again.
  _depthsFor = 0;

  UpdateMass(a);
  ApplyFactors(a);
  ReserveObject();
  _world->addRigidBody(a.rigid, AddFilterGroup(a), AddFilterMask(a));
  if (a.kinematic) {
    a.rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A velocity kept on the component moves into the simulation here, less its frozen axes, and
    // the component's copy is cleared so that it is not applied twice.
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
  // A copy, because MarkPending detaches each slot and so erases it from the actor's own list.
  std::vector<ColliderSlot*> colliders = a->colliders;
  for (ColliderSlot* s : colliders) MarkPending(*s);
  _world->removeRigidBody(a->rigid);
  // ResolvePending runs later and finds this pointer null, so the queued colliders go to a body
  // further up or become static.
  rb._actor = nullptr;
  rb._velocity = {};
  rb._angularVelocity = {};
  // This frees the actor and the Bullet body it owns, so the body must have left the world by now
  // and `a` must not be used afterwards.
  SwapRemove(_bodies, *a);
  _depthsFor = 0;  // the last body took the removed one's place
  _anyDirty = true;
}

void World::UpdateMass(Actor& a) {
  btRigidBody& r = *a.rigid;
  if (a.kinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    // Setting a mass of zero makes Bullet flag the body as static; that flag is taken off again so
    // that it counts as kinematic only.
    r.setCollisionFlags((r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    r.setMassProps(a.body->_mass, Inertia(a));
    r.setCollisionFlags(r.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  r.updateInertiaTensor();
  // Bullet stores gravity as a force, mass times acceleration, so it has to be set again after
  // each change of mass.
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
  // With no solid volume to share the mass, use the same rough inertia AddBody starts with.
  if (!(total > 0)) return btVector3(1, 1, 1) * (0.1f * m);
  float diag[3] = {0, 0, 0};
  for (const ColliderSlot* s : a.colliders) {
    if (!s->solid || !s->shape) continue;
    // A mass of 10 over volumes 1 and 3 gives shares of 2.5 and 7.5.
    float mi = m * s->volume / total;
    btVector3 li;
    s->shape->calculateLocalInertia(mi, li);
    btMatrix3x3 r(ToBt(s->relRot));
    Vector3 d = s->relPos - a.com;
    float dd = Vector3::Dot(d, d);
    float dk[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
      // The diagonal of R * diag(li) * R^T: the shape's own inertia turned into the actor's axes.
      // The products of inertia off the diagonal are dropped.
      for (int j = 0; j < 3; ++j) diag[k] += r[k][j] * r[k][j] * li[j];
      // Parallel axis theorem: a share sitting at d = (3,0,0) adds nothing about x and 9 * mi
      // about y and z.
      diag[k] += mi * (dd - dk[k] * dk[k]);
    }
  }
  // Bullet reads a zero inertia as an axis that cannot turn, so each axis keeps a small positive
  // value in proportion to the mass.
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
  // The factors only scale later changes of velocity; motion already present along a frozen axis
  // would go on if it were not removed here.
  a.rigid->setLinearVelocity(a.rigid->getLinearVelocity() * lin);
  a.rigid->setAngularVelocity(a.rigid->getAngularVelocity() * ang);
}

void World::SetKinematic(Actor& a, bool kinematic) {
  if (a.kinematic == kinematic) return;
  Rigidbody& rb = *a.body;
  btRigidBody& r = *a.rigid;
  // The filter group and mask are given when a body is added, so a change of kind means leaving
  // the world and joining it again.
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
    // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, the
    // state a kinematic body was put in.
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
  // A sleeping body would not notice the new gravity, so dynamic ones are woken. Kinematic ones
  // get zero from ApplyGravity.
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
  s.transform = c.transform();
  // A collider switched off and on again gets a new id, so its touches count as new pairs and
  // reports made under the old id no longer reach it.
  s.id = _nextColliderId++;
  s.index = _colliders.size();
  _colliders.push_back(std::move(owned));
  c._slot = &s;
  // No actor is made yet: ResolvePending looks for the owner later, so a body registered in the
  // meantime is still found.
  MarkPending(s);
}

void World::RemoveCollider(Collider& c) {
  ColliderSlot* s = c._slot;
  if (!s) return;
  Detach(*s);
  // The slot is freed below, so no pointer to it may stay in the queue.
  if (s->pending) std::erase(_pending, s);
  c._slot = nullptr;
  SwapRemove(_colliders, *s);
}

void World::ColliderChanged(Collider& c, bool geometry) {
  ColliderSlot* s = c._slot;
  if (!s) return;
  if (geometry) s->geometryDirty = true;
  // A slot still waiting has no actor to mark; Attach marks the one it ends up with.
  if (s->actor) s->actor->dirty = true;
  _anyDirty = true;
}

void World::MarkPending(ColliderSlot& s) {
  Detach(s);
  // The flag keeps a slot in the queue only once, however often it is marked before the next
  // ResolvePending.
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
    // A static actor exists for its one collider and goes with it; `a` is gone after this call.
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
  // Attach leaves the actor dirty, so the empty compound it joins the world with is replaced or
  // filled by Rebuild.
  Attach(s, a);
  a.index = _statics.size();
  _statics.push_back(std::move(owned));
  ReserveObject();
  _world->addCollisionObject(a.object.get(), kGroupStatic, kMaskStatic);
  // Asleep in the simulation's sense: its box is not refreshed every step and it is not tested
  // against sleeping bodies. Whatever it is placed on or moved into is woken instead.
  a.object->setActivationState(ISLAND_SLEEPING);
}

void World::DestroyActor(Actor& a) {
  // Static actors only; bodies leave through RemoveBody. What rested on it falls (its shape
  // may be gone already: the box the broadphase holds is the one it last had).
  if (const btBroadphaseProxy* h = a.object->getBroadphaseHandle()) WakeTouching(h->m_aabbMin, h->m_aabbMax);
  _world->removeCollisionObject(a.object.get());
  SwapRemove(_statics, a);
}

void World::CleanPairs(Actor& a) {
  if (btBroadphaseProxy* proxy = a.object->getBroadphaseHandle())
    _broadphase.pairs().cleanProxyFromPairs(proxy, &_dispatcher);
}

// Swaps the object's shape; the object leaves and rejoins the world so that every pair is
// set up afresh for the new shape.
void World::UseShape(Actor& a, btCollisionShape* shape) {
  // A compound rebuilt in place keeps its address, so the object stays in the world; Rebuild has
  // already cleaned its pairs.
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
  btVector3 oldLo, oldHi;
  // The box before the change is kept so that bodies resting on the old shape can be woken at the
  // end.
  a.object->getCollisionShape()->getAabb(a.object->getWorldTransform(), oldLo, oldHi);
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
    // A shape has the world scale built into its sizes, so a changed scale needs a new shape just
    // as changed geometry does.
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
    // ChildSlot reads this pointer to get from a contact's child index back to the collider.
    s->shape->setUserPointer(s);
    s->shape->setUserIndex(s->solid ? 0 : 1);
    // Triggers count neither towards the centre of mass nor, in Inertia, towards the mass shares.
    if (s->solid) {
      total += s->volume;
      weighted += s->relPos * s->volume;
    }
  }
  Vector3 oldCom = a.com;
  ColliderSlot* single = a.colliders.size() == 1 ? a.colliders.front() : nullptr;
  // An offset alone does not need the compound, since the centre of mass moves to the shape's
  // centre; a rotation does. A body whose only collider is a trigger keeps the compound, so that
  // the trigger does not shift its centre of mass.
  bool direct = single && single->relRot == Quaternion::identity() && (!a.body || single->solid);
  if (direct) {
    // The centre of mass (or a static collider's centre) is the shape's centre.
    a.com = single->relPos;
  } else {
    // Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3, and the children are then added
    // at -3 and 1.
    a.com = (a.body && total > 0) ? weighted / total : Vector3{};
    for (ColliderSlot* s : a.colliders)
      cs.addChildShape(btTransform(ToBt(s->relRot), ToBt(s->relPos - a.com)), s->shape.get());
  }
  UseShape(a, direct ? single->shape.get() : a.compound.get());

  a.pos = a.transform->position();
  a.rot = a.transform->rotation();
  // This must follow the new `com`, `pos` and `rot`, as BulletPose works from all three.
  a.object->setWorldTransform(BulletPose(a));
  if (a.body) {
    UpdateMass(a);
    a.rigid->setInterpolationWorldTransform(a.rigid->getWorldTransform());
    a.rigid->activate(true);
    // Joint frames are relative to the centre of mass.
    if (!(oldCom == a.com))
      while (!a.joints.empty()) DestroyConstraint(*a.joints.back());
  }
  // A sleeping static's box is not refreshed by the step, so the broadphase would keep the old one
  // without this.
  _world->updateSingleAabb(a.object.get());
  if (!a.body) WakeAroundStatic(a, oldLo, oldHi);
  a.dirty = false;
}

}  // namespace engine::physics_detail
