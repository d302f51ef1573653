#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Physics;
namespace physics_detail {
class World;
struct Actor;
}  // namespace physics_detail

// How AddForce and its relatives apply their vector.
enum class ForceMode {
  Force,           // continuous force over the next step: velocity change = force × step ÷ mass
  Acceleration,    // continuous acceleration over the next step: velocity change = value × step
  Impulse,         // instant: velocity change = value ÷ mass
  VelocityChange,  // instant: velocity change = value
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// A simulated body. The colliders on its object and below it (down to the next body) give
// its shape; the centre of mass is the volume-weighted centre of its solid colliders.
//
// Dynamic bodies move under gravity, forces and contacts, and write their pose to the
// transform after every physics step. Kinematic bodies follow their transform and ignore
// forces and gravity; they still push dynamic bodies. Moving a dynamic body's transform from
// code teleports it (its velocity is kept).
//
// Drag is linear damping applied once per step of length dt before the step's forces:
// velocity *= 1 / (1 + drag × dt), and the same with the angular drag for the spin. Over
// small steps this tends to velocity × e^(−drag × t), whatever the step length.
//
// Velocity set on a kinematic body (or on one not yet simulated) is kept and becomes the
// body's velocity when it turns dynamic; turning a body kinematic sets it to zero.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return _mass; }
  // Positive; smaller values are raised to 1e-7 with a warning.
  void setMass(float m);
  float drag() const { return _drag; }
  void setDrag(float d);
  float angularDrag() const { return _angularDrag; }
  void setAngularDrag(float d);
  bool useGravity() const { return _useGravity; }
  void setUseGravity(bool on);
  bool isKinematic() const { return _isKinematic; }
  void setIsKinematic(bool on);
  // Continuous collision detection: a fast body is swept along its step so that it does not
  // pass through thin obstacles (see World::ApplyContinuousCollision). Off by default.
  bool continuousCollision() const { return _continuousCollision; }
  void setContinuousCollision(bool on);
  RigidbodyConstraints constraints() const { return _constraints; }
  void setConstraints(RigidbodyConstraints c);

  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);

  // World position of the centre of mass.
  Vector3 worldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // A force at a world point; off the centre of mass it also turns the body.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre`: the strength falls linearly from `force` where the body's
  // nearest solid collider point touches the centre to zero at `radius`; nothing at or
  // beyond it. The direction runs from the centre, lowered by `upwardsModifier` along world
  // y, to the centre of mass (no push when those coincide). A body without solid colliders
  // is measured from its centre of mass.
  void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // True while a dynamic body rests (it stops being simulated until something wakes it).
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  // Stored: mass, drag, angularDrag, useGravity, isKinematic, constraints (the flag bits),
  // continuousCollision.
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class physics_detail::World;
  bool CheckFinite(Vector3 v, const char* what) const;

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  bool _continuousCollision = false;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
  // Velocities while the body is kinematic or not simulated.
  Vector3 _velocity;
  Vector3 _angularVelocity;
  Physics* _physics = nullptr;
  physics_detail::Actor* _actor = nullptr;
};

}  // namespace engine
