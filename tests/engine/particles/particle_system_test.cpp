#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Systems are configured on an inactive object, as a template is, so that play-on-awake
  // starts them with the settings below when the object comes on.
  ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    auto& s = ps->settings();
    s.duration = 1;
    s.looping = false;
    s.rateOverTime = 0;
    s.startLifetime = {0.8f, 0.8f};
    s.startSpeed = {2, 2};
    s.shapeRadius = 0;
    s.randomSeed = 7;
    return ps;
  }
  Runtime rt;
};

TEST_F(ParticleSystemTest, BurstsPlayOutAndTheDestroyStopActionRemovesTheObject) {
  ParticleSystem* ps = MakeSystem("Pop");
  ps->settings().bursts = {{0, 30, 1, 0.01f}, {0.5f, 10, 1, 0.01f}};
  ps->settings().stopAction = ParticleStopAction::Destroy;
  ps->gameObject()->SetActive(true);
  Handle<GameObject> object = ps->gameObject();
  ASSERT_TRUE(ps->isPlaying());

  struct Step {
    int count;
    bool playing, emitting;
  };
  // Steps of 0.25 s: first burst, second burst at 0.5 s, emission over at 1 s, the first
  // particles die at 0.8 s of age, the last ones 0.25 s later.
  const Step steps[] = {{30, true, true}, {40, true, true}, {40, true, true}, {40, true, false}, {10, true, false}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    rt.Frame(0.25);
    ASSERT_TRUE(object);
    EXPECT_EQ(ps->particleCount(), steps[i].count);
    EXPECT_EQ(ps->isPlaying(), steps[i].playing);
    EXPECT_EQ(ps->isEmitting(), steps[i].emitting);
  }
  // The second burst's particles, 0.75 s old, moved at their start speed from the emitter.
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.age, 0.75f, 1e-5f);
    EXPECT_NEAR(p.position.magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(p.velocity.magnitude(), 2.0f, 1e-4f);
  }
  rt.Frame(0.25);
  EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, RateOverTimeLoopsAndTheBufferCaps) {
  ParticleSystem* ps = MakeSystem("Smoke");
  auto& s = ps->settings();
  s.looping = true;
  s.duration = 0.5f;
  s.rateOverTime = 8;
  s.startLifetime = {100, 100};
  s.bursts = {{0, 3, 1, 0.01f}};
  s.maxParticles = 20;
  ps->gameObject()->SetActive(true);
  // Eight per second plus three at the start of every half-second cycle, up to 20.
  const int expected[] = {5, 7, 12, 14, 19, 20, 20, 20};
  for (size_t i = 0; i < std::size(expected); ++i) {
    rt.Frame(0.125);
    rt.Frame(0.125);
    EXPECT_EQ(ps->particleCount(), expected[i]) << "after " << (i + 1) * 0.25 << " s";
  }
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheStopActionFollowsTheLastParticle) {
  ParticleSystem* ps = MakeSystem("Sparks");
  auto& s = ps->settings();
  s.looping = true;
  s.rateOverTime = 40;
  s.stopAction = ParticleStopAction::Disable;
  ps->gameObject()->SetActive(true);
  rt.Frame(0.25);
  int alive = ps->particleCount();
  ASSERT_EQ(alive, 10);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  rt.Frame(0.25);
  EXPECT_EQ(ps->particleCount(), alive);  // nothing new, the old ones live on
  rt.Frame(0.3);
  EXPECT_EQ(ps->particleCount(), alive);
  EXPECT_TRUE(ps->gameObject()->activeSelf());
  rt.Frame(0.3);  // 0.85 s old: past the 0.8 s lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->gameObject()->activeSelf());

  // Play again from the start; a second Play while playing does not restart the cycle.
  ps->gameObject()->SetActive(true);
  rt.Frame(0.25);
  EXPECT_NEAR(ps->time(), 0.25f, 1e-5f);
  ps->Play();
  rt.Frame(0.25);
  EXPECT_NEAR(ps->time(), 0.5f, 1e-5f);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  rt.Frame(0.1);
  EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST_F(ParticleSystemTest, DeactivationClearsWithoutTheStopAction) {
  ParticleSystem* ps = MakeSystem("Pooled");
  ps->settings().bursts = {{0, 5, 1, 0.01f}};
  ps->settings().stopAction = ParticleStopAction::Destroy;
  ps->gameObject()->SetActive(true);
  Handle<GameObject> object = ps->gameObject();
  rt.Frame(0.1);
  ASSERT_EQ(ps->particleCount(), 5);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  rt.Frame(0.1);
  EXPECT_TRUE(object);
  // Back on, play-on-awake starts a fresh cycle.
  ps->gameObject()->SetActive(true);
  rt.Frame(0.1);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityAndTimeScale) {
  ParticleSystem* fall = MakeSystem("Fall");
  ParticleSystem* steady = MakeSystem("Steady");
  for (ParticleSystem* ps : {fall, steady}) {
    ps->settings().startSpeed = {0, 0};
    ps->settings().startLifetime = {10, 10};
    ps->settings().gravityModifier = 1;
    ps->settings().simulationSpace = ParticleSimulationSpace::World;
    ps->settings().bursts = {{0, 1, 1, 0.01f}};
    ps->transform()->setPosition({3, 10, 0});
    ps->gameObject()->SetActive(true);
  }
  steady->settings().useUnscaledTime = true;
  rt.Frame(0.1);  // emitted at rest
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 6; ++i) rt.Frame(0.2);  // 0.1 s game steps
  Time::SetTimeScale(1);
  // Each step adds g·dt to the velocity, then moves: after n steps y falls by g·dt²·n(n+1)/2.
  Particle p = fall->particles()[0];
  EXPECT_NEAR(p.age, 0.6f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.6f, 1e-4f);
  EXPECT_NEAR(p.position.y, 10 - 9.81f * 0.01f * 21, 1e-4f);
  EXPECT_NEAR(p.position.x, 3, 1e-5f);
  EXPECT_NEAR(steady->particles()[0].age, 1.2f, 1e-5f);
}

