// The launch of the body and its release into the flight.
#include "engine/haptics/Haptics.h"
#include "engine/routines/Scheduler.h"
#include "flight_rig.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;

class KickTest : public FlightTest {
 protected:
  void Settle() {
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
  }
  Rigidbody* Root() { return level.root->GetComponent<Rigidbody>(); }
  flight_rig::FlightLevel level;
};

TEST_F(KickTest, TheLaunchAnnouncesTheFlightFirstThenHoldsTheBonesSlowsTimeAndPushesTheRoot) {
  level = flight_rig::BuildLevel(rt, 2);
  Settle();
  for (Rigidbody* bone : level.bones) bone->setDrag(3);
  bool bonesUntouchedAtStart = false;
  EventManager::AddListener<LevelStarted_Event>(EventManager::EventDelegate<LevelStarted_Event>::Function(
      [&](const LevelStarted_Event&) { bonesUntouchedAtStart = level.hips->drag() == 3; }));
  size_t taps = Haptics::Current().requests().size();

  float step = Time::fixedDeltaTime();  // the normal step, before the slow motion
  EventManager::Raise(Thudder_Event{{6000, 6000, 0}});
  EXPECT_TRUE(bonesUntouchedAtStart);
  for (Rigidbody* bone : level.bones) {
    EXPECT_EQ(bone->drag(), 0);
    EXPECT_TRUE(bone->isKinematic());
  }
  EXPECT_TRUE(level.receiver->_timeScalingSystem->transitioning());
  EXPECT_EQ(Haptics::Current().requests().size(), taps + 1);
  Run(0.05);
  // Power 2 on the 60 kg root, over one physics step: 4 m/s forward and up (less gravity).
  Vector3 v = Root()->velocity();
  EXPECT_NEAR(v.x, 6000 * 2 * step / 60, 0.05f);
  EXPECT_GT(v.y, 3);
  EXPECT_NEAR(level.hips->velocity().x, 0, 1e-4f);  // kinematic: not pushed
}

TEST_F(KickTest, TheReleaseFreezesTheRootAndHandsItsVelocityToTheBonesWithRisingDrag) {
  level = flight_rig::BuildLevel(rt, 1);
  Settle();
  EventManager::Raise(Thudder_Event{{9000, 6000, 0}});
  Vector3 before;
  while (!Root()->isKinematic() && Time::time() < 5) {
    before = Root()->velocity();
    rt.Frame(1.0 / 60);
  }
  ASSERT_TRUE(Root()->isKinematic());
  EXPECT_NEAR(Time::time() - 0.5, 0.6, 0.05);  // 0.6 s of game time after the kick (settled 0.5 s)
  EXPECT_TRUE(level.hips->isKinematic());      // the bones wait for the next frame
  rt.Frame(1.0 / 60);
  for (Rigidbody* bone : level.bones) EXPECT_FALSE(bone->isKinematic());
  EXPECT_LT(Vector3::Distance(level.hips->velocity(), before), 0.6f);
  EXPECT_GT(level.hips->velocity().x, 1);
  Run(0.4);
  EXPECT_GT(level.hips->drag(), 0);
  EXPECT_LT(level.hips->drag(), 0.25f);
  Run(1.0);
  EXPECT_FLOAT_EQ(level.hips->drag(), 0.25f);
  EXPECT_NEAR(Time::timeScale(), 1, 1e-4f);  // the slow motion was reset
}

// In play the kick arrives from a delayed call, so the slow motion it starts already runs in
// that frame and the physics steps shrink from the next one on; where the tap falls between
// two steps (the shift here) must not change the launch.
class KickTimingTest : public KickTest, public ::testing::WithParamInterface<double> {};

TEST_P(KickTimingTest, TheSameKickGivesTheSameLaunchWhereverTheTapFallsInTheFrame) {
  level = flight_rig::BuildLevel(rt, 2);
  Settle();
  rt.Frame(GetParam());
  const float step = Time::fixedDeltaTime();
  Scheduler::Get().Delay(0, [] { EventManager::Raise(Thudder_Event{{6000, 6000, 0}}); });
  Run(0.1, 1.0 / 60);
  // Power 2 on the 60 kg root over one physics step of normal length: 4 m/s forward.
  EXPECT_NEAR(Root()->velocity().x, 6000 * 2 * step / 60, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shifts, KickTimingTest, ::testing::Values(0.0, 0.004, 0.008, 0.012, 0.016, 0.019));

TEST_F(KickTest, ARootOnlyBodyStopsWhereItIsAtTheReleaseAndPowerZeroGivesNoPush) {
  using namespace Orvane::Systems::Core::ReactiveVariables;
  auto* upgrade = Asset<FloatUpgradeSystem>();
  upgrade->SetUp(nullptr, {{0, 0}});
  auto* reference = Asset<Orvane::Thudder::Scripts::Events::FloatUpgradeReference>();
  reference->setThisRef(upgrade);
  GameObject* g = GameObject::Create("Lonely");
  g->transform()->setPosition({0, 20, 0});
  g->SetActive(false);
  auto* rb = g->AddComponent<Rigidbody>();
  g->AddComponent<SphereCollider>();
  auto* receiver = g->AddComponent<PlayerKickReceiver>();
  receiver->_powerUpgradeReference = reference;
  g->SetActive(true);
  EventManager::Raise(Thudder_Event{{5000, 5000, 0}});
  Run(0.3);
  EXPECT_EQ(rb->velocity().x, 0);  // no push; only gravity
  EXPECT_LT(rb->velocity().y, 0);
  Run(0.4);
  EXPECT_TRUE(rb->isKinematic());
  Vector3 at = g->transform()->position();
  Run(1);
  EXPECT_EQ(g->transform()->position(), at);
}

TEST_F(KickTest, ABodyWithoutRigidBodiesIsReportedAtCreationAndTheReleaseDiesWithTheReceiver) {
  LogCapture log;
  GameObject::Create("Empty")->AddComponent<PlayerKickReceiver>();
  EXPECT_TRUE(log.Contains("the body has no rigid body"));

  level = flight_rig::BuildLevel(rt, 1);
  Settle();
  EventManager::Raise(Thudder_Event{{9000, 6000, 0}});
  Run(0.2);
  Object::Destroy(level.receiver);
  Run(2);
  EXPECT_FALSE(Root()->isKinematic());  // never released
  EXPECT_TRUE(level.hips->isKinematic());
}

}  // namespace
}  // namespace flight_test
