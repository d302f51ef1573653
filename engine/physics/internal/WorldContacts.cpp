// Contacts: which touches are triggers, the pairs new after a step, and their delivery as
// collision-begin and trigger-begin reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

namespace {

// Surfaces closer than this count as touching.
constexpr float kContactOffset = 0.01f;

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

bool World::Reportable(const Actor& a, const Actor& b, bool trigger) const {
  if (trigger) return a.body || b.body;
  return (a.body && !a.kinematic) || (b.body && !b.kinematic);
}

namespace {
// The body was simulated in the step just taken (a static collider never is).
bool TookPart(const Actor& a) { return a.body && a.awake; }
}  // namespace

void World::CollectContacts() {
  // Pairs in touch now; only those new in this step are kept in _touches, to be measured.
  _touches.clear();
  _touchingNext.Clear();
  uint32_t order = 0;
  for (int i = 0, n = _dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = _dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    auto* a0 = static_cast<Actor*>(o0->getUserPointer());
    auto* a1 = static_cast<Actor*>(o1->getUserPointer());
    if (!a0 || !a1) continue;
    // Neither side took part in the step (asleep or static): the narrow phase left the
    // manifold as it was, and with it which of its pairs touch. Between two single colliders
    // that is one pair, found without reading the points.
    if (!TookPart(*a0) && !TookPart(*a1) && a0->object->getCollisionShape() != a0->compound.get() &&
        a1->object->getCollisionShape() != a1->compound.get() && !a0->colliders.empty() && !a1->colliders.empty()) {
      uint32_t id0 = a0->colliders.front()->id, id1 = a1->colliders.front()->id;
      uint64_t key = (static_cast<uint64_t>(std::min(id0, id1)) << 32) | std::max(id0, id1);
      if (_touching.Contains(key)) _touchingNext.Insert(key);
      continue;
    }
    uint64_t lastKey = 0;  // the pair of this manifold's previous point, and whether it is new
    bool lastNew = false;
    // The points as the step found them, before the solver pushed the bodies apart: an impact
    // that parts the bodies within the step is still a contact (measured where the bodies are
    // now, its points would be dropped and the hit never reported).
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
      if (key == lastKey) {
        if (lastNew) _touches.back().points |= 1u << j;
        continue;
      }
      lastKey = key;
      lastNew = !_touching.Contains(key);
      _touchingNext.Insert(key);
      if (lastNew) _touches.push_back({key, order++, 1u << j, swap, trigger, lo, hi, m});
    }
  }
  _touching.swap(_touchingNext);

  // A new pair's points may come from several manifolds: they are gathered, in the order the
  // simulation lists them, and the reports made in the order of the pairs' keys.
  std::sort(_touches.begin(), _touches.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
  _reports.clear();
  for (size_t i = 0; i < _touches.size();) {
    size_t end = i + 1;
    while (end < _touches.size() && _touches[end].key == _touches[i].key) ++end;
    MakeReport(&_touches[i], &_touches[end - 1] + 1);
    i = end;
  }
}

Vector3 World::PointVelocity(const Actor& a, const btVector3& p) const {
  if (!a.body) return {};
  if (a.kinematic) {
    const btRigidBody& r = *a.rigid;
    return FromBt(r.getLinearVelocity() + r.getAngularVelocity().cross(p - r.getCenterOfMassPosition()));
  }
  return FromBt(a.preLin + a.preAng.cross(p - a.preTransform.getOrigin()));
}

void World::MakeReport(const Touch* first, const Touch* last) {
  const Touch& e = *first;
  Report r{};
  r.trigger = e.trigger;
  r.a = e.a->collider;
  r.b = e.b->collider;
  r.idA = e.a->id;
  r.idB = e.b->id;
  r.bodyA = e.a->actor->body;
  r.bodyB = e.b->actor->body;
  btVector3 firstPoint;
  for (const Touch* t = first; t != last; ++t) {
    for (int j = 0, n = t->manifold->getNumContacts(); j < n && r.count < Collision::kMaxContacts; ++j) {
      if (!(t->points & (1u << j))) continue;
      const btManifoldPoint& pt = t->manifold->getContactPoint(j);
      // The manifold's normal pushes its first object away from its second.
      btVector3 normal = t->swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
      if (r.count == 0) firstPoint = point;
      r.contacts[r.count++] = {FromBt(point), FromBt(normal).normalized(), pt.getDistance(), nullptr, nullptr};
    }
  }
  r.velA = PointVelocity(*e.a->actor, firstPoint);
  r.velB = PointVelocity(*e.b->actor, firstPoint);
  _reports.push_back(r);
}

void World::Deliver() {
  // Handlers may switch colliders off or add bodies; the reports were taken beforehand.
  for (size_t i = 0; i < _reports.size(); ++i) {
    const Report r = _reports[i];
    Collider* a = r.a.get();
    Collider* b = r.b.get();
    if (!a || !b) continue;  // a party is gone: there is no pair left to report
    Rigidbody* bodyA = r.bodyA.get();
    Rigidbody* bodyB = r.bodyB.get();
    if (r.trigger)
      DeliverTrigger(*a, bodyA, r.idA, *b, bodyB, r.idB);
    else
      DeliverCollision(*a, bodyA, r.idA, *b, bodyB, r.idB, r.contacts, r.count, r.velA, r.velB);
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

Collision MakeCollision(Collider& self, Collider& other, Rigidbody* otherBody, const ContactPoint* contacts, int count,
                        bool flip, Vector3 relativeVelocity) {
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

void World::DeliverCollision(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB, uint32_t idB,
                             const ContactPoint* contacts, int count, Vector3 velA, Vector3 velB) {
  if (SideLive(a, idA, a._slot)) {
    Collision col = MakeCollision(a, b, bodyB, contacts, count, false, velB - velA);
    SendToSide(a, bodyA, [&](Component& c) { c.OnCollisionEnter(col); });
  }
  if (SideLive(b, idB, b._slot)) {
    Collision col = MakeCollision(b, a, bodyA, contacts, count, true, velA - velB);
    SendToSide(b, bodyB, [&](Component& c) { c.OnCollisionEnter(col); });
  }
}

void World::DeliverTrigger(Collider& a, Rigidbody* bodyA, uint32_t idA, Collider& b, Rigidbody* bodyB, uint32_t idB) {
  if (SideLive(a, idA, a._slot)) SendToSide(a, bodyA, [&](Component& c) { c.OnTriggerEnter(b); });
  if (SideLive(b, idB, b._slot)) SendToSide(b, bodyB, [&](Component& c) { c.OnTriggerEnter(a); });
}

}  // namespace engine::physics_detail
