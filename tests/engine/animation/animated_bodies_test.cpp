// Animated bones that carry rigid bodies: a rag-doll gets up under its animator.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// A two-bone doll (hips and a kinematic head) lying on a floor; "Stand" holds the hips 1
// above the root and the head 1.7 above it.
class AnimatedBodiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto stand = std::make_unique<AnimationClip>("Stand", true);
    stand->AddPositionKey("Hips", 0, {0, 1, 0});
    stand->AddPositionKey("Head", 0, {0, 1.7f, 0});
    auto ctrl = std::make_unique<AnimatorController>("Doll");
    ctrl->AddState("Stand", rt.AddAsset(std::move(stand)));
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});

    root = GameObject::Create("Doll");
    animator = root->AddComponent<Animator>();
    animator->setController(rt.AddAsset(std::move(ctrl)));
    animator->setEnabled(false);
    hips = Bone("Hips", {2, 0.3f, 0});
    head = Bone("Head", {3, 0.3f, 0});
    head->setIsKinematic(true);
  }
  Rigidbody* Bone(const char* name, Vector3 at) {
    GameObject* g = GameObject::Create(name, root->transform());
    g->transform()->setPosition(at);
    g->AddComponent<SphereCollider>()->setRadius(0.2f);
    return g->AddComponent<Rigidbody>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02);
  }

  Runtime rt;
  GameObject* root = nullptr;
  Animator* animator = nullptr;
  Rigidbody* hips = nullptr;
  Rigidbody* head = nullptr;
};

TEST_F(AnimatedBodiesTest, DynamicBonesFollowThePoseWhileTheAnimatorIsOnAndFallBackWhenItGoesOff) {
  Frames(50);  // the hips lie on the floor
  EXPECT_LT(hips->transform()->position().y, 0.25f);

  animator->setEnabled(true);
  animator->Play("Stand");
  Frames(100);  // two seconds: the doll stands and stays standing
  EXPECT_TRUE(hips->isKinematic());
  EXPECT_LT(Vector3::Distance(hips->transform()->position(), {0, 1, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(head->transform()->position(), {0, 1.7f, 0}), 1e-3f);
  EXPECT_EQ(hips->velocity(), Vector3());

  animator->setEnabled(false);
  EXPECT_FALSE(hips->isKinematic());  // given back, at rest
  EXPECT_TRUE(head->isKinematic());   // kinematic before: left as it was
  Frames(50);
  EXPECT_LT(hips->transform()->position().y, 0.25f);  // falls again
}

TEST_F(AnimatedBodiesTest, ABodyMadeKinematicByItsOwnerMeanwhileStaysKinematic) {
  animator->setEnabled(true);
  Frames(2);
  EXPECT_TRUE(hips->isKinematic());
  hips->setIsKinematic(false);  // the owner frees it while the animator runs: taken over again
  Frames(1);
  EXPECT_TRUE(hips->isKinematic());
  animator->setEnabled(false);
  EXPECT_FALSE(hips->isKinematic());
}

}  // namespace
