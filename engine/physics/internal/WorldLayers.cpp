// Collision layers and continuous collision detection of the simulation.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionLayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/World.h"

namespace engine::physics_detail {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  if (world->layers().allCollide()) return true;
  auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
  auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
  auto* actorA = oa ? static_cast<Actor*>(oa->getUserPointer()) : nullptr;
  auto* actorB = ob ? static_cast<Actor*>(ob->getUserPointer()) : nullptr;
  if (!actorA || !actorB) return true;
  return world->layers().Collide(world->LayerOf(*actorA), world->LayerOf(*actorB));
}

void World::InstallLayerFilter() {
  _layerFilter.world = this;
  _broadphase.pairs().setOverlapFilterCallback(&_layerFilter);
}

int World::LayerOf(Actor& a) {
  // The broadphase asks for every new pair: look the component up only when layer components
  // came, went or were renamed since the last look.
  if (a.layerSeen != CollisionLayer::generation()) {
    a.layerSeen = CollisionLayer::generation();
    const Component* owner = a.body ? static_cast<const Component*>(a.body)
                                    : (a.colliders.empty() ? nullptr : a.colliders.front()->collider);
    a.layer = owner && owner->gameObject() ? owner->gameObject()->GetComponent<CollisionLayer>() : nullptr;
  }
  CollisionLayer* layer = a.layer.get();
  return layer ? layer->Index(_layers) : 0;
}

void World::ApplyContinuousCollision(Actor& a) {
  btRigidBody* r = a.rigid;
  if (!r || !r->getCollisionShape()) return;
  if (a.kinematic || !a.body->_continuousCollision) {
    r->setCcdMotionThreshold(0);
    r->setCcdSweptSphereRadius(0);
    return;
  }
  // The swept sphere fits inside the body: a step that moves the body further than half its
  // thinnest size is swept, so that it cannot tunnel through a thin obstacle or the ground.
  btVector3 lo, hi;
  r->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  float thinnest = std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
  r->setCcdMotionThreshold(0.5f * thinnest);
  r->setCcdSweptSphereRadius(0.4f * thinnest);
}

}  // namespace engine::physics_detail
