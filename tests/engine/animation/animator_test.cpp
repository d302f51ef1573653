#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

using namespace engine;

namespace {

// A bully with a hips bone and a leg under it. "Idle" holds the hips at (0, 1, 0); "Kick" moves
// them to (0, 1, 2) and swings the leg 90° about x over one second; "Spin" (looping, speed 2)
// turns the root about y, a bone the others leave alone.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto idle = std::make_unique<AnimationClip>("Idle", true);
    idle->AddPositionKey("Hips", 0, {0, 1, 0});
    idle->AddPositionKey("Hips", 1, {0, 1, 0});
    auto kick = std::make_unique<AnimationClip>("Kick");
    kick->AddPositionKey("Hips", 0, {0, 1, 0});
    kick->AddPositionKey("Hips", 1, {0, 1, 2});
    kick->AddRotationKey("Hips/Leg", 0, {0, 0, 0});
    kick->AddRotationKey("Hips/Leg", 1, {90, 0, 0});
    auto spin = std::make_unique<AnimationClip>("Spin", true);
    spin->AddRotationKey("", 0, {0, 0, 0});
    spin->AddRotationKey("", 1, {0, 90, 0});
    auto ctrl = std::make_unique<AnimatorController>("Bully");
    ctrl->AddState("Idle", rt.AddAsset(std::move(idle)));
    ctrl->AddState("Kick", rt.AddAsset(std::move(kick)));
    ctrl->AddState("Spin", rt.AddAsset(std::move(spin)), 2);
    ctrl->AddState("Empty", nullptr);
    controller = rt.AddAsset(std::move(ctrl));

    bully = GameObject::Create("Bully");
    hips = GameObject::Create("Hips", bully->transform())->transform();
    leg = GameObject::Create("Leg", hips)->transform();
    hips->setLocalPosition({0, 0.5f, 0});
    animator = bully->AddComponent<Animator>();
    animator->setController(controller);
  }
  float LegAngle() const { return Quaternion::Angle(Quaternion::identity(), leg->localRotation()); }

  Runtime rt;
  AnimatorController* controller;
  GameObject* bully;
  Transform* hips;
  Transform* leg;
  Animator* animator;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAndPlaysKeyframes) {
  rt.Frame(0.1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(hips->localPosition(), Vector3(0, 1, 0));

  animator->Play("Kick");
  rt.Frame(0.25);
  rt.Frame(0.25);
  EXPECT_NEAR(hips->localPosition().z, 1, 1e-5f);
  EXPECT_NEAR(LegAngle(), 45, 1e-3f);
  EXPECT_NEAR(animator->currentNormalizedTime(), 0.5f, 1e-5f);
  // A clip that does not loop holds its last pose.
  for (int i = 0; i < 4; ++i) rt.Frame(0.25);
  EXPECT_NEAR(hips->localPosition().z, 2, 1e-5f);
  EXPECT_NEAR(LegAngle(), 90, 1e-3f);
  EXPECT_NEAR(animator->currentNormalizedTime(), 1.5f, 1e-5f);

  // Play at a normalised time; a looping clip at twice its speed wraps.
  animator->Play("Kick", 0.25f);
  rt.Frame(0);
  EXPECT_NEAR(hips->localPosition().z, 0.5f, 1e-5f);
  animator->Play("Spin");
  for (int i = 0; i < 3; ++i) rt.Frame(0.25);  // 1.5 clip seconds: half-way through the second turn
  EXPECT_NEAR(bully->transform()->localEulerAngles().y, 45, 1e-2f);
  EXPECT_NEAR(hips->localPosition().z, 0.5f, 1e-5f);  // not animated by Spin: left alone
}

TEST_F(AnimatorTest, CrossFadeInSecondsBlendsLinearlyIntoTheNewState) {
  rt.Frame(0.1);
  animator->CrossFadeInFixedTime("Kick", 0.4f);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->nextStateName(), "Kick");
  EXPECT_EQ(animator->transitionWeight(), 0);
  struct Step {
    float weight;  // of Kick
    float hipsZ;   // (1 − w)·0 + w·2t, Kick being t seconds in
    float legAngle;
  };
  // The leg is animated by Kick only: it blends from its bound pose (no rotation).
  const Step steps[] = {{0.25f, 0.05f, 0.25f * 9}, {0.5f, 0.2f, 0.5f * 18}, {0.75f, 0.45f, 0.75f * 27}};
  for (const Step& s : steps) {
    rt.Frame(0.1);
    SCOPED_TRACE(s.weight);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(animator->transitionWeight(), s.weight, 1e-5f);
    EXPECT_NEAR(hips->localPosition().z, s.hipsZ, 1e-5f);
    EXPECT_NEAR(LegAngle(), s.legAngle, 1e-2f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
  }
  rt.Frame(0.1);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->currentStateName(), "Kick");
  EXPECT_NEAR(animator->currentStateTime(), 0.4f, 1e-5f);
  EXPECT_NEAR(hips->localPosition().z, 0.8f, 1e-5f);
}

