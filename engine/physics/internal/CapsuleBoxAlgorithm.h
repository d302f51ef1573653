#pragma once
// The narrow phase of a capsule against a box: the library's convex pair test, skipped while
// the two are too far apart for it to find a point.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// The general convex test walks both shapes to find their closest points every step a pair's
// boxes overlap, and a flying body's limbs keep the boxes of obstacles they pass overlapping
// for steps before (or without) touching them. While the pair's manifold holds no point and a
// cheap lower bound of the distance between the capsule's segment and the box says the
// surfaces are farther apart than a point is kept at, the test would add nothing and
// refreshing an empty manifold does nothing: the step is skipped, and the contacts are the
// same bit for bit. The manifold is still made on the first test, as the library does, so
// every manifold keeps its place in the dispatcher's list.
class CapsuleBoxAlgorithm : public btConvexConvexAlgorithm {
 public:
  using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;

  // Makes this algorithm for capsule-box pairs with the settings of the library's convex one.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    const btConvexConvexAlgorithm::CreateFunc* stock = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

  // Registers the algorithm with `dispatcher` for both orders of a capsule and a box, in place
  // of `config`'s convex one.
  static void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config, CreateFunc& func);

  // A lower bound of the distance between the surfaces of a capsule (its segment's half length
  // along axis `upAxis` of `capsule`, and its radius) and a box (its half extents, margin
  // included, about `box`); 0 where they may overlap.
  static float SeparationBound(const btTransform& capsule, int upAxis, float halfHeight, float radius,
                               const btTransform& box, const btVector3& halfExtents);
};

}  // namespace engine::physics_detail
