/*
 * Plays a feedback set made of a camera shake, a screen flash and a scale punch, steps the runtime
 * in small frames and compares the values the set reports with ones worked out by hand. Play
 * starts the timeline, each frame advances it, and the set stops by itself after its longest
 * effect. The tests cover intensity, clock choice, restarting, a punched transform and reverse
 * play. The last one checks how the screen effects service combines several sets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/feedback/FeedbackSet.h"
#include "engine/feedback/ScreenEffects.h"

using namespace engine;

namespace {

// Gives each test its own runtime and one set with known numbers: the shake lasts 0.4 s, the flash
// 0.2 s and the punch 0.3 s, so the shake decides the total duration.
class FeedbackSetTest : public ::testing::Test {
 protected:
  FeedbackSetTest() {
    set = GameObject::Create("hitFeedbacks")->AddComponent<FeedbackSet>();
    set->shake = {true, 0.4f, {0.5f, 0.3f, 0.0f}, 20.0f};
    set->flash = {true, 0.2f, Color(1, 0.9f, 0.5f, 1), 0.8f};
    set->punch.duration = 0.3f;
    set->punch.amount = 0.2f;
  }
  // Runs frames of `dt` real seconds until `seconds` have passed.
  void Run(double seconds, double dt = 0.01) {
    // Rounding matters: 0.15 - 0.10 divided by 0.01 comes out just under 5, and plain truncation
    // would run a frame too few.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) rt.Frame(dt);
  }

  // A member, so it is already running when the constructor body creates the game object.
  Runtime rt;
  FeedbackSet* set = nullptr;
};

TEST_F(FeedbackSetTest, EffectsOverTimeAtFullIntensity) {
  set->Play({1, 2, 3}, 1.0f);
  EXPECT_TRUE(set->isPlaying());
  EXPECT_EQ(set->position(), (Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(set->duration(), 0.4f);
  EXPECT_FLOAT_EQ(set->flashAlpha(), 0.8f);  // the flash is brightest at once
  EXPECT_FLOAT_EQ(set->scaleMultiplier(), 1.0f);

  // The flash fades linearly, the punch follows half a sine wave and the shake's limit shrinks
  // linearly. At 0.10 s that gives 0.8 * (1 - 0.1 / 0.2) = 0.4, a sine of PI / 3, and 1 - 0.1 /
  // 0.4 = 0.75.
  struct Sample {
    double at;
    float flashAlpha, scale, shakeEnvelope;
  } samples[] = {
      {0.10, 0.4f, 1 + 0.2f * std::sin(Mathf::PI / 3), 0.75f},
      {0.15, 0.2f, 1.2f, 0.625f},
      {0.25, 0.0f, 1 + 0.2f * std::sin(Mathf::PI * 5 / 6), 0.375f},
      {0.35, 0.0f, 1.0f, 0.125f},
  };
  double now = 0;
  bool shook = false;
  for (const Sample& s : samples) {
    Run(s.at - now);
    now = s.at;
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(set->flashAlpha(), s.flashAlpha, 1e-4);
    EXPECT_NEAR(set->scaleMultiplier(), s.scale, 1e-4);
    Vector3 o = set->cameraOffset();
    EXPECT_LE(std::fabs(o.x), 0.5f * s.shakeEnvelope + 1e-4f);
    EXPECT_LE(std::fabs(o.y), 0.3f * s.shakeEnvelope + 1e-4f);
    EXPECT_EQ(o.z, 0.0f);
    EXPECT_NEAR(set->elapsed(), now, 1e-5);
    // The offset depends on time and intensity alone, so asking again for the same moment gives
    // exactly the same value.
    EXPECT_EQ(o, set->CameraOffsetAt(set->elapsed(), 1.0f));
    // The limits above would also accept a camera that never moves; this makes sure it did.
    shook = shook || o.magnitude() > 0.01f;
    EXPECT_TRUE(set->isPlaying());
  }
  EXPECT_TRUE(shook);
  EXPECT_NEAR(set->flashColor().r, 1.0f, 1e-6);
  Run(0.06);  // past the longest effect
  EXPECT_FALSE(set->isPlaying());
  EXPECT_EQ(set->cameraOffset(), Vector3{});
  EXPECT_EQ(set->flashAlpha(), 0.0f);
  EXPECT_EQ(set->scaleMultiplier(), 1.0f);
}

TEST_F(FeedbackSetTest, IntensityIsScaledAndClamped) {
  set->intensityMultiplier = 0.01f;
  set->maxIntensity = 2.0f;
  struct Case {
    float given, effective;
  } cases[] = {{50, 0.5f}, {100, 1.0f}, {150, 1.5f}, {1000, 2.0f}, {-10, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    set->Play({}, c.given);
    EXPECT_FLOAT_EQ(set->intensity(), c.effective);
    Run(0.15);
    EXPECT_NEAR(set->scaleMultiplier(), 1 + 0.2f * c.effective, 1e-4);
    // Alpha is capped at 1 before the fade is applied: an intensity of 1.5 gives 1.2, capped to 1,
    // and a quarter of that is left at 0.15 s. The punch has no such cap.
    EXPECT_NEAR(set->flashAlpha(), std::min(1.0f, 0.8f * c.effective) * 0.25f, 1e-4);
    EXPECT_NEAR(set->cameraOffset().x, set->CameraOffsetAt(0.15f, 1.0f).x * c.effective, 1e-4);
  }
}

TEST_F(FeedbackSetTest, RunsInRealTimeUnlessAskedForGameTime) {
  Time::SetTimeScale(0.2f);
  set->Play({}, 1.0f);
  Run(0.41);
  EXPECT_FALSE(set->isPlaying());  // slow motion does not stretch it

  set->unscaledTime = false;
  set->Play({}, 1.0f);
  Run(0.41);
  EXPECT_TRUE(set->isPlaying());
  // 0.41 real seconds at a time scale of 0.2 are 0.082 game seconds; the next 1.6 bring it to
  // 0.402, just past the end.
  EXPECT_NEAR(set->elapsed(), 0.082, 1e-4);
  Run(1.6);
  EXPECT_FALSE(set->isPlaying());
}

TEST_F(FeedbackSetTest, PlayingAgainRestartsWithTheNewIntensity) {
  set->Play({}, 1.0f);
  Run(0.15);
  set->Play({5, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(set->elapsed(), 0.0f);
  EXPECT_FLOAT_EQ(set->flashAlpha(), 0.4f);
  Run(0.3);
  EXPECT_TRUE(set->isPlaying());  // 0.45 s after the first play, 0.3 s after the second
  EXPECT_EQ(set->position(), (Vector3{5, 0, 0}));
}

TEST_F(FeedbackSetTest, APunchTargetIsScaledAndGivenItsScaleBack) {
  Transform* t = GameObject::Create("score")->transform();
  t->setLocalScale({2, 2, 2});
  set->punch.target = t;
  set->Play({}, 1.0f);
  Run(0.15);
  EXPECT_NEAR(t->localScale().x, 2 * 1.2f, 1e-4);
  // Taking the current scale as the base instead would give 2.4 * 1.2 = 2.88 below.
  set->Play({}, 1.0f);  // a restart mid-punch keeps the original scale as its base
  Run(0.15);
  EXPECT_NEAR(t->localScale().y, 2 * 1.2f, 1e-4);
  Run(0.3);
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));

  set->Play({}, 1.0f);
  Run(0.1);
  set->gameObject()->SetActive(false);  // disabling stops and gives the scale back
  EXPECT_FALSE(set->isPlaying());
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
  set->Play({}, 1.0f);  // an inactive set plays nothing
  EXPECT_FALSE(set->isPlaying());
}

TEST_F(FeedbackSetTest, ReverseRunsTheTimelineBackwards) {
  set->Play({}, 1.0f, FeedbackDirection::Reverse);
  EXPECT_EQ(set->flashAlpha(), 0.0f);  // the flash lies at the start of the timeline
  // Starting from 0.4 s and running back for 0.3 s leaves the timeline at 0.1 s, hence the same
  // values as forward play at that moment.
  Run(0.3);
  EXPECT_NEAR(set->flashAlpha(), 0.8f * 0.5f, 1e-4);  // 0.1 s from its start
  EXPECT_NEAR(set->scaleMultiplier(), 1 + 0.2f * std::sin(Mathf::PI / 3), 1e-4);
}

TEST_F(FeedbackSetTest, ScreenEffectsAddUpThePlayingSets) {
  auto* other = GameObject::Create("other")->AddComponent<FeedbackSet>();
  other->flash.alpha = 0.3f;
  other->flash.color = Color::red();
  ScreenEffects& fx = rt.Service<ScreenEffects>();
  ASSERT_EQ(fx.sets().size(), 2u);
  EXPECT_EQ(fx.flash(), Color::clear());

  set->Play({}, 1.0f);
  other->Play({}, 1.0f);
  Run(0.05);
  Vector3 sum = set->cameraOffset() + other->cameraOffset();
  // Offsets are added and scales multiplied, while the flash takes colour and alpha from the
  // strongest set: 0.6 here against at most 0.3.
  EXPECT_EQ(fx.cameraOffset(), sum);
  EXPECT_FLOAT_EQ(fx.flash().a, set->flashAlpha());  // the stronger flash
  EXPECT_FLOAT_EQ(fx.flash().g, 0.9f);
  EXPECT_FLOAT_EQ(fx.scaleMultiplier(), set->scaleMultiplier() * other->scaleMultiplier());

  Object::Destroy(set->gameObject());
  // Destruction waits for the end of a frame, so the set leaves the service only after this.
  rt.Frame(0.01);
  EXPECT_EQ(fx.sets().size(), 1u);
  EXPECT_EQ(fx.flash().r, 1.0f);
}

}  // namespace
