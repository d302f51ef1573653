// Queries against the world: ray casts.
#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

// Casts a ray against the stepped world and keeps the nearest accepted collider. On every false
// return `hit` is left untouched, since it is filled only after the last check.
bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, bool hitTriggers, RaycastHit& hit) {
  Flush();
  Vector3 d = direction.normalized();
  if (d == Vector3::zero()) return false;
  // The ray needs a finite end point, so an infinite range becomes 1e6 units.
  float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  if (!(length > 0)) return false;
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& from, const btVector3& to, const World& w, bool triggers)
        : ClosestRayResultCallback(from, to), world(w), hitTriggers(triggers) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      auto* a = static_cast<const Actor*>(r.m_collisionObject->getUserPointer());
      // For a compound shape Bullet puts the child's index in m_triangleIndex; without shape info
      // -1 is passed on.
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = a ? world.ChildSlot(*a, child) : nullptr;
      // Returning the fraction unchanged skips this hit without shortening the ray, so a solid
      // collider behind a trigger is still found.
      if (!s || (!hitTriggers && !s->solid)) return m_closestHitFraction;
      // Set together with the base class's closest hit, so a nearer hit replaces both.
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
  // The fraction runs from 0 to 1 along the ray: 0.2 of a 50 unit ray gives 10.
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = cb.slot->collider;
  hit.rigidbody = cb.slot->actor ? cb.slot->actor->body : nullptr;
  return true;
}

}  // namespace engine::physics_detail
