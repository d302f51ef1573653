#include "engine/physics/internal/Broadphase.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine::physics_detail {

namespace {
constexpr int kFirstCapacity = 1024;
}

Broadphase::Broadphase() : _capacity(kFirstCapacity), _sweep(Make(kFirstCapacity)) {}

Broadphase::~Broadphase() = default;

std::unique_ptr<btBroadphaseInterface> Broadphase::Make(int capacity) {
  const btVector3 region(kRegion, kRegion, kRegion);
  // Rays are tested against every box instead of a second structure kept up to date every step
  // for them: the game casts none during a flight.
  return std::make_unique<bt32BitAxisSweep3>(-region, region, static_cast<unsigned>(capacity), &_pairs,
                                             /*disableRaycastAccelerator=*/true);
}

void Broadphase::Reserve(btCollisionWorld& world, int objects) {
  if (objects <= _capacity) return;
  int capacity = _capacity;
  while (capacity < objects) capacity *= 2;
  std::unique_ptr<btBroadphaseInterface> next = Make(capacity);
  btDispatcher* dispatcher = world.getDispatcher();

  // The pairs' collision algorithms hold the contact points, and a pair of resting bodies is
  // not tested again until one of them wakes: they are handed over to the same pairs found
  // anew rather than dropped. The proxies are made again in the order of their ids, which
  // keeps every pair's two sides in the order its algorithm was made for.
  using ObjectPair = std::pair<const void*, const void*>;
  std::map<ObjectPair, btCollisionAlgorithm*> algorithms;
  btBroadphasePairArray& old = _pairs.getOverlappingPairArray();
  for (int i = 0; i < old.size(); ++i) {
    btBroadphasePair& p = old[i];
    if (!p.m_algorithm) continue;
    algorithms[{p.m_pProxy0->m_clientObject, p.m_pProxy1->m_clientObject}] = p.m_algorithm;
    p.m_algorithm = nullptr;
  }
  std::vector<btCollisionObject*> order;
  btCollisionObjectArray& all = world.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i)
    if (all[i]->getBroadphaseHandle()) order.push_back(all[i]);
  std::sort(order.begin(), order.end(), [](btCollisionObject* a, btCollisionObject* b) {
    return a->getBroadphaseHandle()->m_uniqueId < b->getBroadphaseHandle()->m_uniqueId;
  });
  for (btCollisionObject* o : order) {
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    const btVector3 lo = p->m_aabbMin, hi = p->m_aabbMax;
    const int group = p->m_collisionFilterGroup, mask = p->m_collisionFilterMask;
    _pairs.removeOverlappingPairsContainingProxy(p, dispatcher);
    o->setBroadphaseHandle(
        next->createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o, group, mask, dispatcher));
  }
  btBroadphasePairArray& found = _pairs.getOverlappingPairArray();
  for (int i = 0; i < found.size(); ++i) {
    btBroadphasePair& p = found[i];
    auto it = algorithms.find({p.m_pProxy0->m_clientObject, p.m_pProxy1->m_clientObject});
    if (it == algorithms.end()) continue;
    p.m_algorithm = it->second;
    algorithms.erase(it);
  }
  for (auto& [pair, algorithm] : algorithms) {
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
  }
  _sweep = std::move(next);
  _capacity = capacity;
  world.setBroadphase(_sweep.get());
}

}  // namespace engine::physics_detail
