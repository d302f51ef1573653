#include "engine/physics/internal/CapsuleBoxAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// The pool of the dispatcher holds algorithms of the library's convex size; this one adds no
// state, so it is made in the same blocks.
static_assert(sizeof(CapsuleBoxAlgorithm) == sizeof(btConvexConvexAlgorithm));

// Kept clear of rounding: the bound and the library's test are both in single precision, and
// the test's own distance may come out below the true one by its tolerance.
constexpr float kSafety = 1e-3f;

}  // namespace

float CapsuleBoxAlgorithm::SeparationBound(const btTransform& capsule, int upAxis, float halfHeight, float radius,
                                           const btTransform& box, const btVector3& halfExtents) {
  // The segment's ends in the box's frame. Along each of the box's axes the segment's interval
  // lies some gap beyond the box's: every point of the segment is at least that far from the
  // box along that axis, so the distance is at least the length of the gaps together.
  const btVector3 axis = capsule.getBasis().getColumn(upAxis) * halfHeight;
  const btVector3 p0 = box.invXform(capsule.getOrigin() - axis);
  const btVector3 p1 = box.invXform(capsule.getOrigin() + axis);
  float sum = 0;
  for (int k = 0; k < 3; ++k) {
    const float lo = std::min(p0[k], p1[k]), hi = std::max(p0[k], p1[k]);
    const float gap = std::max(lo - halfExtents[k], -halfExtents[k] - hi);
    if (gap > 0) sum += gap * gap;
  }
  return std::max(0.0f, std::sqrt(sum) - radius);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
  const btPersistentManifold* manifold = getManifold();
  if (manifold && manifold->getNumContacts() == 0) {
    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* c = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* b = capsuleFirst ? body1 : body0;
    const auto* capsule = static_cast<const btCapsuleShape*>(c->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(b->getCollisionShape());
    const float kept = manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    if (SeparationBound(c->getWorldTransform(), capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(),
                        b->getWorldTransform(), box->getHalfExtentsWithMargin()) > kept + kSafety)
      return;
  }
  btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory)
      CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, stock->m_pdSolver, stock->m_numPerturbationIterations,
                          stock->m_minimumPointsPerturbationThreshold);
}

void CapsuleBoxAlgorithm::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                                  CreateFunc& func) {
  // The configuration's function for the pair is its convex one (its settings are copied).
  func.stock = static_cast<const btConvexConvexAlgorithm::CreateFunc*>(
      config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &func);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &func);
}

}  // namespace engine::physics_detail
