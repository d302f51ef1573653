#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class FieldVisitor;
class Rigidbody;
class Transform;
}  // namespace engine

namespace ov_thudder::Scripts::Gameplay {

// A rag-doll that takes the pose of another figure bone by bone (the obstacles that turn a
// standing figure into a physical rag-doll use it).
//
// `_rigidbodies` holds every rigid body on the object and below it, the object's own first,
// then depth-first in hierarchy order; it is collected when the object is created (Awake).
class Ragdoll : public engine::Behaviour {
 public:
  // One recorded pose: world position and world Euler angles in degrees.
  struct Bone {
    engine::Vector3 position;
    engine::Vector3 rotation;
    void VisitFields(engine::FieldVisitor& v);
  };

  std::vector<engine::Handle<engine::Rigidbody>> _rigidbodies;

  // Copies the pose of the hierarchy under `t` (t included): each body whose object has a
  // namesake there takes that transform's world position, then its world rotation. When
  // several transforms share a name the first one met depth-first counts; bodies without a
  // namesake keep their pose. A null `t` copies nothing.
  void Set(engine::Transform* t);

  void Awake() override;

 private:
  struct Named {
    std::string name;
    Bone bone;
  };
  void Record(engine::Transform& t);
  const Bone* Lookup(const std::string& name) const;

  std::vector<Named> _pose;  // reused between calls
};

}  // namespace ov_thudder::Scripts::Gameplay
