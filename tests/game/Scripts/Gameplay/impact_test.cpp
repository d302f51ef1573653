// Hits during the flight: score, slow motion, cooldown and shove.
#include "engine/haptics/Haptics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/Scripts/Gameplay/PlayerImpactReceiver.h"
#include "game/Scripts/Gameplay/ScoreManager.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "tests/engine/data/SetField.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::Events::SimpleEvent;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;

// A lone body of 1 kg high above nothing, so no real collision disturbs a test. Hits are made by
// invoking the event that the receiver answers, which gives the test their exact moment.
class ImpactTest : public FlightTest {
 protected:
  ImpactTest() {
    auto scoreManager = std::make_unique<ScoreManager>();
    // Equal ends pin the reward of a hit to 10, so the total tells how many hits have scored.
    testsupport::SetField(*scoreManager, "_valueRange", Vector2(10, 10));
    testsupport::SetField(*scoreManager, "_scoreVariable", score);
    GameObject* body = GameObject::Create("Body");
    body->transform()->setPosition({0, 50, 0});
    body->SetActive(false);
    rb = body->AddComponent<Rigidbody>();
    body->AddComponent<SphereCollider>();
    receiver = body->AddComponent<PlayerImpactReceiver>();
    receiver->_obstacleThrowPower = power;
    receiver->_onHit = onHit;
    receiver->_timeScalingSystem = Asset<TimeScalingSystem>();
    receiver->_playerHitGround = ground;
    receiver->_hitCooldown = 1;
    // The runtime takes ownership here; the receiver keeps a plain pointer to the asset.
    receiver->_scoreManager = rt.AddAsset(std::move(scoreManager));
    body->SetActive(true);
    power->SetValue(100);
  }
  // A running total, so a test compares it with a count taken before the hit.
  size_t Taps() const { return Haptics::Current().requests().size(); }
  // The x velocity one physics step of a hit's shove gives the 1 kg body.
  float ShoveAfterHit() {
    Vector3 v0 = rb->velocity();
    // Read before the hit, because the slow motion that a hit starts also shortens the physics
    // steps.
    float step = Time::fixedDeltaTime();
    onHit->Invoke();
    rt.Frame(step);
    // Dividing the velocity change by the step gives back the force on 1 kg: with a step of 0.02,
    // a change of -2 in x reads as -100. Gravity acts along y and does not enter.
    return (rb->velocity().x - v0.x) / step;
  }

  FloatVariable* score = Asset<FloatVariable>();
  FloatVariable* power = Asset<FloatVariable>();
  BoolVariable* ground = Asset<BoolVariable>();
  SimpleEvent* onHit = Asset<SimpleEvent>();
  Rigidbody* rb = nullptr;
  PlayerImpactReceiver* receiver = nullptr;
};

TEST_F(ImpactTest, ARewardedHitScoresSlowsTimeShovesAndTapsThenTheCooldownHoldsTheRest) {
  size_t taps = Taps();
  EXPECT_NEAR(ShoveAfterHit(), -100, 1);  // world left and up, by T
  EXPECT_GT(rb->velocity().y, 0);
  EXPECT_EQ(score->Value(), 10);
  EXPECT_EQ(Taps(), taps + 1);
  EXPECT_TRUE(receiver->_cooldownRoutine.IsRunning());
  EXPECT_TRUE(receiver->_timeScaleRoutine.IsRunning());
  // This second hit falls within the 1 s cooldown, so it neither shoves nor adds to the score.
  EXPECT_NEAR(ShoveAfterHit(), 0, 0.5f);
  EXPECT_EQ(score->Value(), 10);
  Run(0.3);  // the 0.2 s return ran on real time
  EXPECT_FALSE(receiver->_timeScaleRoutine.IsRunning());
}

TEST_F(ImpactTest, AHitAfterAShortCooldownButBeforeTheReturnScoresWithoutSlowMotionOrShove) {
  // Shorter than the 0.2 s return of the time scale, which opens a gap where the cooldown is over
  // but the return still runs.
  receiver->_hitCooldown = 0.05f;
  size_t taps = Taps();
  // Only starts the two routines; the measured shove is not needed here.
  ShoveAfterHit();
  Run(0.1);  // the cooldown is over, the 0.2 s return is still pending
  ASSERT_FALSE(receiver->_cooldownRoutine.IsRunning());
  ASSERT_TRUE(receiver->_timeScaleRoutine.IsRunning());
  EXPECT_NEAR(ShoveAfterHit(), 0, 0.5f);
  EXPECT_EQ(score->Value(), 20);                         // scored
  EXPECT_EQ(Taps(), taps + 1);                           // no second tap
  EXPECT_FALSE(receiver->_cooldownRoutine.IsRunning());  // no new cooldown
}

TEST_F(ImpactTest, TheShoveFollowsThePowerAndTheGroundStopsEverythingButTheSound) {
  struct Case {
    float power;
    // The shove along x is the power with its sign turned: 0 gives none and -50 pushes by +50.
    float shove;
  } cases[] = {{0, 0}, {-50, 50}};
  for (const Case& c : cases) {
    power->SetValue(c.power);
    Run(1.2);  // past the cooldown and the return
    EXPECT_NEAR(ShoveAfterHit(), c.shove, 0.5f) << c.power;
  }
  // The cooldown of the last case has to run out first; otherwise it would hold back the hit and
  // the checks below would say nothing about the ground.
  Run(1.2);
  ground->SetValue(true);
  float before = score->Value();
  EXPECT_NEAR(ShoveAfterHit(), 0, 0.5f);
  EXPECT_EQ(score->Value(), before);
  EXPECT_FALSE(receiver->_cooldownRoutine.IsRunning());
}

}  // namespace
}  // namespace flight_test
