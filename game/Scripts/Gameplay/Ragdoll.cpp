/*
 * Transfers a pose between two hierarchies by object name. Set first records the source tree into
 * `_pose`, then walks the bodies collected by Awake and moves those whose name was recorded.
 */
#include "game/Scripts/Gameplay/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace ov_thudder::Scripts::Gameplay {

void Ragdoll::Bone::VisitFields(engine::FieldVisitor& v) {
  v.Field("position", position);
  v.Field("rotation", rotation);
}

void Ragdoll::Awake() {
  // Clearing first keeps a repeated call from listing the bodies twice.
  _rigidbodies.clear();
  for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(true)) _rigidbodies.emplace_back(rb);
}

void Ragdoll::Set(engine::Transform* t) {
  _pose.clear();
  if (!t) return;
  Record(*t);
  for (auto& handle : _rigidbodies) {
    engine::Rigidbody* rb = handle.get();
    if (!rb) continue;
    // The pointer leads into `_pose`, which must not grow while it is in use; recording is
    // complete before this loop starts.
    const Bone* bone = Lookup(rb->gameObject()->name());
    if (!bone) continue;
    engine::Transform* target = rb->transform();
    // Bodies come parents first, so a child carried along by its parent's move is then put at its
    // own world pose.
    target->setPosition(bone->position);
    target->setEulerAngles(bone->rotation);
  }
}

void Ragdoll::Record(engine::Transform& t) {
  const std::string& name = t.gameObject()->name();
  if (!Lookup(name)) _pose.push_back({name, {t.position(), t.eulerAngles()}});
  for (engine::Transform* child : t.children()) Record(*child);
}

const Ragdoll::Bone* Ragdoll::Lookup(const std::string& name) const {
  for (const Named& n : _pose)
    if (n.name == name) return &n.bone;
  return nullptr;
}

}  // namespace ov_thudder::Scripts::Gameplay

ENGINE_REGISTER_TYPE(ov_thudder::Scripts::Gameplay::Ragdoll)
