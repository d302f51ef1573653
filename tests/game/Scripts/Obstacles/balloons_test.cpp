/*
 * Checks the balloons of a level: their random colour, the pop with its sound, burst and push on
 * neighbours, the rope drawn to a balloon, the stand that lets balloons go and the joint fix. The
 * helpers build each object inactive, fill its fields and only then activate it, so the components
 * wake with their links in place. Contacts and overlaps are raised by hand, while Frames moves
 * game time on in steps of 0.1 s. Destroyed objects leave at the end of a frame, so several tests
 * run one more frame before they look.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/Scripts/Obstacles/BallonFly.h"
#include "game/Scripts/Obstacles/Balloon.h"
#include "game/Scripts/Obstacles/BalloonGroup.h"
#include "game/Scripts/Obstacles/BalloonJointFix.h"
#include "game/Scripts/Obstacles/BalloonRope.h"
#include "game/Scripts/Obstacles/BalloonStand.h"
#include "game/Scripts/Obstacles/ShatteredObstacle.h"
#include "game/Systems/Core/Pools/ParticleSystemPool.h"
#include "tests/game/support/LevelFixture.h"

using namespace engine;
using leveltest::AudioData;
using testsupport::SetField;

namespace {

// The burst lasts 1 s and does not loop, so it ends by itself and can go back to the pool. With
// playOnAwake off, copies waiting in the pool do not count as playing.
const char* kPop = R"({"name": "Pop", "components": [{"type": "ParticleSystemRenderer"},
  {"type": "ParticleSystem", "fields": {"duration": 1, "looping": false, "playOnAwake": false}}]})";

class BalloonTest : public leveltest::LevelFixture {
 protected:
  BalloonTest() : LevelFixture({{"Pop.json", kPop}}) {
    pool = Asset<ParticleSystemPool>("BalloonParticlesPool");
    pool->templateRef = Template("Pop");
    pool->extendAmount = 2;
    popSound = Sound("PopSound", {"default", "Balloon"});
    // Without gravity a resting balloon keeps a velocity of exactly zero, so any movement in the
    // tests comes from a push.
    Physics::Get().setGravity({});
  }

  // A balloon with a mesh and a child mesh, and its string anchored below it.
  Balloon* MakeBalloon(Vector3 at, const std::string& name = "Balloon") {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->transform()->setPosition(at);
    g->AddComponent<MeshRenderer>();
    // The child mesh is there to show that the colour reaches the children as well as the balloon
    // itself.
    GameObject::Create("Knot", g->transform())->AddComponent<MeshRenderer>();
    g->AddComponent<Rigidbody>();
    g->AddComponent<SphereCollider>()->setIsTrigger(true);
    auto* b = g->AddComponent<Balloon>();
    SetField(*b, "_particlesPool", pool);
    SetField(*b, "_popSound", static_cast<AudioData*>(popSound));
    g->SetActive(true);
    return b;
  }
  // The rope's own position serves as the fixed lower end, and the balloon's transform as the
  // moving upper end.
  BalloonRope* Rope(Balloon* balloon, Vector3 anchor) {
    GameObject* g = GameObject::Create("Rope");
    g->SetActive(false);
    g->transform()->setPosition(anchor);
    g->AddComponent<LineRenderer>();
    auto* r = g->AddComponent<BalloonRope>();
    SetField(*r, "_balloon", Handle<Transform>(balloon->transform()));
    g->SetActive(true);
    return r;
  }
  // The group knows its balloons by their bodies, and these are what a pop pushes.
  BalloonGroup* Group(const std::vector<Balloon*>& balloons) {
    GameObject* g = GameObject::Create("Bunch");
    g->SetActive(false);
    auto* group = g->AddComponent<BalloonGroup>();
    std::vector<Handle<Rigidbody>> bodies;
    for (Balloon* b : balloons) bodies.emplace_back(b->GetComponent<Rigidbody>());
    SetField(*group, "_balloons", bodies);
    g->SetActive(true);
    return group;
  }
  int PlayingBursts() {
    int n = 0;
    // The handle is tested first because a pooled effect may have been destroyed in the meantime.
    for (auto& h : pool->instantiated()) n += h && h->isPlaying() ? 1 : 0;
    return n;
  }

  ParticleSystemPool* pool = nullptr;
  AudioData* popSound = nullptr;
};

TEST_F(BalloonTest, EachBalloonTakesOneBrightColourForAllItsMeshes) {
  const int colorId = Shader::PropertyToID("_Color");
  for (int i = 0; i < 40; ++i) {
    Balloon* b = MakeBalloon({0, 0, 0});
    // In HSV terms the largest channel is the value and (hi - lo) / hi is the saturation. A colour
    // of value 0.8 and saturation 0.5 therefore has a smallest channel of 0.4. The colour is
    // random, hence the 40 balloons and the small tolerances.
    float hi = std::max({b->color.r, b->color.g, b->color.b});
    float lo = std::min({b->color.r, b->color.g, b->color.b});
    EXPECT_GE(hi, 0.8f - 1e-5f);  // value
    EXPECT_LE(hi, 1.0f + 1e-5f);
    EXPECT_GE((hi - lo) / hi, 0.5f - 1e-4f);  // saturation
    EXPECT_LE((hi - lo) / hi, 0.7f + 1e-4f);
    EXPECT_EQ(b->color.a, 1);
    for (MeshRenderer* r : b->GetComponentsInChildren<MeshRenderer>())
      EXPECT_EQ(r->propertyBlock().GetColor(colorId), b->color);
  }
  EXPECT_EQ(Balloon::Color, colorId);
}

TEST_F(BalloonTest, APopHappensOnceForTheBallsTriggerAndPushesOnlyItsNearNeighbours) {
  Balloon* popping = MakeBalloon({0, 0, 0}, "Popping");
  Balloon* near = MakeBalloon({0.3f, 0, 0}, "Near");
  Balloon* far = MakeBalloon({0.8f, 0, 0}, "Far");
  // Closer to the popping balloon than Near is, so only its membership of another group can keep
  // it still.
  Balloon* other = MakeBalloon({0.2f, 0, 0}, "OtherBunch");
  Group({popping, near, far});
  Group({other});
  std::vector<Vector3> explosions;
  popping->OnExplode.Add(Delegate<Vector3>::Function([&](Vector3 p) { explosions.push_back(p); }));

  // An overlap with a tag other than Balls must leave the balloon whole.
  GameObject* wind = Trigger("Wind", "Untagged");
  Overlap(popping->gameObject(), wind);
  EXPECT_FALSE(popping->popped());
  GameObject* balls = Trigger("Balls", "Balls");
  GameObject* balls2 = Trigger("Balls2", "Balls");
  Overlap(popping->gameObject(), balls);
  // The popped object stays until the end of the frame and can still be entered, so the pop has to
  // guard itself against a second sound, burst and event.
  Overlap(popping->gameObject(), balls2);  // same frame, second entry
  EXPECT_EQ(Plays(popSound, "Balloon"), 1);
  EXPECT_EQ(Plays(popSound, "default"), 0);
  EXPECT_EQ(PlayingBursts(), 1);
  EXPECT_EQ(explosions, (std::vector<Vector3>{{0, 0, 0}}));
  EXPECT_TRUE(popping->gameObject()->destroyRequested());

  // A push shows up as velocity only after a physics step.
  Physics::Get().FixedStep(0.02f);
  EXPECT_GT(near->GetComponent<Rigidbody>()->velocity().x, 0);
  EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
  EXPECT_EQ(other->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

TEST_F(BalloonTest, TheBurstTakesTheBalloonsColourAboveItAndGoesBackAfterItsDuration) {
  Balloon* b = MakeBalloon({1, 2, 3});
  b->transform()->setLocalScale({2, 2, 2});
  Color colour = b->color;
  b->Pop();
  ParticleSystem* burst = nullptr;
  for (auto& h : pool->instantiated())
    if (h && h->isPlaying()) burst = h.get();
  ASSERT_NE(burst, nullptr);
  // The burst sits half a unit above the balloon's centre: y 2 becomes 2.5, here with the balloon
  // scaled to 2.
  EXPECT_EQ(burst->transform()->position(), Vector3(1, 2.5f, 3));
  EXPECT_EQ(burst->particleRenderer()->propertyBlock().GetColor(Balloon::Color), colour);
  int waiting = pool->count();
  Time::SetTimeScale(0.5f);  // game time: 1 s of it takes 2 s
  // At half speed the 1 s burst needs 20 frames of 0.1 s. After 15 it is still out, and after 21
  // it is back and the pool holds one more.
  Frames(15);
  EXPECT_EQ(pool->count(), waiting);
  Frames(6);
  EXPECT_EQ(pool->count(), waiting + 1);
}

TEST_F(BalloonTest, AStringFollowsItsBalloonAndGoesTheFrameAfterThePop) {
  Balloon* b = MakeBalloon({0, 3, 0});
  BalloonRope* rope = Rope(b, {0, 0, 0});
  // A handle reads as null once its object is destroyed, whereas the raw pointer would dangle by
  // the last check.
  Handle<BalloonRope> ropeHandle = rope;
  auto* line = rope->GetComponent<LineRenderer>();
  // Point 0 is already at the balloon before any frame has run, so the rope is placed when it
  // wakes.
  EXPECT_EQ(line->GetPosition(0), Vector3(0, 3, 0));
  b->transform()->setPosition({1, 4, 0});
  Frames(1);
  EXPECT_EQ(line->GetPosition(0), Vector3(1, 4, 0));
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 0));
  b->Pop();
  Frames(1);  // the balloon goes at the end of this frame
  // The balloon still existed while this frame ran, so the rope notices the loss only in the next
  // one.
  EXPECT_FALSE(rope->gameObject()->destroyRequested());
  Frames(1);
  EXPECT_EQ(ropeHandle.get(), nullptr);
}

TEST_F(BalloonTest, AShatteringStandReleasesOnlyTheBalloonsLeft) {
  GameObject* standObject = Solid("Stand");
  auto* stand = standObject->AddComponent<ShatteredObstacle>();
  SetField(*stand, "_playerHitGround", ground);
  SetField(*stand, "_onObstacleHit", obstacleHit);
  std::vector<Handle<BallonFly>> tied;
  std::vector<Balloon*> balloons;
  for (int i = 0; i < 3; ++i) {
    GameObject* holder = GameObject::Create("Holder" + std::to_string(i));
    holder->transform()->setPosition({static_cast<float>(i), 0, 0});
    GameObject* rope = GameObject::Create("Rope", holder->transform());
    rope->AddComponent<LineRenderer>();
    Balloon* b = MakeBalloon({static_cast<float>(i), 2, 0});
    // The second argument keeps the world position, so the balloon stays at y 2 under its holder.
    b->transform()->SetParent(holder->transform(), true);
    b->gameObject()->AddComponent<ConfigurableJoint>();
    tied.emplace_back(b->gameObject()->AddComponent<BallonFly>());
    balloons.push_back(b);
  }
  standObject->SetActive(false);
  auto* release = standObject->AddComponent<BalloonStand>();
  SetField(*release, "_balloons", tied);
  standObject->SetActive(true);
  // The frame after the pop destroys the balloon, which leaves an empty handle in the middle of
  // the stand's list. The release has to step over it and still reach the third balloon.
  balloons[1]->Pop();
  Frames(1);

  LogCapture log;
  Contact(standObject, body);
  ASSERT_NE(tied[0].get(), nullptr);
  EXPECT_FALSE(balloons[0]->transform()->parent()->Find("Rope")->GetComponent<LineRenderer>()->enabled());
  EXPECT_FALSE(balloons[2]->transform()->parent()->Find("Rope")->GetComponent<LineRenderer>()->enabled());
  // The joint is removed at the end of a frame, so it is looked for only after one has run.
  Frames(1);
  EXPECT_EQ(balloons[0]->GetComponent<ConfigurableJoint>(), nullptr);
  // Out-quad at half time gives 1 - 0.5 x 0.5 = 0.75, so of the 50 units of rise 37.5 are done and
  // the balloon is near 39.5. The tolerance takes up the extra frame run above.
  Frames(150);  // 15 s of 30: the default ease (out-quad) is three quarters up
  EXPECT_NEAR(balloons[0]->transform()->position().y, 2 + 50 * 0.75f, 0.5f);
  EXPECT_NEAR(balloons[2]->transform()->position().y, 2 + 50 * 0.75f, 0.5f);
  Frames(160);
  EXPECT_NEAR(balloons[2]->transform()->position().y, 52, 1e-3f);
}

TEST_F(BalloonTest, AJointFixAimsTheJointAtItsParentsX) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->setPosition({7, 3, 1});
  GameObject* g = GameObject::Create("Balloon", holder->transform());
  g->SetActive(false);
  g->AddComponent<Rigidbody>();
  auto* joint = g->AddComponent<ConfigurableJoint>();
  g->AddComponent<BalloonJointFix>();
  g->SetActive(true);
  // Only the parent's x of 7 is taken over; its y of 3 and z of 1 do not reach the target.
  EXPECT_EQ(joint->targetPosition(), Vector3(7, 0, 0));
  EXPECT_EQ(joint->targetVelocity(), Vector3(0.00005f, 0, 0));
}

}  // namespace