TEST_F(ParticleSystemTest, StartValuesStayInTheirRangesAndFollowTheSeed) {
  ParticleSystem* a = MakeSystem("A");
  ParticleSystem* b = MakeSystem("B");
  ParticleSystem* c = MakeSystem("C");
  for (ParticleSystem* ps : {a, b, c}) {
    auto& s = ps->settings();
    s.startSpeed = {1, 3};
    s.startSize = {0.5f, 1.5f};
    s.startLifetime = {1, 2};
    s.startColor = {Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f)};
    s.shape = ParticleShape::Cone;
    s.shapeAngle = 30;
    s.shapeRadius = 0.5f;
    s.bursts = {{0, 50, 1, 0.01f}};
  }
  c->settings().randomSeed = 8;
  for (ParticleSystem* ps : {a, b, c}) ps->gameObject()->SetActive(true);
  rt.Frame(0.01);
  ASSERT_EQ(a->particleCount(), 50);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    const Particle& p = a->particles()[static_cast<size_t>(i)];
    float speed = p.velocity.magnitude();
    EXPECT_TRUE(speed >= 1 && speed <= 3) << speed;
    EXPECT_TRUE(p.size >= 0.5f && p.size <= 1.5f);
    EXPECT_TRUE(p.lifetime >= 1 && p.lifetime <= 2);
    EXPECT_NEAR(p.color.r + p.color.b, 1, 1e-5f);  // one blend for all channels
    EXPECT_NEAR(p.color.a, 1 - 0.5f * p.color.b, 1e-5f);
    // Inside the cone: leaning at most 30° off +z, starting on the 0.5 base disc.
    EXPECT_GE(p.velocity.z / speed, std::cos(30 * Mathf::Deg2Rad) - 1e-4f);
    EXPECT_LE(Vector2(p.position.x, p.position.y).magnitude(), 0.5f + 1e-4f);
    const Particle& q = b->particles()[static_cast<size_t>(i)];
    EXPECT_EQ(p.position, q.position);
    EXPECT_EQ(p.velocity, q.velocity);
    differs = differs || !(c->particles()[static_cast<size_t>(i)].velocity == p.velocity);
  }
  EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, PlayReachesChildrenAndTheRendererTakesABlock) {
  ParticleSystem* root = MakeSystem("Burst");
  ParticleSystem* child = MakeSystem("Debris", root->transform());
  for (ParticleSystem* ps : {root, child}) {
    ps->settings().playOnAwake = false;
    ps->settings().bursts = {{0, 4, 1, 0.01f}};
    ps->settings().simulationSpace = ParticleSimulationSpace::World;
  }
  child->gameObject()->SetActive(true);
  auto* renderer = root->gameObject()->AddComponent<ParticleSystemRenderer>();
  root->gameObject()->SetActive(true);
  root->transform()->setPosition({5, 0, 0});
  rt.Frame(0.1);
  EXPECT_EQ(root->particleCount(), 0);
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  rt.Frame(0.1);
  EXPECT_EQ(root->particleCount(), 4);
  EXPECT_EQ(child->particleCount(), 4);

  const int color = Shader::PropertyToID("_Color");
  MaterialPropertyBlock balloon;
  balloon.SetColor(color, Color(0.2f, 0.8f, 0.3f));
  root->particleRenderer()->SetPropertyBlock(balloon);
  EXPECT_EQ(renderer->ResolveColor(color), Color(0.2f, 0.8f, 0.3f));
  rt.Frame(0.1);
  Bounds b = renderer->bounds();
  for (const Particle& p : root->particles()) EXPECT_TRUE(b.Contains(root->ToWorld(p.position)));
  EXPECT_NEAR(b.center.x, 5, 1.5f);
}

}  // namespace
