#pragma once
// The broadphase behind World: which objects' boxes overlap.
#ifndef ENGINE_MODULE_PHYSICS
#error "engine/physics/internal/ is private to the physics module; use the headers in engine/physics/"
#endif
#include <btBulletDynamicsCommon.h>

#include <memory>

namespace engine::physics_detail {

// Sorted box ends along the three axes (sweep and prune). A body that moves a little only swaps
// the ends it passes, and resting bodies and statics cost nothing, where a bounding-volume tree
// takes every moving body's leaf out, puts it back and searches both of its trees each step.
// The ends are kept as integers over a fixed region, kRegion metres either side of the origin
// (a few micrometres apart); a box beyond it is clamped to its edge and still overlaps
// correctly with others there, only less sharply.
//
// The sorted arrays have a fixed number of places: when the world is about to hold more
// objects, Reserve moves every object over to a broadphase twice as large. The overlapping
// pairs are kept in one cache of the world's for the whole run, with its filter.
class Broadphase {
 public:
  static constexpr float kRegion = 5000;

  Broadphase();
  ~Broadphase();
  Broadphase(const Broadphase&) = delete;
  Broadphase& operator=(const Broadphase&) = delete;

  btBroadphaseInterface* get() { return _sweep.get(); }
  btOverlappingPairCache& pairs() { return _pairs; }
  int capacity() const { return _capacity; }

  // Makes room for `objects` objects in `world` (which uses this broadphase).
  void Reserve(btCollisionWorld& world, int objects);

 private:
  std::unique_ptr<btBroadphaseInterface> Make(int capacity);

  btHashedOverlappingPairCache _pairs;
  int _capacity = 0;
  std::unique_ptr<btBroadphaseInterface> _sweep;
};

}  // namespace engine::physics_detail
