#pragma once
#include <array>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, seen from the side that receives the report.
struct ContactPoint {
  Vector3 point;
  // Unit normal pointing from the other party towards this side (the way this side is pushed).
  Vector3 normal{0, 1, 0};
  // Distance between the surfaces at this point; negative while they overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A collision-begin report, seen from one side. Everything names the other party: its
// collider, the rigid body that collider belongs to (null for a static collider), and its
// game object — the rigid body's object, or the collider's own object when it has no body.
// The pointers are valid during the call that receives the report. Reports wait for delivery
// holding handles: a party destroyed before its report is delivered drops the report.
struct Collision {
  static constexpr int kMaxContacts = 4;

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // Velocity of the other party relative to this side at the first contact point, taken
  // as the two sides moved just before they met.
  Vector3 relativeVelocity;
  int contactCount = 0;
  std::array<ContactPoint, kMaxContacts> contacts{};

  // Contact `i`; an empty point when `i` is out of range.
  const ContactPoint& GetContact(int i) const {
    static const ContactPoint none{};
    return i >= 0 && i < contactCount ? contacts[static_cast<size_t>(i)] : none;
  }
};

}  // namespace engine
