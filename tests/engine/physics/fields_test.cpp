// Stored fields of the physics components: names, reading from content, copying.
#include "engine/data/FieldJson.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using PhysicsFields = PhysicsTest;

TEST_F(PhysicsFields, ComponentsWriteTheirStoredFieldsByName) {
  for (const char* type :
       {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "ConfigurableJoint", "PhysicsSettings"})
    EXPECT_NE(TypeRegistry::Instance().Find(type), nullptr) << type;

  GameObject* g = GameObject::CreateDetached("stored");
  auto* rb = g->AddComponent<Rigidbody>();
  auto* capsule = g->AddComponent<CapsuleCollider>();
  auto* joint = g->AddComponent<ConfigurableJoint>();
  // The whole string is compared, so adding, renaming or reordering a stored field of Rigidbody,
  // or changing how a number prints, fails here. CapsuleCollider gets the same strict check below.
  EXPECT_EQ(
      ToJsonString(*rb),
      R"({"mass":1.0,"drag":0.0,"angularDrag":0.05,"useGravity":true,"isKinematic":false,"constraints":0,"continuousCollision":false})");
  EXPECT_EQ(ToJsonString(*capsule),
            R"({"isTrigger":false,"center":{"x":0.0,"y":0.0,"z":0.0},"radius":0.5,"height":2.0,"direction":1})");
  std::string j = ToJsonString(*joint);
  // The joint is matched piece by piece, so the order of its fields and the ones not listed stay
  // unchecked. Motions are stored as names, a missing body as null, and an unlimited drive force
  // as the largest finite float, 3.4028235e+38.
  for (const char* part :
       {R"("connectedBody":null)", R"("anchor":{"x":0.0,"y":0.0,"z":0.0})", R"("xMotion":"Free")",
        R"("angularZMotion":"Free")", R"("linearLimit":{"limit":0.0,"bounciness":0.0})",
        R"("angularYZDrive":{"positionSpring":0.0,"positionDamper":0.0,"maximumForce":3.4028235e+38})",
        R"("targetPosition":{"x":0.0,"y":0.0,"z":0.0})", R"("enableCollision":false)"})
    EXPECT_NE(j.find(part), std::string::npos) << part << " in " << j;
  // The object was never put into the scene, so the test deletes it itself.
  delete g;
}

TEST_F(PhysicsFields, FieldsReadBeforeActivationShapeTheSimulation) {
  Ground();
  // A post on a 1-unit rope: kinematic post, heavy capsule bob whose joint locks x and z.
  GameObject* post = GameObject::CreateDetached("post");
  post->transform()->setLocalPosition({0, 6, 0});
  auto* postBody = post->AddComponent<Rigidbody>();
  GameObject* bob = GameObject::CreateDetached("bob");
  bob->transform()->setLocalPosition({0, 5, 0});
  auto* bobBody = bob->AddComponent<Rigidbody>();
  auto* capsule = bob->AddComponent<CapsuleCollider>();
  auto* joint = bob->AddComponent<ConfigurableJoint>();
  // The list is built before the loop starts, so all three reads have run by the time the first
  // result is checked.
  for (const engine::Result<void>& read :
       {OverwriteFromJson(*postBody, R"({"isKinematic": true})"),
        OverwriteFromJson(*bobBody, R"({"mass": 3, "drag": 0.5})"),
        OverwriteFromJson(*capsule, R"({"radius": 0.25, "height": 1, "direction": 0})")})
    ASSERT_TRUE(read) << read.error();
  // The body is a live reference set through the setter; the JSON read next doesn't mention it.
  joint->setConnectedBody(postBody);
  // The anchor is 1 above the bob's centre: 5 + 1 = 6, exactly where the post sits, so the joint
  // starts with no offset.
  engine::Result<void> read = OverwriteFromJson(*joint, R"({"anchor": {"x": 0, "y": 1, "z": 0}, "xMotion": "Locked",
      "yMotion": "Limited", "zMotion": "Locked", "linearLimit": {"limit": 0.5}})");
  ASSERT_TRUE(read) << read.error();
  // Both objects stay detached up to here, so the stored values are in place before the simulation
  // first sees them.
  post->transform()->SetParent(nullptr);
  bob->transform()->SetParent(nullptr);

  EXPECT_FLOAT_EQ(bobBody->mass(), 3);
  EXPECT_EQ(joint->yMotion(), ConfigurableJointMotion::Limited);
  Step(100);
  // Hangs 0.5 below its rest under the still post, in line with it.
  EXPECT_EQ(post->transform()->position(), Vector3(0, 6, 0));
  // Gravity pulls the bob down until the y limit stops it: 5 - 0.5 = 4.5.
  EXPECT_NEAR(bob->transform()->position().y, 4.5f, 0.02f);
  EXPECT_NEAR(bob->transform()->position().x, 0, 1e-3f);
  // The capsule lies along x: a ray along z at its tip height misses beyond x = 0.5.
  RaycastHit hit;
  // Height 1 along x reaches 0.5 to each side, so 0.4 hits and 0.6 misses. Standing upright, the
  // capsule would reach only its radius of 0.25 and the first ray would miss too.
  EXPECT_TRUE(physics.Raycast({0.4f, 4.5f, -5}, {0, 0, 1}, hit));
  EXPECT_FALSE(physics.Raycast({0.6f, 4.5f, -5}, {0, 0, 1}, hit));
}

