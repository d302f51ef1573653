/*
 * Supplies the shared base for the physics tests: a runtime, its physics world, and helpers that
 * build floors and balls from ordinary components. Tests place objects, advance the world with
 * Step and then read transforms or a Recorder's lists. Step drives physics directly and runs no
 * frame, so work left to the end of a frame, such as destruction, needs a separate rt.Frame call.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Keeps every report a component receives.
struct Recorder : Behaviour {
  std::vector<Collision> collisions;
  // These are plain pointers, unlike the copied collisions, so they must not be followed once the
  // collider has been destroyed.
  std::vector<Collider*> triggers;
  std::function<void(const Collision&)> onCollision;
  void OnCollisionEnter(const Collision& c) override {
    // The report is stored first, so a callback that looks at collisions already finds its own
    // entry there.
    collisions.push_back(c);
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

constexpr float kStep = 0.02f;

class PhysicsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the runtime must stay above the reference that
  // Physics::Get() fills.
  Runtime rt;
  Physics& physics = Physics::Get();

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) physics.FixedStep(kStep);
  }

  // A static floor whose top face is at y = top.
  GameObject* Ground(float top = 0, Vector3 size = {40, 1, 40}) {
    GameObject* g = GameObject::Create("Ground");
    // The position is the box's centre: top = 5 with a height of 1 gives y = 4.5, and the upper
    // face lands at 5.
    g->transform()->setPosition({0, top - size.y / 2, 0});
    g->AddComponent<BoxCollider>()->setSize(size);
    return g;
  }

  // A dynamic ball with its collider on the body's object.
  GameObject* Ball(Vector3 position, float radius = 0.5f, const char* name = "Ball") {
    GameObject* b = GameObject::Create(name);
    b->transform()->setPosition(position);
    b->AddComponent<Rigidbody>();
    b->AddComponent<SphereCollider>()->setRadius(radius);
    return b;
  }

  static Rigidbody* BodyOf(GameObject* g) { return g->GetComponent<Rigidbody>(); }
};

}  // namespace physics_test
