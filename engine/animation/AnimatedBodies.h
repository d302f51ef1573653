#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Rigidbody;
class Transform;

// The rule for animated bones that carry a rigid body (a rag-doll under its animator):
// while the animator is on, a bone it writes follows the pose. A bone whose body is dynamic
// when the animator first writes it is taken over: the body turns kinematic (its velocity is
// dropped) so that the simulation follows the written pose instead of fighting it. When the
// animator is switched off, every body it took over and that is still kinematic turns
// dynamic again, at rest; bodies that were kinematic already are left as they are.
//
// So a lying rag-doll whose animator comes on with a getting-up state stands up and stays
// standing; one whose animator goes off (a release into the flight) keeps the bodies its
// owner set.
class AnimatedBodies {
 public:
  // Takes the bodies of `bones` (index by index; bones without a body, or missing, hold none).
  void Bind(const std::vector<ObjectId>& bones);
  // Called before the animator writes bone `index`.
  void Follow(size_t index);
  // Gives back every body taken over (the animator is switched off).
  void Release();
  size_t takenCount() const { return _taken.size(); }

 private:
  std::vector<Handle<Rigidbody>> _bodies;  // per bone
  std::vector<Handle<Rigidbody>> _taken;
};

}  // namespace engine
