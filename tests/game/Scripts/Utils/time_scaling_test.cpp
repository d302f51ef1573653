#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "game/Scripts/Utils/TimeScalingSystem.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "tests/engine/data/SetField.h"

using engine::Time;
using Orvane::Systems::Core::Events::SimpleEvent;

namespace {

// Counts the physics steps.
class StepCounter : public engine::Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class TimeScaling : public ::testing::Test {
 protected:
  void SetUp() override {
    auto restart = std::make_unique<SimpleEvent>();
    restart->setName("Restart");
    onRestart = rt.AddAsset(std::move(restart));
    auto asset = std::make_unique<TimeScalingSystem>();
    testsupport::SetField(*asset, "_slowMotionValue", 0.2f);
    testsupport::SetField(*asset, "_transitionTime", 0.1f);
    testsupport::SetField(*asset, "_onRestart", onRestart);
    system = rt.AddAsset(std::move(asset));  // activated: records the 0.02 s step
    counter = engine::GameObject::Create("counter")->AddComponent<StepCounter>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(0.02);
  }
  float StepScale() const { return Time::fixedDeltaTime() / 0.02f; }

  engine::Runtime rt;
  SimpleEvent* onRestart = nullptr;
  TimeScalingSystem* system = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(TimeScaling, SlowMotionScalesThePhysicsStepAndSlowsItsOwnTransition) {
  EXPECT_FLOAT_EQ(system->startFixedDeltaTime(), 0.02f);
  system->SlowMotion(0.2f, 0.2f);
  // The transition runs on game time, which it slows down: 0.2 s of real time is not enough.
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(StepScale(), Time::timeScale()) << "frame " << i;
  }
  EXPECT_GT(Time::timeScale(), 0.3f);
  EXPECT_TRUE(system->transitioning());
  Frames(40);
  EXPECT_FALSE(system->transitioning());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);
  // The same number of physics steps per real second as at full speed.
  int before = counter->steps;
  Frames(50);
  EXPECT_NEAR(counter->steps - before, 50, 1);
}

TEST_F(TimeScaling, ResetRestoresThePhysicsStepOnlyWhenItCompletes) {
  system->SlowMotion(0.2f, 0);
  Frames(1);
  system->Reset(0.3f);
  Frames(5);
  EXPECT_GT(Time::timeScale(), 0.2f);
  EXPECT_LT(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.004f);  // the step keeps its slowed value meanwhile
  Frames(60);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

  // The restart notification resets with the stored transition time (0.1 s).
  system->SlowMotion(0.5f, 0);
  Frames(1);
  onRestart->Invoke();
  Frames(12);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeScaling, TheLatestCallWins) {
  // A Reset interrupted by a new slow motion never restores the step itself.
  system->SlowMotion(0.2f, 0);
  Frames(1);
  system->Reset(0.3f);
  Frames(3);
  system->SlowMotion(0.5f, 0.1f);
  Frames(60);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);

  // A hit during the kick's slow motion takes the transition over; the last Reset brings time back.
  system->Reset(0);
  Frames(1);
  system->SlowMotion(0.2f, 0.2f);
  Frames(3);
  system->SlowMotion();  // stored 0.2 over 0.1 s
  Frames(3);
  system->Reset(0.1f);
  system->SlowMotion(0.3f, 0);  // in the same frame: the Reset never runs
  Frames(2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  system->Reset(0.1f);
  Frames(20);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(TimeScaling, AScaleOfZeroPausesWithoutSpinningThePhysicsAndCanBeLeft) {
  system->SlowMotion(0, 0);
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);  // not shrunk to nothing
  int before = counter->steps;
  Frames(20);
  EXPECT_EQ(counter->steps, before);
  // Game time stands still, so the way back runs on real time.
  system->Reset(0.2f);
  Frames(12);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // A target below 0, or an ease overshooting it, stops at 0.
  system->SlowMotion(-3, 0);
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(TimeScalingContent, StoredFieldsAndTheEaseByName) {
  engine::Runtime rt;
  engine::AssetDatabase db(engine::ContentSource::Memory({{"assets/time.json", R"({"assets": [
      {"type": "SimpleEvent", "name": "Restart"},
      {"type": "TimeScalingSystem", "name": "TimeScaling", "fields": {
        "_slowMotionValue": 0.25, "_transitionTime": 0.5, "_onRestart": "Restart", "_ease": "InOutSine"}}]})"}}));
  ASSERT_TRUE(db.Load(rt)) << db.errors()[0].message;
  auto* system = rt.FindAsset<TimeScalingSystem>("TimeScaling");
  ASSERT_NE(system, nullptr);
  system->SlowMotion();
  // In-out sine over game time: after a quarter of the 0.5 s at full speed, barely started.
  for (int i = 0; i < 6; ++i) rt.Frame(0.02);
  EXPECT_GT(Time::timeScale(), 0.85f);
  for (int i = 0; i < 200; ++i) rt.Frame(0.02);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
  rt.FindAsset<SimpleEvent>("Restart")->Invoke();
  for (int i = 0; i < 60; ++i) rt.Frame(0.02);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
