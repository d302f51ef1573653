/*
 * Looks up each bone's rigid body once in Bind, then lets Follow turn bodies kinematic by bone
 * index and note them in a second list, from which Release turns them back.
 */
#include "engine/animation/AnimatedBodies.h"

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void AnimatedBodies::Bind(const std::vector<ObjectId>& bones) {
  // Only the per-bone list is replaced; bodies already taken over stay noted, so a later Release
  // still gives them back.
  _bodies.assign(bones.size(), {});
  for (size_t b = 0; b < bones.size(); ++b)
    if (auto* bone = static_cast<Transform*>(Object::Find(bones[b])))
      _bodies[b] = bone->gameObject()->GetComponent<Rigidbody>();
}

void AnimatedBodies::Follow(size_t index) {
  if (index >= _bodies.size()) return;
  Rigidbody* rb = _bodies[index].get();
  // A body taken over is kinematic from then on, so the calls that follow for the same bone stop
  // here and do not note it again.
  if (!rb || rb->isKinematic() || !rb->enabled()) return;
  rb->setIsKinematic(true);
  _taken.emplace_back(rb);
}

void AnimatedBodies::Release() {
  for (auto& handle : _taken)
    if (Rigidbody* rb = handle.get(); rb && rb->isKinematic()) rb->setIsKinematic(false);
  _taken.clear();
}

}  // namespace engine
