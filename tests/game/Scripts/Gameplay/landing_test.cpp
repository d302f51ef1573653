// The end of a flight: ground contact, stop detection and distance.
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Gameplay/GroundHitDetection.h"
#include "game/Scripts/Gameplay/PlayerMoveCheck.h"
#include "game/Scripts/Utils/DistanceChecker.h"
#include "game/Systems/Core/ReactiveVariables/BoolVariable.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "tests/game/support/flight_support.h"

namespace flight_test {
namespace {

using namespace engine;
using Orvane::Systems::Core::ReactiveVariables::BoolVariable;
using Orvane::Systems::Core::ReactiveVariables::FloatVariable;
using Orvane::Systems::Core::ReactiveVariables::IntVariable;
using ov_thudder::Scripts::Utils::DistanceChecker;

class LandingTest : public FlightTest {
 protected:
  BoolVariable* ground = Asset<BoolVariable>();

  // A kinematic body part whose speed the tests set by hand.
  Rigidbody* Part(const char* tag = "Player") {
    GameObject* g = GameObject::Create("Hips");
    g->setTag(tag);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    g->AddComponent<BoxCollider>();
    return rb;
  }
};

TEST_F(LandingTest, OnlyTheFirstPlayerContactSetsTheFlagAndCallsTheFinishViewOnce) {
  EventCounter<ShowFinalCamera_Event> finish;
  int notified = 0;
  ground->onValueChanged.Add(engine::Delegate<>::Function([&] { ++notified; }));
  GameObject* floor = GameObject::Create("Ground");
  auto* floorCollider = floor->AddComponent<BoxCollider>();
  floor->AddComponent<GroundHitDetection>()->_playerHitGround = ground;
  Collider* crate = Part("Untagged")->GetComponent<Collider>();
  Collider* body = Part()->GetComponent<Collider>();

  Physics::InjectCollision(*floorCollider, *crate);
  EXPECT_FALSE(ground->Value());
  rt.Frame(0.1);
  Physics::InjectCollision(*floorCollider, *body);
  EXPECT_TRUE(ground->Value());
  EXPECT_EQ(notified, 1);
  Run(1.0);
  Physics::InjectCollision(*floorCollider, *body);  // a bounce: nothing new
  EXPECT_EQ(notified, 1);
  Run(1.3);  // 2.4 s after the landing
  EXPECT_EQ(finish.count, 0);
  Run(0.2);
  EXPECT_EQ(finish.count, 1);
  Run(3);
  EXPECT_EQ(finish.count, 1);
}

TEST_F(LandingTest, TheFinishViewCallDiesWithTheGround) {
  EventCounter<ShowFinalCamera_Event> finish;
  GameObject* floor = GameObject::Create("Ground");
  auto* floorCollider = floor->AddComponent<BoxCollider>();
  floor->AddComponent<GroundHitDetection>()->_playerHitGround = ground;
  Physics::InjectCollision(*floorCollider, *Part()->GetComponent<Collider>());
  Run(1);
  Object::Destroy(floor);  // the level is left before the call
  Run(3);
  EXPECT_EQ(finish.count, 0);
}

class StopCheckTest : public LandingTest {
 protected:
  StopCheckTest() {
    check = GameObject::Create("MoveCheck")->AddComponent<PlayerMoveCheck>();
    check->_playerHitGround = ground;
    check->_rb = body;
    check->_waitForSeconds = 1.5f;
  }
  Rigidbody* body = Part();
  PlayerMoveCheck* check = nullptr;
  EventCounter<PlayerNotMoving_Event> stopped;
  EventCounter<LevelEnded_Event> ended;
};

TEST_F(StopCheckTest, ALandingWithinTwoSecondsIsAnnouncedAtTheFirstCheckAndEndsTheLevelInRealTime) {
  body->setVelocity({20, 0, 0});
  EventManager::Raise(LevelStarted_Event{});
  Run(0.5);
  ground->SetValue(true);  // lands fast, still sliding
  Run(1.4);
  EXPECT_EQ(stopped.count, 0);  // the check has not started yet
  Run(0.2);
  EXPECT_EQ(stopped.count, 1);
  EXPECT_NEAR(stopped.lastTime, 2.0, 0.03);
  Time::SetTimeScale(0.2f);  // slow motion does not stretch the wait
  Run(1.3);                  // 1.4 s of real time after the stop
  EXPECT_EQ(ended.count, 0);
  Run(0.2);
  EXPECT_EQ(ended.count, 1);
  Run(3);
  EXPECT_EQ(stopped.count, 1);  // on the ground the body stays stopped whatever its speed
  EXPECT_EQ(ended.count, 1);
}

TEST_F(StopCheckTest, AStuckBodyThatMovesAgainCallsOffTheEndAndIsAnnouncedAgain) {
  body->setVelocity({0.5f, 0, 0});  // exactly the threshold: stopped
  EventManager::Raise(LevelStarted_Event{});
  Run(2.1);
  EXPECT_EQ(stopped.count, 1);
  Run(1.0);
  body->setVelocity({0, 3, 0});  // knocked loose before the 1.5 s ran out
  Run(1.0);
  EXPECT_EQ(ended.count, 0);
  EXPECT_FALSE(check->_stopped);
  body->setVelocity({0, 0.1f, 0});
  rt.Frame(0.02);
  EXPECT_EQ(stopped.count, 2);
  Run(1.4);
  EXPECT_EQ(ended.count, 0);  // a fresh delay from the second stop
  Run(0.2);
  EXPECT_EQ(ended.count, 1);
}

TEST_F(StopCheckTest, ABodyFallenOffTheEndOfTheGroundCountsAsStoppedAndEndsTheLevel) {
  body->setVelocity({-1, -30, 0});  // falling at its top speed, past the ground's end
  body->transform()->setPosition({-260, -10, 0});
  EventManager::Raise(LevelStarted_Event{});
  Run(2.1);
  EXPECT_EQ(stopped.count, 0);  // still above the ground's height range: flying
  body->transform()->setPosition({-262, PlayerMoveCheck::kFallenHeight - 1, 0});
  rt.Frame(0.02);
  EXPECT_EQ(stopped.count, 1);
  EXPECT_FALSE(ground->Value());  // no landing: no flag is planted
  Run(1.6);
  EXPECT_EQ(ended.count, 1);
}

TEST_F(StopCheckTest, LeavingTheLevelStopsTheCheckAndThePendingEnd) {
  EventManager::Raise(LevelStarted_Event{});
  EventManager::Raise(LevelDestroyed_Event{});  // before the check starts
  Run(3);
  EXPECT_EQ(stopped.count, 0);
  EventManager::Raise(LevelStarted_Event{});
  Run(2.1);
  EXPECT_EQ(stopped.count, 1);
  EventManager::Raise(LevelDestroyed_Event{});  // with the end pending
  Run(3);
  EXPECT_EQ(ended.count, 0);
}

class DistanceTest : public LandingTest {
 protected:
  DistanceChecker* Checker(float startX, float endX, float multiplier) {
    auto point = [](const char* name, float x) {
      GameObject* g = GameObject::Create(name);
      g->transform()->setPosition({x, 3, 0});
      return g->transform();
    };
    GameObject* g = GameObject::Create("Distance");
    g->SetActive(false);  // fields first, then Awake
    auto* d = g->AddComponent<DistanceChecker>();
    d->_startPoint = point("Start", startX);
    d->_endPoint = point("End", endX);
    d->_player = player;
    d->_playerProgression = progression;
    d->_currentDistance = distance;
    d->_playerHitGround = ground;
    d->_distanceMultiplier = multiplier;
    g->SetActive(true);
    return d;
  }
  Transform* player = GameObject::Create("Body")->transform();
  FloatVariable* progression = Asset<FloatVariable>();
  IntVariable* distance = Asset<IntVariable>();
};

TEST_F(DistanceTest, DistanceRoundsUpAlongXAndFreezesOnTheGround) {
  Checker(0, 100, 1);
  struct Case {
    Vector3 at;
    int distance;
    float progression;
  } cases[] = {
      {{37.2f, 0, 0}, 38, 0.38f},
      {{-37.2f, 5, 9}, 38, 0.38f},   // behind the start; height and sideways add nothing
      {{12, 40, -3}, 12, 0.12f},     // moving back towards the start lowers it
      {{130.5f, 0, 0}, 131, 1.31f},  // past the end
  };
  for (const Case& c : cases) {
    player->setPosition(c.at);
    Run(0.12);
    EXPECT_EQ(distance->Value(), c.distance) << c.at.x;
    EXPECT_FLOAT_EQ(progression->Value(), c.progression) << c.at.x;
  }
  ground->SetValue(true);
  player->setPosition({60, 0, 0});
  Run(0.5);
  EXPECT_EQ(distance->Value(), 131);
}

TEST_F(DistanceTest, ALevelWithoutLengthLogsOnceAndKeepsTheProgressionAtZero) {
  for (float multiplier : {1.0f, 0.0f}) {
    LogCapture log;
    Checker(multiplier == 0 ? 0 : 40, 40, multiplier);
    player->setPosition({10, 0, 0});
    Run(0.5);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u) << multiplier;
    EXPECT_TRUE(log.Contains("the level length is")) << multiplier;
    EXPECT_EQ(progression->Value(), 0.0f) << multiplier;
  }
}

}  // namespace
}  // namespace flight_test
