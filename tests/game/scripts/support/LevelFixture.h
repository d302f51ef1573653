#pragma once
// A level's shared pieces for the tests of level objects: the ground flag, the obstacle-hit
// notification (counted), a body part tagged "Player", and contacts and overlaps injected as
// the physics would report them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "tests/game/core/support/SetField.h"

namespace leveltest {

using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture() {
    engine::Random::InitState(11);
    ground = Asset<BoolVariable>("PlayerHitGround");
    obstacleHit = Asset<SimpleEvent>("OnObstacleHit");
    obstacleHit->Subscribe(engine::Delegate<>::Function([this] { ++notifications; }));
    body = Solid("Torso", "Player");
  }

  template <class T>
  T* Asset(const std::string& name) {
    auto a = std::make_unique<T>();
    a->setName(name);
    return rt.AddAsset(std::move(a));
  }
  // An object with a solid box collider.
  engine::GameObject* Solid(const std::string& name, const std::string& tag = "Untagged",
                            engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->setTag(tag);
    g->AddComponent<engine::BoxCollider>();
    return g;
  }
  engine::GameObject* Trigger(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject* g = Solid(name, tag);
    g->GetComponent<engine::Collider>()->setIsTrigger(true);
    return g;
  }
  // A collision-begin report between the two objects' colliders, to both sides.
  static void Contact(engine::GameObject* a, engine::GameObject* b, engine::Vector3 point = {}) {
    engine::InjectedContact c;
    c.point = point;
    engine::Physics::InjectCollision(*a->GetComponent<engine::Collider>(), *b->GetComponent<engine::Collider>(), c);
  }
  static void Overlap(engine::GameObject* a, engine::GameObject* b) {
    engine::Physics::InjectTrigger(*a->GetComponent<engine::Collider>(), *b->GetComponent<engine::Collider>());
  }
  void Frames(int n, double step = 0.1) {
    for (int i = 0; i < n; ++i) rt.Frame(step);
  }

  engine::Runtime rt;
  BoolVariable* ground = nullptr;
  SimpleEvent* obstacleHit = nullptr;
  int notifications = 0;
  engine::GameObject* body = nullptr;
};

}  // namespace leveltest
