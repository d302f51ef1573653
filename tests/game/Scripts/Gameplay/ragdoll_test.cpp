// Pose copy of a rag-doll from a standing figure.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Gameplay/Ragdoll.h"

namespace {

using namespace engine;
using ov_thudder::Scripts::Gameplay::Ragdoll;

// Position and angles are set after parenting and in world space, so the values passed in are
// world values even under a turned parent. A null parent makes a root object.
GameObject* Child(GameObject* parent, const char* name, Vector3 position, Vector3 euler = {}) {
  GameObject* g = GameObject::Create(name);
  if (parent) g->transform()->SetParent(parent->transform(), false);
  g->transform()->setPosition(position);
  g->transform()->setEulerAngles(euler);
  return g;
}

// The Rigidbody is what makes Ragdoll collect an object as a bone; kinematic keeps physics from
// moving it during the test.
GameObject* BodyChild(GameObject* parent, const char* name) {
  GameObject* g = Child(parent, name, {});
  g->AddComponent<Rigidbody>()->setIsKinematic(true);
  return g;
}

TEST(Ragdoll, CopiesTheFirstNamesakeDepthFirstAndLeavesTheRest) {
  Runtime rt;
  // The figure: Hips > (Arm > Hand at x 1), Hand at x 9 (a later namesake), Head.
  GameObject* figure = Child(nullptr, "Hips", {0, 1, 0}, {0, 30, 0});
  GameObject* arm = Child(figure, "Arm", {1, 1.5f, 0});
  Child(arm, "Hand", {1, 1, 0}, {10, 0, 0});
  Child(figure, "Hand", {9, 9, 9});
  Child(figure, "Head", {0, 2, 0.5f}, {0, 0, 45});

  // The doll is flat, with Hand directly under Hips, while the figure has it under Arm: bones are
  // matched by name, not by path. Starting at x 50 keeps an uncopied pose far from the expected
  // ones.
  GameObject* doll = Child(nullptr, "Hips", {50, 0, 0});
  doll->AddComponent<Rigidbody>()->setIsKinematic(true);
  auto* ragdoll = doll->AddComponent<Ragdoll>();
  GameObject* hand = BodyChild(doll, "Hand");
  GameObject* head = BodyChild(doll, "Head");
  GameObject* tail = BodyChild(doll, "Tail");
  tail->transform()->setLocalPosition({7, 7, 7});
  ragdoll->Awake();  // collect again: the bones were added after the component
  // The doll's own body comes first, then its three children. Root first matters, since moving
  // Hips after Hand would drag Hand off its copied pose.
  ASSERT_EQ(ragdoll->_rigidbodies.size(), 4u);
  EXPECT_EQ(ragdoll->_rigidbodies[0].get(), doll->GetComponent<Rigidbody>());
  EXPECT_EQ(ragdoll->_rigidbodies[1].get(), hand->GetComponent<Rigidbody>());

  ragdoll->Set(figure->transform());
  EXPECT_LT(Vector3::Distance(doll->transform()->position(), {0, 1, 0}), 1e-4f);
  EXPECT_NEAR(doll->transform()->eulerAngles().y, 30, 1e-3f);
  // The Hand under Arm is expected, not the later one at (9, 9, 9).
  EXPECT_LT(Vector3::Distance(hand->transform()->position(), {1, 1, 0}), 1e-4f);
  EXPECT_NEAR(hand->transform()->eulerAngles().x, 10, 1e-3f);
  EXPECT_LT(Vector3::Distance(head->transform()->position(), {0, 2, 0.5f}), 1e-4f);
  EXPECT_NEAR(head->transform()->eulerAngles().z, 45, 1e-3f);
  EXPECT_EQ(tail->transform()->localPosition(), Vector3(7, 7, 7));  // moved only with its parent

  ragdoll->Set(nullptr);  // nothing to copy: nothing moves
  EXPECT_LT(Vector3::Distance(hand->transform()->position(), {1, 1, 0}), 1e-4f);
}

}  // namespace