TEST_F(PhysicsFields, CopiesOfAJointedPairHoldTheirOwnBodies) {
  GameObject* root = GameObject::Create("pair");
  root->transform()->setPosition({0, 5, 0});
  auto* upper = root->AddComponent<Rigidbody>();
  // A kinematic upper body doesn't fall, so the height of the lower one depends on the joint
  // alone.
  upper->setIsKinematic(true);
  root->AddComponent<BoxCollider>();
  // As a child of root, the lower body is copied along with it, joint included.
  GameObject* lower = GameObject::Create("lower", root->transform());
  lower->transform()->setLocalPosition({0, -1.5f, 0});
  lower->AddComponent<Rigidbody>();
  lower->AddComponent<SphereCollider>();
  auto* joint = lower->AddComponent<ConfigurableJoint>();
  joint->setConnectedBody(upper);
  for (auto m : {&ConfigurableJoint::setXMotion, &ConfigurableJoint::setYMotion, &ConfigurableJoint::setZMotion})
    (joint->*m)(ConfigurableJointMotion::Locked);

  GameObject* copy = Instantiate(root, Vector3(20, 5, 0), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  auto* copyJoint = copy->GetComponentInChildren<ConfigurableJoint>();
  ASSERT_NE(copyJoint, nullptr);
  // The reference must point into the copied tree; a plain copy of it would still name the
  // original's upper body.
  EXPECT_EQ(copyJoint->connectedBody(), copy->GetComponent<Rigidbody>());
  Step(50);
  EXPECT_TRUE(copyJoint->isHolding());
  // One joint from the original pair and one from the copy.
  EXPECT_EQ(physics.holdingJointCount(), 2);
  Transform* copyLower = copyJoint->transform();
  EXPECT_NEAR(copyLower->position().x, 20, 1e-3f);
  // 5 - 1.5 = 3.5, the starting height. Untied, the body would have dropped several units in these
  // 50 steps.
  EXPECT_NEAR(copyLower->position().y, 3.5f, 0.01f);
  EXPECT_NEAR(lower->transform()->position().y, 3.5f, 0.01f);
}

TEST_F(PhysicsFields, SettingsAssetSetsGravity) {
  auto settings = std::make_unique<PhysicsSettings>();
  engine::Result<void> read = OverwriteFromJson(*settings, R"({"gravity": {"x": 1, "y": -2, "z": 0}})");
  ASSERT_TRUE(read) << read.error();
  // Adding the asset is enough to change gravity: it is checked next without a step in between.
  rt.AddAsset(std::move(settings));
  EXPECT_EQ(physics.gravity(), Vector3(1, -2, 0));
  GameObject* g = GameObject::Create("falling");
  Rigidbody* rb = g->AddComponent<Rigidbody>();
  Step(10);
  // With the default drag of 0, speed grows by gravity times kStep per step, so ten steps give 10
  // * kStep along x and twice that downwards.
  EXPECT_NEAR(rb->velocity().x, 10 * kStep, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, -2 * 10 * kStep, 1e-4f);
}

}  // namespace
}  // namespace physics_test
