// Sleeping: the stillness time, what wakes a resting body and what leaves it asleep.
#include "engine/physics/PhysicsSettings.h"
#include "physics_fixture.h"
#include "tests/engine/data/SetField.h"

namespace physics_test {
namespace {

// Lets crates come to rest on static ground and checks when they fall asleep and which changes
// wake them. The tests shorten or set the stillness time first, step long enough for the crate to
// sleep, then change a static or a velocity and step again, since the effect is read after a step.
// Heights and positions after further steps show that a woken body really moved and that a
// sleeping one stayed put.
class PhysicsSleep : public PhysicsTest {
 protected:
  // A crate dropped a little onto the floor; the steps until it sleeps.
  int StepsUntilAsleep(Vector3 at) {
    GameObject* crate = GameObject::Create("crate");
    crate->transform()->setPosition(at);
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
    for (int n = 1; n <= 1000; ++n) {
      Step();
      if (BodyOf(crate)->IsSleeping()) return n;
    }
    // A crate that never slept gives a negative time, which fails the caller's lower bound.
    return -1;
  }
  GameObject* Crate(Vector3 at) {
    GameObject* g = GameObject::Create("crate");
    g->transform()->setPosition(at);
    g->AddComponent<Rigidbody>();
    g->AddComponent<BoxCollider>();
    return g;
  }
};

TEST_F(PhysicsSleep, ARestingBodySleepsAfterTheStillnessTime) {
  Ground();
  struct Case {
    float stillness;
  } cases[] = {{0.5f}, {2}};
  float x = -10;
  for (const Case& c : cases) {
    physics.setStillnessTime(c.stillness);
    // The crates stand 5 apart, at x = -5 and 0, so the second does not disturb the first. Each
    // starts 0.1 above its resting height of 0.5.
    int steps = StepsUntilAsleep({x += 5, 0.6f, 0});
    // Still once it has landed (a few steps), then the stillness time.
    EXPECT_GE(steps * kStep, c.stillness) << c.stillness;
    // The half second covers landing and settling: with 0.02 s steps, a stillness time of 0.5 s
    // allows 25 to 50 steps.
    EXPECT_LE(steps * kStep, c.stillness + 0.5f) << c.stillness;
  }
}

TEST_F(PhysicsSleep, TheStillnessTimeComesFromTheSettingsAndMustBePositive) {
  auto settings = std::make_unique<PhysicsSettings>();
  testsupport::SetField(*settings, "stillnessTime", 0.75f);
  rt.AddAsset(std::move(settings));
  EXPECT_FLOAT_EQ(physics.stillnessTime(), 0.75f);
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    // A new capture for each value, so that every refusal has to log its own message. The 0.75
    // from the settings must survive each of them.
    LogCapture log;
    physics.setStillnessTime(bad);
    EXPECT_FLOAT_EQ(physics.stillnessTime(), 0.75f) << bad;
    EXPECT_TRUE(log.Contains("stillness time")) << bad;
  }
}

TEST_F(PhysicsSleep, AStaticMovedAddedOrRemovedByCodeWakesWhatItTouchesAndNothingElse) {
  physics.setStillnessTime(0.5f);
  GameObject* left = Ground(0, {4, 1, 4});
  // The slab is 1 high, so a centre at -0.5 puts its top at 0 and a crate at 0.5 rests on it at
  // once.
  left->transform()->setPosition({-5, -0.5f, 0});
  GameObject* right = Ground(0, {4, 1, 4});
  right->transform()->setPosition({5, -0.5f, 0});
  GameObject* onLeft = Crate({-5, 0.5f, 0});
  GameObject* onRight = Crate({5, 0.5f, 0});
  Step(60);
  ASSERT_TRUE(BodyOf(onLeft)->IsSleeping());
  ASSERT_TRUE(BodyOf(onRight)->IsSleeping());

  // The top is now at -2, so the crate has to come to rest at -1.5.
  left->transform()->setPosition({-5, -2.5f, 0});  // dropped 2 below the crate
  Step();
  EXPECT_FALSE(BodyOf(onLeft)->IsSleeping());
  EXPECT_TRUE(BodyOf(onRight)->IsSleeping());
  Step(60);
  EXPECT_NEAR(onLeft->transform()->position().y, -1.5f, 0.05f);
  EXPECT_NEAR(onRight->transform()->position().y, 0.5f, 0.05f);

  // A static switched off drops what slept on it.
  GameObject* shelf = Ground(3, {2, 0.2f, 2});
  // Half the thickness is 0.1, so the top is at 3 and the crate's centre at 3.5.
  shelf->transform()->setPosition({0, 2.9f, 0});
  GameObject* onShelf = Crate({0, 3.5f, 0});
  Step(60);
  ASSERT_TRUE(BodyOf(onShelf)->IsSleeping());
  shelf->GetComponent<BoxCollider>()->setEnabled(false);
  Step(30);
  EXPECT_LT(onShelf->transform()->position().y, 3);

  // A static placed into a sleeping body wakes it too: it is pushed out.
  ASSERT_TRUE(BodyOf(onRight)->IsSleeping());
  GameObject* wedge = GameObject::Create("wedge");
  // The wedge begins at x = 5.4 and the crate ends at 5.5: they overlap by 0.1. Being pushed out
  // must move the crate left by at least half of that.
  wedge->transform()->setPosition({5.9f, 0.5f, 0});
  wedge->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  Step(30);
  EXPECT_LT(onRight->transform()->position().x, 4.95f);
}

TEST_F(PhysicsSleep, StoppingASleepingBodyLeavesItAsleepAndAVelocityWakesIt) {
  physics.setStillnessTime(0.5f);
  Ground();
  GameObject* crate = Crate({0, 0.5f, 0});
  Rigidbody* rb = BodyOf(crate);
  Step(60);
  ASSERT_TRUE(rb->IsSleeping());
  // Writing zero to a body already at rest is no reason to wake it.
  rb->setVelocity({});
  rb->setAngularVelocity({});
  Step();
  EXPECT_TRUE(rb->IsSleeping());
  rb->setVelocity({0, 3, 0});
  Step();
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(crate->transform()->position().y, 0.5f);
}

}  // namespace
}  // namespace physics_test