TEST_F(AnimatorTest, NormalisedCrossFadeTakesAFractionOfTheTargetLength) {
  rt.Frame(0.1);
  animator->CrossFade("Spin", 0.1f);  // Spin lasts 0.5 s (a 1 s clip at speed 2)
  EXPECT_NEAR(animator->transitionDuration(), 0.05f, 1e-6f);
  animator->CrossFade("Kick", 0.1f);  // Kick lasts 1 s
  EXPECT_NEAR(animator->transitionDuration(), 0.1f, 1e-6f);
  rt.Frame(0.05);
  EXPECT_NEAR(animator->transitionWeight(), 0.5f, 1e-5f);
  rt.Frame(0.05);
  EXPECT_EQ(animator->currentStateName(), "Kick");
  // Zero length or a state without a clip: a plain switch.
  animator->CrossFade("Empty", 0.5f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_EQ(animator->currentStateName(), "Empty");
}

TEST_F(AnimatorTest, AnInterruptingCrossFadeStartsFromThePoseReached) {
  rt.Frame(0.1);
  animator->Play("Kick");
  rt.Frame(0.5);  // capped to 1/3 s
  EXPECT_NEAR(hips->localPosition().z, 2.0f / 3, 1e-5f);
  animator->CrossFadeInFixedTime("Idle", 1);
  rt.Frame(0.2);
  // Kick plays on underneath (0.533 s in: z = 1.067) at weight 0.8 against Idle's z = 0.
  float zMid = hips->localPosition().z;
  EXPECT_NEAR(zMid, 0.8f * 2 * (1.0f / 3 + 0.2f), 1e-4f);
  animator->CrossFadeInFixedTime("Kick", 0.4f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  rt.Frame(0.1);
  // Held start z = zMid, Kick restarted at 0.1 s (z = 0.2), a quarter of the way.
  EXPECT_NEAR(hips->localPosition().z, zMid * 0.75f + 0.2f * 0.25f, 1e-4f);
  rt.Frame(0.3);
  EXPECT_EQ(animator->currentStateName(), "Kick");
  EXPECT_NEAR(hips->localPosition().z, 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, SwitchedOffItLeavesThePoseAndKeepsItsState) {
  rt.Frame(0.1);
  animator->Play("Kick");
  rt.Frame(0.25);
  animator->setEnabled(false);
  hips->setLocalPosition({3, 3, 3});  // physics takes over the bones
  rt.Frame(0.25);
  rt.Frame(0.25);
  EXPECT_EQ(hips->localPosition(), Vector3(3, 3, 3));
  EXPECT_NEAR(animator->currentStateTime(), 0.25f, 1e-6f);
  animator->setEnabled(true);
  animator->Play("Idle");
  rt.Frame(0.1);
  EXPECT_EQ(hips->localPosition(), Vector3(0, 1, 0));
}

TEST_F(AnimatorTest, RunsOnGameTimeUnlessUnscaled) {
  rt.Frame(0.1);
  animator->Play("Kick");
  Time::SetTimeScale(0.5f);
  rt.Frame(0.2);
  EXPECT_NEAR(hips->localPosition().z, 0.2f, 1e-5f);
  animator->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
  rt.Frame(0.2);
  EXPECT_NEAR(hips->localPosition().z, 0.6f, 1e-5f);
  Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, UnknownStatesAndBonesAreReported) {
  LogCapture log;
  rt.Frame(0.1);
  animator->Play("Dance");
  animator->CrossFadeInFixedTime("Kick ", 0.1f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FALSE(animator->IsInTransition());
  auto errors = log.texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Animator.Play: the animator on 'Bully' has no state 'Dance'");
  EXPECT_EQ(errors[1], "Animator.CrossFadeInFixedTime: the animator on 'Bully' has no state 'Kick '");

  // A clip naming a bone that is not there warns once and animates the rest.
  auto clip = std::make_unique<AnimationClip>("Wave");
  clip->AddPositionKey("Hips/Arm", 0, {1, 1, 1});
  clip->AddPositionKey("Hips", 0, {0, 2, 0});
  auto ctrl = std::make_unique<AnimatorController>("Other");
  ctrl->AddState("Wave", rt.AddAsset(std::move(clip)));
  animator->setController(rt.AddAsset(std::move(ctrl)));
  rt.Frame(0.1);
  rt.Frame(0.1);
  EXPECT_EQ(hips->localPosition(), Vector3(0, 2, 0));
  EXPECT_EQ(
      log.texts(LogLevel::Warning),
      std::vector<std::string>{"Animator on 'Bully': clip 'Wave' animates 'Hips/Arm', which is not under the object"});
}

TEST(AnimationClip, SamplingAndKeyOrder) {
  Runtime rt;
  LogCapture log;
  AnimationClip clip("Bob");
  clip.AddPositionKey("", 1, {0, 1, 0});
  clip.AddPositionKey("", 0, {0, 0, 0});
  clip.AddPositionKey("", 2, {0, 0, 4});
  clip.AddPositionKey("", 1, {0, 2, 0});  // same time: replaces
  const BoneCurve& c = clip.curves()[0];
  ASSERT_EQ(c.positions.size(), 3u);
  EXPECT_EQ(clip.length(), 2);
  const std::pair<float, Vector3> samples[] = {
      {-1, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 2, 0}}, {1.5f, {0, 1, 2}}, {9, {0, 0, 4}}};
  for (auto& [t, v] : samples) EXPECT_EQ(AnimationClip::SamplePosition(c, t), v) << t;
  // Rotations turn along the shortest arc: 350° to 10° passes through 0°.
  clip.AddRotationKey("", 0, {0, 350, 0});
  clip.AddRotationKey("", 2, {0, 10, 0});
  EXPECT_NEAR(Quaternion::Angle(AnimationClip::SampleRotation(clip.curves()[0], 1), Quaternion::identity()), 0, 1e-2f);

  // Stored keys out of order are sorted when the clip loads.
  auto stored = std::make_unique<AnimationClip>("Stored");
  stored->Curve("Hips").positions = {{1, {1, 0, 0}}, {0, {0, 0, 0}}};
  AnimationClip* s = rt.AddAsset(std::move(stored));
  EXPECT_EQ(s->curves()[0].positions[0].time, 0);
  EXPECT_TRUE(log.Contains("Animation clip 'Stored': keys of 'Hips' are out of time order; sorted"));
}

}  // namespace
