#pragma once
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/FrameService.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionLayers.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
class World;
}

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null for a static collider
};

// A contact made up by a test (see Physics::InjectCollision).
struct InjectedContact {
  Vector3 point;
  // Pointing from the second collider towards the first.
  Vector3 normal{0, 1, 0};
  // Velocity of the second side relative to the first; by default taken from the bodies.
  std::optional<Vector3> relativeVelocity;
};

// The physics world of the runtime (a frame service: Runtime::Service<Physics>()).
//
// Each FixedStep(step) pushes moved transforms and kinematic bodies to the simulation,
// advances it by exactly `step` game seconds, writes the dynamic bodies' poses back to their
// transforms, then reports contacts that began in this step: OnCollisionEnter once when two
// solid colliders start touching (at least one of them on a dynamic body), OnTriggerEnter
// once when a trigger starts overlapping another collider (at least one of them on a body).
// A pair that stays in touch is not reported again; once it has parted, a new touch is
// reported anew. Each report goes to the enabled components of the collider's object and
// of its body's object (once when they are the same object), on both sides, in a fixed order.
class Physics : public FrameService {
 public:
  Physics();
  ~Physics() override;

  // The physics world of the current runtime, created on first use.
  static Physics& Get();

  Vector3 gravity() const { return _gravity; }
  void setGravity(Vector3 g);

  // Seconds a body must stay nearly still before it goes to sleep (positive; 2 by default).
  // A sleeping body is not simulated until something touches it, code moves it or gives it a
  // velocity or force.
  float stillnessTime() const;
  void setStillnessTime(float seconds);

  // Iterations of the constraint solver in a step: for contacts (and everything but joints),
  // and for joints, which may take more (1 to kMaxIterations each; 10 and 10 by default).
  // Fewer contact iterations make a step with many touching bodies cheaper and contacts a
  // little softer; the joints' own count says how well their velocities hold. Joints with
  // every linear axis locked and no drive (the rag-doll kind) then have their pose put right
  // at the end of each step: their anchors meet and their angles are within their limits
  // whenever a transform is read.
  static constexpr int kMaxIterations = 100;
  int contactIterations() const;
  void setContactIterations(int n);
  int jointIterations() const;
  void setJointIterations(int n);

  // The collision layers and which of them collide (set from PhysicsSettings).
  CollisionLayers& layers();

  // The nearest collider hit by the ray, triggers left out unless asked for.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), bool hitTriggers = false);

  void FixedStep(float step) override;

  // Delivers a collision-begin report between `a` and `b` now, to both sides, as a physics
  // step would (no simulation is involved; the colliders need not touch).
  static void InjectCollision(Collider& a, Collider& b, const InjectedContact& contact = {});
  // Delivers a trigger-begin report between `a` and `b` now, to both sides.
  static void InjectTrigger(Collider& a, Collider& b);

  // Counts of what takes part in the simulation.
  int bodyCount() const;
  int colliderCount() const;
  int holdingJointCount() const;
  // Joints left out of the last step's solve: only limits on linear axes, and the body well
  // inside them (they would have pushed nothing).
  int idleJointCount() const;

  physics_detail::World& world() { return *_world; }

 private:
  Vector3 _gravity{0, -9.81f, 0};
  std::unique_ptr<physics_detail::World> _world;
};

}  // namespace engine
